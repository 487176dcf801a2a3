/*
 * Reads a whole file into memory only when it is an ordinary file no larger than a given limit,
 * and classifies every other outcome. The path is checked with stat before opening and the opened
 * descriptor again with fstat. The read loop refuses growth past the limit, so a file swapped or
 * grown between the checks is still refused.
 */
#include "platform/regular_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

FileRead failed(int error)
{
    FileRead result;
    // A path where the file, or a folder on the way to it, does not exist counts as Missing; any
    // other errno counts as Failed, with its message.
    result.status = error == ENOENT || error == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Failed;
    result.error = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

FileRead refused(FileRead::Status status)
{
    FileRead result;
    result.status = status;
    return result;
}

} // namespace

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Looked at before opening: opening some devices already does something.
    if (::stat(name.constData(), &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return refused(FileRead::Status::NotAFile);
    if (info.st_size > maxBytes)
        return refused(FileRead::Status::TooLarge);

    // Non-blocking, in case the path was replaced by a pipe since.
    const FdCloser file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        return failed(errno);
    if (::fstat(file.fd, &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return refused(FileRead::Status::NotAFile);

    FileRead result;
    // One byte beyond the expected size lets the read notice that the file has grown; a 10-byte
    // file gets an 11-byte buffer.
    result.bytes.resize(qsizetype(std::min<qint64>(info.st_size, maxBytes)) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            // The file grew while being read.
            if (got > maxBytes)
                return refused(FileRead::Status::TooLarge);
            // The buffer grows to twice its filled size plus 4096 bytes, capped one byte past
            // maxBytes, so a file read past the limit fills the buffer and is refused on the next
            // pass.
            result.bytes.resize(std::min<qsizetype>(qsizetype(maxBytes) + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(file.fd, result.bytes.data() + got, size_t(result.bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes)
        return refused(FileRead::Status::TooLarge);
    result.bytes.truncate(got);
    result.status = FileRead::Status::Ok;
    return result;
}

} // namespace platform
