/*
 * Loads character files into EngineCharacter objects kept under identifiers, and connects each
 * one's desktop window, actor and notification-area icon to the engine's own signals. load()
 * checks the file, the model and the voice before it touches any character already under that
 * identifier, and only then replaces it. m_characters maps identifiers to loaded characters, while
 * m_all owns every character created; unload() only takes the map entry, so the raw pointers
 * captured by the connections keep pointing at a live object. Choices from the pop-up menu, the
 * tray menu and the settings window all end in menuChosen() or applySettings().
 */
#include "character/desktop/agent_engine.h"

#include "character/acs/acs_file.h"
#include "character/core/character_actor.h"
#include "character/core/character_log.h"
#include "character/core/engine_clock.h"
#include "character/core/engine_menu.h"
#include "character/core/random_source.h"
#include "character/core/tray_image.h"
#include "character/desktop/desktop_stage.h"
#include "character/desktop/property_sheet.h"
#include "character/desktop/qt_menu_chooser.h"
#include "speech/character_voice.h"
#include "speech/speech_engine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <cstdio>

// The factory is called once per load, so each character gets its own voice from the shared speech
// engine.
AgentEngine::AgentEngine(QObject* parent)
    : AgentEngine([] { return createCharacterVoice(SpeechEngine::shared()); }, parent)
{
}

AgentEngine::AgentEngine(VoiceFactory voices, QObject* parent)
    : AgentEngine(std::move(voices), createQtEngineClock(), createSystemRandom(), parent)
{
}

// Settings are loaded once here, and the pop-up menu is a QMenu until setMenuChooser() replaces
// the chooser.
AgentEngine::AgentEngine(VoiceFactory voices, std::unique_ptr<EngineClock> clock,
                         std::unique_ptr<RandomSource> random, QObject* parent)
    : AgentControl(parent),
      m_voices(std::move(voices)),
      m_clock(std::move(clock)),
      m_random(std::move(random)),
      m_settings(EngineSettings::load()),
      m_menuChooser(std::make_unique<QtMenuChooser>())
{
}

AgentEngine::~AgentEngine()
{
    // Characters use the clock and the random source: they go first.
    m_characters.clear();
    m_all.clear();
}

// On any failure this returns false, puts the reason in *error when error is non-null, and leaves
// a character already under id untouched.
bool AgentEngine::load(const QString& id, const QString& path, QString* error)
{
    // Logs the reason and returns false, so each check can end with return fail(...).
    auto fail = [&](const QString& why) {
        qCDebug(lcCharacter) << "cannot load" << path << ":" << why;
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("no such file"));
    std::string reason;
    std::unique_ptr<acs::Character> model = acs::readCharacterFile(QFile::encodeName(path).toStdString(), &reason);
    if (!model)
        return fail(QString::fromStdString(reason));
    if (model->animations.empty() || model->info.width == 0 || model->info.height == 0)
        return fail(QStringLiteral("the character has no animations or no frame size"));
    // An empty factory counts like one that returns null: the load fails.
    std::unique_ptr<CharacterVoice> voice = m_voices ? m_voices() : nullptr;
    if (!voice)
        return fail(QStringLiteral("no voice for the character"));

    // Only after every check has passed is the old character under this id unloaded; its object
    // stays in m_all.
    unload(id);
    // The tray picture is taken before model is moved into the character, after which model is
    // null.
    const QImage trayPicture = characterTrayImage(*model);
    auto character = std::make_unique<EngineCharacter>(id, std::move(model), std::move(voice), *m_clock, *m_random);
    EngineCharacter* c = character.get();
    // A character loaded after a settings change starts with the changed settings too.
    c->applySettings(m_settings);

    CharacterWindow& window = c->stage()->window();
    connect(&window, &CharacterWindow::dragged, this, [c](QPoint topLeft) {
        if (CharacterActor* actor = c->actor())
            actor->draggedTo(topLeft.x(), topLeft.y());
    });
    connect(&window, &CharacterWindow::dragFinished, this,
            [this, c](QPoint topLeft, QPoint cursor, Qt::KeyboardModifiers modifiers) {
                if (CharacterActor* actor = c->actor())
                    actor->draggedTo(topLeft.x(), topLeft.y());
                // Agent's shift-state bits: 1 Shift, 2 Ctrl, 4 Alt; button 1 is the left one.
                const int shift = (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                    | (modifiers & Qt::AltModifier ? 4 : 0);
                emit dragComplete(c->id(), 1, shift, cursor.x(), cursor.y());
            });
    connect(&window, &CharacterWindow::menuRequested, this, [this, c](QPoint at) { showMenu(c, at); });
    connect(c->actor(), &CharacterActor::wordSpoken, this,
            [this, c](const QString& text, int position, int length) { emit wordSpoken(c->id(), text, position, length); });
    connect(c->actor(), &CharacterActor::speechEnded, this,
            [this, c](const QString& text) { emit speechEnded(c->id(), text); });
    // The character calls back with itself, so the engine knows whose name and menu to refresh.
    c->languageChanged = [this, c] { onLanguageChanged(c); };
    addTray(c, trayPicture);

    // The map entry is added last, so a failed load never leaves a half-wired character findable.
    m_characters.insert(id, c);
    m_all.push_back(std::move(character));
    return true;
}

AgentCharacter* AgentEngine::character(const QString& id)
{
    return engineCharacter(id);
}

EngineCharacter* AgentEngine::engineCharacter(const QString& id)
{
    return m_characters.value(id, nullptr);
}

void AgentEngine::unload(const QString& id)
{
    // An unknown id does nothing; a known one leaves the map but not m_all.
    EngineCharacter* c = m_characters.take(id);
    if (c)
        c->unload();
}

std::unique_ptr<QMenu> AgentEngine::createMenu(EngineCharacter* character)
{
    auto menu = std::make_unique<QMenu>();
    addMenuEntries(*menu, popupMenuEntries(character->commands(), character->languageId()));
    return menu;
}

void AgentEngine::fillTrayMenu(EngineCharacter* character, QMenu& menu)
{
    // Cleared and rebuilt on each call; an unloaded character's tray menu ends up empty.
    menu.clear();
    if (character->isLoaded())
        addMenuEntries(menu, trayMenuEntries(character->commands(), character->languageId(), character->isShown()));
}

void AgentEngine::menuChosen(EngineCharacter* character, const QAction* action)
{
    menuChosen(character, action->data().toString());
}

void AgentEngine::menuChosen(EngineCharacter* character, const QString& name)
{
    // Any name that is not one of the engine's own entries is passed on to the program as a
    // command.
    switch (engineMenuChoice(name)) {
    case EngineMenuChoice::Show: character->show(); break;
    case EngineMenuChoice::Hide: character->hide(); break;
    case EngineMenuChoice::Settings: setPropertySheetVisible(true); break;
    case EngineMenuChoice::Command: emit command(name); break;
    }
}

void AgentEngine::addTray(EngineCharacter* c, const QImage& picture)
{
    // Where the desktop has no notification area, a hidden character can only come back
    // through the program: said once. On X11 the icon waits for an area to appear.
    static bool told = false;
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (!told && !available) {
        told = true;
        std::fprintf(stderr, "lexorama: the desktop has no notification area: the character's icon, which shows "
                             "it again after Hide, is not available\n");
    }
    // On Wayland the only area is the D-Bus one, which Qt looks for once: without it no icon
    // would ever show.
    if (!available && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The icon and the menu are handed to the character at the end, so the lambdas hold the raw
    // menu pointer m.
    auto icon = std::make_unique<QSystemTrayIcon>(QIcon(QPixmap::fromImage(picture)));
    auto menu = std::make_unique<QMenu>();
    icon->setToolTip(c->name());
    icon->setContextMenu(menu.get());
    fillTrayMenu(c, *menu);
    QMenu* m = menu.get();
    // Rebuilt before each opening and on every show or hide, so the Show or Hide entry matches the
    // window's state. The shownChanged connection has m as its receiver, so it ends with the menu.
    connect(m, &QMenu::aboutToShow, this, [this, c, m] { fillTrayMenu(c, *m); });
    connect(m, &QMenu::triggered, this, [this, c](QAction* action) { menuChosen(c, action); });
    connect(&c->stage()->window(), &CharacterWindow::shownChanged, m, [this, c, m] { fillTrayMenu(c, *m); });
    // A single or double click brings back a hidden, loaded character; other activations are
    // ignored.
    connect(icon.get(), &QSystemTrayIcon::activated, this, [c](QSystemTrayIcon::ActivationReason reason) {
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) && c->isLoaded()
            && !c->isShown())
            c->show();
    });
    icon->show();
    c->setTray(std::move(icon), std::move(menu));
}

