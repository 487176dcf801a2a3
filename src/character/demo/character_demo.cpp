// lexorama-character-demo: drives the character engine from the command line, for
// trying characters by hand and for the end-to-end check under Xvfb.
//
//   lexorama-character-demo CHARACTER.acs STEP...
//
// Requests return at once, as for a program: show, show-fast, hide, hide-fast,
// play:NAME, move:X,Y, speak:TEXT, wave:FILE, stop, balloon:STYLE, lang:ID, sounds:0|1,
// left:X, top:Y, command:NAME,CAPTION (pop-up menu), settings (opens the settings window),
// tray-menu:X,Y (opens the notification-area icon's menu there).
// Waiting steps: wait-done (all requests carried out), wait-balloon (the balloon shows
// words), wait:MS, shot:FILE.png (the whole screen); trace prints the voice's words,
// phonemes and end. Each event is printed as one line.

#include "character/core/character_actor.h"
#include "character/desktop/agent_engine.h"
#include "character/desktop/balloon_window.h"
#include "character/desktop/desktop_platform.h"
#include "character/desktop/desktop_stage.h"
#include "speech/audio_module.h"
#include "speech/character_voice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

// Flushed after each line, so a process reading the pipe sees every event as it happens.
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Runs the command-line steps in order: steps that act run back to back, and a waiting step
// returns from next() so the 20 ms poll tries it again.
class Demo : public QObject
{
public:
    Demo(AgentEngine& engine, EngineCharacter& character, QStringList steps)
        : m_engine(engine), m_character(character), m_steps(std::move(steps))
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] { next(); });
        // The names follow the order of CharacterRequest::Kind: Show, Hide, Play, Move, Speak.
        connect(m_character.actor(), &CharacterActor::requestFinished, this, [](CharacterRequest::Kind kind) {
            static const char* names[] = {"show", "hide", "play", "move", "speak"};
            say(QString("done %1").arg(names[int(kind)]));
        });
        // Only the character's id and its final position are printed; the other arguments are not
        // used.
        connect(&m_engine, &AgentControl::dragComplete, this, [](const QString& id, int, int, int x, int y) {
            say(QString("drag-complete %1 %2,%3").arg(id).arg(x).arg(y));
        });
        connect(&m_engine, &AgentControl::command, this, [](const QString& name) { say("command " + name); });
    }

    void start()
    {
        m_clock.start();
        m_poll.start();
        next();
    }

