/*
 * Checks the proverb source parser and the shipped database. parseSource turns each tab-separated
 * line of kind, language code and text into a table name and a language number. The real
 * SqlcipherProverbDatabase must open the built database with the password from the program
 * folder's ini file and hold at least forty distinct, non-empty texts of each kind per language.
 */
#include "platform/real/sqlcipher_proverb_database.h"
#include "proverb_source.h"
#include "common/test_support.h"

#include <QSet>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
using Table = ProverbDatabase::Table;
} // namespace

TEST(ProverbSource, ParsesKindsAndLanguagesAndNamesABadLine)
{
    QString error;
    // Comment and blank lines are skipped and CR LF is accepted; proverb maps to tbl2 with de as
    // 1, and twister to tbl with it as 4.
    const auto entries = proverbs::parseSource("# comment\n\nproverb\tde\tA b.\r\ntwister\tit\tC d.\n", &error);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].table, "tbl2");
    EXPECT_EQ((*entries)[0].language, 1);
    EXPECT_EQ((*entries)[1].table, "tbl");
    EXPECT_EQ((*entries)[1].language, 4);
    EXPECT_EQ((*entries)[1].text, "C d.");
    // An unknown language code fails the whole parse, and the error names the line.
    EXPECT_FALSE(proverbs::parseSource("proverb\tfr\tNon.\n", &error));
    EXPECT_EQ(error, "line 1: expected kind<TAB>language<TAB>text");
}

// The database the build puts beside the program, opened with the shipped password.
TEST(ShippedProverbs, EveryLanguageHasFortyOfEachKind)
{
    const QString programDir = QStringLiteral(LEXORAMA_PROGRAM_DIR);
    const QString password = QSettings(programDir + "/lexorama.ini", QSettings::IniFormat)
                                 .value("Deployment/DatabasePassword")
                                 .toString();
    SqlcipherProverbDatabase db;
    ASSERT_TRUE(db.open(programDir + "/zgb.mdb", password));
    for (Table table : {Table::Proverbs, Table::TongueTwisters}) {
        for (int language = 1; language <= 4; ++language) {
            SCOPED_TRACE(language);
            const QStringList texts = db.texts(table, language).value_or(QStringList());
            EXPECT_GE(texts.size(), 40);
            EXPECT_EQ(texts.size(), QSet<QString>(texts.begin(), texts.end()).size()) << "no duplicates";
            EXPECT_FALSE(texts.contains(QString()));
        }
    }
    EXPECT_TRUE(db.texts(Table::Proverbs, 1)->contains(QString::fromUtf8("Übung macht den Meister.")));
}