void AgentEngine::onLanguageChanged(EngineCharacter* c)
{
    // The tooltip and tray menu are refreshed because the name and entries depend on the language.
    m_languageId = c->languageId();
    if (QSystemTrayIcon* icon = c->trayIcon())
        icon->setToolTip(c->name());
    if (QMenu* menu = c->trayMenu())
        fillTrayMenu(c, *menu);
    if (m_sheet)
        m_sheet->setLanguage(m_languageId);
}

void AgentEngine::showMenu(EngineCharacter* character, QPoint globalPos)
{
    if (!character->isLoaded())
        return;
    // self turns null if the engine is deleted before choose() returns, and the choice is then
    // dropped.
    QPointer<AgentEngine> self(this);
    const std::optional<QString> chosen =
        m_menuChooser->choose(popupMenuEntries(character->commands(), character->languageId()), globalPos);
    if (chosen && self)
        menuChosen(character, *chosen);
}

void AgentEngine::setMenuChooser(std::unique_ptr<MenuChooser> chooser)
{
    m_menuChooser = std::move(chooser);
}

PropertySheet* AgentEngine::propertySheet()
{
    // Created on first use with the current language and settings; each change it reports goes
    // through applySettings().
    if (!m_sheet) {
        m_sheet = std::make_unique<PropertySheet>();
        m_sheet->setLanguage(m_languageId);
        m_sheet->setSettings(m_settings);
        connect(m_sheet.get(), &PropertySheet::changed, this, &AgentEngine::applySettings);
    }
    return m_sheet.get();
}

void AgentEngine::setPropertySheetVisible(bool visible)
{
    PropertySheet* sheet = propertySheet();
    if (visible) {
        // Reloaded on every show, so the sheet starts from the engine's current settings.
        sheet->setSettings(m_settings);
        sheet->show();
        sheet->raise();
        sheet->activateWindow();
    } else {
        sheet->hide();
    }
}

void AgentEngine::applySettings(const EngineSettings& settings)
{
    // Equal settings neither save nor signal; otherwise every character in the map, meaning the
    // loaded ones only, gets them.
    if (settings == m_settings)
        return;
    m_settings = settings;
    m_settings.save();
    for (EngineCharacter* c : std::as_const(m_characters))
        c->applySettings(m_settings);
    emit agentPropertyChange();
}
