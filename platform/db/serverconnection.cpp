/*
 * Runs the database layer's SQL on a PostgreSQL server through libpq, while names, types and error
 * numbers come out as the SQLite side gives them. A statement is rewritten by serverStatement,
 * prepared and kept by its text, run by execute, and turned by read into rows whose columns carry
 * the spelling and declared type recovered from the server's catalog. Writes take turns on one
 * advisory lock, held from BEGIN to the end of the transaction, and depth_ counts the open levels.
 * The kept statements and the catalog caches describe the schema, so code that changes the schema
 * must drop them.
 */
#include "platform/db/serverconnection.h"

#include "platform/db/statementobserver.h"

#include <QUrl>

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace db {

namespace {

// SQLite's primary result codes, which the layer's errors carry on both engines.
enum : int {
    Generic = 1, Abort = 4, Busy = 5, ReadOnly = 8, IoErr = 10, Corrupt = 11, Full = 13,
    CantOpen = 14, Constraint = 19, Mismatch = 20, Misuse = 21, Range = 25,
};

// Key of the advisory lock that write transactions take turns on.
constexpr long long kWriterLock = 0x5a564b01;

// Type identifiers of the server's built-in types.
enum : unsigned {
    BoolOid = 16, ByteaOid = 17, CharOid = 18, NameOid = 19, Int8Oid = 20, Int2Oid = 21,
    Int4Oid = 23, TextOid = 25, OidOid = 26, Float4Oid = 700, Float8Oid = 701,
    BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082, TimestampOid = 1114, NumericOid = 1700,
};

// Exact codes are tried first and then two-digit classes, so the special cases of a class must
// stand above its prefix. For example 23505 (a duplicate key) falls through to the "23" class and
// gives Constraint, while 55P03 (a lock wait that ran out) gives Busy. A code that matches nothing
// is Generic.
int numberOf(const char *state)
{
    if (!state)
        return IoErr;
    const QByteArray s(state);
    if (s == "40001" || s == "40P01" || s == "55P03")
        return Busy;
    if (s == "25006")
        return ReadOnly;
    if (s == "25P02")
        return Abort;
    if (s.startsWith("23"))
        return Constraint;
    if (s.startsWith("22"))
        return Mismatch;
    if (s == "53100")
        return Full;
    if (s.startsWith("08"))
        return CantOpen;
    if (s.startsWith("XX0"))
        return Corrupt;
    if (s.startsWith("58") || s.startsWith("57"))
        return IoErr;
    return Generic;
}

// An empty answer means there is no sentence for this number, and failWith then shows the server's
// own message alone.
QString spanishOf(int number)
{
    switch (number) {
    case Busy: // as a busy file: every write is one statement or one transaction, failed whole
        return QStringLiteral("La base de datos está bloqueada por otro usuario: no se ha guardado nada. "
                              "Vuelva a intentarlo dentro de un momento");
    case ReadOnly: return QStringLiteral("La base de datos es de solo lectura");
    case Abort: return QStringLiteral("La transacción se anuló por un error anterior");
    case Constraint: return QStringLiteral("El valor no cumple las condiciones del campo");
    case Full: return QStringLiteral("El disco está lleno");
    case CantOpen: return QStringLiteral("Se ha perdido la conexión con el servidor de base de datos");
    case Corrupt: return QStringLiteral("El fichero de la base de datos está dañado");
    case IoErr: return QStringLiteral("Error de lectura o escritura en el fichero de la base de datos");
    default: return {};
    }
}

// The message is read from `res` while the caller still holds it, and the exception copies it, so
// callers may let a ResultGuard free the result as the stack unwinds. A lock wait that times out,
// state 55P03, becomes number 5 with the Spanish sentence first and the server's text after it in
// brackets.
[[noreturn]] void failWith(pg_conn *conn, const pg_result *res, const QString &sql)
{
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    QString engine = QString::fromUtf8(res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    // A result without a primary message, or no result at all, leaves only the connection's own
    // message, which ends in a line break that trimmed() takes off.
    if (engine.isEmpty())
        engine = QString::fromUtf8(conn ? PQerrorMessage(conn) : "").trimmed();
    // Failures found by the client library carry no SQLSTATE. With the connection down they count
    // as CantOpen, otherwise as Generic.
    int number = state ? numberOf(state) : (conn && PQstatus(conn) != CONNECTION_OK ? CantOpen : Generic);
    // The server prepares one command at a time. Its refusal is known here by the wording of the
    // message, and it is reported as Generic whatever its SQLSTATE.
    if (engine.contains(QLatin1String("multiple commands")))
        throw Error(Generic, QStringLiteral("La instrucción SQL contiene más de una sentencia"), sql);
    const QString spanish = spanishOf(number);
    throw Error(number, spanish.isEmpty() ? engine : spanish + QStringLiteral(" (") + engine + QLatin1Char(')'), sql);
}

// Owns a libpq result and frees it on every way out, exceptions included. It has no copy
// protection, so a result must be given to one guard only. A null result is fine, since PQclear
// ignores it.
struct ResultGuard {
    pg_result *res;
    ~ResultGuard() { PQclear(res); }
};

// A double in its shortest exact text, as the server reads it back into the same number.
QByteArray realText(double d)
{
    return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

// "2024-03-01 00:00:00" → "2024-03-01": a date without its time, as SQLite keeps dates.
QString dateOf(const char *text, int length)
{
    QString t = QString::fromLatin1(text, length);
    // Only a text of exactly 19 characters that ends at midnight is cut: "2024-03-01 10:30:00"
    // stays whole, and a plain date of 10 characters passes untouched. This counts on the ISO
    // DateStyle set when the connection opens.
    if (t.size() == 19 && t.endsWith(QLatin1String(" 00:00:00")))
        t.truncate(10);
    return t;
}

// Results arrive in text format, because execute asks for format 0, so each value is parsed from
// its characters according to the type identifier. NULL has to be tested first: libpq gives an
// empty string for it, which would otherwise read as 0 or as an empty text.
Value valueOf(const pg_result *res, int row, int column, unsigned type)
{
    if (PQgetisnull(res, row, column))
        return {};
    const char *text = PQgetvalue(res, row, column);
    const int length = PQgetlength(res, row, column);
    switch (type) {
    case BoolOid:
        return std::int64_t(text[0] == 't' ? 1 : 0);
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return std::int64_t(std::strtoll(text, nullptr, 10));
    case Float4Oid:
    case Float8Oid:
    // A numeric becomes a double here, so a currency column reaches the callers as a Real value.
    case NumericOid:
        return std::strtod(text, nullptr);
    case DateOid:
    case TimestampOid:
        return dateOf(text, length);
    case ByteaOid: {
        size_t n = 0;
        // The bytes are allocated by libpq, so they are copied into the QByteArray and then
        // released with PQfreemem rather than free.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &n);
        QByteArray blob(reinterpret_cast<const char *>(bytes), qsizetype(n));
        PQfreemem(bytes);
        return blob;
    }
    default:
        return QString::fromUtf8(text, length);
    }
}

bool asciiUpper(QChar c) { return c >= u'A' && c <= u'Z'; }

// Writes a text as an SQL literal by doubling its single quotes: O'Hara becomes 'O''Hara'.
// Backslashes need no treatment because the constructor turns standard_conforming_strings on. The
// result is UTF-8, the encoding the connection asks for.
QByteArray literal(const QString &text)
{
    QByteArray t = text.toUtf8();
    t.replace('\'', "''");
    return '\'' + t + '\'';
}

// Folds the name before quoting it. Quoted names keep their case on the server, so a name quoted
// unfolded would miss the table or column created under its folded form.
QString quoted(QStringView name)
{
    return quoteName(serverName(name));
}

// What follows a column's name on the server for a type word.
QString serverDefinition(QStringView typeWord)
{
    const ColumnType t = typeFromWord(typeWord);
    switch (t.kind) {
    case ColumnKind::Counter: return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case ColumnKind::Long: return QStringLiteral("integer");
    case ColumnKind::Integer: return QStringLiteral("smallint");
    case ColumnKind::Single: return QStringLiteral("double precision");
    case ColumnKind::Currency: return QStringLiteral("numeric(19,4)");
    case ColumnKind::Date: return QStringLiteral("timestamp(0) without time zone");
    // changeColumnType cuts the exact words " NOT NULL DEFAULT 0" out of this text to get the bare
    // type. Change both together.
    case ColumnKind::Logical: return QStringLiteral("logical NOT NULL DEFAULT 0");
    case ColumnKind::Text: return QStringLiteral("varchar(%1) COLLATE nocase").arg(t.length);
    case ColumnKind::Memo: return QStringLiteral("text COLLATE nocase");
    case ColumnKind::Other: break;
    }
    // Only kinds that typeFromWord does not classify get this far. The three binary words become
    // bytea; any other word goes to the server as written, which then accepts or refuses it.
    const QString word = typeWord.trimmed().toString().toUpper();
    if (word == QLatin1String("LONGBINARY") || word == QLatin1String("BLOB") || word == QLatin1String("BINARY"))
        return QStringLiteral("bytea");
    return typeWord.toString();
}

// The declared type SQLite would report for a server column.
QString declaredOf(const QString &typeName, int typmod, bool identity)
{
    // An identity column and an int2 column both report INTEGER, so callers pass the counter flag
    // along with the declared type to typeFromDeclared to keep the two apart.
    if (identity)
        return QStringLiteral("INTEGER");
    if (typeName == QLatin1String("logical") || typeName == QLatin1String("bool"))
        return QStringLiteral("LOGICAL");
    if (typeName == QLatin1String("int4") || typeName == QLatin1String("int8"))
        return QStringLiteral("LONG");
    if (typeName == QLatin1String("int2"))
        return QStringLiteral("INTEGER");
    if (typeName == QLatin1String("float8") || typeName == QLatin1String("float4"))
        return QStringLiteral("SINGLE");
    if (typeName == QLatin1String("numeric"))
        return QStringLiteral("CURRENCY");
    if (typeName == QLatin1String("timestamp") || typeName == QLatin1String("date"))
        return QStringLiteral("DATE");
    // The type modifier of a varchar holds its length plus 4: varchar(40) has 44 and gives
    // TEXT(40). A column without a length has -1 and gives plain TEXT.
    if (typeName == QLatin1String("varchar") || typeName == QLatin1String("bpchar"))
        return typmod > 4 ? QStringLiteral("TEXT(%1)").arg(typmod - 4) : QStringLiteral("TEXT");
    if (typeName == QLatin1String("text"))
        return QStringLiteral("MEMO TEXT");
    if (typeName == QLatin1String("bytea"))
        return QStringLiteral("LONGBINARY");
    return typeName.toUpper();
}

// The spelling kept in a comment, when it is one of `stored` (a description a person wrote
// is not).
QString spelling(const QString &comment, const QString &stored)
{
    // The comment counts only if it folds to the stored name: for "clientes", a comment "Clientes"
    // is returned as the spelling, while "Lista de clientes" is ignored and "clientes" comes back.
    return !comment.isEmpty() && serverName(comment) == stored ? comment : stored;
}

// The objects every database of the suite has on the server.
const char *const kPrepareSql =
    "DO $zvk$ BEGIN "
    "IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'es' AND collnamespace = 'public'::regnamespace) THEN "
    "CREATE COLLATION public.es (provider = icu, locale = 'es'); END IF; "
    "IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'nocase' AND collnamespace = 'public'::regnamespace) THEN "
    "CREATE COLLATION public.nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false); END IF; "
    "IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'logical' AND typnamespace = 'public'::regnamespace) THEN "
    "CREATE DOMAIN public.logical AS smallint; END IF; "
    "END $zvk$; "
    "CREATE OR REPLACE FUNCTION public.zvk_contador() RETURNS trigger LANGUAGE plpgsql AS $zvk$ "
    "DECLARE v bigint := (to_jsonb(NEW) ->> TG_ARGV[1])::bigint; s regclass := TG_ARGV[0]::regclass; "
    "BEGIN IF v > coalesce(pg_sequence_last_value(s), 0) THEN PERFORM setval(s, v, false); PERFORM nextval(s); END IF; "
    "RETURN NULL; END $zvk$";

} // namespace

// Folds only A to Z, as the server does with unquoted names in UTF-8, so "AÑO" becomes "aÑo". A
// full toLower() would also change the Ñ, and the name would no longer match what the server makes
// of the same word written without quotes.
QString serverName(QStringView name)
{
    QString folded = name.toString();
    for (QChar &c : folded)
        if (asciiUpper(c))
            c = QChar(c.unicode() + 32);
    return folded;
}

// Makes one pass over the text: each ? outside quotes and comments becomes $1, $2 and so on, and
// names in double quotes are folded like serverName does. WHERE "Nombre" = ? AND b = '?' becomes
// WHERE "nombre" = $1 AND b = '?'. Texts and comments are copied unchanged, and `parameters`, when
// given, receives the number of marks replaced.
QByteArray serverStatement(const QString &sql, int *parameters)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql[i];
        if (c == u'\'') {
            const qsizetype end = sql.indexOf(u'\'', i + 1);
            qsizetype j = end < 0 ? size : end + 1;
            // With 'a''b' the first search stops at the first of the two inner quotes. The
            // character after it is a quote too, so the search goes on from there and ends at the
            // real closing quote. A text left open runs to the end of the statement.
            while (j < size && sql[j] == u'\'') { // '' inside a text
                const qsizetype next = sql.indexOf(u'\'', j + 1);
                j = next < 0 ? size : next + 1;
            }
            out += QStringView(sql).mid(i, j - i);
            // The loop's own ++i follows, so i is left on the last character already copied.
            i = j - 1;
        } else if (c == u'"') {
            qsizetype j = i + 1;
            out += c;
            while (j < size) {
                if (sql[j] == u'"') {
                    // A doubled quote stands for a quote inside the name. Both are copied and the
                    // scan goes on, otherwise the name would end too early and its rest would be
                    // read as SQL.
                    if (j + 1 < size && sql[j + 1] == u'"') {
                        out += QStringLiteral("\"\"");
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += asciiUpper(sql[j]) ? QChar(sql[j].unicode() + 32) : sql[j];
                ++j;
            }
            if (j < size)
                out += u'"';
            // Here j is on the closing quote itself, already written, and the loop's ++i steps
            // past it.
            i = j;
        } else if (c == u'-' && i + 1 < size && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype j = end < 0 ? size : end;
            out += QStringView(sql).mid(i, j - i);
            i = j - 1;
        } else if (c == u'/' && i + 1 < size && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype j = end < 0 ? size : end + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j - 1;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += c;
        }
    }
    if (parameters)
        *parameters = n;
    return out.toUtf8();
}

// A statement the server holds under `name`. `parameters` is checked against the values given
// before each run, and `lastUse` takes its number from the counter uses_, so the smallest one is
// the statement to evict first.
struct ServerConnection::Prepared {
    QByteArray name;
    int parameters = 0;
    std::uint64_t lastUse = 0;
};

// What the catalog says about one table, kept by the table's identifier so that read can describe
// result columns without asking again.
struct ServerConnection::TableInfo {
    QString name; // as created
    struct Attribute {
        QString name;
        QString declaredType;
        bool counter = false;
        bool hidden = false;
    };
    // The key is the server's attribute number, which PQftablecol reports. It is not a position:
    // the numbers of dropped columns leave gaps.
    QHash<int, Attribute> attributes;
};

// The address goes in as dbname and the last argument, 1, lets libpq expand it as a connection
// URI. The password comes after it in the list and so wins over one from the address; a null value
// is skipped, which leaves libpq to its usual sources.
ServerConnection::ServerConnection(const QString &address, bool readOnly) : readOnly_(readOnly)
{
    const QUrl url(address);
    // The path starts with a slash: "/ventas" gives "ventas". An address without a path takes its
    // name from the open connection further down.
    database_ = url.path().mid(1);
    const QByteArray dbname = address.toUtf8();
    const QByteArray password = serverPassword(address).toUtf8();
    const char *keys[] = {"dbname", "password", "application_name", "client_encoding", "connect_timeout", nullptr};
    const char *values[] = {dbname.constData(), password.isEmpty() ? nullptr : password.constData(), "zvk",
                            "UTF8", "10", nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(conn_ ? PQerrorMessage(conn_) : "").trimmed();
        // A constructor that throws gets no destructor call, so the failed connection is closed
        // here. libpq hands back an object even when connecting fails, and its message has to be
        // read before this.
        PQfinish(conn_);
        conn_ = nullptr;
        throw Error(CantOpen, QStringLiteral("No se puede conectar con el servidor de base de datos %1: %2")
                                  .arg(address, why));
    }
    if (database_.isEmpty())
        database_ = QString::fromUtf8(PQdb(conn_));
    // Other code rests on these settings: dateOf and the date conversions on the ISO style,
    // literal and serverStatement on backslashes being plain characters, and the Busy error on
    // lock_timeout, which is in milliseconds and limits the wait for the writers' lock too.
    QByteArray settings = "SET lock_timeout = " + QByteArray::number(BusyTimeoutMs)
                          + "; SET standard_conforming_strings = on; SET DateStyle = 'ISO, YMD'; "
                            "SET extra_float_digits = 1; SET client_min_messages = warning";
    if (readOnly_)
        settings += "; SET default_transaction_read_only = on";
    ResultGuard g{exec(settings)};
}

ServerConnection::~ServerConnection()
{
    PQfinish(conn_);
}

// Sends the text as it is, without replacing ? marks, and may carry several statements; libpq
// returns the result of the last one, or of the first that failed. The caller owns the result. An
// empty query is accepted, so a script with nothing to run is no error.
pg_result *ServerConnection::exec(const QByteArray &sql)
{
    pg_result *res = PQexec(conn_, sql.constData());
    const ExecStatusType s = PQresultStatus(res);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY) {
        ResultGuard g{res};
        failWith(conn_, res, QString::fromUtf8(sql));
    }
    return res;
}

void ServerConnection::execOrThrow(const QString &sql)
{
    ResultGuard g{exec(sql.toUtf8())};
}

void ServerConnection::prepareDatabase()
{
    // Made once; programs that open the database at the same time take turns making them.
    {
        ResultGuard g{exec("SELECT (SELECT count(*) FROM pg_collation WHERE collname IN ('es', 'nocase') "
                           "AND collnamespace = 'public'::regnamespace) + (SELECT count(*) FROM pg_type "
                           "WHERE typname = 'logical' AND typnamespace = 'public'::regnamespace) + (SELECT count(*) "
                           "FROM pg_proc WHERE proname = 'zvk_contador' AND pronamespace = 'public'::regnamespace)")};
        // Four is two collations, one type and one function. A new object in kPrepareSql needs a
        // new term here and a higher number, or databases prepared earlier would never receive it.
        if (std::atoi(PQgetvalue(g.res, 0, 0)) == 4)
            return;
    }
    // Another program may have made the objects between the count and this lock, which is why the
    // script tests again for each collation and type and replaces the function. When the objects
    // are incomplete, a read-only connection fails here, as it cannot create them.
    takeTurn();
    pg_result *res = PQexec(conn_, kPrepareSql);
    ResultGuard g{res};
    if (PQresultStatus(res) != PGRES_COMMAND_OK) {
        // The rollback ends the transaction and gives the lock back. The message is not lost,
        // because failWith takes it from `res`, which is still held.
        PQclear(PQexec(conn_, "ROLLBACK"));
        failWith(conn_, res, QString::fromUtf8(kPrepareSql));
    }
    execOrThrow(QStringLiteral("COMMIT"));
}

// Drops all that depends on the schema: kept statements, table descriptions, compound origins and
// row number columns. References from prepare and pointers from tableInfo are invalid afterwards.
// The server needs its own DEALLOCATE for each statement; if it refuses one, the rising names_
// keeps the old name from being used again.
void ServerConnection::forgetStatements()
{
    rowNumbers_.clear();
    for (const auto &p : std::as_const(statements_))
        PQclear(PQexec(conn_, ("DEALLOCATE " + p->name).constData()));
    statements_.clear();
    tables_.clear();
    compoundOrigins_.clear();
}

// Looks up by the SQL as the caller wrote it, so a hit also saves the rewriting. The returned
// reference holds until the statement is evicted or forgetStatements runs, so it must not be kept
// across another prepare.
const ServerConnection::Prepared &ServerConnection::prepare(const QString &sql)
{
    if (const auto hit = statements_.find(sql); hit != statements_.end()) {
        (*hit)->lastUse = ++uses_;
        return **hit;
    }
    auto p = std::make_shared<Prepared>();
    const QByteArray text = serverStatement(sql, &p->parameters);
    p->name = "zvk_" + QByteArray::number(++names_);
    // In a transaction a statement the server refuses must not end it.
    const bool guard = depth_ > 0 && PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    if (guard)
        PQclear(PQexec(conn_, "SAVEPOINT zvk_sentencia"));
    pg_result *res = PQprepare(conn_, p->name.constData(), text.constData(), 0, nullptr);
    {
        ResultGuard g{res};
        if (PQresultStatus(res) != PGRES_COMMAND_OK) {
            // ROLLBACK TO brings the transaction back to life but leaves the savepoint standing,
            // hence the RELEASE after it.
            if (guard)
                PQclear(PQexec(conn_, "ROLLBACK TO zvk_sentencia; RELEASE zvk_sentencia"));
            failWith(conn_, res, sql);
        }
        if (guard)
            PQclear(PQexec(conn_, "RELEASE zvk_sentencia"));
    }
    constexpr qsizetype capacity = 64;
    // Room is made before inserting, so at most 64 statements are kept, and the new one cannot be
    // picked as the oldest.
    if (statements_.size() >= capacity) {
        const auto oldest = std::min_element(statements_.begin(), statements_.end(),
                                             [](const auto &a, const auto &b) { return a->lastUse < b->lastUse; });
        PQclear(PQexec(conn_, ("DEALLOCATE " + (*oldest)->name).constData()));
        statements_.erase(oldest);
    }
    p->lastUse = ++uses_;
    return **statements_.insert(sql, p);
}

// Looks only at the first word, past spaces and opening brackets. Seven characters are enough for
// the longest word in the list, REPLACE.
bool ServerConnection::isWrite(const QString &sql) const
{
    qsizetype i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'('))
        ++i;
    const QStringView word = QStringView(sql).mid(i, 7);
    for (const char *w : {"INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP", "REPLACE"})
        if (word.startsWith(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// Returns a result the caller must free, or throws. Outside a transaction a write gets its own
// BEGIN, lock and COMMIT; inside one, guarded gives the statement a savepoint. A parameter count
// that does not match is refused with Range before anything is run.
pg_result *ServerConnection::execute(const QString &sql, std::span<const Value> params)
{
    const Prepared &p = prepare(sql);
    if (p.parameters != int(params.size()))
        throw Error(Range,
                    QStringLiteral("La instrucción espera %1 parámetros y recibe %2").arg(p.parameters).arg(params.size()),
                    sql);
    // `texts` owns the bytes that `values` points into, so it has to live until the statement has
    // been sent, and each pointer is taken only after its text is in place.
    std::vector<QByteArray> texts(params.size());
    std::vector<const char *> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const Value &v = params[i];
        switch (v.type()) {
        case Value::Type::Null:
            // A null pointer is how libpq is told NULL; an empty text has a valid pointer and
            // length 0, so the two stay distinct.
            values[i] = nullptr;
            continue;
        case Value::Type::Integer:
            texts[i] = QByteArray::number(qlonglong(v.toInteger()));
            break;
        case Value::Type::Real:
            texts[i] = realText(v.toReal());
            break;
        case Value::Type::Text:
            texts[i] = v.toText().toUtf8();
            break;
        case Value::Type::Blob:
            texts[i] = v.toBlob();
            // Format 1 sends the bytes raw with their length, so zeros inside a blob survive. The
            // other values go as text, where the server works out the type from the statement.
            formats[i] = 1;
            break;
        }
        values[i] = texts[i].constData();
        lengths[i] = int(texts[i].size());
    }
    // A write outside a transaction takes its turn as a transaction of its own would.
    const bool own = depth_ == 0 && !readOnly_ && isWrite(sql);
    if (own)
        takeTurn();
    pg_result *res = nullptr;
    if (depth_ > 0) {
        res = guarded(p.name, int(params.size()), values.data(), lengths.data(), formats.data());
    } else {
        res = PQexecPrepared(conn_, p.name.constData(), int(params.size()), values.data(), lengths.data(),
                             formats.data(), 0);
    }
    const ExecStatusType s = PQresultStatus(res);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        ResultGuard g{res};
        // This rollback also frees the writers' lock, so a second attempt below can take its turn
        // afresh.
        if (own)
            PQclear(PQexec(conn_, "ROLLBACK"));
        // A table changed under a kept statement ("cached plan must not change result
        // type"): prepared again, once.
        const char *state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        if (state && QByteArray(state) == "0A000" && statements_.contains(sql)) {
            // `p` refers to a statement that this call destroys. The code therefore starts again
            // from the SQL text and does not touch `p` afterwards.
            forgetStatements();
            return execute(sql, params);
        }
        failWith(conn_, res, sql);
    }
    if (own) {
        pg_result *end = PQexec(conn_, "COMMIT");
        ResultGuard g{end};
        if (PQresultStatus(end) != PGRES_COMMAND_OK) {
            // No guard holds `res` on this path, so it is freed by hand. The write did not take
            // effect, and the error reported is that of the COMMIT.
            PQclear(res);
            failWith(conn_, end, sql);
        }
    }
    // The observer hears only of statements that succeeded, and of a write only after its COMMIT.
    if (observer_)
        observer_->noteServerStatement(sql, s == PGRES_TUPLES_OK ? PQntuples(res) : 0);
    return res;
}

// Inside a transaction a statement runs in a savepoint of its own, sent with it in one
// exchange: when it fails, the transaction goes on without it, as in SQLite, where a failed
// statement leaves the transaction open.
pg_result *ServerConnection::guarded(const QByteArray &name, int count, const char *const *values,
                                     const int *lengths, const int *formats)
{
    // In a failed transaction the savepoint itself would be refused. The bare statement brings
    // back the server's error about the aborted transaction, which numberOf turns into Abort.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
        return PQexecPrepared(conn_, name.constData(), count, values, lengths, formats, 0);
    if (!PQenterPipelineMode(conn_))
        return PQexecPrepared(conn_, name.constData(), count, values, lengths, formats, 0);
    PQsendQueryParams(conn_, "SAVEPOINT zvk_sentencia", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryPrepared(conn_, name.constData(), count, values, lengths, formats, 0);
    PQsendQueryParams(conn_, "RELEASE zvk_sentencia", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(conn_);
    pg_result *results[3] = {nullptr, nullptr, nullptr};
    // Results come in the order of sending: savepoint, statement, release. Each query's results
    // must be read up to their null before the next ones show up, or the array would fall out of
    // step.
    for (pg_result *&r : results) {
        r = PQgetResult(conn_);
        while (pg_result *more = PQgetResult(conn_)) // the end of each query's results is a null
            PQclear(more);
    }
    // The sync marker is the end of the exchange. Pipeline mode cannot be left while results are
    // waiting, so everything up to the marker is read.
    for (;;) {
        pg_result *r = PQgetResult(conn_);
        if (!r)
            break;
        const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (sync)
            break;
    }
    PQexitPipelineMode(conn_);
    const ExecStatusType first = PQresultStatus(results[0]);
    PQclear(results[2]);
    // Without the savepoint the server skipped the other two queries, so the savepoint's error is
    // the one that tells what happened.
    if (first != PGRES_COMMAND_OK) {
        PQclear(results[1]);
        return results[0];
    }
    PQclear(results[0]);
    const ExecStatusType s = PQresultStatus(results[1]);
    // After a failed statement the queued RELEASE was skipped, so the savepoint is still there.
    // Going back to it undoes the statement and keeps the earlier work of the transaction.
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        PQclear(PQexec(conn_, "ROLLBACK TO zvk_sentencia; RELEASE zvk_sentencia"));
    return results[1];
}

// Returns the number of rows affected. PQcmdTuples gives an empty string for commands that count
// none, which reads as 0.
std::int64_t ServerConnection::run(const QString &sql, std::span<const Value> params)
{
    ResultGuard g{execute(sql, params)};
    const QStringView word = QStringView(sql).trimmed().left(6);
    if (word.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) || word.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
        || word.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive)) {
        forgetStatements(); // the schema changed under the kept statements
    }
    return std::strtoll(PQcmdTuples(g.res), nullptr, 10);
}

// The pointer belongs to tables_ and lasts until that cache is cleared. Dropped columns are left
// out by the query, and each table costs one query until then.
const ServerConnection::TableInfo *ServerConnection::tableInfo(unsigned oid)
{
    if (const auto hit = tables_.find(oid); hit != tables_.end())
        return hit->get();
    const QByteArray sql =
        "SELECT a.attnum, a.attname, coalesce(col_description(c.oid, a.attnum), ''), t.typname, a.atttypmod, "
        "a.attidentity <> '', c.relname, coalesce(obj_description(c.oid, 'pg_class'), '') "
        "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid JOIN pg_type t ON t.oid = a.atttypid "
        "WHERE c.oid = " + QByteArray::number(oid) + " AND a.attnum > 0 AND NOT a.attisdropped";
    ResultGuard g{exec(sql)};
    auto info = std::make_shared<TableInfo>();
    for (int r = 0; r < PQntuples(g.res); ++r) {
        const QString stored = QString::fromUtf8(PQgetvalue(g.res, r, 1));
        TableInfo::Attribute a;
        a.name = spelling(QString::fromUtf8(PQgetvalue(g.res, r, 2)), stored);
        a.counter = PQgetvalue(g.res, r, 5)[0] == 't';
        a.hidden = stored == QStringView(ServerRowNumber);
        a.declaredType = declaredOf(QString::fromUtf8(PQgetvalue(g.res, r, 3)),
                                    std::atoi(PQgetvalue(g.res, r, 4)), a.counter);
        info->attributes.insert(std::atoi(PQgetvalue(g.res, r, 0)), a);
        // The table's name and comment repeat on every row, so the first is enough.
        if (r == 0)
            info->name = spelling(QString::fromUtf8(PQgetvalue(g.res, r, 7)), QString::fromUtf8(PQgetvalue(g.res, r, 6)));
    }
    tables_.insert(oid, info);
    return info.get();
}

namespace {

// The first SELECT of a compound statement: up to its first UNION, INTERSECT or EXCEPT outside
// brackets and quotes; "" for a statement that is not compound.
QString firstOfCompound(const QString &sql)
{
    int depth = 0;
    QChar quote;
    const auto letter = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            // A doubled quote inside a text closes it here and the next character opens it again,
            // so the scan stays right without a special case.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (i == 0 || !letter(sql[i - 1]))) {
            for (const QLatin1StringView w : {QLatin1StringView("UNION"), QLatin1StringView("INTERSECT"),
                                               QLatin1StringView("EXCEPT")})
                if (QStringView(sql).mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0
                    && (i + w.size() >= sql.size() || !letter(sql[i + w.size()])))
                    return sql.left(i);
        }
    }
    return {};
}

} // namespace

