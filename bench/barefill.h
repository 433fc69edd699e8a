#pragma once
// The bare side of the list-fill benchmarks: the rows of a query read through the SQLite C
// API into a plain QTreeWidget, each row's item made by the caller.
//
//   bench::bareFill(path, "SELECT IdCliente, nombre FROM CLIENTES", tree, [](sqlite3_stmt *st) {
//       return new QTreeWidgetItem(QStringList{bench::columnText(st, 1)});
//   });
//
// The database is opened read-only for the call and closed after it; the items are added in
// one call once every row is read. The tree is not cleared and gets no current item: the
// caller does what its side of the comparison does.
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <sqlite3.h>

namespace bench {

// The text of column `column` of the statement's current row, read as UTF-8.
inline QString columnText(sqlite3_stmt *st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)),
                             sqlite3_column_bytes(st, column));
}

template <class MakeItem>
void bareFill(const QString &path, const char *sql, QTreeWidget &tree, MakeItem makeItem)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    QList<QTreeWidgetItem *> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.append(makeItem(st));
    sqlite3_finalize(st);
    sqlite3_close(h);
    tree.addTopLevelItems(rows);
}

} // namespace bench
