/*
 * Reads a database back through a command-line tool and makes a server's answer look like
 * sqlite3's. leerBase() chooses the tool: a file goes straight to sqlite3, a server's dump to
 * pg_dump, and other server statements to leerServidor(). There a query goes to psql twice, first
 * for the column types and then for the rows, because each value is rewritten by the type of its
 * column. The SQL functions in kLectura do the same kind of rewriting inside the server, for
 * values that a statement turns into text itself. A change to how a type prints may therefore be
 * needed in both places.
 */
#include "tests/support/lecturabase.h"

#include "platform/db/database.h"
#include "platform/db/serverconnection.h"
#include "tests/support/tool.h"

#include <QList>
#include <cmath>
#include <QStringList>

namespace test {

namespace {

// Control characters that stand between fields and between rows in psql's output, so that a "|" or
// a line break inside a value does not split it.
constexpr char kCampo = '\x1f';
constexpr char kFila = '\x1e';

// The words of SQLite that the tests' read-backs use, for the tool's sessions alone (schema
// "lectura", on their search path, never on the programs'): a value turned into text as a
// file prints it (the Jet words for numbers have numeric affinity there), also where it is joined to a text with ||; ifnull, quote, group_concat,
// typeof, hex.
const char *const kLectura = R"(DO $lectura$ BEGIN
IF NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = 'lectura') THEN
CREATE SCHEMA lectura;
CREATE FUNCTION lectura.texto(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE
    WHEN v IS NULL THEN NULL
    WHEN pg_typeof(v) = 'numeric'::regtype THEN trim_scale(v::text::numeric)::text
    WHEN pg_typeof(v) IN ('double precision'::regtype, 'real'::regtype) THEN trim_scale(v::text::float8::numeric)::text
    WHEN pg_typeof(v) = 'timestamp without time zone'::regtype THEN
      CASE WHEN v::text::timestamp = date_trunc('day', v::text::timestamp)
           THEN to_char(v::text::timestamp, 'YYYY-MM-DD') ELSE to_char(v::text::timestamp, 'YYYY-MM-DD HH24:MI:SS') END
    WHEN pg_typeof(v) = 'boolean'::regtype THEN CASE WHEN v::text::boolean THEN '1' ELSE '0' END
    ELSE v::text END $f$;
CREATE FUNCTION lectura.unir(a numeric, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT lectura.texto(a) || b $f$;
CREATE FUNCTION lectura.unir(a text, b numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT a || lectura.texto(b) $f$;
CREATE FUNCTION lectura.unir(a double precision, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT lectura.texto(a) || b $f$;
CREATE FUNCTION lectura.unir(a text, b double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT a || lectura.texto(b) $f$;
CREATE FUNCTION lectura.unir(a timestamp, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT lectura.texto(a) || b $f$;
CREATE FUNCTION lectura.unir(a text, b timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT a || lectura.texto(b) $f$;
CREATE FUNCTION lectura.unir(a boolean, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT lectura.texto(a) || b $f$;
CREATE FUNCTION lectura.unir(a text, b boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT a || lectura.texto(b) $f$;
CREATE OPERATOR lectura.|| (LEFTARG = numeric, RIGHTARG = text, FUNCTION = lectura.unir);
CREATE OPERATOR lectura.|| (LEFTARG = text, RIGHTARG = numeric, FUNCTION = lectura.unir);
CREATE OPERATOR lectura.|| (LEFTARG = double precision, RIGHTARG = text, FUNCTION = lectura.unir);
CREATE OPERATOR lectura.|| (LEFTARG = text, RIGHTARG = double precision, FUNCTION = lectura.unir);
CREATE OPERATOR lectura.|| (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = lectura.unir);
CREATE OPERATOR lectura.|| (LEFTARG = text, RIGHTARG = timestamp, FUNCTION = lectura.unir);
CREATE OPERATOR lectura.|| (LEFTARG = boolean, RIGHTARG = text, FUNCTION = lectura.unir);
CREATE OPERATOR lectura.|| (LEFTARG = text, RIGHTARG = boolean, FUNCTION = lectura.unir);
CREATE FUNCTION lectura.ifnull(v anyelement, otro text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT coalesce(lectura.texto(v), otro) $f$;
CREATE FUNCTION lectura.quote(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE
    WHEN v IS NULL THEN 'NULL'
    WHEN pg_typeof(v) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype, 'numeric'::regtype,
                          'double precision'::regtype, 'real'::regtype) THEN lectura.texto(v)
    WHEN pg_typeof(v) = 'bytea'::regtype THEN 'X''' || upper(encode(v::text::bytea, 'hex')) || ''''
    ELSE '''' || replace(lectura.texto(v) COLLATE "C", '''', '''''') || '''' END $f$;
CREATE FUNCTION lectura.typeof(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE
    WHEN v IS NULL THEN 'null'
    WHEN pg_typeof(v) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype) THEN 'integer'
    WHEN pg_typeof(v) IN ('double precision'::regtype, 'real'::regtype) THEN 'real'
    WHEN pg_typeof(v) = 'numeric'::regtype THEN
      CASE WHEN v::text::numeric = trunc(v::text::numeric) THEN 'integer' ELSE 'real' END
    WHEN pg_typeof(v) = 'bytea'::regtype THEN 'blob'
    ELSE 'text' END $f$;
CREATE FUNCTION lectura.hex(v bytea) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT upper(encode(v, 'hex')) $f$;
CREATE FUNCTION lectura.juntar(a text, v anyelement, separador text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT CASE WHEN v IS NULL THEN a WHEN a IS NULL THEN lectura.texto(v) ELSE a || separador || lectura.texto(v) END $f$;
CREATE FUNCTION lectura.juntar(a text, v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS
  $f$ SELECT lectura.juntar(a, v, ',') $f$;
CREATE AGGREGATE lectura.group_concat(anyelement, text) (SFUNC = lectura.juntar, STYPE = text);
CREATE AGGREGATE lectura.group_concat(anyelement) (SFUNC = lectura.juntar, STYPE = text);
END IF; END $lectura$;
SET search_path = public, lectura;
)";

// psql on the address, unaligned, rows only, with separators no value holds.
QByteArray psql(const QString &direccion, const QByteArray &entrada)
{
    // Every call is a new session, so kLectura goes ahead of the statement each time: its schema
    // is created only if missing, but the search path has to be set again. -X keeps a user's
    // psqlrc out, -q and -t leave nothing but rows, and ON_ERROR_STOP makes psql end with an error
    // code instead of going on after a failed statement.
    return runTool(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                    QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-F"), QString(QChar(kCampo)),
                    QStringLiteral("-R"), QString(QChar(kFila)), QStringLiteral("-d"), direccion},
                   kLectura + entrada);
}

QList<QByteArray> filasDe(QByteArray salida)
{
    // psql puts the row separator between rows and ends the last one with a line break, which is
    // not part of the value.
    if (salida.endsWith('\n'))
        salida.chop(1);
    // Splitting an empty text would give one empty row, so no output is turned into no rows here.
    return salida.isEmpty() ? QList<QByteArray>() : salida.split(kFila);
}

// A value of a server column of type `tipo` as sqlite3 prints what a file holds.
QByteArray comoEnFichero(QByteArray v, const QByteArray &tipo)
{
    // NULL and an empty text both arrive empty, and sqlite3 prints both that way too.
    if (v.isEmpty())
        return v;
    // The type may carry its precision, as in numeric(19,4), hence the prefix test. "25.50"
    // becomes "25.5" and "100.00" becomes "100." and then "100".
    if (tipo.startsWith("numeric")) {
        // Only decimals lose their zeros: without this test a plain "100" would end as "1".
        if (v.contains('.')) {
            while (v.endsWith('0'))
                v.chop(1);
            if (v.endsWith('.'))
                v.chop(1);
        }
        return v == "-0" ? QByteArray("0") : v;
    }
    if (tipo == "double precision" || tipo == "real") {
        // A file's SINGLE has numeric affinity: a whole number is kept as an integer.
        const double d = v.toDouble();
        // Below 9e15 a double holds whole numbers exactly and they fit a qint64, so 100.0 prints
        // as "100" with no exponent.
        if (d == std::trunc(d) && std::abs(d) < 9e15)
            return QByteArray::number(qint64(d));
        // Fifteen significant digits hide the binary rounding: the sum of 0.1 and 0.2 prints as
        // 0.3.
        return QByteArray::number(d, 'g', 15);
    }
    // " 00:00:00" is nine characters, so "2024-01-31 00:00:00" is cut to "2024-01-31"; another
    // time of day stays.
    if (tipo.startsWith("timestamp") && v.endsWith(" 00:00:00"))
        return v.left(v.size() - 9);
    if (tipo == "boolean")
        return v == "t" ? "1" : "0";
    return v;
}

bool esConsulta(const QString &sql)
{
    // Six letters are enough for the longest words, SELECT and VALUES, and the shorter WITH is
    // found as a prefix. Case and leading blanks do not matter, but a comment in front makes the
    // statement count as no query.
    const QString inicio = sql.trimmed().left(6).toUpper();
    return inicio.startsWith(QLatin1String("SELECT")) || inicio.startsWith(QLatin1String("WITH")) ||
           inicio.startsWith(QLatin1String("VALUES"));
}

QByteArray leerServidor(const QString &direccion, const QString &sql)
{
    // The statement first passes through the database layer's own translation for servers. Its
    // closing semicolon is taken off because psql would otherwise run the query and print rows
    // before it reached \gdesc.
    QByteArray texto = db::serverStatement(sql).trimmed();
    while (texto.endsWith(';'))
        texto.chop(1);
    if (!esConsulta(sql)) {
        // Run once for its effect, with no description and its output dropped.
        psql(direccion, texto + ";\n");
        return {};
    }
    // The columns' names and types first, then the rows.
    std::vector<std::pair<QByteArray, QByteArray>> columnas;
    // \gdesc has the server describe the query without running it, one line per column with name
    // and type, so the query itself runs only once, below.
    for (const QByteArray &c : filasDe(psql(direccion, texto + "\n\\gdesc\n"))) {
        const qsizetype corte = c.indexOf(kCampo);
        columnas.emplace_back(c.left(corte), c.mid(corte + 1));
    }
    QByteArray salida;
    for (const QByteArray &fila : filasDe(psql(direccion, texto + ";\n"))) {
        const QList<QByteArray> valores = fila.split(kCampo);
        QList<QByteArray> impresos;
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const bool conocida = size_t(i) < columnas.size();
            // The layer's row number is left out by the name at this position; a file has no such
            // column to compare with.
            if (conocida && columnas[size_t(i)].first == QStringView(db::ServerRowNumber).toUtf8())
                continue;
            // With columns of type bigint and numeric(10,2), the values 7 and 25.50 come out as
            // "7|25.5". A value beyond the described columns is kept as it came.
            impresos << (conocida ? comoEnFichero(valores[i], columnas[size_t(i)].second) : valores[i]);
        }
        salida += impresos.join('|') + '\n';
    }
    return salida;
}

} // namespace

QByteArray leerBase(const QString &ruta, const QString &sql)
{
    // ".dump" is a command of sqlite3 that psql does not know, so it is caught before the general
    // server case. For a file it needs no case of its own and reaches sqlite3 unchanged.
    if (db::isServerAddress(ruta) && sql == QLatin1String(".dump")) {
        // Without the random key pg_dump writes around the dump since 15.14, nor the counters'
        // positions: a server does not give back the numbers a rolled-back transaction took.
        QByteArray volcado;
        for (const QByteArray &linea :
             runTool(QStringLiteral("pg_dump"), {QStringLiteral("--no-owner"), QStringLiteral("-d"), ruta}).split('\n'))
            if (!linea.startsWith("\\restrict") && !linea.startsWith("\\unrestrict") &&
                !linea.startsWith("SELECT pg_catalog.setval("))
                volcado += linea + '\n';
        return volcado;
    }
    if (db::isServerAddress(ruta))
        return leerServidor(ruta, sql);
    return runTool(QStringLiteral("sqlite3"), {ruta, sql});
}

} // namespace test
