// The schema check on a server database makes what it makes in a file: the same tables,
// columns, counters, indexes, per-year tables and default rows.
#include "billing/data/comprobacionbbdd.h"
#include "common/credentials.h"
#include "platform/db/database.h"
#include "platform/db/lockfile.h"
#include "common/settingsfile.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/motores.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using billing::ModuloComprobacionBBDD::ComprobarBaseDatos;
using db::Database;

namespace {

// Everything the check decides of a database, in the layer's terms, one line each.
QStringList volcado(const Database &bd)
{
    // Each table, column and index becomes one line of text, so two databases can be compared
    // without looking at how their engines store things.
    QStringList lineas;
    for (const db::TableOutline &t : db::tableOutlines(bd)) {
        lineas << QStringLiteral("tabla ") + t.name;
        // The declared type is put in upper case, so a difference of case alone does not count.
        // The counter and not-null marks appear only when set, and the collation closes the line.
        for (const db::ColumnInfo &c : bd.columns(t.name))
            lineas << QStringLiteral("  %1 %2%3%4 %5")
                          .arg(c.name, c.declaredType.toUpper(), c.counter ? QStringLiteral(" contador") : QString(),
                               c.notNull ? QStringLiteral(" obligatorio") : QString(), c.collation);
    }
    for (const db::IndexDefinition &i : db::indexDefinitions(bd)) {
        // Indexes marked automatic are left out, so the comparison covers only the others.
        if (i.automatic)
            continue;
        QStringList claves;
        for (const db::IndexKey &k : i.keys)
            claves << k.column + (k.descending ? QStringLiteral(" DESC") : QString()) + QLatin1Char(' ') + k.collation;
        lineas << QStringLiteral("índice %1 %2(%3)%4")
                      .arg(i.name, i.table, claves.join(QStringLiteral(", ")), i.unique ? QStringLiteral(" UNIQUE") : QString());
    }
    // Sorting makes the listing independent of the order in which an engine returns its tables and
    // indexes.
    lineas.sort();
    return lineas;
}

// The lines of each that the other lacks.
std::string diferencias(const QStringList &a, const QStringList &b)
{
    // Lines only in a get "+", lines only in b get "-". An empty result means that neither list
    // has a line the other lacks, and on failure the text itself shows what differs.
    std::string r;
    for (const QString &l : a)
        if (!b.contains(l))
            r += "+ " + l.toStdString() + "\n";
    for (const QString &l : b)
        if (!a.contains(l))
            r += "- " + l.toStdString() + "\n";
    return r;
}

// Each row becomes one string with its fields joined by "|", so a row holding 1 and X reads "1|X".
// Rows keep the order of the query, so callers that compare two databases need an ORDER BY.
QStringList filas(const Database &bd, const QString &sql)
{
    QStringList r;
    for (const db::Row &f : bd.query(sql)) {
        QStringList v;
        for (int i = 0; i < f.size(); ++i)
            v << f.text(i);
        r << v.join(QLatin1Char('|'));
    }
    return r;
}

// An installation whose settings give the two initial passwords.
class ComprobacionMotoresTest : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        // The passwords must be in place before any check runs, because the check creates the
        // users from them. A failed write here is fatal and the test body does not run.
        const QString ini = dir.file(QStringLiteral("ZVK.INI"));
        ASSERT_TRUE(GrabarIni(ini, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassAdministrador"),
                              test::kClaveAdministrador));
        ASSERT_TRUE(GrabarIni(ini, QStringLiteral("ModuloComprobacionBBDD"), QStringLiteral("PassUsuario"),
                              test::kClaveUsuario));
    }
    test::TempProgramDir dir;
};

