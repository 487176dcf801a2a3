#include "bench.h"
#include "no_agent.h"

#include "app/main_window.h"
#include "platform/agent.h"
#include "platform/fakes/fake_clipboard.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_timer.h"
#include "reading/reading_commands.h"
#include "view/program_state.h"
#include "sources/clipboard_reading.h"
#include "sources/text_box.h"
#include "sources/text_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <ctime>
#include <unistd.h>

namespace {

// The real main window with the logic that fills its text box.
struct Window {
    Window()
    {
        view.setEnabled(Control::SpeakText, true);
        view.show();
        QApplication::processEvents();
    }
    MainWindow view;
    ProgramState state;
    FakeDialogs dialogs;
    NoAgent agent;
    FakeClipboard clipboard;
    FakeTimer animatePauseTimer;
    ReadingCommands reading{view, state, agent, animatePauseTimer, [] { return 0.0; }};
};

double threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

struct Stall {
    double ms;     // wall clock
    double cpuMs;  // the window thread's own work in its longest stretch: what an idle machine shows
};

// The longest time the event loop did not turn while `action` ran and the work it started
// settled (a file read and in the text box, then half a second of quiet).
Stall longestStall(const std::function<bool()>& busy, const std::function<void()>& action)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    double lastCpu = threadCpuNs();
    double worstCpu = 0;
    qint64 quietSince = -1;
    bool started = false;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = threadCpuNs();
        worst = std::max(worst, now - last);
        worstCpu = std::max(worstCpu, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
        if (!started)
            return;
        if (busy()) {
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = now;
        } else if (now - quietSince > 500'000'000) {
            loop.quit();
        }
    });
    QTimer::singleShot(0, [&] {
        action();
        started = true;
    });
    beat.start();
    clock.restart();
    lastCpu = threadCpuNs();
    loop.exec();
    return {worst / 1e6, worstCpu / 1e6};
}

double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

double currentRssMb()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

// Long texts into the window's text box: the longest freeze of the window (ms), and memory.
LEXORAMA_BENCH(text_box)
{
    QTemporaryDir dir;
    Window w;
    QWidget* box = w.view.widget(Control::SpeakText);
    TextFiles files(w.view, w.state, w.dialogs, w.reading);
    ClipboardReading clipboard(w.view, w.state, w.clipboard, w.reading);
    const double baseRss = currentRssMb();
    // Reading or writing a file away from the window, the box taking a text in piece by piece.
    const auto busy = [&] { return files.isBusy() || box->property("loading").toBool(); };
    auto stall = [&](const std::string& name, const std::function<void()>& action) {
        const Stall s = longestStall(busy, action);
        report(name + "_ms", s.ms);
        report(name + "_cpu_ms", s.cpuMs);
    };
    auto open = [&](const std::string& name, const QByteArray& bytes) {
        const QString path = dir.filePath("text.txt");
        writeFile(path, bytes);
        w.dialogs.fileAnswers.push_back({Dialogs::Outcome::Chosen, path});
        stall(name, [&] { files.open(); });
        QFile::remove(path);
    };
    auto type = [&](const std::string& name) {
        w.view.setFocus(Control::SpeakText);
        stall(name, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(box, &press);
        });
        if (!w.view.text().endsWith(u'x'))
            std::fprintf(stderr, "not typed\n");
    };

    open("open_text_1mb_one_word", QByteArray(1 << 20, 'a'));
    type("type_in_1mb_one_word");

    // A proverb is read at once: the box keeps the first 33,000 characters.
    QByteArray prose;
    while (prose.size() < 1 << 20)
        prose += "Wer anderen eine Grube gräbt, fällt selbst hinein. ";
    stall("proverb_1mb_read", [&] {
        sources::replaceSpeakText(w.view, w.reading, QString::fromUtf8(prose));
        w.reading.read();
    });

    open("open_text_50mb_one_line", QByteArray(50 << 20, 'a'));
    // Unchanged, the file's own bytes go back; edited, the text is written anew.
    auto save = [&](const std::string& name) {
        const QString path = dir.filePath("saved.txt");
        w.dialogs.fileAnswers.push_back({Dialogs::Outcome::Chosen, path});
        stall(name, [&] { files.save(); });
        if (QFileInfo(path).size() < 50 << 20)
            std::fprintf(stderr, "not saved\n");
        QFile::remove(path);
    };
    save("save_text_50mb_one_line");
    type("type_in_50mb_one_line");
    save("save_text_50mb_one_line_edited");
    // Focus selects all of it: after an edit, the text comes from the document once.
    stall("focus_after_edit_50mb_one_line", [&] { w.reading.speakTextGotFocus(); });

    QByteArray lines;
    while (lines.size() < 50 << 20)
        lines += "Fischers Fritz fischt frische Fische.\n";
    open("open_text_50mb_lines", lines);
    lines = QByteArray();

    // The box's own share at the file size limit, without reading and decoding a file.
    {
        const QString line(64 << 20, u'c');
        stall("set_text_64mb_one_line", [&] { sources::replaceSpeakText(w.view, w.reading, line); });
    }
    {
        QString shortLines;
        shortLines.reserve(64 << 20);
        while (shortLines.size() < 64 << 20)
            shortLines += QStringLiteral("Fischers Fritz fischt frische Fische.\r\n");
        stall("set_text_64mb_lines", [&] { sources::replaceSpeakText(w.view, w.reading, shortLines); });
    }

    w.clipboard.content = QString(20 << 20, u'b');
    w.clipboard.textPresent = true;
    stall("insert_clipboard_20mb", [&] { clipboard.paste(); });
    w.clipboard.content = QString();
    // Ctrl+Z brings the 64 MB text back, then Ctrl+Shift+Z the inserted one.
    auto keys = [&](const std::string& name, QKeySequence::StandardKey key) {
        w.view.setFocus(Control::SpeakText);
        const QKeyCombination k = QKeySequence(key)[0];
        stall(name, [&] {
            QKeyEvent press(QEvent::KeyPress, int(k.key()), k.keyboardModifiers());
            QApplication::sendEvent(box, &press);
        });
    };
    keys("undo_insert_clipboard_20mb", QKeySequence::Undo);
    if (!w.view.text().startsWith(QStringLiteral("Fischers")))
        std::fprintf(stderr, "not undone\n");
    keys("redo_insert_clipboard_20mb", QKeySequence::Redo);

    report("text_box_peak_rss_mb", peakRssMb());
    w.view.setText(QString());
    longestStall(busy, [] {});
    report("text_box_held_after_clear_mb", currentRssMb() - baseRss);
}
