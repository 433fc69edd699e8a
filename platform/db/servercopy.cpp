/*
 * Copies the tables of a file database into an empty server database, then compares both sides.
 * The first pass is one transaction on the target: each table is created, filled in rowid order,
 * given its next number and only then indexed. The second pass reads both databases again after
 * the commit, so a difference is thrown when the copied tables are already stored. The column's
 * kind decides its type word, how its values are converted and how they are compared.
 */
#include "platform/db/servercopy.h"

#include "platform/db/serverconnection.h"

namespace db {

namespace {

// The type word that makes a column as the file declares it.
QString typeWordOf(const ColumnInfo &c)
{
    // The counter is tested first, so such a column becomes COUNTER whatever type it declares.
    if (c.counter)
        return QStringLiteral("COUNTER");
    if (c.type.kind == ColumnKind::Memo)
        return QStringLiteral("MEMO");
    return c.declaredType.isEmpty() ? QStringLiteral("MEMO") : c.declaredType;
}

// A value as the server column takes it: amounts exact, dates and the rest as stored.
Value copied(const Value &v, const ColumnInfo &c)
{
    // Null is passed on before the conversion, so a missing amount stays null.
    if (v.isNull())
        return v;
    if (c.type.kind == ColumnKind::Currency)
        return Value(v.toMoney());
    return v;
}

bool sameValue(const Value &a, const Value &b, const ColumnInfo &c)
{
    // Null equals only null; without this test the conversions below would decide what a null
    // matches.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    switch (c.type.kind) {
    case ColumnKind::Currency: return a.toMoney() == b.toMoney();
    case ColumnKind::Single: return a.toReal() == b.toReal();
    case ColumnKind::Counter:
    case ColumnKind::Long:
    case ColumnKind::Integer:
    case ColumnKind::Logical: return a.toInteger() == b.toInteger();
    case ColumnKind::Date: return a.toDateTime() == b.toDateTime();
    // Equal text is not enough here: a blob and a text that read the same still count as
    // different.
    default: return a.toText() == b.toText() && (a.type() == Value::Type::Blob) == (b.type() == Value::Type::Blob);
    }
}

// `row` is the position in the compared order, counted from 1, not the rowid; 0 stands for a
// mismatch of the whole table.
[[noreturn]] void differs(const QString &table, std::int64_t row, const QString &what)
{
    throw Error(1, QStringLiteral("La copia de la tabla %1 no coincide con el fichero en la fila %2: %3")
                       .arg(table).arg(row).arg(what));
}

} // namespace

ServerCopy copyToServer(const Database &source, Database &target,
                        const std::function<void(const QString &, std::int64_t)> &progress)
{
    if (source.isServer() || !target.isServer())
        throw Error(21, QStringLiteral("La copia va de un fichero de base de datos a una base de datos de un servidor"));
    if (!target.tables().isEmpty())
        throw Error(1, QStringLiteral("La base de datos %1 del servidor ya tiene tablas: la copia se hace en una vacía")
                           .arg(target.path()));
    ServerCopy result;
    const QStringList tables = source.tables();
    // SQLite has sqlite_sequence only once a table with AUTOINCREMENT was created, and querying it
    // when it is missing would fail.
    const bool sequences = !source.query(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'sqlite_sequence'")).isEmpty();
    Transaction t(target);
    for (const QString &table : tables) {
        const std::vector<ColumnInfo> columns = source.columns(table);
        std::vector<ColumnDef> defs;
        QStringList names, marks;
        QString counter;
        for (const ColumnInfo &c : columns) {
            defs.push_back({c.name, typeWordOf(c)});
            names << quoteName(c.name);
            marks << QStringLiteral("?");
            if (c.counter)
                counter = c.name;
        }
        target.createTable(table, defs);
        // A table without a counter gets the file's rowid as its hidden row number, which keeps
        // the order of the rows. It is the last name here, and its value must be the last one
        // pushed for each row.
        if (counter.isEmpty()) {
            names << QStringView(ServerRowNumber).toString();
            marks << QStringLiteral("?");
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoteName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        const RecordSet rows = source.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(quoteName(table)));
        std::int64_t highest = 0;
        for (const Row &r : rows) {
            Params values;
            values.reserve(columns.size() + 1);
            // Value 0 of the row is the rowid selected before the star, so column i is value i +
            // 1.
            for (size_t i = 0; i < columns.size(); ++i)
                values.push_back(copied(r.value(int(i) + 1), columns[i]));
            if (counter.isEmpty())
                values.push_back(r.value(0));
            highest = std::max(highest, r.integer(0));
            target.execute(insert, values);
        }
        // The next number is the one the file would give.
        std::int64_t next = highest;
        // The stored sequence can be above the highest row left, when the last rows were deleted.
        // With highest row 7 and stored 12, `next` is 12 and the server gives 13 to the next row.
        if (sequences && !counter.isEmpty())
            next = std::max(next, source.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table})
                                      .toInteger());
        // An empty table with no stored number keeps its fresh sequence, because setval refuses 0
        // for a sequence that starts at 1. The server parses the first argument of
        // pg_get_serial_sequence as an identifier, hence the quotes, but takes the column name
        // literally.
        if (next > 0)
            target.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?)"),
                          {quoteName(serverName(table)), serverName(counter.isEmpty() ? QStringView(ServerRowNumber).toString() : counter),
                           next});
        for (const IndexInfo &i : source.indexes(table))
            if (!i.automatic)
                target.createIndex(i.name, table, i.columns, i.unique);
        ++result.tables;
        result.rows += rows.size();
        // This is called before the commit, so a table reported here is not yet permanent.
        if (progress)
            progress(table, rows.size());
    }
    t.commit();

    // Row for row, in the rows' order.
    for (const QString &table : tables) {
        const std::vector<ColumnInfo> columns = source.columns(table);
        const RecordSet a = source.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteName(table)));
        const RecordSet b = target.query(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(quoteName(table), target.rowid(table)));
        if (a.size() != b.size() || a.columnCount() != b.columnCount())
            differs(table, 0, QStringLiteral("%1 filas en el fichero, %2 en el servidor").arg(a.size()).arg(b.size()));
        // Values are paired by position, so `columns` must have the order that SELECT * gives.
        for (int r = 0; r < a.size(); ++r)
            for (int c = 0; c < a.columnCount(); ++c)
                if (!sameValue(a[r].value(c), b[r].value(c), columns[size_t(c)]))
                    differs(table, r + 1, QStringLiteral("%1 es «%2» en el fichero y «%3» en el servidor")
                                              .arg(columns[size_t(c)].name, a[r].text(c), b[r].text(c)));
    }
    return result;
}

} // namespace db
