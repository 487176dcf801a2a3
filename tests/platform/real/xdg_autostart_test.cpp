/*
 * Tests XdgAutostart, which writes a desktop entry into a given autostart folder, by reading back
 * what it writes. Two local helpers act as the launcher. One undoes the entry's string escapes and
 * splits Exec into arguments; the other reads a plain key. The tests check that executable paths
 * with unusual characters come back as exactly one argument, and they check execValue's escaping
 * step by step. They also cover delete and failure results and the default folder, and finally let
 * GLib's gio launch an entry to confirm that the script starts under its own path.
 */
#include "common/test_support.h"
#include "platform/real/xdg_autostart.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// How a launcher reads an entry: the Exec value of [Desktop Entry], string escapes undone,
// then split into arguments by the quoting rules; %% gives a percent sign.
QStringList launcherArguments(const QString& entryPath)
{
    // An unreadable entry yields an empty list, which then fails the comparison with the expected
    // single path.
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString exec;
    // The last line starting with Exec= is the one taken.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith("Exec="))
            exec = line.mid(5);
    }
    QString unescaped;
    // First pass, string escapes: \s, \n, \t and \r become whitespace, and any other escaped
    // character stands for itself. Example: `"/a\\"b/x"` becomes `"/a\"b/x"` here, and the second
    // pass turns that into /a"b/x.
    for (int i = 0; i < exec.size(); ++i) {
        // A lone backslash at the very end is copied as it is.
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const QChar n = exec[++i];
            unescaped += n == 's' ? QChar(' ') : n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n == 'r' ? QChar('\r') : n;
        } else {
            unescaped += exec[i];
        }
    }
    QStringList args;
    QString arg;
    bool inQuotes = false, hasArg = false;
    // Second pass, quoting: a double quote toggles quoting, and an unquoted space ends an
    // argument.
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        // A backslash escapes the next character only inside quotes; outside quotes it is kept
        // literally.
        if (inQuotes && c == '\\' && i + 1 < unescaped.size()) {
            arg += unescaped[++i];
        } else if (c == '"') {
            inQuotes = !inQuotes;
            // Setting hasArg on a quote makes "" produce an empty argument instead of nothing.
            hasArg = true;
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            arg += '%';
            ++i;
        } else if (c == ' ' && !inQuotes) {
            // Because hasArg is false after a separator, a run of spaces produces no empty
            // arguments.
            if (hasArg)
                args.append(arg);
            arg.clear();
            hasArg = false;
        } else {
            arg += c;
            hasArg = true;
        }
    }
    if (hasArg)
        args.append(arg);
    return args;
}

// Returns the part after the first "key=" line, or an empty string when there is no such line or
// the file cannot be opened.
QString valueOf(const QString& entryPath, const QString& key)
{
    QFile file(entryPath);
    file.open(QIODevice::ReadOnly);
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    return {};
}

} // namespace

TEST(XdgAutostart, EntryStartsExactlyTheExecutableWhateverItsFolderHolds)
{
    QTemporaryDir config;
    XdgAutostart autostart(config.filePath("autostart"));
    // The paths hold spaces, shell metacharacters, both kinds of quotes, a backslash, desktop
    // field codes beside a percent sign, non-ASCII letters and a tab. Each must come back as one
    // unchanged argument.
    const QString paths[] = {
        "/opt/lexorama/lexorama",
        "/home/anna/My Programs/Lexo rama/lexorama",
        R"(/tmp/"quoted" 'single' 100% $HOME `date` back\slash ;&|<>~*?#()/lexorama)",
        "/tmp/%f %U %%/lexorama",
        "/tmp/Grüße/tab\there/lexorama",
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // The same name is used on every pass, so each call overwrites the entry from the pass
        // before.
        ASSERT_TRUE(autostart.setRunEntry("Lexorama", path));
        const QString entry = config.filePath("autostart/Lexorama.desktop");
        EXPECT_EQ(launcherArguments(entry), QStringList{path});
        EXPECT_EQ(valueOf(entry, "Name"), "Lexorama");
        EXPECT_EQ(valueOf(entry, "Type"), "Application");
    }
    EXPECT_EQ(QDir(config.filePath("autostart")).entryList(QDir::Files), QStringList{"Lexorama.desktop"})
        << "rewritten in place, no leftovers";
}

