#pragma once
// Moves an office's database from a file onto a server: every table with its columns, rows,
// counters and indexes is copied into an empty server database, and then compared row for
// row with the file.
//
//   const db::ServerCopy copia = db::copyToServer(db::Database::open(fichero, db::OpenMode::ReadOnly),
//                                                 db::Database::open(direccion));
//   ... copia.tables, copia.rows ...
#include "platform/db/database.h"

#include <functional>

namespace db {

struct ServerCopy {
    int tables = 0;
    std::int64_t rows = 0;
};

// Copies `source` (a file) into `target` (a server database without tables) in one
// transaction, then reads both back and compares every row, value by value. Counters go on
// from the number the file would give next; rows keep their order. Throws Error, with the
// target left as it was, when the target is no empty server database or a value cannot be
// copied; throws Error naming the table and row when the comparison finds a difference.
// `progress` hears of each table as it is copied.
ServerCopy copyToServer(const Database &source, Database &target,
                        const std::function<void(const QString &table, std::int64_t rows)> &progress = {});

} // namespace db
