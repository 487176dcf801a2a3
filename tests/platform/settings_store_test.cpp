/*
 * Tests the settings store through its real INI-file implementation and an in-memory fake. A
 * shared contract function runs against both so their behaviour stays alike. The remaining tests
 * cover the file store alone. They check its default location and that it sees writes from another
 * instance or process. They also check that it skips a rewrite when nothing changed and keeps
 * unknown lines and bytes. Finally, they check that it tolerates damaged, special or unwritable
 * paths and waits on a lock file held elsewhere.
 */
#include "common/test_support.h"
#include "platform/fakes/fake_settings_store.h"
#include "platform/real/qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The same contract holds for the real store and the fake, so the fake cannot drift.
void checkContract(SettingsStore& store)
{
    // A missing key reads as an empty QString, not as an error.
    EXPECT_EQ(store.value("pfad"), QString());
    store.setValue("jezik", "&H407");
    EXPECT_EQ(store.value("jezik"), "&H407");
    // Writing an existing key replaces its value.
    store.setValue("jezik", "&H0C0A");
    EXPECT_EQ(store.value("jezik"), "&H0C0A");
    store.setValue("poruka", "Grüß dich | Ñandú, привет");
    EXPECT_EQ(store.value("poruka"), "Grüß dich | Ñandú, привет");
    // Leading and trailing spaces, a semicolon, quotes, a backslash and newlines must all
    // round-trip. The embedded "x=1" line must not become a key of its own.
    const QString tricky = "  Grüß; \"dich\" C:\\Pfad\n[Optionen]\nx=1  ";
    store.setValue("poruka", tricky);
    EXPECT_EQ(store.value("poruka"), tricky);
    EXPECT_EQ(store.value("x"), QString()) << "a value cannot smuggle in a key";
    // An empty value reads back the same way a missing key does.
    store.setValue("blase", "");
    EXPECT_EQ(store.value("blase"), QString());
    // Removing a key that was never set is harmless.
    store.remove("pfad");
    store.remove("jezik");
    EXPECT_EQ(store.value("jezik"), QString());
    EXPECT_EQ(store.value("JEZIK"), QString()) << "keys are case-sensitive";
}

// Creates the parent folders, writes the content and returns the path so it can be used inline. It
// uses EXPECT rather than ASSERT because it returns a value.
QString writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

} // namespace

TEST(SettingsStore, ContractOfRealAndFake)
{
    QTemporaryDir dir;
    // Neither the folder nor the file exists yet; the store must create both on its first write.
    QtSettingsStore real(dir.filePath("Lexorama/Lexorama.ini"));
    FakeSettingsStore fake;
    {
        SCOPED_TRACE("real");
        checkContract(real);
    }
    {
        SCOPED_TRACE("fake");
        checkContract(fake);
    }
}