// Gives a table and attribute number for each column of the first SELECT, in order. An empty list
// is kept as well, so a statement that is not compound, or whose first part cannot be prepared, is
// examined once. The reference points into the cache and should be used before the next call.
const std::vector<std::pair<unsigned, int>> &ServerConnection::compoundOrigins(const QString &sql)
{
    // The server names no table for the columns of a compound statement; a file gives those
    // of its first SELECT, and so does this: that SELECT described on its own, outside any
    // transaction (a statement that failed would end one).
    static const std::vector<std::pair<unsigned, int>> none;
    if (depth_ > 0)
        return none;
    auto found = compoundOrigins_.find(sql);
    if (found != compoundOrigins_.end())
        return *found;
    std::vector<std::pair<unsigned, int>> origins;
    const QString first = firstOfCompound(sql);
    if (!first.isEmpty()) {
        const QByteArray text = serverStatement(first);
        // The empty name is the server's unnamed statement, which the next unnamed prepare
        // replaces, so nothing needs to be deallocated.
        ResultGuard p{PQprepare(conn_, "", text.constData(), 0, nullptr)};
        if (PQresultStatus(p.res) == PGRES_COMMAND_OK) {
            ResultGuard d{PQdescribePrepared(conn_, "")};
            if (PQresultStatus(d.res) == PGRES_COMMAND_OK)
                for (int i = 0; i < PQnfields(d.res); ++i)
                    origins.emplace_back(PQftable(d.res, i), PQftablecol(d.res, i));
        }
    }
    return *compoundOrigins_.insert(sql, std::move(origins));
}

