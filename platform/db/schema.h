#pragma once
// Column kinds and the mapping of the system's type words onto SQLite declarations: the
// declared type keeps the type word, so a column's kind can be told from the schema.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace db {

class Database;

enum class ColumnKind {
    Other,    // no declared type (an expression) or one the system does not use
    Counter,  // INTEGER PRIMARY KEY AUTOINCREMENT
    Long,     // 32-bit integer
    Integer,  // 16-bit integer
    Single,   // floating point
    Currency, // amount, read as Money
    Date,     // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"
    Logical,  // -1 yes, 0 no
    Text,     // text of at most `length` characters
    Memo,     // long text
};

struct ColumnType {
    ColumnKind kind = ColumnKind::Other;
    int length = 0; // characters, for Text

    friend bool operator==(const ColumnType &, const ColumnType &) = default;
};

// The kind of a declared type ("TEXT(50)", "MEMO TEXT", "currency" ...), without regard to
// case; `counter` says that the column is an autoincrement primary key.
ColumnType typeFromDeclared(QStringView declared, bool counter = false);
// The kind a type word asks for ("COUNTER", "TEXT(50)", "text(255)", "MEMO" ...).
ColumnType typeFromWord(QStringView typeWord);
// What follows the column name in a CREATE TABLE or ADD COLUMN for a type word:
// COUNTER → "INTEGER PRIMARY KEY AUTOINCREMENT", LOGICAL → "LOGICAL NOT NULL DEFAULT 0",
// TEXT(n) → "TEXT(n) COLLATE NOCASE", MEMO → "MEMO TEXT COLLATE NOCASE", others as given.
QString columnDefinition(QStringView typeWord);
// A table, column or index name as an SQL identifier: "name" with inner quotes doubled.
QString quoteName(QStringView name);
// Names compared the way the programs compare them: without regard to case, accents kept
// ("FACTURACIÓN" equals "Facturación", not "Facturacion").
bool sameName(QStringView a, QStringView b);

// A column to create: its name and the type word.
struct ColumnDef {
    QString name;
    QString typeWord;
};

// A column as the file defines it.
struct ColumnInfo {
    QString name;
    QString declaredType; // as stored: "TEXT(50)", "MEMO TEXT", "INTEGER" ...
    ColumnType type;
    bool notNull = false;
    bool primaryKey = false;
    bool counter = false;
    QString defaultValue; // SQL text of the default, "" when none
    QString collation;    // "BINARY", "NOCASE" ...
};

struct IndexInfo {
    QString name;
    bool unique = false;
    bool automatic = false; // made by a constraint, not by CREATE INDEX
    QStringList columns;
};

// The whole schema of a file read at once, for a check that compares many tables and indexes
// with their definitions: one statement for all tables, one for all indexes, where the
// per-table reads of Database would read the table list again for every table.
//
//   for (const db::TableOutline &t : db::tableOutlines(file)) ...
//   for (const db::IndexDefinition &i : db::indexDefinitions(file))
//       if (sameName(i.name, wanted) && !i.isPlainIndex(u"FACTURAS", {"IdFactura"})) ...

// A column by its name and declared type as stored ("TEXT(50)", "MEMO TEXT", a counter
// "INTEGER"); typeFromDeclared gives its kind, counters apart.
struct ColumnOutline {
    QString name;
    QString declaredType;
};
struct TableOutline {
    QString name; // as stored
    std::vector<ColumnOutline> columns;
};
// Every table of the file (not SQLite's own) in the order of creation, each with its columns
// in their order.
std::vector<TableOutline> tableOutlines(const Database &db);

// One key column of an index.
struct IndexKey {
    QString column; // "" for an expression
    bool descending = false;
    QString collation;       // the index's collation of the key ("BINARY", "NOCASE" ...)
    QString columnCollation; // the column's own collation, "" for an expression
};
struct IndexDefinition {
    QString name;
    QString table; // as stored
    bool unique = false;
    bool automatic = false; // made by a constraint, not by CREATE INDEX
    bool partial = false;   // covers only the rows of a WHERE clause
    std::vector<IndexKey> keys;

    // Whether this is the index Database::createIndex makes on `table` for `columns` (names
    // without regard to case): those columns in that order, ascending, each in its own
    // collation, over every row, unique as asked. The index's name is not compared.
    bool isPlainIndex(QStringView table, const QStringList &columns, bool unique = false) const;
};
// Every index of every table of the file, those of constraints included.
std::vector<IndexDefinition> indexDefinitions(const Database &db);

} // namespace db
