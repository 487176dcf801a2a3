/*
 * Times two ways text reaches the program. The first opens a 20 MB file through TextFiles into a
 * fake view, and is compared with what a QPlainTextEdit adds by laying out the same text. The
 * second is a clipboard change with automatic reading on, timed until the character is asked to
 * speak. Form bundles the fake view, program state and dialogs with a TimedCharacter, whose
 * onSpeak hook stops the clock. Each measurement is repeated and its median reported.
 */
#include "bench.h"
#include "no_agent.h"

#include "../tests/common/fake_main_view.h"
#include "platform/agent.h"
#include "platform/fakes/fake_clipboard.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_timer.h"
#include "platform/real/qt_clipboard.h"
#include "reading/reading_commands.h"
#include "view/program_state.h"
#include "sources/clipboard_reading.h"
#include "sources/text_files.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A character that only notes when it was asked to speak.
class TimedCharacter : public AgentCharacter
{
public:
    // Called from speak(). The clipboard runs set it anew on each pass, to record the elapsed time
    // and quit that pass's event loop.
    std::function<void()> onSpeak;
    void speak(const QString&, const QString& = {}) override
    {
        if (onSpeak)
            onSpeak();
    }
    void play(const QString&) override {}
    void stop() override {}
    bool pause() override { return false; }
    void resume() override {}
    bool isPaused() const override { return false; }
    std::optional<SpeechPosition> speechPosition() const override { return std::nullopt; }
    void moveTo(int, int) override {}
    void show(bool = false) override {}
    void hide(bool = false) override {}
    int left() const override { return 0; }
    int top() const override { return 0; }
    void setLeft(int) override {}
    void setTop(int) override {}
    QString name() const override { return {}; }
    void setLanguageId(std::uint32_t) override {}
    void setSoundEffectsOn(bool) override {}
    std::uint32_t balloonStyle() const override { return 0; }
    void setBalloonStyle(std::uint32_t) override {}
    QStringList animationNames() const override { return {}; }
    void removeAllCommands() override {}
    void addCommand(const QString&, const QString&) override {}
};

struct Form {
    explicit Form(Clipboard& clipboard)
        : clipboard(clipboard)
    {
        // state holds a pointer to this member, so Speak calls land in TimedCharacter for as long
        // as the Form lives.
        state.character = &character;
        state.speechVolume = 75000;
        state.speechPitch = 175;
        state.speechSpeed = 150;
        view.values[Control::StandardBox] = 0;
    }
    FakeMainView view;
    ProgramState state;
    FakeDialogs dialogs;
    NoAgent agent;
    FakeTimer animatePauseTimer;
    TimedCharacter character;
    // Held by reference, so the caller's clipboard must outlive the Form.
    Clipboard& clipboard;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Upper median: with 5 runs it is the third smallest. Callers pass at least one value.
    return v[v.size() / 2];
}

} // namespace

// A 20 MB text file (German text with umlauts, CR LF lines) into the text box's model.
LEXORAMA_BENCH(sources)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("big.txt");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return;
        // Each line has umlauts and ß, so decoding goes through multi-byte UTF-8, and ends in CR
        // LF.
        const QByteArray line = QString::fromUtf8("Fischers Fritz fischt frische Fische, Grüße aus München.\r\n").toUtf8();
        QByteArray chunk;
        // Whole lines until the chunk just passes 1 MiB; written 20 times it gives about 20 MB.
        while (chunk.size() < 1 << 20)
            chunk += line;
        for (int i = 0; i < 20; ++i)
            f.write(chunk);
    }
    {
        FakeClipboard clipboard;
        Form form(clipboard);
        ReadingCommands reading(form.view, form.state, form.agent, form.animatePauseTimer, [] { return 0.0; });
        TextFiles files(form.view, form.state, form.dialogs, reading);
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            // Each run loads into an empty text, and each open takes one queued file-dialog
            // answer.
            form.view.setText(QString());
            form.dialogs.fileAnswers.push_back({Dialogs::Outcome::Chosen, file});
            QElapsedTimer t;
            t.start();
            files.open();
            // Read away from the window: until the text is in the box.
            while (files.isOpening())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            runs.push_back(t.nsecsElapsed() / 1e6);
        }
        report("open_text_20mb_ms", median(runs));

        // What the window's text box adds on top: laying out the same text.
        QPlainTextEdit edit;
        QElapsedTimer t;
        t.start();
        // Uses the text the last open left in the view, so only the widget's layout is timed, not
        // the file reading.
        edit.setPlainText(form.view.text());
        report("open_text_20mb_widget_ms", t.nsecsElapsed() / 1e6);
    }

    // A clipboard change with automatic reading on, to the character's Speak. Under X the
    // change comes from another program (xclip); offscreen the clipboard is in-process.
    QtClipboard clipboard;
    Form form(clipboard);
    ReadingCommands reading(form.view, form.state, form.agent, form.animatePauseTimer, [] { return 0.0; });
    ClipboardReading watch(form.view, form.state, form.clipboard, reading);
    watch.setSpeakAlways(true);
    watch.installWatch();
    // External only under X with xclip installed; otherwise setText changes the in-process
    // clipboard.
    const bool external = QGuiApplication::platformName() == QLatin1String("xcb")
                          && !QStandardPaths::findExecutable("xclip").isEmpty();
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i) {
        QEventLoop loop;
        QElapsedTimer t;
        double ms = -1;
        // Rebound on each pass so it stops this pass's clock and quits this pass's loop.
        form.character.onSpeak = [&] {
            ms = t.nsecsElapsed() / 1e6;
            loop.quit();
        };
        // Caps the wait at 3 s. A pass whose Speak never comes keeps ms at -1 and is left out of
        // the runs.
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        const QString text = QStringLiteral("Satz Nummer %1 aus der Zwischenablage.").arg(i);
        QProcess xclip;
        t.start();
        if (external) {
            xclip.start("xclip", {"-selection", "clipboard"});
            xclip.write(text.toUtf8());
            xclip.closeWriteChannel();
        } else {
            QGuiApplication::clipboard()->setText(text);
        }
        // With the in-process clipboard, Speak may already have fired during setText; then ms is
        // set and the loop is skipped.
        if (ms < 0)
            loop.exec();
        if (external) {
            // Ends this pass's xclip, waiting up to a second, before the next change starts.
            xclip.kill();
            xclip.waitForFinished(1000);
        }
        if (ms >= 0)
            runs.push_back(ms);
    }
    // Reported only if at least one change reached Speak within its 3 s.
    if (!runs.empty())
        report("clipboard_to_speech_ms", median(runs));
}