// Column descriptions are built first, from the result and the catalog, and the rows after them.
// All rows share one header. `kept` and `types` run in parallel and map each column that stays to
// its place in the server's result.
RecordSet ServerConnection::read(const QString &sql, std::span<const Value> params)
{
    ResultGuard g{execute(sql, params)};
    const int fields = PQnfields(g.res);
    // A statement that names the row number (through Database::rowid) reads it.
    const bool namesRowNumber = sql.contains(QStringView(ServerRowNumber));
    QHash<unsigned, int> rowNumbers; // by table, the result columns that are its row number
    // Counts how often each table's row number occurs, to tell a named one from the one "*" adds.
    // For a row number read under an alias next to "*", the count is 2: the aliased column stays
    // because its name differs, and the other is dropped below.
    if (namesRowNumber)
        for (int i = 0; i < fields; ++i)
            if (PQftable(g.res, i) != 0 && PQftablecol(g.res, i) > 0) {
                const TableInfo *t = tableInfo(PQftable(g.res, i));
                const auto a = t->attributes.constFind(PQftablecol(g.res, i));
                if (a != t->attributes.constEnd() && a->hidden)
                    ++rowNumbers[PQftable(g.res, i)];
            }
    std::vector<Column> columns;
    std::vector<int> kept;
    std::vector<unsigned> types;
    const std::vector<std::pair<unsigned, int>> *compuesta = nullptr;
    for (int i = 0; i < fields; ++i) {
        Column c;
        c.name = QString::fromUtf8(PQfname(g.res, i));
        bool counter = false;
        unsigned table = PQftable(g.res, i);
        int attribute = PQftablecol(g.res, i);
        // Table 0 means that the server names no origin: a computed column or a compound
        // statement. The lookup is made at most once for each read, and a column it does not cover
        // stays without table or declared type.
        if (table == 0) {
            if (!compuesta)
                compuesta = &compoundOrigins(sql);
            if (size_t(i) < compuesta->size())
                std::tie(table, attribute) = (*compuesta)[size_t(i)];
        }
        if (table != 0 && attribute > 0) {
            const TableInfo *t = tableInfo(table);
            const auto a = t->attributes.constFind(attribute);
            if (a != t->attributes.constEnd()) {
                // The row number that "*" brings along goes; one the statement names stays.
                if (a->hidden && c.name == QStringView(ServerRowNumber)
                    && (!namesRowNumber || rowNumbers.value(table) > 1))
                    continue;
                // The original spelling returns only where the result still bears the column's own
                // name: "nombre" becomes "Nombre", while an alias such as "total" is left alone.
                if (serverName(a->name) == c.name)
                    c.name = a->name;
                c.table = t->name;
                c.origin = a->name;
                c.declaredType = a->declaredType;
                counter = a->counter;
            }
        }
        c.type = typeFromDeclared(c.declaredType, counter);
        columns.push_back(std::move(c));
        kept.push_back(i);
        types.push_back(PQftype(g.res, i));
    }
    auto header = std::make_shared<Header>(std::move(columns));
    const int n = PQntuples(g.res);
    std::vector<Row> rows;
    rows.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        std::vector<Value> values;
        values.reserve(kept.size());
        for (size_t k = 0; k < kept.size(); ++k)
            values.push_back(valueOf(g.res, r, kept[k], types[k]));
        rows.emplace_back(header, std::move(values));
    }
    return RecordSet(header, std::move(rows));
}

