#include "sources/text_files.h"
#include "sources_fixture.h"

#include <QDir>
#include <csignal>
#include <sys/resource.h>

using sources::decodeTextFile;
using sources::textFileBytes;
using sources::textFromFileText;

TEST(TextFileRules, EveryLineEndsInCrLfAndOnlyCrEndsALine)
{
    struct Case {
        const char* name;
        QString file, box;
    };
    const Case cases[] = {
        {"CR LF lines, none after the last", "a\r\nb\r\nc", "a\r\nb\r\nc\r\n"},
        {"LF only: one line, LFs kept", "a\nb\nc", "a\nb\nc\r\n"},
        {"lone CR ends a line", "a\rb", "a\r\nb\r\n"},
        {"line end at the end adds none", "a\r\n", "a\r\n"},
        {"empty lines kept", "\r\n\r\na", "\r\n\r\na\r\n"},
        {"CR LF counted once, LF after it kept", "a\r\n\nb", "a\r\n\nb\r\n"},
        {"empty file", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(textFromFileText(k.file), k.box);
    }
}

TEST(TextFileRules, Utf8FirstThenWindows1252)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", QString::fromUtf8("Grüße €")},
        {"UTF-8 byte order mark dropped", "\xEF\xBB\xBFja", "ja"},
        {"Windows-1252", "Gr\xFC\xDF" "e \x80 \x93x\x94", QString::fromUtf8("Grüße € “x”")},
        {"one stray byte decides for the whole file", "\xC3\xBC \xFC", QString::fromUtf8("Ã¼ ü")},
        {"UTF-16 with its mark", QByteArray("\xFF\xFEh\0i\0", 6), "hi"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(decodeTextFile(k.bytes), k.text);
    }
}

TEST(TextFileRules, SavedBytesEndInCrLfAndBreaksBecomeCrLf)
{
    EXPECT_EQ(textFileBytes(u"abc"), QByteArray("abc\r\n"));
    EXPECT_EQ(textFileBytes(u"a\r\nb"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(textFileBytes(u"a\nb"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(textFileBytes(u""), QByteArray("\r\n"));
    EXPECT_EQ(textFileBytes(QString::fromUtf8("Grüße")), QByteArray("Gr\xC3\xBC\xC3\x9F" "e\r\n"));
}

namespace {
struct TextFilesTest : SourcesTest {
    TextFiles files{context, reading};
};
} // namespace

TEST_F(TextFilesTest, OpenLoadsTheFileAndOffersTheLastNameAgain)
{
    write(path("abc.txt"), "a\r\nb\r\nc");
    view.setText("old");
    choose(path("abc.txt"));
    files.open();
    EXPECT_EQ(view.text(), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(view.isEnabled(Control::Read));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const Dialogs::FileRequest& r = dialogs.fileRequests[0];
    EXPECT_EQ(r.initialDir, state.programDir);
    EXPECT_EQ(r.filter, "Text (*.txt)|*.txt");
    EXPECT_EQ(r.filterIndex, 1);

    files.save(); // cancelled
    EXPECT_EQ(dialogs.fileRequests[1].fileName, path("abc.txt"));
}

TEST_F(TextFilesTest, CancelKeepsTheBoxAndAnUnreadableFileLeavesItEmpty)
{
    view.setText("keep me");
    files.open();
    EXPECT_EQ(view.text(), "keep me");

    choose(path("missing.txt"));
    files.open();
    EXPECT_EQ(view.text(), QString());
    EXPECT_FALSE(view.isEnabled(Control::Read));
}

TEST_F(TextFilesTest, SaveAsksOnlyForAnExistingFileAndNoKeepsIt)
{
    view.setText("abc");
    choose(path("new.txt"));
    files.save();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(read(path("new.txt")), "abc\r\n");

    write(path("old.txt"), "a much longer old content");
    choose(path("old.txt"));
    dialogs.yesNoAnswer = false;
    files.save();
    EXPECT_EQ(dialogs.questions, QStringList{state.overwritePrompt});
    EXPECT_EQ(read(path("old.txt")), "a much longer old content");

    choose(path("old.txt"));
    dialogs.yesNoAnswer = true;
    files.save();
    EXPECT_EQ(read(path("old.txt")), "abc\r\n") << "replaced entirely";
}

// A write that fails half way (here: the file size limit) leaves the old file whole.
TEST_F(TextFilesTest, FailedSaveLeavesTheExistingFileIntact)
{
    write(path("keep.txt"), "precious");
    view.setText(QString(200000, 'x'));
    choose(path("keep.txt"));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    files.save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(read(path("keep.txt")), "precious");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"}) << "no partial file left";
}

TEST_F(TextFilesTest, SavedFileOpensAsTheSameText)
{
    view.setText(QString::fromUtf8("Grüße\r\nzweite Zeile\r\n"));
    choose(path("round.txt"));
    files.save();
    choose(path("round.txt"));
    files.open();
    EXPECT_EQ(view.text(), QString::fromUtf8("Grüße\r\nzweite Zeile\r\n\r\n")) << "the save adds one line end";
}
