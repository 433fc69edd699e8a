#pragma once
// A consistent copy of a database that may be open and in use, by this program or others.
#include "platform/db/database.h"

#include <QString>

namespace db {

// Copies every page of `source` into a new database file at `target`, in one read
// transaction, so the copy holds exactly what was committed when it was taken (changes that
// other connections have not committed are not in it). Waits a while for a connection that
// is committing. Throws Error when the copy cannot be made; no file stays at `target` then.
// An existing file at `target` is replaced.
void copyDatabase(const Database &source, const QString &target);

} // namespace db
