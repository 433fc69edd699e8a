/*
 * Runs one SELECT on a database opened read-only and turns its rows into the report's own DataSet.
 * The statement is first compiled or described without being run, and refused unless it returns
 * columns and begins with SELECT, WITH or VALUES. Each row is then converted as the engine
 * delivers it, guided by the declared type of its columns. Database errors caught on the way are
 * rethrown as the report's Error: Data for opening the database or an unreadable value, Query for
 * the statement.
 */
#include "platform/report/data.h"

#include "platform/db/database.h"
#include "platform/report/error.h"

#include <sqlite3.h>

namespace report {

namespace {

// The first word of a statement, after blanks, comments and opening parentheses.
QString firstWord(const QString &sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql[i].isSpace() || sql[i] == QLatin1Char('(')) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            // Stops on the line break itself, which the next turn of the outer loop skips as a
            // blank.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment swallows the rest, so the word comes out empty and matches none
            // of the accepted ones.
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && sql[j].isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

// Being [[noreturn]], a call ends the check at that point; whatever the caller holds must be
// released before it.
[[noreturn]] void refuse(const QString &why)
{
    throw Error(Error::Query, QStringLiteral("La consulta del informe no se admite: %1").arg(why));
}

// Refuses anything but exactly one SELECT, with the engine's own judgement of what the
// statement does; nothing is run.
void checkSelect(const db::Database &conn, const QString &sql)
{
    if (conn.isServer()) {
        // The connection is read-only: the server refuses any change the statement would make.
        int columns = 0;
        try {
            columns = conn.describe(sql);
        } catch (const db::Error &e) {
            // The case is recognised by the opening words of the database layer's message. If that
            // wording changes there, several statements are still rejected, but with the general
            // failure text.
            if (e.description().startsWith(QLatin1String("La instrucción SQL contiene más de una sentencia")))
                refuse(QStringLiteral("tiene más de una instrucción"));
            throw Error(Error::Query, QStringLiteral("La consulta del informe ha fallado: %1").arg(e.description()));
        }
        const QString word = firstWord(sql);
        if (columns == 0 || (word != QLatin1String("SELECT") && word != QLatin1String("WITH")
                             && word != QLatin1String("VALUES")))
            refuse(QStringLiteral("sólo puede ser una instrucción SELECT"));
        return;
    }
    sqlite3 *h = conn.handle();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    // SQLite compiles just the first statement and leaves `tail` pointing after it, inside the
    // buffer of `text`, which must therefore outlive the second check below.
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(h));
        throw Error(Error::Query, QStringLiteral("La consulta del informe ha fallado: %1").arg(why));
    }
    // Success without a statement means the text held nothing but blanks, comments or semicolons.
    if (!stmt)
        refuse(QStringLiteral("está vacía"));
    const bool select = sqlite3_stmt_readonly(stmt) && sqlite3_column_count(stmt) > 0;
    // Finalized before any refusal, since refuse() throws and would leave the statement open.
    sqlite3_finalize(stmt);
    const QString word = firstWord(sql);
    if (!select || (word != QLatin1String("SELECT") && word != QLatin1String("WITH")
                    && word != QLatin1String("VALUES")))
        refuse(QStringLiteral("sólo puede ser una instrucción SELECT"));

    const char *end = text.constData() + text.size();
    if (tail && tail < end) {
        sqlite3_stmt *second = nullptr;
        // Compiling the rest tells a second statement from harmless leftovers: "SELECT 1; -- fin"
        // yields no statement and passes, "SELECT 1; SELECT 2" yields one, and a rest that does
        // not compile is refused as well.
        const int rc = sqlite3_prepare_v2(h, tail, int(end - tail), &second, nullptr);
        if (second)
            sqlite3_finalize(second);
        if (rc != SQLITE_OK || second)
            refuse(QStringLiteral("tiene más de una instrucción"));
    }
}

ValueKind kindOf(db::ColumnKind kind)
{
    switch (kind) {
    case db::ColumnKind::Counter:
    case db::ColumnKind::Long:
    case db::ColumnKind::Integer: return ValueKind::Integer;
    case db::ColumnKind::Single: return ValueKind::Real;
    case db::ColumnKind::Currency: return ValueKind::Money;
    case db::ColumnKind::Date: return ValueKind::Date;
    case db::ColumnKind::Logical: return ValueKind::Logical;
    case db::ColumnKind::Text:
    case db::ColumnKind::Memo: return ValueKind::Text;
    // Null stands here for "no declared type" and makes convert() go by the type of each stored
    // value.
    case db::ColumnKind::Other: break;
    }
    return ValueKind::Null;
}

