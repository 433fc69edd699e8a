#pragma once
// The sidecar "<name>.ldb" beside a database file: every open connection holds a shared lock
// on it (an open-file-description fcntl lock, so connections of one process count apart),
// and a test for an exclusive lock tells whether anyone has the database open.
#include <QString>

namespace db {

// "/datos/Tarvelo.mdb" → "/datos/Tarvelo.ldb".
QString lockFilePath(const QString &databasePath);

// Whether any connection (of this process or another) has the database open. The path
// resolves without regard to case, as for opening. For a server address: whether any
// connection has that database open (one that cannot be reached counts as in use).
bool isInUse(const QString &databasePath);

// Deletes a database file (with its rollback journal and sidecar) unless a connection has it
// open; true when no file is left. While it deletes, the sidecar is locked exclusively, so
// a program that opens the database meanwhile finds no file rather than the deleted one.
bool removeDatabaseIfUnused(const QString &databasePath);

// The shared lock of one connection, taken before the database file is opened. Without write access to the folder there is no
// sidecar and the connection goes on without one.
class SharedLock {
public:
    explicit SharedLock(const QString &databasePath);
    ~SharedLock();
    SharedLock(const SharedLock &) = delete;
    SharedLock &operator=(const SharedLock &) = delete;
    bool held() const { return fd_ >= 0; }
    // Releases the lock; the last connection out removes the sidecar.
    void release();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace db
