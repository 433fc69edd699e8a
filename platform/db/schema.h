#pragma once
// Column kinds and the mapping of the system's type words onto SQLite declarations: the
// declared type keeps the type word, so a column's kind can be told from the schema.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace db {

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

} // namespace db
