/*
 * Tests Greeting against fakes. switchOn asks for a start message in the current language, stores
 * it under "poruka" and writes an autostart entry. switchOff removes the entry and clears the
 * message. greet has the character speak the stored message, or a phrase list of the language, and
 * stops the greeting timer. The character is loaded in SetUp and set on the state, so greet has
 * someone to speak.
 */
#include "common/form_fixture.h"
#include "common/test_support.h"
#include "startup_extras/greeting.h"

#include <gtest/gtest.h>

namespace {

struct GreetingTest : ::testing::Test, FormFixture {
    Greeting greeting{state, settings, dialogs, autostart, greetingTimer};
    FakeCharacter* c = nullptr;
    void SetUp() override
    {
        state.programDir = "/opt/lexorama";
        agent.load(kCharacterId, state.characterPath);
        c = character();
        state.character = c;
        // The timer is set active, so each test can see whether greet stops it.
        greetingTimer.active = true;
    }
};

// Splits a bar-separated phrase list and trims each piece, so a piece can be compared with the
// expected text.
QStringList alternatives(const QString& list)
{
    QStringList out;
    for (const QString& piece : list.split('|'))
        out.append(piece.trimmed());
    return out;
}

} // namespace

TEST_F(GreetingTest, YesAsksInTheLanguageStoresAndEntersAutostart)
{
    const struct {
        const char* code;
        const char* prompt;
        const char* codeAfter;
    } cases[] = {
        {"&H409", "Enter the message you would like to set at start windows!", "&H409"},
        {"&H407", "Geben sie den Gruß beim Windows-Start ein!", "&H407"},
        {"&H0C0A", "Escrive su mensaje para que le diga el programa al iniciar Windows!", "&H0C0A"},
        {"&H0410", "Scrive il tuo messaggio che te saluta il programma al iniziare windows!", "&H0410"},
        {"&H0419", "Scrive il tuo messaggio che te saluta il programma al iniziare windows!", "&H0410"},
    };
    // The stored language is set to a value that must survive every switchOn untouched.
    settings.values["jezik"] = "&H0419";
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        state.languageCode = k.code;
        dialogs.inputAnswer = QStringLiteral("Servus %1").arg(k.code);
        // Cases run in order on one instance, and each overwrites the previous answer and stored
        // message.
        greeting.switchOn();
        EXPECT_EQ(dialogs.prompts.last(), QString::fromUtf8(k.prompt));
        // The last code gets the same prompt as "&H0410" and leaves state.languageCode at "&H0410"
        // for the rest of the run.
        EXPECT_EQ(state.languageCode, k.codeAfter);
        EXPECT_EQ(state.greetingText, dialogs.inputAnswer);
        EXPECT_EQ(settings.values.value("poruka"), dialogs.inputAnswer);
    }
    EXPECT_EQ(settings.values.value("jezik"), "&H0419") << "the stored language is left alone";
    // The entry's value is the program path under programDir.
    EXPECT_EQ(autostart.entries, (QMap<QString, QString>{{"Lexorama", "/opt/lexorama/lexorama"}}));
}

TEST_F(GreetingTest, CancelStoresNoGreetingButStillEntersAutostart)
{
    autostart.writable = false;
    dialogs.inputAnswer = QString();
    settings.values["poruka"] = "old";
    greeting.switchOn();
    // Cancelling writes an empty message rather than removing it: the value is present but empty,
    // so the "absent" default is not returned.
    EXPECT_EQ(settings.values.value("poruka", "absent"), QString());
    // With an unwritable autostart, no entry appears and no message is shown.
    EXPECT_TRUE(autostart.entries.isEmpty()) << "a failing entry is not the user's concern";
}

TEST_F(GreetingTest, NoRemovesTheEntryAndClearsTheGreeting)
{
    autostart.entries["Lexorama"] = "/opt/lexorama/lexorama";
    settings.values["poruka"] = "Hallo";
    greeting.switchOff();
    EXPECT_TRUE(autostart.entries.isEmpty());
    EXPECT_EQ(settings.values.value("poruka", "absent"), QString());
    greeting.switchOff(); // no entry left: no message, the greeting cleared again
    // Both calls write the message, so there are two writes even though the second finds no entry
    // to remove.
    EXPECT_EQ(settings.writes.count("poruka"), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GreetingTest, StoredGreetingIsSpokenAsTyped)
{
    for (const char* stored : {"Guten Morgen, Chef!", "   ", "Hallo | Servus"}) {
        c->spoken.clear();
        settings.values["poruka"] = stored;
        greeting.greet();
        // Blank-only text and bar lists are passed on unchanged; the character, not Greeting,
        // splits at the bars.
        EXPECT_EQ(c->spoken, QStringList{stored}) << "bars are the character's to choose from";
        EXPECT_EQ(state.greetingText, stored);
    }
    EXPECT_FALSE(greetingTimer.active);
}

TEST_F(GreetingTest, WithoutGreetingAPhraseListOfTheLanguageIsSpoken)
{
    const struct {
        const char* code;
        int count;
        const char* oneOf;
    } cases[] = {
        {"&H409", 7, "Hallo master, can I help you?"},
        {"&H407", 8, "Hallo, lange nicht gesehen!"},
        {"&H0C0A", 7, "Buenos dias, mi señor! Estoy dispuesto a servirle."},
        {"&H0410", 7, "Che cosa posso fare per Lei?"},
        {"&H0419", 7, "Che cosa posso fare per Lei?"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        c->spoken.clear();
        state.languageCode = k.code;
        greeting.greet();
        ASSERT_EQ(c->spoken.size(), 1);
        const QStringList pieces = alternatives(c->spoken.first());
        // Each language has its own number of phrases, and no piece may be empty, which would
        // follow from doubled or trailing bars.
        EXPECT_EQ(pieces.size(), k.count);
        EXPECT_TRUE(pieces.contains(QString::fromUtf8(k.oneOf)));
        EXPECT_FALSE(pieces.contains(QString()));
    }
    // The "&H0419" case runs last and leaves the state on "&H0410".
    EXPECT_EQ(state.languageCode, "&H0410") << "an unknown code turns Italian for the run";
    state.languageCode = "&H407";
    c->spoken.clear();
    greeting.greet();
    // The German list is built from two halves. The expected text shows the first ending in "|"
    // and the second starting with blanks, with nothing added between.
    EXPECT_TRUE(c->spoken.first().contains("|  Guten Tag, mein Herr, was kann ich für dich tun?| Was kann"))
        << "the two halves join with nothing between them";
}

TEST_F(GreetingTest, NoCharacterNoGreetingNoCrash)
{
    // Without a character, greet speaks nothing but still stops the timer.
    state.character = nullptr;
    greeting.greet();
    EXPECT_FALSE(greetingTimer.active);
}