// Runs the text as it is, possibly several statements, and cannot bring parameters. The
// descriptions by table are dropped because a script may have changed the schema.
void ServerConnection::script(const QString &sql)
{
    ResultGuard g{exec(sql.toUtf8())};
    tables_.clear();
    compoundOrigins_.clear();
}

// lastval() gives the last number this session drew from a sequence. Tables without a counter draw
// one for their row number, and zvk_contador draws one when a counter was given by hand above the
// sequence, so these cases are covered too.
std::int64_t ServerConnection::lastInsertId()
{
    // lastval() is an error when no number has been drawn yet, and that would abort an open
    // transaction, hence the savepoint around it.
    pg_result *res = PQexec(conn_, depth_ > 0 ? "SAVEPOINT zvk_ultimo; SELECT lastval()" : "SELECT lastval()");
    ResultGuard g{res};
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        if (depth_ > 0)
            PQclear(PQexec(conn_, "ROLLBACK TO zvk_ultimo; RELEASE zvk_ultimo"));
        return 0; // nothing inserted yet on this connection
    }
    if (depth_ > 0)
        PQclear(PQexec(conn_, "RELEASE zvk_ultimo"));
    return std::strtoll(PQgetvalue(res, 0, 0), nullptr, 10);
}

// Opens a transaction and, unless the connection is read-only, waits for the writers' lock, which
// the server frees by itself at COMMIT or ROLLBACK. Waiting at the start means that a writer finds
// out it is blocked before it has changed anything.
void ServerConnection::takeTurn()
{
    // A transaction still open at this point is discarded, since BEGIN inside it would not start a
    // new one and the lock would join the old work.
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE)
        PQclear(PQexec(conn_, "ROLLBACK"));
    pg_result *res = PQexec(conn_, readOnly_ ? QByteArray("BEGIN").constData()
                                             : ("BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kWriterLock) + ")").constData());
    ResultGuard g{res};
    const ExecStatusType s = PQresultStatus(res);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        PQclear(PQexec(conn_, "ROLLBACK"));
        failWith(conn_, res, QStringLiteral("BEGIN"));
    }
}

