// clipboard_owner TEXT [FORMAT VALUE]...: owns the X clipboard with the text and further
// formats (a password manager's hint, say) until it is ended.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s TEXT [FORMAT VALUE]...\n", argv[0]);
        return 2;
    }
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(argv[1]));
    for (int i = 2; i + 1 < argc; i += 2)
        data->setData(QString::fromUtf8(argv[i]), QByteArray(argv[i + 1]));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    std::printf("owner\n");
    std::fflush(stdout);
    return app.exec();
}
