#pragma once
#include "platform/report/dataset.h"

#include <QString>

namespace report {

// The rows of `select` on the SQLite file `database`, opened read-only. The statement must
// be exactly one SELECT; anything else is refused before it runs. Throws Error (Data when
// the file cannot be opened, Query when the statement is refused or fails).
DataSet loadData(const QString &database, const QString &select);

} // namespace report
