#include "common/test_support.h"
#include "language/languages.h"

#include <gtest/gtest.h>

// Lookups by code, index and column lead to the same row: a row out of Column order would
// show one language's captions with another's messages.
TEST(Languages, EveryWayToARowFindsTheSameRow)
{
    for (const language::Column column :
         {language::Column::English, language::Column::German, language::Column::Spanish, language::Column::Italian}) {
        const language::Language& l = language::languageOf(column);
        SCOPED_TRACE(l.code.toStdString());
        EXPECT_EQ(l.column, column);
        EXPECT_EQ(language::findLanguage(l.code), &l);
        EXPECT_EQ(language::findLanguageByIndex(l.index), &l);
    }
    EXPECT_EQ(language::findLanguageByIndex(0), nullptr);
}

TEST(Languages, AnUnknownCodeCountsAsItalianAndTurnsItalian)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&H407", "&H407"}, {"&H0410", "&H0410"}, {"&H0419", "&H0410"},
        {"&h409", "&H0410"}, {"&H0409", "&H0410"}, {"", "&H0410"},
    };
    for (const auto& [code, after] : cases) {
        SCOPED_TRACE(code);
        QString settled = code;
        const language::Language& l = language::settleLanguage(settled);
        EXPECT_EQ(settled, after);
        EXPECT_EQ(l.code, after);
        EXPECT_EQ(&language::languageOrItalian(code), &l);
    }
}
