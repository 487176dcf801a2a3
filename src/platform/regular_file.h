#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct FileRead {
    enum class Status { Ok, Missing, NotAFile, TooLarge, Failed };
    Status status = Status::Failed;
    QByteArray bytes;
    // The system's reason when the file is missing or could not be opened or read.
    QString error;
};

// Reads a whole ordinary file of at most maxBytes. Anything else (a folder, a device, a
// named pipe, a link to one of them) is refused without reading from it, so a pipe cannot
// block and a device cannot fill the memory.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

} // namespace platform
