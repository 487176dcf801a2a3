#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The readable source of the proverbs database and the writer of the encrypted file.
namespace proverbs {

struct Entry {
    // "tbl2" for proverbs, "tbl" for tongue twisters
    QString table;
    // 1 German, 2 Spanish, 3 English, 4 Italian
    int language = 0;
    QString text;
};

// Lines "kind<TAB>language<TAB>text" with kind "proverb" or "twister" and language "de",
// "es", "en" or "it"; empty lines and lines starting with "#" are skipped. Nullopt, with
// the line named in *error, for anything else.
std::optional<std::vector<Entry>> parseSource(const QByteArray& utf8, QString* error);

// Writes a new encrypted database (tables tbl and tbl2, columns tekst and jezik), the
// entries in the order given. The file appears only when complete.
bool writeDatabase(const QString& path, const QByteArray& key, const std::vector<Entry>& entries, QString* error);

} // namespace proverbs
