/*
 * Tests DailyPages. On load, once per day, it opens a first page at once and arms a timer that
 * opens a second page. The day is kept as the clock's text under the "browser" setting and
 * compared as text. The fixture provides fakes for state, settings, clock, browser, timer and
 * deployment values.
 */
#include "common/form_fixture.h"
#include "common/test_support.h"
#include "startup_extras/daily_pages.h"

#include <gtest/gtest.h>

namespace {

struct DailyPagesTest : ::testing::Test, FormFixture {
    DailyPages pages{state, settings, clock, browser, secondPageTimer, context.deploymentValue};
    DailyPagesTest()
    {
        state.programDir = "/opt/lexorama";
        state.languageCode = "&H407";
        // The handler makes each tick of the fake timer open the second page, as the real timer
        // would.
        secondPageTimer.setHandler([this] { pages.openSecondPage(); });
    }
};

} // namespace

TEST_F(DailyPagesTest, FirstStartOfTheDayOpensBothPagesSecondStartNothing)
{
    clock.today = "13.12.26";
    pages.atLoad();
    EXPECT_EQ(settings.values.value("browser"), "13.12.26");
    // The address is built from programDir, the folder "de" for the language code set above, and
    // the page name.
    EXPECT_EQ(browser.opened, QStringList{"file:///opt/lexorama/pages/de/tip.html"});
    ASSERT_TRUE(secondPageTimer.active);
    secondPageTimer.tick();
    EXPECT_EQ(browser.opened.last(), "file:///opt/lexorama/pages/de/news.html");
    EXPECT_FALSE(secondPageTimer.active);

    // A fresh instance reads the stored day from the same settings and opens nothing. Once the
    // clock's text changes, it opens again.
    DailyPages again(state, settings, clock, browser, secondPageTimer, context.deploymentValue);
    again.atLoad();
    EXPECT_EQ(browser.opened.size(), 2);
    EXPECT_FALSE(secondPageTimer.active);

    clock.today = "14.12.26";
    again.atLoad();
    EXPECT_EQ(browser.opened.size(), 3);
    EXPECT_TRUE(secondPageTimer.active);
}

TEST_F(DailyPagesTest, DatesCompareAsText)
{
    settings.values["browser"] = "13.12.2026";
    clock.today = "13.12.26";
    pages.atLoad();
    // The stored text names the same day in another format, but since it differs as text, the
    // pages open again.
    EXPECT_EQ(browser.opened.size(), 1) << "another format of the same day is another text";
}

TEST_F(DailyPagesTest, DeploymentAddressesAndABrokenBrowser)
{
    // Deployment values replace both file addresses.
    deployment = {{"DailyPage1", "https://example.org/tip"}, {"DailyPage2", "https://example.org/news"}};
    browser.works = false;
    pages.atLoad();
    secondPageTimer.tick();
    EXPECT_EQ(browser.opened, (QStringList{"https://example.org/tip", "https://example.org/news"}));
    // A browser that fails still counts as tried: the day is stored, so the pages are not retried
    // the same day.
    EXPECT_EQ(settings.values.value("browser"), clock.today) << "not tried again today";
}
