// make_proverbs_db SOURCE.tsv OUTPUT PASSWORD: the encrypted proverbs database from its
// readable source, at build time.
#include "proverb_source.h"

#include <QFile>
#include <cstdio>

// Exit status is 2 for wrong usage, 1 for any read, parse or write failure, and 0 once the
// database is in place.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.tsv OUTPUT PASSWORD\n", argv[0]);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(source.errorString()));
        return 1;
    }
    QString error;
    const auto entries = proverbs::parseSource(source.readAll(), &error);
    if (!entries) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    // The password is passed to the database key as the argument's raw bytes; a parse error
    // returns before any output file is touched.
    if (!proverbs::writeDatabase(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]), *entries, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
