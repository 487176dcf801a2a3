/*
 * Drives AgentEngine through loading fixture .acs files, showing, speaking, hiding, menus, the
 * property sheet and mouse drags. A fake clock and fake voices let each test step animation time
 * and speech by hand. EngineRig builds a fresh engine for each test, and ScriptedMenuChooser
 * answers the pop-up menu without user input. The settings test writes user-scope settings files
 * and restores the defaults at its end.
 */
#include "character/desktop/agent_engine.h"

#include "character/acs/acs_file.h"
#include "character/core/character_actor.h"
#include "character/core/menu_chooser.h"
#include "character/desktop/desktop_stage.h"
#include "character/desktop/property_sheet.h"
#include "common/test_support.h"
#include "engine_fakes.h"
#include "speech/fake_character_voice.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixtures folder comes from the LEXORAMA_FIXTURES_DIR macro, joined by string-literal
// concatenation.
const QString kFixtures = QStringLiteral(LEXORAMA_FIXTURES_DIR "/acs/");

// clock and lastVoice are declared before engine, so they are set up before the engine's
// constructor runs. The engine owns the clock, and the rig keeps a raw pointer to it so tests can
// advance it.
struct EngineRig {
    FakeEngineClock* clock = new FakeEngineClock;
    FakeCharacterVoice* lastVoice = nullptr;
    // Each voice the engine asks for replaces lastVoice, so tests always see the most recently
    // created voice.
    AgentEngine engine{[this] {
                           auto voice = std::make_unique<FakeCharacterVoice>();
                           lastVoice = voice.get();
                           return voice;
                       },
                       std::unique_ptr<EngineClock>(clock), std::make_unique<ScriptedRandom>()};
};

// Answers the pop-up menu at once with a set choice, and keeps what it was offered.
struct ScriptedMenuChooser : MenuChooser {
    // An empty answer stands for a dismissed menu.
    std::optional<QString> answer;
    QList<EngineMenuEntry> offered;
    QPoint at;
    // Answers at once, recording the entries and the point so tests can check what was offered and
    // where.
    std::optional<QString> choose(const QList<EngineMenuEntry>& entries, QPoint point) override
    {
        offered = entries;
        at = point;
        return answer;
    }
};

}  // namespace

// Each bad file must fail to load, fill in the error, and leave no character under the id.
TEST(AgentEngine, ReportsFilesItCannotLoad)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    const struct { const char* name; QString path; } cases[] = {
        {"missing", dir.filePath("nowhere.acs")},
        {"a folder", dir.path()},
        {"empty", write("empty.acs", {})},
        {"text", write("text.acs", "Hallo, ich bin keine Figur.")},
        {"web variant", write("web.acf", QByteArray::fromHex("C4ABCDAB") + QByteArray(64, '\0'))},
        {"truncated", write("short.acs", QByteArray::fromHex("C3ABCDAB") + QByteArray(10, '\0'))},
    };
    // One rig serves all cases, so each failed load must also leave nothing behind for the next
    // case.
    EngineRig rig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(rig.engine.load("CharacterID", c.path, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(rig.engine.character("CharacterID"), nullptr);
    }
}

// The expected names come straight from acs::readCharacterFile on the same file, so the engine
// must keep file order.
TEST(AgentEngine, LoadsARealCharacterWithItsNameAndAnimationsInFileOrder)
{
    EngineRig rig;
    QString error;
    ASSERT_TRUE(rig.engine.load("CharacterID", kFixtures + "Genie.acs", &error)) << error.toStdString();
    AgentCharacter* genie = rig.engine.character("CharacterID");
    ASSERT_NE(genie, nullptr);
    EXPECT_EQ(genie->name(), "Genie");

    std::string why;
    const auto model = acs::readCharacterFile((kFixtures + "Genie.acs").toStdString(), &why);
    ASSERT_TRUE(model);
    QStringList expected;
    for (const acs::Animation& a : model->animations)
        expected.append(QString::fromStdString(a.name));
    EXPECT_EQ(genie->animationNames(), expected);
    EXPECT_EQ(rig.engine.character("Other"), nullptr);

    // A second id loads a separate character alongside the first.
    ASSERT_TRUE(rig.engine.load("Face", kFixtures + "Happy Face.acs", &error)) << error.toStdString();
    EXPECT_NE(rig.engine.character("Face"), rig.engine.character("CharacterID"));
}

