/*
 * Tests how text files get into and out of the box: first the plain rules for decoding bytes,
 * ending lines, writing bytes and telling texts apart, then TextFiles, which runs the file
 * dialogs, reads a chosen or dropped file away from the window and saves the box. Opening and
 * saving go on after the call returns, so the fixture's helpers wait until isBusy turns false
 * before anything is checked. A save of unchanged text is expected to give back the bytes of the
 * file it came from, and an edited text keeps that file's encoding. Failures leave the box or the
 * existing file as they were and show one message in the interface language.
 */
#include "sources/text_files.h"
#include "sources_fixture.h"

#include "app/text_box_text.h"
#include "common/event_wait.h"
#include "language/file_messages.h"

#include <QDir>
#include <QStandardPaths>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using sources::decodeTextFile;
using sources::textFileBytes;
using sources::textFromFileText;

// Only CR or CR LF ends a line, a lone LF stays inside its line, and each line in the box ends in
// CR LF. For example "a\r\n\nb" splits into "a" and "\nb", which come back as "a\r\n\nb\r\n"; a
// file that already ends its last line gets no empty line after it.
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

// UTF-8 is taken only when the whole file is valid UTF-8; otherwise all of it is read as
// Windows-1252, so in the stray byte case the valid pair turns into two characters too. UTF-16 is
// recognised with or without its mark and in both byte orders.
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
        {"UTF-16 without a mark", QByteArray("G\0r\0\xFC\0\xDF\0" "e\0", 10), QString::fromUtf8("Grüße")},
        {"UTF-16 big-endian without a mark", QByteArray("\0h\0i", 4), "hi"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(decodeTextFile(k.bytes), k.text);
    }
}

