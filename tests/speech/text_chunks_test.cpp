/*
 * Tests splitIntoChunks and afterFirstWords. Chunks must tile the text with no gap or overlap, end
 * at sentence ends where the text has them, stay within a size limit, keep the first chunk short
 * on long texts and never start on a surrogate pair's low half. afterFirstWords must return the
 * index just past a given number of words and their trailing blanks, inside a given stretch.
 */
#include "speech/text_chunks.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

namespace {

// Each chunk must start where the previous one ended and be non-empty, and the lengths must add up
// to the text's size. So an empty text passes only with no chunks at all.
void expectCoverage(const QString& text, const std::vector<TextChunk>& chunks)
{
    int at = 0;
    for (const TextChunk& c : chunks) {
        EXPECT_EQ(c.start, at);
        EXPECT_GT(c.length, 0);
        at += c.length;
    }
    EXPECT_EQ(at, text.size());
}

} // namespace

TEST(TextChunks, PiecesCoverTheTextAndEndAtSentences)
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Sentence number %1 is here. ").arg(i);
    const auto chunks = splitIntoChunks(text);
    expectCoverage(text, chunks);
    ASSERT_GT(chunks.size(), 10u);
    // Each sentence "Sentence number 0 is here. " is 27 characters long. A first chunk of at most
    // 30 therefore holds only the first sentence.
    EXPECT_LE(chunks.front().length, 30);
    for (const TextChunk& c : chunks) {
        const QString piece = text.mid(c.start, c.length);
        EXPECT_TRUE(piece.trimmed().endsWith(u'.')) << piece.toStdString();
    }
}

TEST(TextChunks, TextsWithoutSentenceEndsAreCutAtBlanksAndNeverInsideACharacter)
{
    struct Case {
        const char* name;
        QString text;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // a surrogate pair
    const Case cases[] = {
        {"empty", ""},
        {"short", "Hello"},
        {"words without punctuation", QString("word ").repeated(2000)},
        {"no blanks at all", QString("x").repeated(5000)},
        {"surrogate pairs", emoji.repeated(3000)},
        {"one long first sentence with commas", QString("and so, ").repeated(200) + "end."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chunks = splitIntoChunks(c.text);
        expectCoverage(c.text, chunks);
        for (const TextChunk& chunk : chunks) {
            EXPECT_LE(chunk.length, 1200 + 1);
            // A chunk starting on a low surrogate would mean a cut between the two halves of one
            // character.
            EXPECT_FALSE(c.text[chunk.start].isLowSurrogate());
        }
        if (c.text.size() > 1000)
            EXPECT_LE(chunks.front().length, 2 * 80 + 1);
    }
}

TEST(TextChunks, FirstWordsEndAfterTheirBlanksOrCoverAShortPiece)
{
    struct Case {
        QString text;
        int words;
        QString lead;  // what the first piece says
    };
    const Case cases[] = {
        {"The quick brown fox.", 2, "The quick "},
        {"  Two  blanks   before.", 1, "  Two  "},
        {"Hello you.", 2, "Hello you."},       // no more words than wanted
        {"Hello you .", 2, "Hello you ."},     // punctuation is no word of its own
        {"Hello you ... ", 2, "Hello you ... "},
        {"", 2, ""},
        {"Ein Wort", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The arguments are the text, the start of the stretch, its length and the number of words
        // wanted. A count of 0 returns the start, and a stretch with fewer words returns its end.
        const int end = afterFirstWords(c.text, 0, int(c.text.size()), c.words);
        EXPECT_EQ(c.text.left(end), c.lead);
    }
    // Inside a longer text only the piece counts.
    EXPECT_EQ(afterFirstWords("One two. Three four five.", 9, 16, 2), 20);
}
