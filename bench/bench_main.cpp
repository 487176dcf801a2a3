/*
 * Runs the benchmarks in the registry, or only those whose group is named on the command line, and
 * prints each figure the moment it is reported.
 */
#include "bench.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

std::vector<bench::Entry>& bench::registry()
{
    static std::vector<Entry> entries;
    return entries;
}

// Usage: lexorama-bench [GROUP...]   (no group: all of them)
int main(int argc, char** argv)
{
    // With neither a chosen platform nor a display, Qt is put offscreen so the benchmarks run
    // headless.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const bench::Entry& e : bench::registry()) {
        // No argument selects every group; otherwise a group runs when any argument equals its
        // name.
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i)
            wanted |= e.name == argv[i];
        if (!wanted)
            continue;
        e.run([](const std::string& name, double value) {
            std::printf("%s: %.3f\n", name.c_str(), value);
            std::fflush(stdout);
        });
    }
    return 0;
}