TEST_F(ComprobacionMotoresTest, TheServerReceivesTheSchemaAFileReceives)
{
    test::BaseVacia fichero(test::Motor::SQLite), servidor(test::Motor::PostgreSQL);
    ComprobarBaseDatos(fichero.ruta(), 2024);
    ComprobarBaseDatos(servidor.ruta(), 2024);
    // The check must leave no connection of its own open, or the database would still count as in
    // use.
    EXPECT_FALSE(billing::ModuloComprobacionBBDD::ConexionAbierta());
    const Database f = fichero.abrir(db::OpenMode::ReadOnly);
    Database s = servidor.abrir();

    EXPECT_EQ(s.tables().join(u' ').toStdString(), f.tables().join(u' ').toStdString());
    // The fixed count catches the case where both databases lack the same table and so still
    // agree.
    EXPECT_EQ(s.tables().size(), 49);
    // The server goes first, so "+" marks what only the server has and "-" what only the file has.
    EXPECT_EQ(diferencias(volcado(s), volcado(f)), "");
    for (const char *sql : {"SELECT CLAVE, DESCRIPCION FROM CLAVES ORDER BY ID",
                            "SELECT IdDevengo, Clave, Texto FROM DEVENGOS ORDER BY IdDevengo",
                            "SELECT IdUsuario, Nombre, Permiso FROM USUARIOS ORDER BY IdUsuario"})
        EXPECT_EQ(filas(s, QString::fromUtf8(sql)), filas(f, QString::fromUtf8(sql))) << sql;
    // The USUARIOS query above leaves Pass out; the stored password is instead verified against
    // the one written in SetUp.
    EXPECT_EQ(credentials::checkPassword(s.scalar(QStringLiteral("SELECT Pass FROM USUARIOS WHERE IdUsuario = 1")).toText(),
                                         test::kClaveAdministrador),
              credentials::PasswordCheck::Right);
    // The next counter number follows the default rows.
    s.execute(QStringLiteral("INSERT INTO DEVENGOS (Clave, Texto) VALUES ('X', 'Otro')"));
    // The check creates 18 default rows, so the first row added without an IdDevengo must get 19.
    EXPECT_EQ(s.lastInsertId(), 19);

    // What the server itself holds: amounts as numeric(19,4), texts in the case-insensitive
    // collation, dates as timestamps.
    const db::RecordSet tipos = s.query(QStringLiteral(
        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), coalesce(c.collname, '') FROM pg_attribute a "
        "LEFT JOIN pg_collation c ON c.oid = a.attcollation AND a.attcollation <> 100 "
        "WHERE a.attrelid = 'facturas2024'::regclass AND a.attname IN ('líquido', 'serie', 'fecha', 'cobrada') "
        "ORDER BY a.attnum"));
    // Another query runs on the same connection before tipos is read, so its rows must survive it.
    EXPECT_EQ(filas(s, QStringLiteral("SELECT 1")).size(), 1);
    QStringList servidorTipos;
    for (const db::Row &r : tipos)
        servidorTipos << r.text(0) + QLatin1Char(' ') + r.text(1) + QLatin1Char(' ') + r.text(2);
    // A column without a collation of its own ends in a space, because the last field is empty.
    EXPECT_EQ(servidorTipos, QStringList({"fecha timestamp(0) without time zone ", "líquido numeric(19,4) ",
                                          "cobrada logical ", "serie character varying(3) nocase"}));

    // A second check changes nothing.
    const QStringList antes = volcado(s);
    // This connection has to close first: while one is open the check skips its index pass, and
    // the second run would prove less.
    s.close();
    ComprobarBaseDatos(servidor.ruta(), 2024);
    EXPECT_EQ(diferencias(volcado(servidor.abrir()), antes), "");
    // 18 default rows plus the one inserted above: the second check neither repeats the defaults
    // nor removes the added row.
    EXPECT_EQ(servidor.abrir().scalar(QStringLiteral("SELECT COUNT(*) FROM DEVENGOS")).toInteger(), 19);
}

TEST_F(ComprobacionMotoresTest, AnOlderServerDatabaseIsBroughtUpToDate)
{
    test::BaseVacia servidor(test::Motor::PostgreSQL);
    {
        // The inner block closes this connection before the check, which needs the database free
        // to create indexes.
        Database bd = servidor.crear();
        // Grupo is narrower than the current schema wants, CódPostal is missing, and Importe below
        // is a SINGLE instead of an amount. The rows inserted show whether data survives the
        // changes.
        bd.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}, {"nombre", "TEXT(50)"}, {"Grupo", "TEXT(10)"}});
        bd.createTable(QStringLiteral("HONORARIOS"), {{"IdCliente", "LONG"}, {"Importe", "SINGLE"}});
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Grupo) VALUES (7, 'García', 'A')"));
        bd.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, Importe) VALUES (7, 12.345)"));
    }
    ComprobarBaseDatos(servidor.ruta(), 2024);
    Database bd = servidor.abrir();
    const auto grupo = bd.column(QStringLiteral("CLIENTES"), u"Grupo");
    // Fatal, because the next line dereferences the result.
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->declaredType, QStringLiteral("TEXT(255)"));
    EXPECT_EQ(bd.column(QStringLiteral("HONORARIOS"), u"Importe")->type.kind, db::ColumnKind::Currency);
    EXPECT_TRUE(bd.column(QStringLiteral("CLIENTES"), u"CódPostal"));
    const db::RecordSet rs = bd.query(QStringLiteral("SELECT c.nombre, c.Grupo, h.Importe FROM CLIENTES c "
                                                     "JOIN HONORARIOS h ON h.IdCliente = c.IdCliente"));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.first().text(0), QStringLiteral("García"));
    EXPECT_EQ(rs.first().text(1), QStringLiteral("A"));
    // The value must come through the change from SINGLE to Currency as exactly 12.345, with no
    // trace of binary rounding.
    EXPECT_EQ(rs.first().money(2), *db::Money::fromText(u"12.345"));
    EXPECT_EQ(bd.indexes(QStringLiteral("CLIENTES")).size(), 2u); // the counter's key and PrimaryKey_CLIENTES
}

TEST_F(ComprobacionMotoresTest, TheIndexPassWaitsUntilNoOneHasTheServerDatabaseOpen)
{
    test::BaseVacia servidor(test::Motor::PostgreSQL);
    ComprobarBaseDatos(servidor.ruta(), 2024);
    EXPECT_FALSE(db::isInUse(servidor.ruta()));
    // The temporary connection closes at the end of this statement, so it does not keep the
    // database in use.
    servidor.abrir().dropIndex(QStringLiteral("PrimaryKey_CLIENTES"));
    {
        // While otro lives the check still runs, but it leaves the dropped index missing.
        Database otro = servidor.abrir();
        EXPECT_TRUE(db::isInUse(servidor.ruta()));
        ComprobarBaseDatos(servidor.ruta(), 2024);
        EXPECT_EQ(otro.indexes(QStringLiteral("CLIENTES")).size(), 1u); // only the counter's key
    }
    // With otro gone, the same call restores PrimaryKey_CLIENTES and the count returns to two.
    ComprobarBaseDatos(servidor.ruta(), 2024);
    EXPECT_EQ(servidor.abrir().indexes(QStringLiteral("CLIENTES")).size(), 2u);
}

} // namespace
