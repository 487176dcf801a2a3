/*
 * Tests ProverbSets, which fills the proverb and tongue-twister browsers from a fake database for
 * one language, puts a random entry into the box and reads it, and lets the browsers step and
 * copy. The fixture stores three proverbs and one tongue twister for language 3 and two proverbs
 * for language 2. open() runs openDatabase before reopen, which loads both sets for a language.
 * Each pick queues one random number and then calls randomEntry.
 */
#include "sources/proverb_sets.h"
#include "sources_fixture.h"

#include <map>

namespace {
using Set = ProverbSets::Set;
using Table = ProverbDatabase::Table;

struct ProverbSetsTest : SourcesTest {
    ProverbSets sets{view, state, database, context.deploymentValue, context.random, reading};
    ProverbSetsTest()
    {
        database.rows[{Table::Proverbs, 3}] = {"first", "second", "third"};
        database.rows[{Table::TongueTwisters, 3}] = {"only one"};
        database.rows[{Table::Proverbs, 2}] = {"uno", "dos"};
        deployment["DatabasePassword"] = "pw";
        // Standard box on, so spoken text carries no tags and compares plainly.
        view.values[Control::StandardBox] = 1;
    }
    void open(int language = 3)
    {
        sets.openDatabase();
        sets.reopen(language);
    }
    // The text the button puts into the box for one random number.
    QString pick(Set set, double r)
    {
        randoms.push_back(r);
        sets.randomEntry(set);
        return view.text();
    }
};
} // namespace

TEST_F(ProverbSetsTest, OpensTheDatabaseBesideTheProgramWithTheDeploymentPassword)
{
    open();
    EXPECT_EQ(database.openedPath, path("zgb.mdb"));
    EXPECT_EQ(database.openedWith, "pw");
    EXPECT_EQ(view.caption(Control::ProverbBrowser), "1/3");
    EXPECT_EQ(view.caption(Control::TongueTwisterBrowser), "1/1");
}

TEST_F(ProverbSetsTest, RandomNumberMapsToTheEntryAsOfOldAndIsReadAloud)
{
    open();
    struct Case {
        double r;
        QString text, caption;
    };
    // The expected entries fit floor(r × count) taken as a place counted from one, with 0 standing
    // for the last entry: 0.34 × 3 = 1.02 gives the first, 0.999 × 3 = 2.997 the second, and 0.0
    // the third.
    const Case cases[] = {
        {0.0, "third", "3/3"}, {0.34, "first", "1/3"}, {0.67, "second", "2/3"}, {0.999, "second", "2/3"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r);
        c->spoken.clear();
        EXPECT_EQ(pick(Set::Proverbs, k.r), k.text);
        EXPECT_EQ(view.caption(Control::ProverbBrowser), k.caption) << "the browser stands on the choice";
        EXPECT_EQ(c->spoken, QStringList{k.text});
    }
    for (double r : {0.0, 0.5, 0.999})
        EXPECT_EQ(pick(Set::TongueTwisters, r), "only one");
    EXPECT_EQ(view.caption(Control::TongueTwisterBrowser), "1/1");
}

TEST_F(ProverbSetsTest, EveryEntryHasTheSameChance)
{
    open();
    std::map<QString, int> seen;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i)
        ++seen[pick(Set::Proverbs, (i + 0.5) / kDraws)];
    EXPECT_EQ(seen, (std::map<QString, int>{{"first", 1000}, {"second", 1000}, {"third", 1000}}));
}

TEST_F(ProverbSetsTest, BrowsersStepWithinTheSetAndAPressCopiesWithoutReading)
{
    open();
    // Steps stop at the ends of the set: -1 on the first stays on 1/3, and +2 from 2/3 stops at
    // 3/3.
    const std::pair<int, const char*> steps[] = {{-1, "1/3"}, {1, "2/3"}, {2, "3/3"}, {1, "3/3"}, {-2, "1/3"}, {1, "2/3"}};
    for (const auto& [step, caption] : steps) {
        sets.browse(Set::Proverbs, step);
        EXPECT_EQ(view.caption(Control::ProverbBrowser), caption) << step;
    }
    sets.pressed(Set::Proverbs);
    EXPECT_EQ(view.text(), "second");
    EXPECT_TRUE(view.isEnabled(Control::Read));
    EXPECT_TRUE(c->spoken.isEmpty());
}

TEST_F(ProverbSetsTest, LanguageSwitchReplacesBothSets)
{
    open();
    sets.browse(Set::Proverbs, 2);
    // Language 2 has two proverbs and no tongue twisters, so the proverb browser starts again at
    // 1/2 even after standing on 3/3.
    sets.reopen(2);
    EXPECT_EQ(view.caption(Control::ProverbBrowser), "1/2");
    EXPECT_EQ(view.caption(Control::TongueTwisterBrowser), "0/0");
    EXPECT_EQ(pick(Set::Proverbs, 0.0), "dos");
}

TEST_F(ProverbSetsTest, WithoutEntriesOrDatabaseEverythingStaysSilent)
{
    for (bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "empty language" : "no database");
        // With opens true, language 4 has no rows and stands for an empty set; with false, the
        // database fails to open.
        database.opens = opens;
        open(4);
        view.setText("mine");
        EXPECT_EQ(view.caption(Control::ProverbBrowser), "0/0");
        EXPECT_EQ(view.caption(Control::TongueTwisterBrowser), "0/0");
        sets.randomEntry(Set::Proverbs);
        sets.randomEntry(Set::TongueTwisters);
        sets.browse(Set::Proverbs, 1);
        sets.pressed(Set::TongueTwisters);
        EXPECT_EQ(view.text(), "mine");
        EXPECT_TRUE(c->spoken.isEmpty());
        EXPECT_EQ(view.caption(Control::ProverbBrowser), "0/0");
    }
}

TEST_F(ProverbSetsTest, AnEmptyEntryKeepsTheBoxAndOnlyATongueTwisterStillReads)
{
    database.rows[{Table::Proverbs, 1}] = {""};
    database.rows[{Table::TongueTwisters, 1}] = {""};
    open(1);
    view.setText("before");
    sets.randomEntry(Set::Proverbs);
    EXPECT_TRUE(c->spoken.isEmpty());
    // The empty proverb did nothing; the tongue twister also leaves the box alone but still reads
    // what it holds.
    sets.randomEntry(Set::TongueTwisters);
    EXPECT_EQ(view.text(), "before");
    EXPECT_EQ(c->spoken, QStringList{"before"});
}