// `depth` is the number of levels already open. begin(0) sends BEGIN and sets depth_ to 1;
// begin(1) lays the savepoint zvk_1 and sets it to 2. commit and rollback take the new depth, so
// commit(2) releases zvk_1 and commit(1) sends COMMIT.
void ServerConnection::begin(int depth)
{
    if (depth == 0) {
        takeTurn();
    } else {
        execOrThrow(QStringLiteral("SAVEPOINT zvk_%1").arg(depth));
    }
    depth_ = depth + 1;
}

bool ServerConnection::transactionFailed() const
{
    return PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

void ServerConnection::commit(int depth)
{
    // The server answers COMMIT in a failed transaction with a rollback and no error, so without
    // this test lost work would pass for saved. depth_ is not changed here: the caller still has
    // to roll back.
    if (transactionFailed())
        throw Error(Abort, QStringLiteral("La transacción se anuló por un error anterior"));
    execOrThrow(depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE zvk_%1").arg(depth - 1));
    depth_ = depth - 1;
}

void ServerConnection::rollback(int depth)
{
    if (depth == 1)
        execOrThrow(QStringLiteral("ROLLBACK"));
    else
        execOrThrow(QStringLiteral("ROLLBACK TO zvk_%1; RELEASE zvk_%1").arg(depth - 1));
    depth_ = depth - 1;
    // Tables created or altered since the level began are undone by the rollback, so their
    // descriptions no longer hold.
    tables_.clear();
    compoundOrigins_.clear();
}

QStringList ServerConnection::tables()
{
    ResultGuard g{exec("SELECT c.relname, coalesce(obj_description(c.oid, 'pg_class'), '') FROM pg_class c "
                       "WHERE c.relkind IN ('r', 'p') AND c.relnamespace = current_schema()::regnamespace "
                       "ORDER BY c.oid")};
    QStringList names;
    for (int r = 0; r < PQntuples(g.res); ++r)
        names.append(spelling(QString::fromUtf8(PQgetvalue(g.res, r, 1)), QString::fromUtf8(PQgetvalue(g.res, r, 0))));
    return names;
}

namespace {

// Ends inside its WHERE clause, so callers add "AND ..." or "ORDER BY ..." directly. columnOf
// reads the fields by position, 0 to 10, so the order of the list is part of the contract. A
// collation with identifier 100 is left out of the join and comes back as an empty name.
const char *const kColumnsSql =
    "SELECT c.relname, coalesce(obj_description(c.oid, 'pg_class'), ''), a.attname, "
    "coalesce(col_description(c.oid, a.attnum), ''), t.typname, a.atttypmod, a.attidentity <> '', a.attnotnull, "
    "coalesce(pg_get_expr(d.adbin, d.adrelid), ''), coalesce(co.collname, ''), "
    "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary AND a.attnum = ANY (i.indkey)) "
    "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid JOIN pg_type t ON t.oid = a.atttypid "
    "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
    "LEFT JOIN pg_collation co ON co.oid = a.attcollation AND a.attcollation <> 100 "
    "WHERE c.relkind IN ('r', 'p') AND c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 "
    "AND NOT a.attisdropped AND a.attname <> 'zvk_fila' ";

ColumnInfo columnOf(const pg_result *res, int r)
{
    ColumnInfo c;
    c.name = spelling(QString::fromUtf8(PQgetvalue(res, r, 3)), QString::fromUtf8(PQgetvalue(res, r, 2)));
    c.counter = PQgetvalue(res, r, 6)[0] == 't';
    c.declaredType = declaredOf(QString::fromUtf8(PQgetvalue(res, r, 4)), std::atoi(PQgetvalue(res, r, 5)), c.counter);
    // The notNull flag depends on `counter`, which therefore has to be read first.
    c.notNull = !c.counter && PQgetvalue(res, r, 7)[0] == 't'; // SQLite's counter allows null (it numbers it)
    c.defaultValue = c.counter ? QString() : QString::fromUtf8(PQgetvalue(res, r, 8));
    c.collation = QString::fromUtf8(PQgetvalue(res, r, 9)).toUpper();
    // Columns without a named collation, numbers included, report BINARY.
    if (c.collation.isEmpty())
        c.collation = QStringLiteral("BINARY");
    c.primaryKey = PQgetvalue(res, r, 10)[0] == 't';
    c.type = typeFromDeclared(c.declaredType, c.counter);
    return c;
}

} // namespace

// Looks the table up by its folded name, the form in which the catalog holds it. An unknown table
// gives an empty list, not an error.
std::vector<ColumnInfo> ServerConnection::columns(const QString &storedTable)
{
    ResultGuard g{exec(QByteArray(kColumnsSql) + "AND c.relname = " + literal(serverName(storedTable))
                       + " ORDER BY a.attnum")};
    std::vector<ColumnInfo> result;
    for (int r = 0; r < PQntuples(g.res); ++r)
        result.push_back(columnOf(g.res, r));
    return result;
}

std::vector<TableOutline> ServerConnection::tableOutlines()
{
    ResultGuard g{exec(QByteArray(kColumnsSql) + "ORDER BY c.oid, a.attnum")};
    std::vector<TableOutline> tables;
    QString last;
    for (int r = 0; r < PQntuples(g.res); ++r) {
        const QString stored = QString::fromUtf8(PQgetvalue(g.res, r, 0));
        // The rows of a table are together because the query sorts by table first, so a change of
        // name starts a new table. A table that has only its row number yields no rows and does
        // not appear.
        if (tables.empty() || last != stored) {
            tables.push_back({spelling(QString::fromUtf8(PQgetvalue(g.res, r, 1)), stored), {}});
            last = stored;
        }
        const ColumnInfo c = columnOf(g.res, r);
        tables.back().columns.push_back({c.name, c.declaredType});
    }
    return tables;
}

namespace {

// One row per key column of every index of the tables of the schema.
const char *const kIndexesSql =
    "SELECT t.relname, coalesce(obj_description(t.oid, 'pg_class'), ''), ic.relname, i.indisunique, "
    "(i.indisprimary OR EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)), "
    "i.indpred IS NOT NULL, coalesce(a.attname, ''), coalesce(col_description(t.oid, a.attnum), ''), "
    "(i.indoption[k.n - 1] & 1) <> 0, coalesce(ci.collname, ''), coalesce(ca.collname, ''), "
    "coalesce(obj_description(ic.oid, 'pg_class'), '') "
    "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid "
    "CROSS JOIN LATERAL generate_series(1, i.indnkeyatts) AS k(n) "
    "LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = i.indkey[k.n - 1] "
    "LEFT JOIN pg_collation ci ON ci.oid = i.indcollation[k.n - 1] AND i.indcollation[k.n - 1] <> 100 "
    "LEFT JOIN pg_collation ca ON ca.oid = a.attcollation AND a.attcollation <> 100 "
    "WHERE t.relnamespace = current_schema()::regnamespace AND t.relkind IN ('r', 'p') ";

// An empty name comes from the join having found no collation. For a text it means BINARY, as in
// columnOf; otherwise it stays empty.
QString collationName(const char *name, bool text)
{
    const QString n = QString::fromUtf8(name).toUpper();
    return n.isEmpty() ? (text ? QStringLiteral("BINARY") : QString()) : n;
}

} // namespace

std::vector<IndexDefinition> ServerConnection::indexDefinitions()
{
    ResultGuard g{exec(QByteArray(kIndexesSql) + "ORDER BY t.oid, ic.relname, k.n")};
    std::vector<IndexDefinition> indexes;
    for (int r = 0; r < PQntuples(g.res); ++r) {
        const QString table = spelling(QString::fromUtf8(PQgetvalue(g.res, r, 1)), QString::fromUtf8(PQgetvalue(g.res, r, 0)));
        const QString name = spelling(QString::fromUtf8(PQgetvalue(g.res, r, 11)), QString::fromUtf8(PQgetvalue(g.res, r, 2)));
        // An index on two columns gives two rows, sorted by key position: the first opens the
        // definition and the second only adds its key. This needs the ORDER BY above; other
        // sortings could split an index or shuffle its keys.
        if (indexes.empty() || indexes.back().name != name || indexes.back().table != table)
            indexes.push_back({name, table, PQgetvalue(g.res, r, 3)[0] == 't', PQgetvalue(g.res, r, 4)[0] == 't',
                               PQgetvalue(g.res, r, 5)[0] == 't', {}});
        const QString column = QString::fromUtf8(PQgetvalue(g.res, r, 6));
        IndexKey key;
        key.column = spelling(QString::fromUtf8(PQgetvalue(g.res, r, 7)), column);
        key.descending = PQgetvalue(g.res, r, 8)[0] == 't';
        key.collation = collationName(PQgetvalue(g.res, r, 9), true);
        // A key that is an expression has no column, so its column name is empty and no column
        // collation applies.
        key.columnCollation = column.isEmpty() ? QString() : collationName(PQgetvalue(g.res, r, 10), true);
        indexes.back().keys.push_back(std::move(key));
    }
    return indexes;
}

std::vector<IndexInfo> ServerConnection::indexes(const QString &table)
{
    std::vector<IndexInfo> result;
    for (const IndexDefinition &d : indexDefinitions()) {
        if (!sameName(d.table, table))
            continue;
        IndexInfo info{d.name, d.unique, d.automatic, {}};
        for (const IndexKey &k : d.keys)
            info.columns.append(k.column);
        result.push_back(std::move(info));
    }
    return result;
}

// Builds all the statements first and then runs them as one unit. The server stores folded names,
// so a name with capitals gets a comment holding its original form, which spelling reads back
// later. A failure inside the caller's transaction is passed on, and that transaction can then
// only be rolled back.
void ServerConnection::createTable(const QString &table, const std::vector<ColumnDef> &columns)
{
    QStringList defs;
    QString counter;
    for (const ColumnDef &c : columns) {
        defs.append(quoted(c.name) + QLatin1Char(' ') + serverDefinition(c.typeWord));
        if (typeFromWord(c.typeWord).kind == ColumnKind::Counter)
            counter = c.name;
    }
    // A table without a counter gets a numbered column of its own, which plays the part of
    // SQLite's rowid. read and columnOf's query keep it out of sight.
    if (counter.isEmpty())
        defs.append(QStringLiteral("%1 bigint GENERATED BY DEFAULT AS IDENTITY").arg(QStringView(ServerRowNumber)));
    // All the parts go in through one arg call, so a % in a table or column name is not taken for
    // a place marker.
    QStringList sql{QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), defs.join(QStringLiteral(", ")))};
    if (serverName(table) != table)
        sql.append(QStringLiteral("COMMENT ON TABLE %1 IS %2").arg(quoted(table), QString::fromUtf8(literal(table))));
    for (const ColumnDef &c : columns)
        if (serverName(c.name) != c.name)
            sql.append(QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
                           .arg(quoted(table), quoted(c.name), QString::fromUtf8(literal(c.name))));
    const bool own = depth_ == 0;
    if (own)
        begin(0);
    try {
        for (const QString &s : sql)
            execOrThrow(s);
        // The sequence's name as the server chose it.
        if (!counter.isEmpty()) {
            // The first argument is parsed as a name, so it needs double quotes inside the
            // literal; the second is taken as it stands and must not have them. Quoting both alike
            // would make the lookup fail.
            ResultGuard g{exec("SELECT pg_get_serial_sequence(" + literal(quoted(table)) + ", " + literal(serverName(counter)) + ")")};
            const QString sequence = QString::fromUtf8(PQgetvalue(g.res, 0, 0));
            // The server does not advance an identity's sequence when the number is given by hand.
            // The trigger does: with the sequence at 12, inserting 50 moves it to 50, so the next
            // row gets 51, while inserting 5 leaves it alone.
            execOrThrow(QStringLiteral("CREATE TRIGGER zvk_contador AFTER INSERT ON %1 FOR EACH ROW "
                                       "EXECUTE FUNCTION public.zvk_contador(%2, %3)")
                            .arg(quoted(table), QString::fromUtf8(literal(sequence)),
                                 QString::fromUtf8(literal(serverName(counter)))));
        }
    } catch (...) {
        if (own)
            rollback(1);
        throw;
    }
    if (own)
        commit(1);
    tables_.clear();
    compoundOrigins_.clear();
}

