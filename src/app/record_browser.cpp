#include "app/record_browser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RecordBrowser::RecordBrowser(const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(accessibleName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QToolButton* firstButton = button(QStringLiteral("|◀"), tr("First"));
    QToolButton* previousButton = button(QStringLiteral("◀"), tr("Previous"));
    m_caption = new QLabel(QStringLiteral("0/0"), this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setMinimumWidth(m_caption->fontMetrics().horizontalAdvance(QStringLiteral("0000/0000")));
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setCursor(Qt::PointingHandCursor);
    m_caption->installEventFilter(this);
    QToolButton* nextButton = button(QStringLiteral("▶"), tr("Next"));
    QToolButton* lastButton = button(QStringLiteral("▶|"), tr("Last"));
    layout->addWidget(firstButton);
    layout->addWidget(previousButton);
    layout->addWidget(m_caption, 1);
    layout->addWidget(nextButton);
    layout->addWidget(lastButton);
    connect(firstButton, &QToolButton::clicked, this, &RecordBrowser::first);
    connect(previousButton, &QToolButton::clicked, this, &RecordBrowser::previous);
    connect(nextButton, &QToolButton::clicked, this, &RecordBrowser::next);
    connect(lastButton, &QToolButton::clicked, this, &RecordBrowser::last);
}

QToolButton* RecordBrowser::button(const QString& text, const QString& name)
{
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setAccessibleName(accessibleName() + ' ' + name);
    b->setToolTip(name);
    b->setAutoRaise(true);
    return b;
}

void RecordBrowser::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setAccessibleName(accessibleName() + ' ' + caption);
}

QString RecordBrowser::caption() const
{
    return m_caption->text();
}

bool RecordBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_caption && event->type() == QEvent::MouseButtonPress)
        emit pressed();
    return QWidget::eventFilter(watched, event);
}
