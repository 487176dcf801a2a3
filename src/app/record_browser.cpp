/*
 * Builds a row of four auto-raised tool buttons around a centred, framed caption label. Each
 * button's click is re-emitted as first, previous, next or last. A mouse press on the label, seen
 * through an event filter, is re-emitted as pressed. setSpokenNames and setCaption both end in
 * nameCaption, so the caption's accessible name is rebuilt whichever of the two changes. The
 * constructor sets the label's text directly and so gives it no accessible name.
 */
#include "app/record_browser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RecordBrowser::RecordBrowser(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_first = button(QStringLiteral("|◀"));
    m_previous = button(QStringLiteral("◀"));
    m_caption = new QLabel(QStringLiteral("0/0"), this);
    m_caption->setAlignment(Qt::AlignCenter);
    // Wide enough for "0000/0000", so captions of up to four digits on each side do not resize the
    // row.
    m_caption->setMinimumWidth(m_caption->fontMetrics().horizontalAdvance(QStringLiteral("0000/0000")));
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setCursor(Qt::PointingHandCursor);
    // Sends the label's events through eventFilter below.
    m_caption->installEventFilter(this);
    m_next = button(QStringLiteral("▶"));
    m_last = button(QStringLiteral("▶|"));
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    // A stretch of 1 gives the caption all the spare width.
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_next);
    layout->addWidget(m_last);
    connect(m_first, &QToolButton::clicked, this, &RecordBrowser::first);
    connect(m_previous, &QToolButton::clicked, this, &RecordBrowser::previous);
    connect(m_next, &QToolButton::clicked, this, &RecordBrowser::next);
    connect(m_last, &QToolButton::clicked, this, &RecordBrowser::last);
}

QToolButton* RecordBrowser::button(const QString& text)
{
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

void RecordBrowser::setSpokenNames(const SpokenNames::Browser& names)
{
    m_names = names;
    setAccessibleName(names.name);
    const std::pair<QToolButton*, QString> buttons[] = {
        {m_first, names.first}, {m_previous, names.previous}, {m_next, names.next}, {m_last, names.last}};
    for (const auto& [b, name] : buttons) {
        b->setAccessibleName(name);
        b->setToolTip(name);
    }
    nameCaption();
}

void RecordBrowser::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    nameCaption();
}

void RecordBrowser::nameCaption()
{
    // "3/120" is read out as "Proverb 3 of 120"; any other caption follows the browser's name.
    const QStringList parts = m_caption->text().split(QLatin1Char('/'));
    // With caption "3/120" and position "Proverb %1 of %2", the name is "Proverb 3 of 120".
    // Without "%2" in position, or when the caption does not split into exactly two parts, the
    // name is the browser's name, a space and the caption. With an empty name, trimmed() drops the
    // leading space.
    const QString name = parts.size() == 2 && m_names.position.contains(QLatin1String("%2"))
                             ? m_names.position.arg(parts[0], parts[1])
                             : (m_names.name + QLatin1Char(' ') + m_caption->text()).trimmed();
    m_caption->setAccessibleName(name);
}

QString RecordBrowser::caption() const
{
    return m_caption->text();
}

bool RecordBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The press is only reported and is still passed on, so the label handles it as usual.
    if (watched == m_caption && event->type() == QEvent::MouseButtonPress)
        emit pressed();
    return QWidget::eventFilter(watched, event);
}
