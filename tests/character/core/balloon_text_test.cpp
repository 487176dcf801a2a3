/*
 * Tests BalloonText, which wraps text into lines of a given width in characters and groups the
 * lines into pages of a given line count. It then reveals the page that holds a spoken word, with
 * its lines up to the end of that word. positionOf gives the index of a word's first occurrence,
 * which is the kind of position the voice reports.
 */
#include "character/core/balloon_text.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

namespace {
int positionOf(const QString& text, const QString& word) { return int(text.indexOf(word)); }
}

TEST(BalloonText, WrapsAtWordsAndBreaksOverlongWords)
{
    struct Case { const char* name; QString text; int width; QStringList lines; };
    // "overlong word broken" cuts abcdefghij into 4-character pieces; "ij xy" would be 5
    // characters, so xy starts a new line. Empty lines and blank runs at a break vanish.
    const Case cases[] = {
        {"fits", "Hallo Welt", 20, {"Hallo Welt"}},
        {"wraps at blank", "one two three four", 9, {"one two", "three", "four"}},
        {"word ends at the limit", "abc def", 3, {"abc", "def"}},
        {"overlong word broken", "abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
        {"blank runs collapse at breaks", "aa    bb", 3, {"aa", "bb"}},
        {"line breaks kept", "a\nb\n\nc", 10, {"a", "b", "c"}},
        {"blanks only", "   ", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 100 lines a page, every case fits on one page, so revealAll shows all its lines.
        const BalloonText text(c.text, c.width, 100);
        EXPECT_EQ(text.revealAll().pageLines, c.lines);
        EXPECT_EQ(text.lineCount(), c.lines.size());
    }
}

TEST(BalloonText, ShowsThePageOfTheSpokenWordUpToThatWord)
{
    const QString words = "The quick brown fox jumps over the lazy dog";
    const BalloonText text(words, 10, 2);  // lines: "The quick" "brown fox" | "jumps over" "the lazy" | "dog"
    ASSERT_EQ(text.pageCount(), 3);

    BalloonText::View v = text.reveal(positionOf(words, "quick"), 5);
    EXPECT_EQ(v.page, 0);
    EXPECT_EQ(v.shownLines, QStringList({"The quick"}));
    EXPECT_EQ(v.pageLines, QStringList({"The quick", "brown fox"}));

    v = text.reveal(positionOf(words, "brown"), 5);
    // The second line is cut after "brown", at the end of the word being spoken.
    EXPECT_EQ(v.shownLines, QStringList({"The quick", "brown"}));

    v = text.reveal(positionOf(words, "jumps"), 5);
    EXPECT_EQ(v.page, 1);
    EXPECT_EQ(v.shownLines, QStringList({"jumps"}));

    v = text.reveal(positionOf(words, "dog"), 3);
    EXPECT_EQ(v.page, 2);
    EXPECT_EQ(v.shownLines, QStringList({"dog"}));
    // revealAll shows the last page.
    EXPECT_EQ(text.revealAll().shownLines, QStringList({"dog"}));
}

TEST(BalloonText, OutOfRangePositionsStayInside)
{
    const BalloonText text("one two", 3, 1);
    // A negative position goes to page 0. Past the end, it goes to the last page: at width 3 and
    // one line a page, "one two" has pages 0 and 1. Empty text has no page and gives -1.
    EXPECT_EQ(text.reveal(-5, 0).page, 0);
    EXPECT_EQ(text.reveal(500, 3).page, 1);
    EXPECT_EQ(BalloonText("", 10, 2).reveal(0, 1).page, -1);
}

TEST(BalloonText, LongTextIsLaidOutWhole)
{
    QString words;
    // A 28-character phrase is repeated until the text passes 33000 characters; at 32 characters a
    // line and two lines a page that makes well over 400 pages.
    while (words.size() < 33000)
        words += "Lorem ipsum dolor sit amet, ";
    const BalloonText text(words, 32, 2);
    EXPECT_GT(text.pageCount(), 400);
    // Six characters before the end is the last "amet,", which must land on the final page.
    const BalloonText::View last = text.reveal(int(words.size()) - 6, 5);
    EXPECT_EQ(last.page, text.pageCount() - 1);
}
