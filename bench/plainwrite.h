#pragma once
// The plain form of what the program's file writers do to put a file in place whole: the
// bytes into a new temporary file beside it, fdatasync, close, and a rename over the name.
//
//   if (!bench::writeReplacing(path, buf.data(), buf.size())) ...
#include <QFile>
#include <QString>

#include <cstddef>
#include <fcntl.h>
#include <unistd.h>

namespace bench {

inline bool writeReplacing(const QString &path, const char *data, size_t size)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temporary.constData(), target.constData()) == 0;
}

} // namespace bench
