#pragma once

#include <QString>
#include <cstdint>

// The four interface languages and everything the program decides by them, in one table:
// the place to look, or to add a row, when a language is wanted. The character engine sits
// below and keeps its own menu texts (character/core/engine_texts.h), chosen by the language
// identifier it is given.
namespace language {

// The column of each language in the caption tables.
enum class Column { English, German, Spanish, Italian };

struct Language {
    const QString& code; // see language_codes.h; compared exactly
    Column column;
    // The language column of the proverb tables, and the file messages' language.
    std::uint8_t index;
    // The engine language a recording looks for (speech engines announce Spanish as 1034).
    std::int32_t recordLanguageId;
    const char* dialogLanguage; // of Qt's own dialogs
    const char* finishedText;   // a recording is done
    const char* overwritePrompt;
    // Our pages: "pages/<pageFolder>/", unless the deployment names the help window's
    // pages under these keys.
    const char* pageFolder;
    const char* authorPageKey;
    const char* homePageKey;
    // Alternatives separated by "|", blanks included: after a character is chosen, and the
    // longer lists (English, German) of the greeting at login.
    const char* choiceGreeting;
    const char* loginGreeting;
    const char* loginGreetingPrompt;
    // The engine window's slider captions.
    const char* engineSpeedCaption;
    const char* enginePitchCaption;
};

// The language of a code or of a language index; none for any other (the further speech
// language "&H0419" included).
const Language* findLanguage(const QString& code);
const Language* findLanguageByIndex(std::uint8_t index);
const Language& languageOf(Column column);

// Where a text must be shown whatever the code, a code of none of the four counts as Italian.
const Language& languageOrItalian(const QString& code);
// The same, and the code itself turns Italian for the rest of the run (the stored one stays).
const Language& settleLanguage(QString& code);

} // namespace language