TEST(XdgAutostart, EscapingFollowsTheDesktopEntryRules)
{
    EXPECT_EQ(XdgAutostart::execValue("/a b/x"), R"("/a b/x")");
    EXPECT_EQ(XdgAutostart::execValue(R"(/a"b/x)"), R"("/a\\"b/x")");
    // One backslash becomes two by quoting, then the string escape doubles each of those, giving
    // four.
    EXPECT_EQ(XdgAutostart::execValue(R"(/a\b)"), R"("/a\\\\b")") << "four backslashes for one";
    EXPECT_EQ(XdgAutostart::execValue("/a$`b"), R"("/a\\$\\`b")");
    EXPECT_EQ(XdgAutostart::execValue("/100%/x"), R"("/100%%/x")");
    EXPECT_EQ(XdgAutostart::execValue("/a\nb"), R"("/a\nb")");
}

TEST(XdgAutostart, DeleteReportsWhetherAnEntryWentAway)
{
    QTemporaryDir config;
    // The deep/autostart folder does not exist yet, so the first delete has nothing to remove and
    // setRunEntry must create both folder levels.
    XdgAutostart autostart(config.filePath("deep/autostart"));
    EXPECT_FALSE(autostart.deleteRunEntry("Lexorama")) << "nothing to delete";
    ASSERT_TRUE(autostart.setRunEntry("Lexorama", "/opt/lexorama/lexorama")) << "the folder is created";
    ASSERT_TRUE(QFile::exists(config.filePath("deep/autostart/Lexorama.desktop")));
    EXPECT_TRUE(autostart.deleteRunEntry("Lexorama"));
    EXPECT_FALSE(QFile::exists(config.filePath("deep/autostart/Lexorama.desktop")));
    EXPECT_FALSE(autostart.deleteRunEntry("Lexorama"));
}

TEST(XdgAutostart, UnwritableFolderGivesFalse)
{
    QTemporaryDir config;
    QFile blocker(config.filePath("autostart"));
    // The plain file occupies the folder's path, so the folder cannot be created there.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    XdgAutostart autostart(config.filePath("autostart"));
    EXPECT_FALSE(autostart.setRunEntry("Lexorama", "/opt/lexorama/lexorama"));
}

TEST(XdgAutostart, DefaultFolderIsTheUsersConfigAutostart)
{
    EXPECT_EQ(XdgAutostart::defaultFolder(),
              QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/autostart");
}

// GLib's own launcher runs the entry: the strongest check that the quoting holds. (GLib looks
// for the program before it turns %% into %, so a folder with a percent sign is left to the
// parser above.)
TEST(XdgAutostart, GioLaunchesTheProgramInAFolderWithSpacesAndQuotes)
{
    // The test is skipped instead of failing when gio is not on the PATH.
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    QTemporaryDir dir;
    // This folder name mixes a space, double quotes, $, a backtick and a backslash.
    const QString folder = dir.filePath(R"(Pro "gram" $x `y` back\slash)");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString marker = dir.filePath("started");
    const QString script = folder + "/lexorama";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written aside and renamed, so the marker appears complete.
    f.write(QStringLiteral("#!/bin/sh\necho \"$0\" > '%1.part' && mv '%1.part' '%1'\n").arg(marker).toUtf8());
    f.close();
    // Without the owner's execute bit, gio could not start the script.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);

    XdgAutostart autostart(dir.filePath("autostart"));
    ASSERT_TRUE(autostart.setRunEntry("Lexorama", script));
    QProcess launch;
    launch.start(gio, {"launch", dir.filePath("autostart/Lexorama.desktop")});
    ASSERT_TRUE(launch.waitForFinished(10000));
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // The launcher returns once the program is spawned; wait for the marker it leaves.
    QFileSystemWatcher watcher({dir.path()});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFile::exists(marker))
            loop.quit();
    });
    // A 10-second limit ends the wait if the program never starts; the assertion below then
    // reports it.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!QFile::exists(marker))
        loop.exec();
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly)) << "the program did not start";
    // The marker matching the script path shows the Exec value reached the program intact.
    EXPECT_EQ(QString::fromUtf8(started.readAll()).trimmed(), script);
}