Value convert(const db::Value &v, ValueKind kind)
{
    // Null is settled first, so a null in a numeric column stays null instead of passing through a
    // number conversion.
    if (v.isNull())
        return {};
    switch (kind) {
    case ValueKind::Integer: return Value::integer(v.toInteger());
    case ValueKind::Real: return Value::real(v.toReal());
    case ValueKind::Money: return Value::money(v.toMoney());
    case ValueKind::Logical: return Value::logical(v.toLogical());
    case ValueKind::Text: return Value::text(v.toText());
    case ValueKind::Date:
    case ValueKind::DateTime: {
        // What is no date (SQLite keeps any text) prints as it is stored.
        const QString stored = v.toText();
        // The length of the stored text decides, not the column: "2024-01-31" has 10 characters
        // and becomes a date, "2024-01-31 08:30:00" has 19 and becomes a date with time. One
        // column may thus mix both kinds.
        const Value date = stored.size() > 10 ? Value::dateTime(v.toDateTime()) : Value::date(v.toDate());
        return date.isNull() ? Value::text(stored) : date;
    }
    case ValueKind::Null: break;
    }
    // Without a declared type: the stored type.
    switch (v.type()) {
    case db::Value::Type::Integer: return Value::integer(v.toInteger());
    case db::Value::Type::Real: return Value::real(v.toReal());
    case db::Value::Type::Text: return Value::text(v.toText());
    // A stored type with no counterpart among these becomes null.
    default: return {};
    }
}

} // namespace

DataSet loadData(const QString &database, const QString &select)
{
    db::Database conn;
    try {
        conn = db::Database::open(database, db::OpenMode::ReadOnly);
    } catch (const db::Error &e) {
        throw Error(Error::Data, QStringLiteral("No se puede abrir la base de datos del informe \"%1\": %2")
                                     .arg(database, e.message()));
    }
    // Must come before forEachRow, which is where the statement really runs.
    checkSelect(conn, select);
    // Each row becomes the report's as the engine reads it: no record set of the whole
    // result beside the report's own rows.
    DataSet data;
    // Runs parallel to data.columns, both filled by takeColumns; the row loop indexes the two with
    // the same number.
    std::vector<bool> singles;
    // Appends without clearing, so it must run once per load; the callers make sure by testing
    // that data.columns is empty.
    const auto takeColumns = [&](const db::Header &header) {
        for (int c = 0; c < header.size(); ++c) {
            const db::Column &col = header.at(c);
            data.columns.push_back({col.name, col.table, kindOf(col.type.kind)});
            singles.push_back(col.type.kind == db::ColumnKind::Single);
        }
    };
    std::shared_ptr<const db::Header> header;
    try {
        header = conn.forEachRow(select, {}, [&](const db::Row &row) {
            // The columns are taken at the first row, because the values of that same row already
            // need their kinds.
            if (data.columns.empty() && row.size() > 0)
                takeColumns(row.header());
            std::vector<Value> values;
            values.reserve(data.columns.size());
            for (int c = 0; c < row.size(); ++c) {
                Value v;
                try {
                    // Failures are caught here, where the column's name is at hand, and reported
                    // as Data; the outer handler would call them a failed query.
                    v = convert(row.value(c), data.columns[size_t(c)].kind);
                } catch (const db::Error &e) {
                    throw Error(Error::Data, QStringLiteral("El campo \"%1\" tiene un valor que el informe no puede leer: %2")
                                                 .arg(data.columns[size_t(c)].name, e.message()));
                }
                // A single-precision column holds seven significant digits; the rest is noise
                // of the float it was stored from (2.3 read back as 2.29999995231628).
                if (singles[size_t(c)] && v.kind() == ValueKind::Real)
                    v = Value::real(QString::number(double(float(v.toReal())), 'g', 7).toDouble());
                values.push_back(std::move(v));
            }
            data.rows.push_back(std::move(values));
        });
    } catch (const db::Error &e) {
        throw Error(Error::Query, QStringLiteral("La consulta del informe ha fallado: %1").arg(e.message()));
    }
    // Without rows the callback never ran, so the columns come from the returned header and an
    // empty result still has its column names.
    if (data.columns.empty())
        takeColumns(*header);
    return data;
}

} // namespace report