void ServerConnection::createIndex(const QString &name, const QString &table, const QStringList &columns, bool unique)
{
    QStringList quotedColumns;
    for (const QString &c : columns)
        quotedColumns.append(quoted(c));
    execOrThrow(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoted(name), quoted(table),
                         quotedColumns.join(QStringLiteral(", "))));
    if (serverName(name) != name)
        execOrThrow(QStringLiteral("COMMENT ON INDEX %1 IS %2").arg(quoted(name), QString::fromUtf8(literal(name))));
}

// Rows already in the table get the default that serverDefinition carries, 0 for a logical column,
// and null where there is none. The kept statements go because a "SELECT *" among them would now
// return one column more.
void ServerConnection::addColumn(const QString &table, const ColumnDef &column)
{
    execOrThrow(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(quoted(table), quoted(column.name), serverDefinition(column.typeWord)));
    if (serverName(column.name) != column.name)
        execOrThrow(QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
                        .arg(quoted(table), quoted(column.name), QString::fromUtf8(literal(column.name))));
    forgetStatements();
}

// Rewrites the column in place with a USING expression and runs the steps as one unit, so a value
// the server cannot convert leaves the table as it was when the transaction is this method's own.
void ServerConnection::changeColumnType(const QString &storedTable, const ColumnInfo &column, const QString &typeWord)
{
    const ColumnType t = typeFromWord(typeWord);
    const QString definition = serverDefinition(typeWord);
    const QString name = quoted(column.name);
    QString type = definition;
    QString conversion = name;
    // ALTER COLUMN TYPE accepts a type and a collation but no constraints, so the part that
    // belongs to a logical column is cut off and applied in a later statement.
    type.remove(QStringLiteral(" NOT NULL DEFAULT 0"));
    QStringList sql;
    // Texts become numbers or dates only where they read as such; what does not becomes null.
    switch (t.kind) {
    case ColumnKind::Currency:
    case ColumnKind::Single:
    case ColumnKind::Long:
    case ColumnKind::Integer:
    case ColumnKind::Logical:
        // Text columns use the collation nocase, which is not deterministic, and the server
        // refuses regular expressions on such collations; COLLATE "C" gets round that. "12",
        // "-3.5" and " 7 " are converted, while "abc" and "1,5" become null.
        conversion = QStringLiteral("CASE WHEN %1::text COLLATE \"C\" ~ '^\\s*[-+]?[0-9]+(\\.[0-9]*)?\\s*$' THEN %1::text::numeric END")
                         .arg(name);
        // Null becomes 0, because the column is made NOT NULL afterwards and a null row would stop
        // it.
        if (t.kind == ColumnKind::Logical)
            conversion = QStringLiteral("coalesce(%1, 0)").arg(conversion);
        break;
    case ColumnKind::Date:
        // Only the beginning is tested, so a time after the date is converted too. "01/03/2024"
        // does not fit and becomes null.
        conversion = QStringLiteral("CASE WHEN %1::text COLLATE \"C\" ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' THEN %1::text::timestamp END").arg(name);
        break;
    default:
        conversion = name + QStringLiteral("::text");
        break;
    }
    // The old default goes first: the server stops the type change if it cannot cast the default
    // to the new type by itself.
    sql.append(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(quoted(storedTable), name));
    sql.append(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %4")
                   .arg(quoted(storedTable), name, type, conversion));
    if (t.kind == ColumnKind::Logical)
        sql.append(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT 0, ALTER COLUMN %2 SET NOT NULL")
                       .arg(quoted(storedTable), name));
    const bool own = depth_ == 0;
    if (own)
        begin(0);
    try {
        for (const QString &s : sql)
            execOrThrow(s);
    } catch (...) {
        if (own)
            rollback(1);
        throw;
    }
    if (own)
        commit(1);
    forgetStatements();
}