private:
    // Done means nothing is playing and no request waits in the queue.
    bool allDone()
    {
        CharacterActor* actor = m_character.actor();
        return !actor->isBusy() && actor->waitingRequests() == 0;
    }

    // Runs steps until one has to wait; called again by the poll timer.
    void next()
    {
        while (m_at < m_steps.size()) {
            const QString step = m_steps.at(m_at);
            // Splits at the first colon only: "speak:a:b" gives the verb speak and the arg "a:b".
            const QString verb = step.section(':', 0, 0);
            const QString arg = step.section(':', 1);
            if (verb == "wait-done") {
                if (!allDone())
                    return;
            } else if (verb == "wait-balloon") {
                BalloonWindow& balloon = m_character.stage()->balloon();
                // The balloon's place and words are printed only once it is visible with some
                // text.
                if (!balloon.isVisible() || balloon.shownLines().isEmpty())
                    return;
                const QRect g = balloon.frameGeometry();
                say(QString("balloon %1,%2 %3x%4: %5").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                        .arg(balloon.shownLines().join(' ')));
            } else if (verb == "wait") {
                // -1 means no wait has started: the deadline is set on the first poll, so wait:500
                // at 1200 ms waits until 1700, and it is reset for the next wait.
                if (m_waitUntil < 0)
                    m_waitUntil = m_clock.elapsed() + arg.toInt();
                if (m_clock.elapsed() < m_waitUntil)
                    return;
                m_waitUntil = -1;
            } else {
                run(verb, arg);
            }
            // A step counts as passed only here, so a waiting step is tried again by each poll.
            ++m_at;
        }
        // After the last step, the final position and visibility are printed and the event loop
        // exits with 0.
        const QRect g = m_character.stage()->window().frameGeometry();
        say(QString("end position %1,%2 visible %3 window %4,%5")
                .arg(m_character.left()).arg(m_character.top())
                .arg(m_character.stage()->window().isVisible() ? 1 : 0).arg(g.x()).arg(g.y()));
        m_poll.stop();
        QCoreApplication::exit(0);
    }

    void run(const QString& verb, const QString& arg)
    {
        // Each step here returns at once; a step that needs waiting uses a wait step after it.
        if (verb == "show") m_character.show(false);
        else if (verb == "show-fast") m_character.show(true);
        else if (verb == "hide") m_character.hide(false);
        else if (verb == "hide-fast") m_character.hide(true);
        else if (verb == "play") m_character.play(arg);
        else if (verb == "move") m_character.moveTo(arg.section(',', 0, 0).toInt(), arg.section(',', 1).toInt());
        else if (verb == "speak") m_character.speak(arg);
        else if (verb == "wave") m_character.speak(QString(), arg);
        else if (verb == "stop") m_character.stop();
        else if (verb == "balloon") m_character.setBalloonStyle(arg.toUInt());
        else if (verb == "lang") m_character.setLanguageId(arg.toUInt());
        else if (verb == "sounds") m_character.setSoundEffectsOn(arg.toInt() != 0);
        else if (verb == "command") m_character.addCommand(arg.section(',', 0, 0), arg.section(',', 1));
        else if (verb == "left") m_character.setLeft(arg.toInt());
        else if (verb == "top") m_character.setTop(arg.toInt());
        else if (verb == "settings") m_engine.setPropertySheetVisible(true);
        else if (verb == "tray-menu") {
            // popup() does not wait for a choice; nothing happens when the character has no tray
            // menu.
            if (QMenu* menu = m_character.trayMenu())
                menu->popup(QPoint(arg.section(',', 0, 0).toInt(), arg.section(',', 1).toInt()));
        }
        else if (verb == "trace") trace();
        else if (verb == "shot") {
            const QRect g = m_character.stage()->window().frameGeometry();
            // grabWindow(0) captures the whole primary screen; the character's frame is printed so
            // a checker can find it in the shot.
            const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(arg);
            say(QString("shot %1 %2 character %3,%4 %5x%6").arg(arg, ok ? "saved" : "failed")
                    .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        } else {
            say("unknown step " + verb);
        }
    }

    // Prints what the voice reports, with the time since the start.
    void trace()
    {
        // Each trace step adds its own set of connections to the voice.
        CharacterVoice* voice = m_character.voice();
        connect(voice, &CharacterVoice::wordReached, this, [this](int position, int length) {
            say(QString("%1 ms word %2+%3").arg(m_clock.elapsed()).arg(position).arg(length));
        });
        connect(voice, &CharacterVoice::bookmarkReached, this,
                [this](int mark) { say(QString("%1 ms bookmark %2").arg(m_clock.elapsed()).arg(mark)); });
        connect(voice, &CharacterVoice::phonemeReached, this, [this](const QString& phoneme) {
            say(QString("%1 ms phoneme %2").arg(m_clock.elapsed()).arg(phoneme));
        });
        connect(voice, &CharacterVoice::finished, this,
                [this] { say(QString("%1 ms voice finished").arg(m_clock.elapsed())); });
    }

    AgentEngine& m_engine;
    EngineCharacter& m_character;
    QStringList m_steps;
    qsizetype m_at = 0;
    QTimer m_poll;
    QElapsedTimer m_clock;
    qint64 m_waitUntil = -1;
};

}  // namespace

int main(int argc, char** argv)
{
    // prepare() runs before the QApplication is made, and reportLimits() after it.
    desktop_platform::prepare();
    QApplication app(argc, argv);
    desktop_platform::reportLimits();
    setAudioModuleFolder(QStringLiteral(LEXORAMA_PROGRAM_DIR));
    // The program name is dropped: the first argument is the character file and the rest are
    // steps.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: lexorama-character-demo CHARACTER.acs STEP...\n");
        // Exit code 2 means bad usage and 1 means the character could not load.
        return 2;
    }
    AgentEngine engine;
    QString error;
    // The same fixed id is used to load, look up and unload the character.
    if (!engine.load("CharacterID", args.takeFirst(), &error)) {
        say("load failed: " + error);
        return 1;
    }
    EngineCharacter* character = engine.engineCharacter("CharacterID");
    say(QString("loaded %1 with %2 animations").arg(character->name()).arg(character->animationNames().size()));
    Demo demo(engine, *character, args);
    // Deferred until app.exec() runs the event loop, so even the first steps run inside it.
    QTimer::singleShot(0, &demo, [&demo] { demo.start(); });
    const int code = app.exec();
    // Unloaded after the loop returns, whichever exit code it gives.
    engine.unload("CharacterID");
    return code;
}
