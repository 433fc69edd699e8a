/*
 * Copies through SQLite's online backup API into a newly created file and closes it before
 * reporting success. One result code, `rc`, runs through opening, copying and closing; a stage
 * that leaves it other than SQLITE_OK leads to the end of the function, which deletes the partial
 * file and its journal and throws.
 */
#include "platform/db/databasecopy.h"

#include <QFile>
#include <QThread>

#include <sqlite3.h>

namespace db {

namespace {

// How often, and how long apart, a copy blocked by a committing connection is tried again.
constexpr int kBusyRetries = 10;
constexpr int kBusyWaitMs = 100;

[[noreturn]] void failCopy(int code, const QString &target, const QString &reason)
{
    throw Error(code, QStringLiteral("No se pudo copiar la base de datos en %1: %2").arg(target, reason));
}

} // namespace

void copyDatabase(const Database &source, const QString &target)
{
    sqlite3 *from = source.handle();
    // Tested before the old target is removed, so a source without a SQLite handle costs nobody
    // their existing file.
    if (!from)
        throw Error(SQLITE_MISUSE, QStringLiteral("La base de datos no está abierta"));
    QFile::remove(target);
    sqlite3 *to = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &to,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    QString reason;
    if (rc == SQLITE_OK) {
        if (sqlite3_backup *copy = sqlite3_backup_init(to, "main", from, "main")) {
            for (int attempt = 0;; ++attempt) {
                rc = sqlite3_backup_step(copy, -1);
                // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT)
                // & 255 gives 5, SQLITE_BUSY.
                const int primary = rc & 0xff;
                if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || attempt >= kBusyRetries)
                    break;
                QThread::msleep(kBusyWaitMs);
            }
            sqlite3_backup_finish(copy);
            if (rc == SQLITE_DONE)
                rc = sqlite3_errcode(to);
        } else {
            rc = sqlite3_extended_errcode(to);
        }
    }
    if (rc != SQLITE_OK)
        reason = to ? QString::fromUtf8(sqlite3_errmsg(to)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (rc == SQLITE_OK && sqlite3_close(to) != SQLITE_OK) {
        rc = SQLITE_IOERR;
        reason = QString::fromUtf8(sqlite3_errstr(rc));
    } else if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that must be closed; closing null does
        // nothing.
        sqlite3_close(to);
    }
    if (rc != SQLITE_OK) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-journal"));
        failCopy(rc, target, reason);
    }
}

} // namespace db