// Gives the column that stands for SQLite's rowid: the quoted counter if the table has one, since
// there it is the same number, otherwise the hidden row number. The answer is kept by folded name,
// so "Clientes" and "clientes" share it, until forgetStatements.
QString ServerConnection::rowNumberColumn(const QString &table)
{
    const QString key = serverName(table);
    if (const auto hit = rowNumbers_.constFind(key); hit != rowNumbers_.constEnd())
        return *hit;
    QString column = QStringView(ServerRowNumber).toString();
    for (const ColumnInfo &c : columns(table))
        if (c.counter)
            column = quoted(c.name);
    rowNumbers_.insert(key, column);
    return column;
}

// Has the server parse the statement without running it, and returns how many columns it would
// give: 0 for one that returns no rows. A statement in error throws as it would when run.
int ServerConnection::describe(const QString &sql)
{
    const QByteArray text = serverStatement(sql);
    pg_result *res = PQprepare(conn_, "", text.constData(), 0, nullptr);
    {
        ResultGuard g{res};
        if (PQresultStatus(res) != PGRES_COMMAND_OK)
            failWith(conn_, res, sql);
    }
    ResultGuard d{PQdescribePrepared(conn_, "")};
    if (PQresultStatus(d.res) != PGRES_COMMAND_OK)
        failWith(conn_, d.res, sql);
    return PQnfields(d.res);
}

// Leaves out this session by its process number and the server's background processes by their
// type, so 0 means that no other client is connected to the database.
int ServerConnection::otherSessions()
{
    ResultGuard g{exec("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid() AND backend_type = 'client backend'")};
    return std::atoi(PQgetvalue(g.res, 0, 0));
}

// The probe's own session is not counted, and it closes on return. If the server cannot be reached
// or asked, the answer is true, so a caller does not take a database it knows nothing about for a
// free one.
bool serverInUse(const QString &address)
{
    try {
        ServerConnection probe(address, true);
        return probe.otherSessions() > 0;
    } catch (const Error &) {
        return true;
    }
}

} // namespace db
