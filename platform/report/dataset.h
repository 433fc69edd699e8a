#pragma once
#include "platform/report/value.h"

#include <QString>
#include <vector>

namespace report {

struct Column {
    QString name;  // as the statement names it
    QString table; // table it comes from, "" for expressions
    ValueKind kind = ValueKind::Null; // from the declared type; Null when it has none
    bool operator==(const Column &) const = default;
};

// The rows of a report, materialised.
struct DataSet {
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;

    // The column a template names: "Nombre", "CLIENTES.Nombre", "Dirección" ... without
    // regard to case. A qualified name matches a column of that name and table, or a column
    // named with the qualification itself, or a computed column of that name; -1 when none.
    int find(const QString &ref) const;
};

} // namespace report
