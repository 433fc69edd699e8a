#include "tests/support/dbtables.h"

#include "platform/db/error.h"

#include <stdexcept>

namespace test {

void createTable(db::Database &db, const QString &table, const QString &columns)
{
    std::vector<db::ColumnDef> defs;
    for (const QString &item : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString column = item.trimmed();
        const qsizetype blank = column.indexOf(QLatin1Char(' '));
        if (blank < 0)
            throw std::invalid_argument("a column without a type: " + column.toStdString());
        defs.push_back({column.left(blank), column.mid(blank + 1).trimmed()});
    }
    db.createTable(table, defs);
}

QStringList columnNames(const db::Database &db, const QString &table)
{
    QStringList names;
    for (const db::ColumnInfo &c : db.columns(table))
        names << c.name;
    return names;
}

int errorNumber(const std::function<void()> &f, QString *description)
{
    try {
        f();
    } catch (const db::Error &e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

} // namespace test