TEST(AgentEngine, ShowsSpeaksAndHidesARealCharacter)
{
    EngineRig rig;
    ASSERT_TRUE(rig.engine.load("CharacterID", kFixtures + "Genie.acs"));
    EngineCharacter* genie = rig.engine.engineCharacter("CharacterID");
    genie->setLeft(100);
    genie->setTop(50);
    genie->show();
    // 1031 is the language id the voice must receive, as checked below.
    genie->setLanguageId(1031);
    genie->speak(R"(\spd=150\Hallo | Guten Tag)");
    rig.clock->advance(5000);  // Genie's Showing animation
    CharacterWindow& window = genie->stage()->window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(100, 50));
    EXPECT_TRUE(window.windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    // Shaped to the opaque pixels: the figure in the middle, not the empty corners.
    EXPECT_TRUE(window.mask().contains(QPoint(64, 64)));
    EXPECT_FALSE(window.mask().contains(QPoint(1, 1)));
    ASSERT_EQ(rig.lastVoice->spoken.size(), 1u);
    const QString said = rig.lastVoice->spoken[0].taggedText;
    EXPECT_TRUE(said == R"(\spd=150\Hallo)" || said == R"(\spd=150\Guten Tag)") << said.toStdString();
    EXPECT_EQ(rig.lastVoice->spoken[0].languageId, 1031u);
    // The first word reached makes the balloon appear.
    emit rig.lastVoice->wordReached(0, 5);
    EXPECT_TRUE(genie->stage()->balloon().isVisible());
    // Finishing the speech before hide leaves nothing pending when the character hides.
    emit rig.lastVoice->finished();

    genie->hide();
    // Hiding plays an animation, so the window stays visible until the clock moves on.
    rig.clock->advance(10'000);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(genie->stage()->balloon().isVisible());
}

TEST(AgentEngine, UnloadedCharacterDropsRequestsQuietly)
{
    EngineRig rig;
    ASSERT_TRUE(rig.engine.load("CharacterID", kFixtures + "Character2.acs"));
    AgentCharacter* old = rig.engine.character("CharacterID");
    rig.engine.unload("CharacterID");
    EXPECT_EQ(rig.engine.character("CharacterID"), nullptr);
    // The pointer still works after unload, and every request through it is ignored.
    old->show();
    old->speak("niemand hört mich");
    old->play("Wave");
    old->moveTo(10, 10);
    old->stop();
    old->setBalloonStyle(1);
    // The style set just before is dropped, so the style still reads 0.
    EXPECT_EQ(old->balloonStyle(), 0u);
    rig.engine.unload("CharacterID");  // twice: nothing happens
}

TEST(AgentEngine, MenuOffersTheProgramsCommandsAndHide)
{
    EngineRig rig;
    ASSERT_TRUE(rig.engine.load("CharacterID", kFixtures + "Genie.acs"));
    EngineCharacter* genie = rig.engine.engineCharacter("CharacterID");
    genie->addCommand("AdvCharOptions", "Advanced options");
    // Clearing and re-adding must leave a single Advanced options entry rather than a duplicate.
    genie->removeAllCommands();
    genie->addCommand("AdvCharOptions", "Advanced options");
    genie->addCommand("Other", "Something else");
    genie->show(true);

    QSignalSpy commands(&rig.engine, &AgentControl::command);
    const std::unique_ptr<QMenu> menu = rig.engine.createMenu(genie);
    QStringList captions;
    for (const QAction* a : menu->actions())
        captions.append(a->text());
    // The separator appears as an action with empty text.
    EXPECT_EQ(captions, (QStringList{"Advanced options", "Something else", "", "&Hide", "Character &Settings..."}));

    // Choosing a command action emits command with that command's name.
    rig.engine.menuChosen(genie, menu->actions().at(0));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), "AdvCharOptions");

    // Index 3 is &Hide; the window goes away only after the clock runs the hiding animation.
    rig.engine.menuChosen(genie, menu->actions().at(3));
    rig.clock->advance(10'000);
    EXPECT_FALSE(genie->stage()->window().isVisible());
    EXPECT_EQ(commands.size(), 1) << "the engine's own entries raise no command";
}

