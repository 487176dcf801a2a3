/*
 * HelpForm builds the info window: a title, three picture buttons, a download caption and three
 * help panels whose Markdown texts come from resources. The German panel holds both the German and
 * the Italian text; the logic in m_logic shows one of them through setGermanPanelTextVisible and
 * picks the panel through setPanelShown. Button clicks go to m_logic. HelpWindowHost builds the
 * form on demand and, on every open, has the logic apply the language again.
 */
#include "help_window/help_form.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QTextBrowser* helpText(const QString& resource, QWidget* parent)
{
    auto* text = new QTextBrowser(parent);
    QFile file(resource);
    // A missing or unreadable resource leaves the browser empty, without any message.
    if (file.open(QIODevice::ReadOnly))
        text->setMarkdown(QString::fromUtf8(file.readAll()));
    // Links open in the desktop's browser instead of navigating inside the help text.
    text->setOpenExternalLinks(true);
    text->setAccessibleName(QStringLiteral("Help"));
    return text;
}

QWidget* panelWith(std::initializer_list<QTextBrowser*> texts, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    // No margins, so a panel lines up like a bare text browser.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QTextBrowser* t : texts) {
        // Moves each text from the form into the panel, so it shows and hides with the panel.
        t->setParent(panel);
        layout->addWidget(t);
    }
    return panel;
}

enum class Picture { Mail, Home, Download };

// The button pictures, drawn at twice their size so they stay sharp on scaled screens.
QIcon picture(Picture which, const QColor& colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // On the 64 pixel canvas, a pen 4 wide ends up 2 pixels wide at the 32 pixel button size.
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    switch (which) {
    case Picture::Mail:
        // Envelope: a 48 by 34 body from (8,16), with the flap lines meeting at (32,36).
        path.addRoundedRect(8, 16, 48, 34, 4, 4);
        path.moveTo(10, 19);
        path.lineTo(32, 36);
        path.lineTo(54, 19);
        break;
    case Picture::Home:
        // House: a roof from (8,32) up to (32,10) and down to (56,32), walls at x 15 and 49 down
        // to the base at y 54, and a door 10 wide from y 38.
        path.moveTo(8, 32);
        path.lineTo(32, 10);
        path.lineTo(56, 32);
        path.moveTo(15, 27);
        path.lineTo(15, 54);
        path.lineTo(49, 54);
        path.lineTo(49, 27);
        path.addRect(27, 38, 10, 16);
        break;
    case Picture::Download:
        // Arrow down x 32 with its head ending at y 41, over an open tray from x 10 to 54.
        path.moveTo(32, 8);
        path.lineTo(32, 40);
        path.moveTo(20, 29);
        path.lineTo(32, 41);
        path.lineTo(44, 29);
        path.moveTo(10, 42);
        path.lineTo(10, 54);
        path.lineTo(54, 54);
        path.lineTo(54, 42);
        break;
    }
    p.drawPath(path);
    return QIcon(pixmap);
}

QPushButton* pictureButton(Picture which, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    // The colour is taken from the parent's palette once; later palette changes do not redraw the
    // picture.
    b->setIcon(picture(which, parent->palette().color(QPalette::Highlight)));
    b->setIconSize(QSize(32, 32));
    b->setAccessibleName(name);
    // Enter must not send the user to a web page.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The logic is built first with this view and loads only at the end, once all widgets exist.
HelpForm::HelpForm(const ProgramState& state, Browser& browser, DeploymentValue deploymentValue)
    : m_logic(*this, state, browser, std::move(deploymentValue))
{
    setObjectName(QStringLiteral("hilfe"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Info"));

    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Label1"), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    // The title is 1.3 times the default size.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_title->setFont(bold);
    layout->addWidget(m_title);

    auto* row = new QHBoxLayout;
    // Named for screen readers; the mail button takes its tool tip's words once a language is set.
    m_author = pictureButton(Picture::Mail, QStringLiteral("Mail"), this);
    auto* home = pictureButton(Picture::Home, QStringLiteral("Lexorama"), this);
    auto* download = pictureButton(Picture::Download, QStringLiteral("Download"), this);
    home->setToolTip(QStringLiteral("Lexorama"));
    m_download = new QLabel(QStringLiteral("Download: additional components"), this);
    m_download->setWordWrap(true);
    row->addWidget(m_author);
    row->addWidget(home);
    row->addSpacing(12);
    row->addWidget(download);
    row->addWidget(m_download, 1);
    layout->addLayout(row);

    m_germanText = helpText(QStringLiteral(":/help/de.md"), this);
    m_italianText = helpText(QStringLiteral(":/help/it.md"), this);
    m_germanPanel = panelWith({m_germanText, m_italianText}, this);
    m_englishPanel = panelWith({helpText(QStringLiteral(":/help/en.md"), this)}, this);
    m_spanishPanel = panelWith({helpText(QStringLiteral(":/help/es.md"), this)}, this);
    // All panels share the stretch; hidden ones take no space, so the visible panel fills it.
    for (QWidget* p : {m_germanPanel, m_englishPanel, m_spanishPanel})
        layout->addWidget(p, 1);
    // As built: the German panel in view, showing the German text.
    m_italianText->hide();
    m_englishPanel->hide();
    m_spanishPanel->hide();

    connect(m_author, &QPushButton::clicked, this, [this] { m_logic.openAuthorPage(); });
    connect(home, &QPushButton::clicked, this, [this] { m_logic.openHomePage(); });
    connect(download, &QPushButton::clicked, this, [this] { m_logic.openCharactersPage(); });

    m_logic.load();
    resize(QSize(560, 620));
}

QWidget* HelpForm::panel(Panel p) const
{
    switch (p) {
    case Panel::English:
        return m_englishPanel;
    case Panel::Spanish:
        return m_spanishPanel;
    case Panel::German:
        break;
    }
    // German is the fallback after the switch.
    return m_germanPanel;
}

void HelpForm::setPanelShown(Panel p, bool shown)
{
    panel(p)->setVisible(shown);
}

void HelpForm::setGermanPanelTextVisible(GermanPanelText text, bool visible)
{
    (text == GermanPanelText::German ? m_germanText : m_italianText)->setVisible(visible);
}

void HelpForm::setAuthorToolTip(const QString& text)
{
    m_author->setToolTip(text);
    m_author->setAccessibleName(text);
}

void HelpForm::setTitleCaption(const QString& text)
{
    m_title->setText(text);
}

void HelpForm::setDownloadCaption(const QString& text)
{
    m_download->setText(text);
}

HelpWindowHost::~HelpWindowHost()
{
    close();
}

void HelpWindowHost::open()
{
    if (!m_form)
        m_form = new HelpForm(m_state, m_browser, m_deploymentValue);
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
    // Applied on every open, so a window brought forward picks up the current language.
    m_form->logic().applyLanguage();
}

void HelpWindowHost::close()
{
    // Does nothing when no form is open; the pointer clears after the delete.
    delete m_form.data();
}
