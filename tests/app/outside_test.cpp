#include "app/file_drop.h"
#include "app/single_instance.h"
#include "common/event_wait.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <latch>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Received {
    QList<QStringList> calls;
    SingleInstance::Handler handler()
    {
        return [this](const QStringList& paths) { calls.append(paths); };
    }
};

// A socket file left by a program that crashed: bound, nobody listening.
void leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), name.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

} // namespace

TEST(SingleInstance, LaterStartsHandTheirFilesToTheFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance");
    SingleInstance first(path);
    ASSERT_TRUE(first.claim({"/ignored"}));

    // Before the window is ready the requests wait; an odd name travels intact.
    const QStringList odd{QString::fromUtf8("/tmp/a b/Grüße\nzwei %20.txt")};
    EXPECT_FALSE(SingleInstance(path).claim(odd));
    Received received;
    waitFor([] { return false; }, 50); // the first program is busy starting
    first.setHandler(received.handler());
    ASSERT_TRUE(waitFor([&] { return received.calls.size() == 1; }, 5000));
    EXPECT_EQ(received.calls[0], odd);

    // A start without a file only brings the window forward.
    EXPECT_FALSE(SingleInstance(path).claim({}));
    ASSERT_TRUE(waitFor([&] { return received.calls.size() == 2; }, 5000));
    EXPECT_EQ(received.calls[1], QStringList{});
}

// After a crash the socket file stays behind: the next start takes over; and of starts at
// the same moment exactly one becomes the program, the others hand over to it.
TEST(SingleInstance, StaleSocketAndSimultaneousStarts)
{
    QTemporaryDir dir;
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "after a crash" : "clean");
        const QString path = dir.filePath(stale ? "stale" : "clean");
        if (stale)
            leaveStaleSocket(path);
        constexpr int kStarts = 4;
        std::atomic<int> firsts = 0;
        std::latch claimed(kStarts);
        std::vector<std::unique_ptr<QThread>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.emplace_back(QThread::create([&] {
                SingleInstance instance(path);
                firsts += instance.claim({}) ? 1 : 0;
                claimed.arrive_and_wait(); // the first one keeps listening until all have looked
            }));
            starts.back()->start();
        }
        for (const auto& t : starts)
            t->wait();
        EXPECT_EQ(firsts, 1);
    }
}

// The running program reads later starts without waiting on them: one that connects and
// says nothing, one that sends nonsense and one that sends too much leave a real start
// working and hand nothing over.
TEST(SingleInstance, IdleOrBadClientsDoNotStopLaterStarts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance");
    SingleInstance first(path);
    ASSERT_TRUE(first.claim({}));
    Received received;
    first.setHandler(received.handler());

    const auto connectRaw = [&](const QByteArray& message) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), name.size());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (!message.isEmpty())
            (void)::send(fd, message.constData(), message.size(), MSG_NOSIGNAL);
        return fd;
    };
    const int idle = connectRaw({});
    ::close(connectRaw("nonsense\n\n"));
    const int flood = connectRaw(QByteArray(300 * 1024, 'a'));

    EXPECT_FALSE(SingleInstance(path).claim({"/a.txt"}));
    ASSERT_TRUE(waitFor([&] { return !received.calls.isEmpty(); }, 5000));
    waitFor([] { return false; }, 100);
    EXPECT_EQ(received.calls, QList<QStringList>{{"/a.txt"}});
    ::close(idle);
    ::close(flood);
}

TEST(SingleInstance, MessagesAndSocketNames)
{
    const QStringList paths{"/a", QString::fromUtf8("/b/ü c")};
    EXPECT_EQ(SingleInstance::decode(SingleInstance::encode(paths)), paths);
    EXPECT_EQ(SingleInstance::decode("\n"), QStringList{});
    for (const QByteArray& bad : {QByteArray(), QByteArray("file:///a\n"), QByteArray("file:///a"),
                                  QByteArray("https://example.org/a\n\n"), QByteArray("a\n\n")})
        EXPECT_FALSE(SingleInstance::decode(bad).has_value()) << bad.toStdString();

    const QString mine = SingleInstance::socketPath("/run/user/1000", 1000, ":0\nwayland-0\n/home/a");
    EXPECT_TRUE(mine.startsWith("/run/user/1000/lexorama-1000-"));
    EXPECT_EQ(mine, SingleInstance::socketPath("/run/user/1000", 1000, ":0\nwayland-0\n/home/a"));
    EXPECT_NE(mine, SingleInstance::socketPath("/run/user/1000", 1000, ":1\nwayland-0\n/home/a"));
    EXPECT_NE(mine, SingleInstance::socketPath("/run/user/1000", 1001, ":0\nwayland-0\n/home/a"));
    EXPECT_LT(mine.size(), 64) << "a socket path has 108 bytes";
}

namespace {

struct DropTest : ::testing::Test {
    QWidget window;
    QPlainTextEdit* box = new QPlainTextEdit(&window);
    QList<QStringList> dropped;
    FileDrop drop{&window, box, [this](const QStringList& paths) { dropped.append(paths); }};

    DropTest()
    {
        window.resize(300, 200);
        box->setGeometry(0, 0, 300, 100);
        window.show();
    }

    static QMimeData* files(const QList<QUrl>& urls)
    {
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }

    // Drags the data onto the widget as the window system does; true when the drop was taken.
    bool dragTo(QWidget* target, QMimeData* data, QMimeData* atDrop = nullptr)
    {
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent dropEvent(at, Qt::CopyAction, atDrop ? atDrop : data, Qt::LeftButton, Qt::NoModifier);
        dropEvent.setAccepted(false);
        QCoreApplication::sendEvent(target, &dropEvent);
        QCoreApplication::processEvents();
        delete data;
        delete atDrop;
        return dropEvent.isAccepted();
    }
};

} // namespace

TEST_F(DropTest, LocalFilesAreHandedOnOtherDragsGoOnAsBefore)
{
    const QUrl a = QUrl::fromLocalFile("/tmp/a.txt");
    const QUrl b = QUrl::fromLocalFile("/tmp/b c.txt");
    EXPECT_TRUE(dragTo(box->viewport(), files({a})));
    EXPECT_TRUE(dragTo(&window, files({a, b})));
    // Some X11 sources no longer give the data at the drop: the drag's files still count.
    auto* empty = new QMimeData;
    empty->setData("text/uri-list", QByteArray());
    EXPECT_TRUE(dragTo(box->viewport(), files({b}), empty));
    ASSERT_EQ(dropped.size(), 3);
    EXPECT_EQ(dropped[0], QStringList{"/tmp/a.txt"});
    EXPECT_EQ(dropped[1], (QStringList{"/tmp/a.txt", "/tmp/b c.txt"}));
    EXPECT_EQ(dropped[2], QStringList{"/tmp/b c.txt"});
    EXPECT_EQ(box->toPlainText(), "");

    // With a web address among them they are no files here: the box inserts the addresses
    // as it always did, and text dragged into the box too.
    dragTo(box->viewport(), files({a, QUrl("https://example.org/c.txt")}));
    EXPECT_TRUE(box->toPlainText().contains("https://example.org/c.txt"));
    box->clear();
    auto* text = new QMimeData;
    text->setText("gezogen");
    EXPECT_TRUE(dragTo(box->viewport(), text));
    EXPECT_EQ(box->toPlainText(), "gezogen");
    EXPECT_EQ(dropped.size(), 3);
}
