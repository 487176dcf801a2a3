/*
 * Exercises SqlcipherProverbDatabase against an encrypted file that proverbs::writeDatabase builds
 * anew for each test in a temporary folder. It covers reads per table and language index after a
 * right-key open, and failures for bad keys and unreadable files. It also covers
 * FakeProverbDatabase answering as the real class does, AheadOpenedDatabase opening on a thread
 * before it is asked, and the file's encryption and key as seen through raw SQLite calls. texts
 * gives nullopt whenever nothing is open and an empty list for a table and index with no entries.
 */
#include "platform/ahead_opened_database.h"
#include "platform/fakes/fake_proverb_database.h"
#include "platform/real/pbkdf2_sha1.h"
#include "platform/real/sqlcipher_proverb_database.h"
#include "proverb_source.h"
#include "common/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
using Table = ProverbDatabase::Table;

struct SqlcipherTest : ::testing::Test {
    QTemporaryDir dir;
    // Relies on dir being declared first, since members are initialised in declaration order.
    QString file = dir.filePath("zgb.mdb");
    SqlcipherProverbDatabase db;

    void SetUp() override
    {
        // The reads below show that tbl2 answers Table::Proverbs and tbl Table::TongueTwisters.
        // Index 3 gets three entries with an index 1 entry among them, so the read checks that
        // source order is kept and other indexes are left out.
        const std::vector<proverbs::Entry> entries = {
            {"tbl2", 3, "Better late than never."}, {"tbl2", 1, QString::fromUtf8("Übung macht den Meister.")},
            {"tbl2", 3, "Haste makes waste."},      {"tbl", 2, QString::fromUtf8("Tres tristes tigres, ¿qué?")},
            {"tbl2", 3, "Still waters run deep."},
        };
        QString error;
        // A fatal failure in SetUp stops the test before its body runs.
        ASSERT_TRUE(proverbs::writeDatabase(file, "key one", entries, &error)) << error.toStdString();
    }
};
} // namespace

TEST_F(SqlcipherTest, RightKeyGivesTheTextsOfOneLanguageInSourceOrder)
{
    ASSERT_TRUE(db.open(file, "key one"));
    EXPECT_EQ(db.texts(Table::Proverbs, 3),
              QStringList({"Better late than never.", "Haste makes waste.", "Still waters run deep."}));
    EXPECT_EQ(db.texts(Table::TongueTwisters, 2), QStringList{QString::fromUtf8("Tres tristes tigres, ¿qué?")});
    EXPECT_EQ(db.texts(Table::TongueTwisters, 3), QStringList()) << "a language without entries";
    // Index 0 has no entries and gives an empty list, not nullopt, because the database is open.
    EXPECT_EQ(db.texts(Table::Proverbs, 0), QStringList());
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.texts(Table::Proverbs, 3), std::nullopt);
}

// The fake the form tests use answers as the real database does.
TEST_F(SqlcipherTest, FakeKeepsTheContractOfTheRealOne)
{
    FakeProverbDatabase fake;
    // Seeded with the same three texts the real file holds for index 3, so the size check below
    // reads the same for both.
    fake.rows[{Table::Proverbs, 3}] = {"Better late than never.", "Haste makes waste.", "Still waters run deep."};
    for (ProverbDatabase* d : {static_cast<ProverbDatabase*>(&db), static_cast<ProverbDatabase*>(&fake)}) {
        SCOPED_TRACE(d == &db ? "real" : "fake");
        // Both answer nullopt before open, so the fake too must be opened before it gives texts.
        EXPECT_EQ(d->texts(Table::Proverbs, 3), std::nullopt) << "not open yet";
        ASSERT_TRUE(d->open(file, "key one"));
        EXPECT_EQ(d->texts(Table::Proverbs, 3)->size(), 3);
        EXPECT_EQ(d->texts(Table::TongueTwisters, 4), QStringList());
        d->close();
        EXPECT_FALSE(d->isOpen());
        EXPECT_EQ(d->texts(Table::Proverbs, 3), std::nullopt);
    }
}