TEST(SettingsStore, DefaultLocationIsTheUsersConfigFolder)
{
    // The default constructor uses the user's real config folder. The file gets a section header
    // and a plain key=value line.
    QtSettingsStore store;
    store.setValue("app_pfad", "/opt/lexorama");
    EXPECT_TRUE(store.filePath().endsWith("/Lexorama/Lexorama.ini"));
    QFile f(store.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    EXPECT_TRUE(content.contains("[Optionen]"));
    EXPECT_TRUE(content.contains("app_pfad=/opt/lexorama"));
}

TEST(SettingsStore, SeesWritesOfAnotherRunningCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lexorama.ini");
    QtSettingsStore store(path);
    store.setValue("Brzina", "150");
    EXPECT_EQ(store.value("Brzina"), "150");
    // Another copy rewrites the file behind our back (same size, so only the content differs).
    writeFile(path, "[Optionen]\nBrzina=200\n");
    // Reading 200 shows that value() follows the file's current content, not what this instance
    // last wrote.
    EXPECT_EQ(store.value("Brzina"), "200");
    // A second store on the same path: its write must be visible through the first store.
    QtSettingsStore other(path);
    other.setValue("ton", "100");
    EXPECT_EQ(store.value("ton"), "100");
}

// Every start stores some values again as they are: the file is then left alone (no synced
// rewrite); a change is still written.
TEST(SettingsStore, AnUnchangedValueLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lexorama.ini");
    QtSettingsStore store(path);
    // Returns 0 if stat fails. A rewrite that replaces the file gives a new inode, so an unchanged
    // inode means the file was not replaced.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    // These first writes create the file.
    store.setValue("blase", "");
    store.setValue("app_pfad", "/opt/lexorama");
    const auto written = inode();
    ASSERT_NE(written, 0u);
    store.setValue("blase", "");
    store.setValue("app_pfad", "/opt/lexorama");
    // Removing an absent key also counts as no change.
    store.remove("pfad");
    EXPECT_EQ(inode(), written);
    // A real change is still written, as the read-back confirms.
    store.setValue("blase", "deaktiv");
    EXPECT_EQ(store.value("blase"), "deaktiv");
}

TEST(SettingsStore, KeepsWhatItDoesNotKnow)
{
    QTemporaryDir dir;
    // The file holds a comment line, a foreign section with a key of the same name, and a blank
    // line before the store's own section.
    const QString path = writeFile(dir.filePath("Lexorama.ini"), "; hand-written note\n[Other]\npfad=elsewhere\n\n[Optionen]\nton=100\n");
    QtSettingsStore store(path);
    // pfad exists only under [Other], so the store reads its own section only.
    EXPECT_EQ(store.value("pfad"), QString());
    store.setValue("pfad", "/chars/Genie.acs");
    store.remove("ton");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Everything before [Optionen] survives byte for byte; inside that section, ton is removed and
    // pfad is added.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "; hand-written note\n[Other]\npfad=elsewhere\n\n[Optionen]\npfad=/chars/Genie.acs\n");
}

TEST(SettingsStore, DamagedOrUnreadableStoreNeverStopsTheProgram)
{
    QTemporaryDir dir;
    {
        SCOPED_TRACE("binary garbage");
        // The length argument is needed because the data contains NUL bytes, which would otherwise
        // end the literal early.
        const QString path = writeFile(dir.filePath("garbage.ini"), QByteArray("\x00\xff\xfe[Opt\x01ionen\n=\n\x00", 14));
        QtSettingsStore store(path);
        EXPECT_EQ(store.value("pfad"), QString());
        store.setValue("jezik", "&H409");
        // Garbage content reads as empty, yet a later write still works.
        EXPECT_EQ(store.value("jezik"), "&H409");
    }
    {
        SCOPED_TRACE("a folder where the file should be");
        // A directory stands at the file's path, so these calls must neither fail loudly nor
        // throw.
        QDir().mkpath(dir.filePath("folder.ini"));
        QtSettingsStore store(dir.filePath("folder.ini"));
        EXPECT_EQ(store.value("pfad"), QString());
        store.setValue("jezik", "&H409");
        store.remove("jezik");
    }
    {
        SCOPED_TRACE("unwritable folder");
        // No folder can be created under /proc. The empty read afterwards shows that a value which
        // could not be saved is not kept in memory either.
        QtSettingsStore store("/proc/lexorama/Lexorama.ini");
        store.setValue("jezik", "&H409");
        EXPECT_EQ(store.value("jezik"), QString());
    }
}

// Lines the store does not read go back out byte for byte, whatever their encoding.
TEST(SettingsStore, KeepsForeignBytesAsTheyAre)
{
    QTemporaryDir dir;
    // Bytes that are not valid UTF-8 and a CR LF line ending sit in lines the store does not own.
    const QByteArray before("; Notiz \xFC\xFF\n[Other]\nx=\xE9t\xE9\r\n\n[Optionen]\nton=100\n");
    const QString path = writeFile(dir.filePath("Lexorama.ini"), before);
    QtSettingsStore store(path);
    store.setValue("pfad", QString::fromUtf8("/home/jörg/Genie.acs"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new key is appended as UTF-8 after the untouched original bytes.
    EXPECT_EQ(f.readAll(), before + "pfad=/home/j\xC3\xB6rg/Genie.acs\n");
    EXPECT_EQ(store.value("pfad"), QString::fromUtf8("/home/jörg/Genie.acs"));
}

// What stands in the store's place may be no settings file at all: it is neither read
// (a pipe would block, a device or a huge file fill the memory) nor replaced.
TEST(SettingsStore, AStoreThatIsNoOrdinaryFileOfSaneSizeIsDamaged)
{
    QTemporaryDir dir;
    // The three cases are a symlink to a character device, a FIFO, and a sparse 64 MiB file.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.ini")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.ini")).constData(), 0600), 0);
    {
        QFile huge(dir.filePath("huge.ini"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("[Optionen]\njezik=&H407\n");
        ASSERT_TRUE(huge.resize(64 * 1024 * 1024)); // sparse: costs no disk
    }
    for (const char* name : {"zero.ini", "pipe.ini", "huge.ini"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        const QFileInfo before(path);
        QtSettingsStore store(path);
        // huge.ini does start with a jezik line, so an empty result shows it was refused before
        // being parsed.
        EXPECT_EQ(store.value("jezik"), QString());
        store.setValue("jezik", "&H409");
        store.remove("jezik");
        const QFileInfo after(path);
        // Unchanged link status, size and modification time show the path was neither written nor
        // replaced.
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
    }
}

// Another copy holds the lock for a write of its own longer than a moment: our write waits
// for it and builds on it instead of overwriting it.
TEST(SettingsStore, WaitsForAnotherCopysWrite)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath("Lexorama.ini"), "[Optionen]\njezik=&H407\n");
    // The other copy's lock is the settings path plus ".lock"; tryLock(0) takes it at once or
    // fails.
    QLockFile other(path + ".lock");
    ASSERT_TRUE(other.tryLock(0));

    // The writer thread runs into the held lock and must block there.
    std::thread writer([&path] { QtSettingsStore(path).setValue("pfad", "/chars/Genie.acs"); });
    QThread::msleep(2500);
    // While still holding the lock, the other copy writes ton=100.
    writeFile(path, "[Optionen]\njezik=&H407\nton=100\n");
    other.unlock();
    writer.join();

    // A fresh store sees both values, so the writer read the file only after the lock was
    // released.
    QtSettingsStore store(path);
    EXPECT_EQ(store.value("ton"), "100");
    EXPECT_EQ(store.value("pfad"), "/chars/Genie.acs");
}