TEST(AgentEngine, RightClickOffersThePopUpMenuAndActsOnTheChoice)
{
    EngineRig rig;
    ASSERT_TRUE(rig.engine.load("CharacterID", kFixtures + "Genie.acs"));
    EngineCharacter* genie = rig.engine.engineCharacter("CharacterID");
    genie->addCommand("Read", "Read aloud");
    genie->show(true);
    auto owned = std::make_unique<ScriptedMenuChooser>();
    ScriptedMenuChooser* chooser = owned.get();
    rig.engine.setMenuChooser(std::move(owned));
    QSignalSpy commands(&rig.engine, &AgentControl::command);
    CharacterWindow& window = genie->stage()->window();

    chooser->answer = "Read";
    // The right-click point is passed on to the chooser unchanged.
    emit window.menuRequested(QPoint(40, 50));
    EXPECT_EQ(chooser->at, QPoint(40, 50));
    ASSERT_EQ(chooser->offered.size(), 4);  // the command, a separator, Hide, the settings
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), "Read");

    chooser->answer.reset();  // dismissed
    emit window.menuRequested(QPoint(40, 50));
    EXPECT_EQ(commands.size(), 1);

    // Answering with the Hide entry's own name picks the engine's Hide action.
    chooser->answer = chooser->offered.at(2).name;
    emit window.menuRequested(QPoint(40, 50));
    rig.clock->advance(10'000);
    EXPECT_FALSE(genie->isShown());
    EXPECT_EQ(commands.size(), 1);
}

TEST(AgentEngine, SettingsChangeRaisesThePropertyChangeAndPersistApart)
{
    EngineRig rig;
    ASSERT_TRUE(rig.engine.load("CharacterID", kFixtures + "Genie.acs"));
    QSignalSpy changes(&rig.engine, &AgentControl::agentPropertyChange);
    // Audio output starts enabled before any box is touched.
    rig.engine.setPropertySheetVisible(true);
    PropertySheet* sheet = rig.engine.propertySheet();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(rig.engine.audioOutputEnabled());

    sheet->speechOutputBox()->setChecked(false);
    sheet->soundEffectsBox()->setChecked(false);
    // Each checkbox change raises one agentPropertyChange, so two changes give 2.
    EXPECT_EQ(changes.size(), 2);
    EXPECT_FALSE(rig.engine.audioOutputEnabled());
    EXPECT_FALSE(rig.engine.soundEffectsEnabled());
    // Turning off speech output also silences the current voice.
    EXPECT_FALSE(rig.lastVoice->audible);

    const EngineSettings stored = EngineSettings::load();
    EXPECT_FALSE(stored.speechOutput);
    EXPECT_FALSE(stored.soundEffects);
    // The engine's settings live in their own CharacterEngine.ini, not in the program's file.
    QSettings file(QSettings::IniFormat, QSettings::UserScope, "Lexorama", "CharacterEngine");
    EXPECT_TRUE(file.fileName().endsWith("CharacterEngine.ini"));
    EXPECT_EQ(file.value("CharacterEngine/SpeechOutput").toString(), "false");
    QSettings program(QSettings::IniFormat, QSettings::UserScope, "Lexorama", "Lexorama");
    EXPECT_FALSE(program.childGroups().contains("CharacterEngine"));

    sheet->ownFontBox()->setChecked(false);
    EXPECT_EQ(changes.size(), 3);
    // Turning off the own-font box still stores a non-empty balloon font.
    EXPECT_FALSE(EngineSettings::load().balloonFont.isEmpty());
    rig.engine.setPropertySheetVisible(false);
    EXPECT_FALSE(sheet->isVisible());

    // Back to the defaults for the other tests of this run.
    EngineSettings{}.save();
}

TEST(AgentEngine, DraggingTheCharacterReportsDragComplete)
{
    EngineRig rig;
    ASSERT_TRUE(rig.engine.load("CharacterID", kFixtures + "Genie.acs"));
    EngineCharacter* genie = rig.engine.engineCharacter("CharacterID");
    genie->setLeft(100);
    genie->setTop(100);
    genie->show(true);
    QSignalSpy drags(&rig.engine, &AgentControl::dragComplete);
    CharacterWindow& window = genie->stage()->window();

    // Each event maps its local point to global coordinates, reports the left button with the
    // given button state, and holds Shift.
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        const QPoint global = window.mapToGlobal(local);
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::ShiftModifier);
        QApplication::sendEvent(&window, &event);
    };
    // The press at 60,60 and the moves to 110,100 drag the window by 50,40; the release point does
    // not matter.
    send(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton);
    send(QEvent::MouseMove, {90, 80}, Qt::LeftButton);
    send(QEvent::MouseMove, {110, 100}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {60, 60}, Qt::NoButton);

    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags.at(0).at(0).toString(), "CharacterID");
    // The second argument is 1, the value of Qt::LeftButton.
    EXPECT_EQ(drags.at(0).at(1).toInt(), 1);
    EXPECT_EQ(drags.at(0).at(2).toInt(), 1);  // Shift
    // After the drag, the character's left and top follow the window's new position.
    EXPECT_EQ(QPoint(genie->left(), genie->top()), window.pos());
    EXPECT_NE(window.pos(), QPoint(100, 100));
}
