/*
 * Maps type words and declared types to column kinds, builds SQL for names and column definitions,
 * and reads the tables and indexes of a whole database. The type mapping rests on
 * typeFromDeclared, which columnDefinition reaches through typeFromWord. The two schema readers
 * pass a server database on to its connection; for SQLite each runs one joined query and folds its
 * flat rows into nested lists, relying on the sort order to keep the rows of a table or index
 * together.
 */
#include "platform/db/schema.h"

#include "platform/db/database.h"
#include "platform/db/serverconnection.h"

#include <sqlite3.h>

namespace db {

namespace {

// "TEXT(50)", "TEXT (50)" → 50; anything else → -1.
int textLength(QStringView upper)
{
    // The text must already be in upper case. The size has to be a positive number in parentheses:
    // "TEXT(0)" and "TEXTO" both give -1.
    if (!upper.startsWith(u"TEXT"))
        return -1;
    QStringView rest = upper.mid(4).trimmed();
    if (rest.isEmpty())
        return 255; // a text column without a size holds 255 characters
    if (!rest.startsWith(u'(') || !rest.endsWith(u')'))
        return -1;
    bool ok = false;
    const int n = rest.mid(1, rest.size() - 2).trimmed().toInt(&ok);
    return ok && n > 0 ? n : -1;
}

} // namespace

ColumnType typeFromDeclared(QStringView declared, bool counter)
{
    // The flag must be tested first, because a counter is declared as INTEGER and would otherwise
    // be taken for a 16-bit integer.
    if (counter)
        return {ColumnKind::Counter, 0};
    const QString upper = declared.trimmed().toString().toUpper();
    // A prefix test, so that both the word MEMO and the stored "MEMO TEXT" match.
    if (upper.startsWith(u"MEMO"))
        return {ColumnKind::Memo, 0};
    const int length = textLength(upper);
    if (length > 0)
        return {ColumnKind::Text, length};
    static const struct {
        const char16_t *word;
        ColumnKind kind;
    } words[] = {
        {u"COUNTER", ColumnKind::Counter}, {u"LONG", ColumnKind::Long},
        {u"INTEGER", ColumnKind::Integer}, {u"SINGLE", ColumnKind::Single},
        {u"CURRENCY", ColumnKind::Currency}, {u"DATE", ColumnKind::Date},
        {u"LOGICAL", ColumnKind::Logical},
    };
    // These words must match whole; a longer declaration such as "LONG INTEGER" ends as Other.
    for (const auto &w : words)
        if (upper == QStringView(w.word))
            return {w.kind, 0};
    return {};
}

ColumnType typeFromWord(QStringView typeWord)
{
    return typeFromDeclared(typeWord);
}

QString columnDefinition(QStringView typeWord)
{
    const QString word = typeWord.trimmed().toString();
    switch (typeFromWord(word).kind) {
    case ColumnKind::Counter:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnKind::Logical:
        return QStringLiteral("LOGICAL NOT NULL DEFAULT 0");
    case ColumnKind::Text:
        // The word keeps the case it was given: "text(50)" becomes "text(50) COLLATE NOCASE".
        return word + QStringLiteral(" COLLATE NOCASE");
    case ColumnKind::Memo:
        return QStringLiteral("MEMO TEXT COLLATE NOCASE");
    default:
        return word;
    }
}

QString quoteName(QStringView name)
{
    QString quoted = name.toString();
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::vector<TableOutline> tableOutlines(const Database &db)
{
    if (db.isServer())
        return db.serverConnection().tableOutlines();
    std::vector<TableOutline> tables;
    // The underscore is a wildcard in LIKE, so it is escaped; otherwise a table named "sqliteX"
    // would be left out as well.
    const RecordSet rs = db.query(QStringLiteral(
        "SELECT m.name, c.name, c.type FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS c "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.rowid, c.cid"));
    for (const Row &r : rs) {
        const QString table = r.text(0);
        // Comparing with the last table is enough, because the order by m.rowid brings all columns
        // of a table one after another.
        if (tables.empty() || tables.back().name != table)
            tables.push_back({table, {}});
        tables.back().columns.push_back({r.text(1), r.text(2)});
    }
    return tables;
}

bool IndexDefinition::isPlainIndex(QStringView onTable, const QStringList &columns, bool asUnique) const
{
    // The number of keys is compared here, before the loop uses the same index for both lists.
    if (!sameName(table, onTable) || unique != asUnique || automatic || partial
        || keys.size() != size_t(columns.size()))
        return false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const IndexKey &k = keys[i];
        // An expression key has no column name and never matches. A key whose collation differs
        // from its column's own is refused too, as with a BINARY key on a NOCASE column.
        if (k.column.isEmpty() || !sameName(k.column, columns[qsizetype(i)]) || k.descending
            || k.collation.compare(k.columnCollation, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

std::vector<IndexDefinition> indexDefinitions(const Database &db)
{
    if (db.isServer())
        return db.serverConnection().indexDefinitions();
    std::vector<IndexDefinition> indexes;
    const RecordSet rs = db.query(QStringLiteral(
        "SELECT m.name, i.name, i.\"unique\", i.origin, i.partial, k.name, k.\"desc\", k.coll "
        "FROM sqlite_schema AS m JOIN pragma_index_list(m.name) AS i JOIN pragma_index_xinfo(i.name) AS k "
        "WHERE m.type = 'table' AND k.key <> 0 ORDER BY m.rowid, i.name, k.seqno"));
    for (const Row &r : rs) {
        const QString table = r.text(0), name = r.text(1);
        // A new name or table starts a new definition. An origin of "c" marks CREATE INDEX, so any
        // other origin counts as automatic.
        if (indexes.empty() || indexes.back().name != name || indexes.back().table != table)
            indexes.push_back({name, table, r.integer(2) != 0, r.text(3) != QLatin1String("c"),
                               r.integer(4) != 0, {}});
        IndexKey key{r.text(5), r.integer(6) != 0, r.text(7), {}};
        const char *collation = nullptr;
        // SQLite owns the collation text, so it is copied at once. If the lookup fails,
        // columnCollation stays empty, and isPlainIndex then refuses a key that has a collation.
        if (!key.column.isEmpty()
            && sqlite3_table_column_metadata(db.handle(), "main", table.toUtf8().constData(),
                                             key.column.toUtf8().constData(), nullptr, &collation,
                                             nullptr, nullptr, nullptr)
                   == SQLITE_OK)
            key.columnCollation = QString::fromUtf8(collation);
        indexes.back().keys.push_back(std::move(key));
    }
    return indexes;
}

} // namespace db
