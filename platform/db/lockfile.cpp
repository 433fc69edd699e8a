/*
 * Tracks who has a database open through locks on its sidecar file. SharedLock keeps a read lock,
 * isInUse asks whether a write lock would conflict, and both removeDatabaseIfUnused and release()
 * try for the write lock before they unlink. Since a sidecar can be unlinked and created again
 * under the same name, a lock counts only once samePathAndFile finds the locked file still at the
 * path.
 */
#include "platform/db/lockfile.h"

#include "platform/db/serverconnection.h"

#include "platform/fs/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace db {

namespace {

// Start 0 with length 0 covers the whole file, even an empty one; the zeroed struct keeps l_pid at
// 0, as these locks require.
bool lockOfd(int fd, short type, bool wait)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 0;
    return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &l) == 0;
}

bool samePathAndFile(const QByteArray &path, int fd)
{
    struct stat a {}, b {};
    return ::stat(path.constData(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

} // namespace

QString lockFilePath(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "a.b.mdb" gives "a.b.ldb", while ".mdb", whose dot is at 0,
    // gives ".mdb.ldb".
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(base + QStringLiteral(".ldb"));
}

bool isInUse(const QString &databasePath)
{
    if (isServerAddress(databasePath))
        return serverInUse(databasePath);
    const QByteArray path = QFile::encodeName(lockFilePath(fs::resolvePath(databasePath)));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // no sidecar: nobody has it open
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    bool busy = false;
    // The call takes no lock: it overwrites `l` with a conflicting lock, or sets l_type to F_UNLCK
    // when there is none.
    if (::fcntl(fd, F_OFD_GETLK, &l) == 0)
        busy = l.l_type != F_UNLCK;
    ::close(fd);
    return busy;
}

bool removeDatabaseIfUnused(const QString &path)
{
    const QString databasePath = fs::resolvePath(path);
    const QByteArray database = QFile::encodeName(databasePath);
    const QByteArray sidecar = QFile::encodeName(lockFilePath(databasePath));
    const int fd = ::open(sidecar.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && (!lockOfd(fd, F_WRLCK, false) || !samePathAndFile(sidecar, fd))) {
        ::close(fd);
        return false; // in use (or just being replaced by a closing connection)
    }
    ::unlink((database + "-journal").constData());
    const bool removed = ::unlink(database.constData()) == 0 || errno == ENOENT;
    // Unlinked before the descriptor closes, because closing gives up the exclusive lock.
    if (fd >= 0) {
        ::unlink(sidecar.constData());
        ::close(fd);
    }
    return removed;
}

SharedLock::SharedLock(const QString &databasePath) : path_(lockFilePath(databasePath))
{
    const QByteArray path = QFile::encodeName(path_);
    // A closing connection may remove the sidecar between our open and our lock: then the
    // locked file is no longer the one at the path, and we start again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // A read lock needs only read access, so an existing sidecar that cannot be written still
        // serves.
        if (fd < 0)
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        // The last connection out holds the exclusive lock only while it removes the file.
        bool locked = false;
        // Up to 200 tries 5 ms apart, about a second in all.
        for (int i = 0; i < 200 && !(locked = lockOfd(fd, F_RDLCK, false)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (locked && samePathAndFile(path, fd)) {
            fd_ = fd;
            return;
        }
        ::close(fd);
        if (!locked)
            return;
    }
}

SharedLock::~SharedLock()
{
    release();
}

void SharedLock::release()
{
    if (fd_ < 0)
        return;
    const QByteArray path = QFile::encodeName(path_);
    // Turns this descriptor's read lock into a write lock, which fails while another connection
    // holds its own; the sidecar then stays.
    if (lockOfd(fd_, F_WRLCK, false) && samePathAndFile(path, fd_))
        ::unlink(path.constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace db