TEST(TextFileRules, SavedBytesEndInCrLfAndBreaksBecomeCrLf)
{
    // Every save ends in CR LF, even one of an empty box, a lone LF becomes CR LF, and the text is
    // written as UTF-8.
    EXPECT_EQ(textFileBytes(u"abc"), QByteArray("abc\r\n"));
    EXPECT_EQ(textFileBytes(u"a\r\nb"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(textFileBytes(u"a\nb"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(textFileBytes(u""), QByteArray("\r\n"));
    EXPECT_EQ(textFileBytes(QString::fromUtf8("Grüße")), QByteArray("Gr\xC3\xBC\xC3\x9F" "e\r\n"));
}

namespace {
struct TextFilesTest : SourcesTest {
    TextFiles files{view, state, dialogs, reading};
    // A file is read away from the window: these wait until it is in the box or refused.
    void open()
    {
        files.open();
        finish();
    }
    void openFromOutside(const QStringList& paths)
    {
        files.openFromOutside(paths);
        finish();
    }
    void save()
    {
        files.save();
        finish();
    }
    // The wait fails the test if reading or saving does not end; the ASSERT returns only from
    // finish, so the caller goes on.
    void finish() { ASSERT_TRUE(waitFor([&] { return !files.isBusy(); })); }
};
} // namespace

TEST_F(TextFilesTest, OpenLoadsTheFileAndOffersTheLastNameAgain)
{
    write(path("abc.txt"), "a\r\nb\r\nc");
    view.setText("old");
    choose(path("abc.txt"));
    open();
    EXPECT_EQ(view.text(), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(view.isEnabled(Control::Read));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const Dialogs::FileRequest& r = dialogs.fileRequests[0];
    // The open dialog starts in the program folder with the text filter, and the first filter is
    // selected.
    EXPECT_EQ(r.initialDir, state.programDir);
    EXPECT_EQ(r.filter, "Text (*.txt)|*.txt");
    EXPECT_EQ(r.filterIndex, 1);

    save(); // cancelled
    // Nothing was queued, so the save dialog was cancelled, yet it still proposed the name that
    // was opened last.
    EXPECT_EQ(dialogs.fileRequests[1].fileName, path("abc.txt"));
}

// The box keeps its text unless the whole file could be read; the user is told why, in
// the interface language. Pipes and devices are never read: a pipe would block, a device
// fill the memory.
TEST_F(TextFilesTest, CancelAndUnreadableFilesKeepTheBoxAndTellWhy)
{
    view.setText("keep me");
    open();
    EXPECT_EQ(view.text(), "keep me");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The pipe and the link to a device carry .txt names, so only the file's kind can make them be
    // refused.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    QDir(dir.path()).mkdir("folder.txt");
    {
        QFile huge(path("huge.txt"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(sources::kMaxTextFileBytes + 1)); // sparse: costs no disk
    }
    using language::FileMessage;
    struct Case {
        const char* name;
        QString file;
        FileMessage message;
        std::uint8_t languageIndex;
    };
    // Each case uses another interface language so every language's message gets checked;
    // /proc/self/mem stands for a file whose read fails.
    const Case cases[] = {
        {"missing", path("missing.txt"), FileMessage::CannotRead, 3},
        {"read error", "/proc/self/mem", FileMessage::CannotRead, 1},
        {"named pipe", path("pipe.txt"), FileMessage::NotAFile, 2},
        {"link to a device", path("zero.txt"), FileMessage::NotAFile, 4},
        {"folder", path("folder.txt"), FileMessage::NotAFile, 3},
        {"above the limit", path("huge.txt"), FileMessage::TooLarge, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        dialogs.messages.clear();
        state.languageIndex = k.languageIndex;
        choose(k.file);
        open();
        EXPECT_EQ(view.text(), "keep me");
        ASSERT_EQ(dialogs.messages.size(), 1);
        // The message's text up to its placeholder must open the shown message, and the file's
        // path must appear in it.
        const QString lead = language::fileMessage(k.message, k.languageIndex).section('%', 0, 0);
        EXPECT_TRUE(dialogs.messages[0].startsWith(lead)) << dialogs.messages[0].toStdString();
        EXPECT_TRUE(dialogs.messages[0].contains(k.file));
    }
}

// A file dropped on the window or named at the start opens as Open does; several at once,
// or bytes no text file has, leave the box as it was and tell why.
TEST_F(TextFilesTest, FilesFromOutsideOpenAsOpenDoes)
{
    // The UTF-16 file has zero bytes yet counts as text, while the program and picture files start
    // with the bytes of their kinds.
    write(path("utf16.txt"), QByteArray("a\0\r\0\n\0b\0", 8));
    write(path("program.bin"), QByteArray("\x7f" "ELF\2\1\1\0\0\0\0", 12));
    write(path("picture.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    write(path("plain.txt"), "eins\r\nzwei");
    using language::FileMessage;
    struct Case {
        const char* name;
        QStringList paths;
        QString box;                          // after the open
        std::optional<FileMessage> message;   // what the user is told
    };
    const Case cases[] = {
        {"nothing", {}, "keep me", std::nullopt},
        {"UTF-16 has zero bytes and is text", {path("utf16.txt")}, "a\r\nb\r\n", std::nullopt},
        {"a program", {path("program.bin")}, "keep me", FileMessage::NotText},
        {"a picture", {path("picture.png")}, "keep me", FileMessage::NotText},
        {"two files", {path("plain.txt"), path("utf16.txt")}, "keep me", FileMessage::OneFileOnly},
        {"a folder", {dir.path()}, "keep me", FileMessage::NotAFile},
        {"missing", {path("gone.txt")}, "keep me", FileMessage::CannotRead},
        {"one text file", {path("plain.txt")}, "eins\r\nzwei\r\n", std::nullopt},
    };
    state.languageIndex = 3;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        view.setText("keep me");
        dialogs.messages.clear();
        openFromOutside(k.paths);
        EXPECT_EQ(view.text(), k.box);
        if (!k.message) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1);
        const QString lead = language::fileMessage(*k.message, 3).section('%', 0, 0);
        EXPECT_TRUE(dialogs.messages[0].startsWith(lead)) << dialogs.messages[0].toStdString();
    }
    dialogs.messages.clear();
    // With three files the count goes into the message.
    openFromOutside({path("utf16.txt"), path("plain.txt"), path("program.bin")});
    EXPECT_EQ(dialogs.messages, QStringList{"Only one file can be opened at a time, not 3."});
    EXPECT_TRUE(dialogs.fileRequests.empty()) << "no dialog for a file from outside";
    save(); // cancelled: offers the file opened last
    // The refused drop of three files leaves the offered name alone: plain.txt, the last file that
    // came in.
    EXPECT_EQ(dialogs.fileRequests.at(0).fileName, path("plain.txt"));
}

// While a file is read the window goes on: the box keeps its text until the file is in, the
// user sees that work goes on, and of files chosen one after the other only the last comes in.
TEST_F(TextFilesTest, WhileAFileIsReadTheBoxKeepsItsTextAndTheLastChoiceWins)
{
    QList<bool> busy;
    // Each change of the busy state is recorded, to check it turns on once and off once even
    // though two reads are started.
    files.setBusyIndicator([&](bool b) { busy.append(b); });
    write(path("program.bin"), QByteArray("\x7f" "ELF\2\1\1\0\0\0\0", 12));
    write(path("plain.txt"), "eins\r\nzwei");
    view.setText("keep me");
    choose(path("program.bin"));
    files.open();
    EXPECT_TRUE(files.isOpening());
    EXPECT_EQ(view.text(), "keep me");
    EXPECT_EQ(busy, QList<bool>{true});
    // Started before the first read has finished; only this one may reach the box.
    files.openFromOutside({path("plain.txt")});
    EXPECT_EQ(view.text(), "keep me");
    finish();
    EXPECT_EQ(view.text(), "eins\r\nzwei\r\n");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the file given up was not looked at: " << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    choose(path("plain.txt"));
    // The box still holds plain.txt's text unchanged, so the save writes that file's own bytes,
    // without the line end the box added.
    save();
    EXPECT_EQ(read(path("plain.txt")), "eins\r\nzwei") << "the bytes of the file that came in";

    // The window closing while a file is read: the box is left alone.
    {
        // Destroyed at the end of the block while its read is still going on; the read must not
        // reach the box afterwards.
        TextFiles closing(view, state, dialogs, reading);
        choose(path("program.bin"));
        closing.open();
    }
    EXPECT_EQ(view.text(), "eins\r\nzwei\r\n");
}

TEST(FileMessages, EachLanguageHasItsOwnAndUnknownCodesKeepGerman)
{
    using language::FileMessage;
    for (FileMessage m : {FileMessage::CannotRead, FileMessage::NotAFile, FileMessage::TooLarge,
                          FileMessage::CannotSave, FileMessage::CannotRecord, FileMessage::NotText,
                          FileMessage::OneFileOnly}) {
        QStringList texts;
        // Languages are numbered 1 to 4; each message has its own text in each of them and a %1
        // for the file name, and index 0 gives the text of index 1.
        for (std::uint8_t index = 1; index <= 4; ++index) {
            texts.append(language::fileMessage(m, index));
            EXPECT_TRUE(texts.last().contains("%1"));
        }
        texts.removeDuplicates();
        EXPECT_EQ(texts.size(), 4);
        EXPECT_EQ(language::fileMessage(m, 0), language::fileMessage(m, 1));
    }
}

TEST_F(TextFilesTest, SaveAsksOnlyForAnExistingFileAndNoKeepsIt)
{
    view.setText("abc");
    choose(path("new.txt"));
    save();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(read(path("new.txt")), "abc\r\n");

    write(path("old.txt"), "a much longer old content");
    choose(path("old.txt"));
    // No keeps the old file untouched, and the question shown is the state's overwrite prompt.
    dialogs.yesNoAnswer = false;
    save();
    EXPECT_EQ(dialogs.questions, QStringList{state.overwritePrompt});
    EXPECT_EQ(read(path("old.txt")), "a much longer old content");

    choose(path("old.txt"));
    dialogs.yesNoAnswer = true;
    // The new content is much shorter, so a file only overwritten in place would keep the old
    // tail.
    save();
    EXPECT_EQ(read(path("old.txt")), "abc\r\n") << "replaced entirely";
}

// A write that fails half way (here: the file size limit) leaves the old file whole.
TEST_F(TextFilesTest, FailedSaveLeavesTheExistingFileIntactAndTellsTheUser)
{
    write(path("keep.txt"), "precious");
    view.setText(QString(200000, 'x'));
    choose(path("keep.txt"));
    // The file size limit drops to 4096 bytes, far below the 200000 characters, and SIGXFSZ is
    // ignored so that writing past the limit fails with an error instead of ending the process.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    save();
    // Limit and handler are restored right after the save, before any assertion could leave the
    // test early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(read(path("keep.txt")), "precious");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"}) << "no partial file left";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("The file could not be saved:\n" + path("keep.txt")));

    // A folder nobody may write to, not even root.
    state.languageIndex = 1;
    choose("/proc/lexorama.txt");
    save();
    ASSERT_EQ(dialogs.messages.size(), 2);
    // Language 1 gives the German message.
    EXPECT_TRUE(dialogs.messages[1].startsWith("Die Datei konnte nicht gespeichert werden:\n/proc/lexorama.txt"));
}

TEST_F(TextFilesTest, SavedFileOpensAsTheSameText)
{
    view.setText(QString::fromUtf8("Grüße\r\nzweite Zeile\r\n"));
    choose(path("round.txt"));
    // The box already ends in CR LF and the save adds one more; opening adds none after a final
    // line end, so the box gains an empty line.
    save();
    choose(path("round.txt"));
    open();
    EXPECT_EQ(view.text(), QString::fromUtf8("Grüße\r\nzweite Zeile\r\n\r\n")) << "the save adds one line end";
}

// Open, then Save of the unchanged text, gives back the file as it was, round after round.
TEST_F(TextFilesTest, OpenThenSaveKeepsTheBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"CR LF, line end at the end", "eins\r\nzwei\r\n"},
        {"CR LF, none at the end", "eins\r\nzwei"},
        {"LF only", "eins\nzwei\n"},
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\n"},
        {"UTF-16 without a mark", QByteArray("h\0i\0\r\0\n\0", 8)},
        {"Windows-1252", "Gr\xFC\xDF" "e\r\n"},
        {"empty", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        write(path("in.txt"), k.bytes);
        choose(path("in.txt"));
        open();
        // Two rounds show that a file written by the save is again recognised as unchanged. The LF
        // and no-line-end cases show the original bytes are kept, since textFileBytes alone would
        // turn them into CR LF lines.
        for (int round = 0; round < 2; ++round) {
            choose(path("in.txt"));
            save();
            choose(path("in.txt"));
            open();
        }
        QFile f(path("in.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), k.bytes);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Whether the text was edited since the open is told by the text as the box gives it back,
// which keeps no difference between the kinds of line break nor no-break space and blank.
TEST(TextFileRules, IdentityIsTheBoxsViewOfTheText)
{
    // boxText is how the box hands a text back; the identity must not change through it, long
    // texts included.
    const QString texts[] = {
        "eins\r\nzwei\r\n", "a\rb\r\n", "a\nb\r\n", QString::fromUtf8("a\u00A0b\u2028c\u2029d\r\n"),
        QString(40000, u'x') + "\r\n" + QString(40000, u'y') + "\r", "",
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        EXPECT_EQ(sources::textIdentity(text), sources::textIdentity(textbox::boxText(text)));
    }
    // Any real edit, even one added line end or one blank removed, must change the identity.
    const QString edits[][2] = {
        {"eins\r\n", "eint\r\n"},
        {"eins\r\n", "eins\r\n\r\n"},
        {"eins\r\n", "eins"},
        {"a b", "ab"},
        {QString(40000, u'x'), QString(40000, u'x') + "\n"},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit[1].left(20).toStdString());
        EXPECT_NE(sources::textIdentity(edit[0]), sources::textIdentity(edit[1]));
    }
}

// An edited text keeps the encoding and the byte order mark of the file it came from.
TEST_F(TextFilesTest, EditedTextKeepsTheFilesEncoding)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray saved;
    };
    // Each is saved as neu plus CR LF, in the source's encoding and with its mark; the source
    // without a mark gives a file without one.
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "alt\r\n", "\xEF\xBB\xBF" "neu\r\n"},
        {"UTF-16 without a mark", QByteArray("a\0l\0t\0", 6), QByteArray("n\0e\0u\0\r\0\n\0", 10)},
        {"UTF-16 big-endian with its mark", QByteArray("\xFE\xFF\0a", 4), QByteArray("\xFE\xFF\0n\0e\0u\0\r\0\n", 12)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        write(path("in.txt"), k.bytes);
        choose(path("in.txt"));
        open();
        view.setText("neu");
        choose(path("out.txt"));
        save();
        QFile f(path("out.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), k.saved);
    }
}

// An installed program's folder is not the user's to write: the dialogs start in the
// documents folder then.
TEST_F(TextFilesTest, DialogsStartWhereTheUserCanWrite)
{
    // The temporary folder exists and is kept; the missing one falls back to the documents folder,
    // or to home when there is no documents folder.
    EXPECT_EQ(sources::dialogFolder(dir.path()), dir.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(sources::dialogFolder("/nonexistent/lexorama"), expected);

    state.programDir = "/nonexistent/lexorama";
    // Nothing is queued, so both dialogs are cancelled; only where they start is checked.
    open();
    save();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].initialDir, expected);
    EXPECT_EQ(dialogs.fileRequests[1].initialDir, expected);
}