TEST_F(SqlcipherTest, WrongKeyMissingOrDamagedFileOpensNothing)
{
    // Three kinds of bad file are made: 4096 bytes of one repeated byte, the first 700 bytes of
    // the real file, and later the temporary folder itself in place of a file.
    QFile plain(dir.filePath("damaged.mdb"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(QByteArray(4096, '\x5a'));
    plain.close();
    QFile truncated(dir.filePath("truncated.mdb"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    truncated.write(whole.read(700));
    truncated.close();

    // All cases fail on the same object in turn, and the closing open with the right key shows
    // that no failure left it half open.
    const std::pair<QString, QString> cases[] = {
        {file, "wrong"}, {file, ""}, {dir.filePath("missing.mdb"), "key one"},
        {dir.filePath("damaged.mdb"), "key one"}, {dir.filePath("truncated.mdb"), "key one"}, {dir.path(), "key one"}};
    for (const auto& [path, key] : cases) {
        SCOPED_TRACE((path + " / " + key).toStdString());
        EXPECT_FALSE(db.open(path, key));
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(db.texts(Table::Proverbs, 3), std::nullopt);
    }
    EXPECT_TRUE(db.open(file, "key one")) << "a failed open leaves no state behind";
}

// Opening ahead on a thread answers as opening when asked; another file or key is opened anew.
TEST_F(SqlcipherTest, OpenedAheadAnswersAsOpenedWhenAsked)
{
    struct Case {
        const char* name;
        QString aheadKey, key;
        QString path;
        bool opens;
    };
    // The key passed to open decides the result: a wrong key ahead gives way to a right one asked,
    // and a right key ahead does not make up for a wrong one asked.
    const Case cases[] = {
        {"same file and key", "key one", "key one", file, true},
        {"wrong key ahead, right one asked", "wrong", "key one", file, true},
        {"right key ahead, wrong one asked", "key one", "wrong", file, false},
        {"wrong key", "wrong", "wrong", file, false},
        {"missing file", "key one", "key one", dir.filePath("missing.mdb"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AheadOpenedDatabase ahead(std::make_unique<SqlcipherProverbDatabase>());
        ahead.openAhead(c.path, c.aheadKey);
        // openAhead does not mark the object open; isOpen and texts answer as closed until open is
        // called.
        EXPECT_FALSE(ahead.isOpen()) << "not before it is asked to open";
        EXPECT_EQ(ahead.texts(Table::Proverbs, 3), std::nullopt);
        EXPECT_EQ(ahead.open(c.path, c.key), c.opens);
        EXPECT_EQ(ahead.isOpen(), c.opens);
        EXPECT_EQ(ahead.texts(Table::Proverbs, 3).has_value(), c.opens);
        ahead.close();
        EXPECT_FALSE(ahead.isOpen());
    }
    // Dropped while still opening: waits, no crash.
    AheadOpenedDatabase dropped(std::make_unique<SqlcipherProverbDatabase>());
    dropped.openAhead(file, "key one");
}

// The key is derived quickly outside SQLCipher on the premise that the file's key is
// PBKDF2-HMAC-SHA1 of the password over its first 16 bytes, 64,000 rounds (SQLCipher 3).
TEST_F(SqlcipherTest, KeyDerivedOutsideOpensTheFile)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Passes the 32 derived bytes in SQLCipher's x'hex' raw-key form, so the count query on tbl2
    // succeeds only if they equal the file's key.
    const QByteArray raw = "x'" + pbkdf2HmacSha1("key one", f.read(16), 64000, 32).toHex() + "'";
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(handle, raw.constData(), int(raw.size())), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, "SELECT count(*) FROM tbl2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(handle);
}

TEST_F(SqlcipherTest, FileIsEncrypted)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Neither the standard SQLite header string nor a known plaintext entry may appear in the raw
    // bytes.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Haste makes waste"));
}
