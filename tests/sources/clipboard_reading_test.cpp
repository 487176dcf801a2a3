/*
 * Tests ClipboardReading on fakes: reading the clipboard aloud through the shared reading
 * commands, pasting it into the box, and a watch that reads text changes. The tests set the fake
 * clipboard's content and flags, call one command and check what the fake character spoke or what
 * the box shows. A change is read only between installWatch and removeWatch, and only while
 * setSpeakAlways is on.
 */
#include "sources/clipboard_reading.h"
#include "sources_fixture.h"

namespace {
struct ClipboardTest : SourcesTest {
    ClipboardReading clip{view, state, clipboard, reading};
    // Sets what the next read or paste finds; isText false stands for content that is not text.
    void setClipboard(const QString& text, bool isText = true)
    {
        clipboard.content = text;
        clipboard.textPresent = isText;
    }
};
} // namespace

TEST_F(ClipboardTest, ReadAloudCutsAt31000AndAddsTagsUnlessStandard)
{
    const QString exact(31000, 'x');
    struct Case {
        const char* name;
        QString clip;
        int standard;
        QStringList expected;
    };
    // A Standard box of 1 speaks the clipboard as it is, while 0 puts the state's volume, pitch
    // and speed tags in front (75000, 175 and 150 here). The cut keeps the first 31000 characters,
    // so a 31001st is dropped.
    const Case cases[] = {
        {"exactly 31000 whole", exact, 1, {exact}},
        {"31001 loses the last", exact + 'y', 1, {exact}},
        {"tags vol, pit, spd", "Hallo", 0, {R"(\vol=75000\\pit=175\\spd=150\Hallo)"}},
        {"empty clipboard: nothing", "", 0, {}},
    };
    state.speechVolume = 75000;
    state.speechPitch = 175;
    state.speechSpeed = 150;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared each round so a case sees only its own speech.
        c->spoken.clear();
        view.values[Control::StandardBox] = k.standard;
        setClipboard(k.clip);
        clip.readAloud();
        EXPECT_EQ(c->spoken, k.expected);
    }
    EXPECT_EQ(view.text(), QString()) << "the text box is never touched";
}

TEST_F(ClipboardTest, PasteReplacesTheWholeBoxAndRunsItsChangeHandling)
{
    view.setText("old text here");
    view.selectText(4, 4);
    view.setDefaultButton(Control::Read);
    setClipboard("neu");
    clip.paste();
    // The whole old text goes, not just the selection at 4, and the caret ends after the three
    // pasted characters.
    EXPECT_EQ(view.text(), "neu");
    EXPECT_EQ(view.selStart, 3) << "caret after the pasted text";
    EXPECT_TRUE(view.isEnabled(Control::Read));
    EXPECT_EQ(view.defaultButton(), Control::Window) << "the box was empty for a moment";

    // Content that is not text pastes as nothing: the box is emptied rather than kept, and Read
    // goes off.
    setClipboard("", false);
    clip.paste();
    EXPECT_EQ(view.text(), QString());
    EXPECT_FALSE(view.isEnabled(Control::Read));
}

TEST_F(ClipboardTest, WatchReadsOnlyTextWhileSwitchedOnAndNeverSecrets)
{
    struct Case {
        const char* name;
        bool speakAlways;
        bool isText;
        bool secret;
        bool spoken;
    };
    const Case cases[] = {
        {"automatic reading off", false, true, false, false},
        {"text", true, true, false, true},
        {"picture", true, false, false, false},
        {"password", true, true, true, false},
    };
    view.values[Control::StandardBox] = 1;
    clip.installWatch();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->spoken.clear();
        clip.setSpeakAlways(k.speakAlways);
        // A secret change is passed over by the watch, while the button in the next test reads it.
        clipboard.change("geheim", k.isText, k.secret);
        EXPECT_EQ(c->spoken.size(), k.spoken ? 1 : 0);
    }
}

TEST_F(ClipboardTest, ButtonReadsEvenSecretContentOnRequest)
{
    view.values[Control::StandardBox] = 1;
    clipboard.content = "hunter2";
    clipboard.textPresent = true;
    clipboard.secret = true;
    clip.readAloud();
    EXPECT_EQ(c->spoken, QStringList{"hunter2"});
}

TEST_F(ClipboardTest, TwoQuickChangesQueueTwoReadingsAndTheWatchEndsAtRemove)
{
    view.values[Control::StandardBox] = 1;
    clip.setSpeakAlways(true);
    clipboard.change("before the watch");
    clip.installWatch();
    clipboard.change("eins");
    clipboard.change("zwei");
    clip.removeWatch();
    clipboard.change("after the watch");
    // The list must match exactly, which also shows the changes before installWatch and after
    // removeWatch went unread.
    EXPECT_EQ(c->calls, QStringList({"speak eins", "speak zwei"})) << "nothing stopped in between";
}
