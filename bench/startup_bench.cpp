#include "bench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QString kProgram = QStringLiteral(LEXORAMA_PROGRAM_DIR "/lexorama");

// Starts a program and times it until it reports its window drawn; -1 when it never does.
double msUntilShown(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double ms = -1;
    while (ms < 0 && clock.elapsed() < 20000 && process.waitForReadyRead(20000)) {
        while (process.canReadLine())
            if (process.readLine().trimmed() == "shown")
                ms = clock.nsecsElapsed() / 1e6;
    }
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

// Program start until its main window is drawn, against a plain Qt window started the
// same way on the same display. The user is one who has started before (the first start
// of a day opens a web page).
LEXORAMA_BENCH(startup)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("LEXORAMA_REPORT_SHOWN", "1");
    if (msUntilShown(kProgram, {}, env) < 0) {
        std::fprintf(stderr, "startup bench: %s never showed its window\n", qPrintable(kProgram));
        return;
    }
    std::vector<double> program, bare;
    for (int run = 0; run < 7; ++run) {
        program.push_back(msUntilShown(kProgram, {}, env));
        bare.push_back(msUntilShown(QCoreApplication::applicationDirPath() + "/lexorama-bench-bare-window", {}, env));
    }
    report("startup_ms", median(program));
    report("startup_bare_window_ms", median(bare));
    report("startup_vs_bare_window_ratio", median(program) / median(bare));
}
