/*
 * Runs the database helpers against a real database file made afresh in a temporary directory for
 * each test. The fixture creates the tables, closes its own connection and lets AbrirBaseDatos
 * open the global BdPrincipal, which the invoice number and column maximum helpers then read;
 * BuscarValor and ExisteTabla are given the file path instead. Later tests call AbrirBaseDatos
 * again to follow its other outcomes: a missing file, a name in other case and a file on a network
 * share. Message boxes and program exits are recorded by the test support, so the tests can
 * inspect them and go on.
 */
#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "platform/db/networkfs.h"
#include "platform/ui/processexit.h"
#include "tests/support/dbtables.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using billing::BdPrincipal;

namespace {

// A main database with the few tables these helpers read.
class DbAccess : public test::ScriptedTest {
protected:
    // Must stay declared before ruta, whose initialiser uses it; members are built in declaration
    // order.
    test::TempProgramDir dir;
    QString ruta = dir.file(QStringLiteral("Tarvelo.mdb"));

    void SetUp() override
    {
        db::Database bd = db::Database::create(ruta);
        test::createTable(bd, QStringLiteral("CLIENTES"),
            QStringLiteral("IdCliente COUNTER, nombre TEXT(50), Ciudad TEXT(50)"));
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Ciudad) VALUES "
                                  "(12, '  Pepe Martín  ', 'Huesca'), (3, 'O''Brien', NULL), "
                                  "(40, 'Ana Peña', 'Teruel')"));
        test::createTable(bd, QStringLiteral("FACTURAS2026"),
            QStringLiteral("ID COUNTER, IdFactura LONG, Serie TEXT(3)"));
        test::createTable(bd, QStringLiteral("TAREAS"),
            QStringLiteral("Id COUNTER, IdExpediente LONG, IdTarea SINGLE"));
        bd.close();
        // The creating connection is closed first, so the tests work through the same opening path
        // as the program.
        billing::AbrirBaseDatos(ruta);
        ASSERT_TRUE(BdPrincipal.isOpen());
        // This is a global that one test overwrites, so it is set again for each test. Its case
        // differs from the created FACTURAS2026 because table names are matched without regard to
        // case.
        billing::TablaFacturas = QStringLiteral("Facturas2026");
    }
    void TearDown() override
    {
        // The connection is global and outlives the fixture, so it is closed here, before the
        // temporary directory member is destroyed.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
};

TEST_F(DbAccess, NextInvoiceNumberPerSeriesAndWithoutSeries)
{
    EXPECT_EQ(billing::SiguienteNumeroFactura(QString()), 1) << "empty table";
    EXPECT_EQ(billing::SiguienteNumeroFactura(QStringLiteral("A")), 1);
    // The billing run stores a short series followed by one blank.
    BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS2026 (IdFactura, Serie) VALUES "
                                       "(1, 'A '), (2, 'A '), (7, 'A '), (3, 'B '), (5, ' ')"));
    // Series A holds 1, 2 and 7, so the next number is 8, and B goes from 3 to 4. An empty series
    // takes the highest number of the whole table: 7 gives 8, whereas the blank series alone, with
    // its 5, would give 6. An unused series starts at 1. The entries with quotes must count as
    // unknown series; spliced into the SQL, the last one would match other rows.
    struct Caso {
        const char *serie;
        int siguiente;
    } casos[] = {{"A", 8}, {"  A ", 8}, {"a", 8}, {"B", 4}, {"", 8}, {"C", 1}, {"A'", 1},
                 {"' OR 1=1 --", 1}};
    for (const Caso &c : casos)
        EXPECT_EQ(billing::SiguienteNumeroFactura(QString::fromUtf8(c.serie)), c.siguiente)
            << "series \"" << c.serie << "\"";

    QString campo = QStringLiteral(" B  ");
    EXPECT_EQ(billing::SiguienteNumeroFactura(campo), 4);
    EXPECT_EQ(campo, QStringLiteral("B")) << "the caller's series is trimmed";

    // SQL cannot bind a table name as a parameter, so the name itself has to be refused before it
    // reaches a statement. The customer table must still exist afterwards.
    billing::TablaFacturas = QStringLiteral("Facturas2026; DROP TABLE CLIENTES");
    EXPECT_THROW(billing::SiguienteNumeroFactura(QString()), db::Error);
    EXPECT_TRUE(BdPrincipal.hasTable(u"CLIENTES"));
}

TEST_F(DbAccess, HighestValueOfAColumn)
{
    EXPECT_EQ(billing::MaximoCampo(QStringLiteral("TAREAS"), QStringLiteral("idtarea"), QString()), 0);
    BdPrincipal.execute(QStringLiteral("INSERT INTO TAREAS (IdExpediente, IdTarea) VALUES "
                                       "(1, 1), (1, 2.5), (2, 9), (2, NULL)"));
    // The NULL row is ignored, and the column name is given in another case than in the table.
    EXPECT_EQ(billing::MaximoCampo(QStringLiteral("TAREAS"), QStringLiteral("idtarea")), 9);
    // The condition leaves 1 and 2.5 for file 1. The maximum 2.5 becomes a whole number by
    // rounding halves to even; rounding halves up would give 3.
    EXPECT_EQ(billing::MaximoCampo(QStringLiteral("TAREAS"), QStringLiteral("idtarea"),
                                   QStringLiteral("IDEXPEDIENTE = ?"), {1}),
              2)
        << "2.5 rounds to the even 2";
    // A condition that matches no row gives 0, the same as an empty table, so a caller cannot tell
    // the two apart.
    EXPECT_EQ(billing::MaximoCampo(QStringLiteral("TAREAS"), QStringLiteral("idtarea"),
                                   QStringLiteral("IDEXPEDIENTE = 3")),
              0);

    // 3e10 does not fit a 32-bit integer, whose limit is 2147483647, so the call must throw rather
    // than return a wrapped number.
    BdPrincipal.execute(QStringLiteral("INSERT INTO TAREAS (IdExpediente, IdTarea) VALUES (4, 3e10)"));
    try {
        billing::MaximoCampo(QStringLiteral("TAREAS"), QStringLiteral("idtarea"));
        ADD_FAILURE() << "no overflow";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.number(), 6);
    }
    // A table name must be a plain identifier: a second word, a semicolon, quotes, empty text and
    // a leading digit are each refused with the same error number.
    for (const char *mal : {"TAREAS x", "TAREAS;", "\"TAREAS\"", "", "1TAREAS"}) {
        try {
            billing::MaximoCampo(QString::fromUtf8(mal), QStringLiteral("idtarea"));
            ADD_FAILURE() << "accepted the table name " << mal;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.number(), 3125) << mal;
        }
    }
}

TEST_F(DbAccess, OneValueLookupByNumberTextOrFromASelect)
{
    // Fixes the database path, so each lookup below states just the returned field, key field, key
    // value, source and whether the key is text.
    const auto buscar = [this](const char *devuelto, const char *clave, const QString &valor,
                               const char *origen, bool esTexto) {
        return billing::BuscarValor(QString::fromUtf8(devuelto), QString::fromUtf8(clave), valor,
                                    QString::fromUtf8(origen), esTexto, ruta);
    };
    // The stored name has blanks on both sides; the result comes back trimmed.
    EXPECT_EQ(buscar("nombre", "IdCliente", QStringLiteral("12"), "CLIENTES", false),
              QStringLiteral("Pepe Martín"));
    EXPECT_EQ(buscar("nombre", "IdCliente", QStringLiteral("13"), "CLIENTES", false), QString());
    // A key that is not a number finds nothing and does not throw, unlike a bad field or table
    // name further down.
    EXPECT_EQ(buscar("nombre", "IdCliente", QStringLiteral("doce"), "CLIENTES", false), QString());
    EXPECT_EQ(buscar("Ciudad", "IdCliente", QStringLiteral("3"), "clientes", false), QString())
        << "null gives empty text";
    EXPECT_EQ(buscar("IdCliente", "nombre", QStringLiteral("o'brien"), "CLIENTES", true),
              QStringLiteral("3"))
        << "a quote in the key is part of the value; text compares without regard to case";
    // With the key spliced into the SQL this condition would hold for each row and return an id.
    // The next lookup reads from a SELECT in which the three customers match; descending order
    // puts id 40 first, hence Ana Peña.
    EXPECT_EQ(buscar("IdCliente", "nombre", QStringLiteral("x' OR '1'='1"), "CLIENTES", true),
              QString());
    // The first matching row in the SELECT's own order.
    EXPECT_EQ(buscar("nombre", "Ciudad", QStringLiteral("Teruel"),
                     "SELECT nombre, 'Teruel' AS Ciudad FROM CLIENTES ORDER BY IdCliente DESC;",
                     true),
              QStringLiteral("Ana Peña"));
    EXPECT_THROW(buscar("nombre; DROP TABLE CLIENTES", "IdCliente", QStringLiteral("12"),
                        "CLIENTES", false),
                 db::Error);
    EXPECT_THROW(buscar("nombre", "IdCliente", QStringLiteral("12"), "NOEXISTE", false), db::Error);

    EXPECT_TRUE(billing::ExisteTabla(ruta, QStringLiteral("facturas2026")));
    EXPECT_FALSE(billing::ExisteTabla(ruta, QStringLiteral("Facturas2025")));
}

TEST_F(DbAccess, FieldTextsAsTheWindowsShowThem)
{
    test::createTable(BdPrincipal, QStringLiteral("UNIDADES"), QStringLiteral("ID COUNTER, UNIDADES SINGLE"));
    // 2.3f widened to double is about 2.29999995, which must still show as "2,3". The rows go in
    // one by one so that ordering by the counter returns them in this order.
    for (const db::Value &v : {db::Value(2.3f), db::Value(16.67f), db::Value(2.5), db::Value(3)})
        BdPrincipal.execute(QStringLiteral("INSERT INTO UNIDADES (UNIDADES) VALUES (?)"), {v});
    QStringList textos;
    for (const db::Row &r : BdPrincipal.query(QStringLiteral("SELECT UNIDADES FROM UNIDADES ORDER BY ID")))
        textos << billing::TextoDeCampo(r, 0);
    EXPECT_EQ(textos.join(QLatin1Char(' ')).toStdString(), "2,3 16,67 2,5 3")
        << "a single-precision value shows its own digits, not those of its stored double";
}

TEST_F(DbAccess, MissingDatabaseEndsTheProgramWithItsMessage)
{
    // Closed first, so that finding it closed at the end shows the failed call opened nothing.
    BdPrincipal.close();
    const QString falta = dir.file(QStringLiteral("Otra.mdb"));
    test::messageBoxes().expect(QStringLiteral("No se localizó la base de datos ") + falta
                                + QStringLiteral("."));
    billing::AbrirBaseDatos(falta);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_TRUE(test::exits().exited());
    EXPECT_FALSE(BdPrincipal.isOpen());

    const QString oculta = dir.write(QStringLiteral(".Oculta.mdb"), QByteArray());
    test::messageBoxes().answer(ui::vbOK);
    billing::AbrirBaseDatos(oculta);
    EXPECT_FALSE(BdPrincipal.isOpen()) << "a hidden file does not count";
}

TEST_F(DbAccess, NameIsFoundWithoutRegardToCaseAndTheExitClosesTheConnection)
{
    // The file on disk is Tarvelo.mdb. On a case-sensitive file system the plain path would not
    // exist, and the program would exit with the missing database message.
    billing::AbrirBaseDatos(dir.file(QStringLiteral("TARVELO.MDB")));
    ASSERT_TRUE(BdPrincipal.isOpen());
    EXPECT_FALSE(test::exits().exited());
    // Runs what a program exit would run, without ending the test process.
    ui::runExitCleanups();
    EXPECT_FALSE(BdPrincipal.isOpen());
}

TEST_F(DbAccess, ADatabaseOnANetworkShareIsWarnedAboutOncePerRun)
{
    BdPrincipal.close();
    QStringList consultadas;
    // Replaces the system query by a fake that records the paths asked for and reports only
    // Tarvelo.mdb as being on a network share.
    db::setFileSystemTypeLookup([&](const QString &ruta) -> std::optional<std::int64_t> {
        consultadas << ruta;
        return ruta.endsWith(QStringLiteral("Tarvelo.mdb")) ? 0x6969 : 0xEF53; // NFS; ext4
    });
    // The same function supplies the text expected in the box, so its wording is checked here
    // piece by piece first.
    const QString aviso = billing::AvisoBaseEnRed(ruta, QStringLiteral("NFS"));
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("La base de datos ") + ruta
                                 + QStringLiteral(" está en una carpeta de red (NFS).")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("varios puestos")));
    EXPECT_TRUE(aviso.contains(QStringLiteral("servidor PostgreSQL")));
    test::messageBoxes().expect(aviso);
    billing::AbrirBaseDatos(ruta);
    EXPECT_TRUE(BdPrincipal.isOpen()) << "the database is opened all the same";
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    // One opening asks for the file system type once, with the path as given.
    EXPECT_EQ(consultadas, QStringList{ruta});
    // Opened again in the same run (another login, a change of year): no second box.
    billing::AbrirBaseDatos(ruta);
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
    // A database on a local disk is not warned about.
    const QString local = dir.file(QStringLiteral("Local.mdb"));
    db::Database::create(local).close();
    billing::AbrirBaseDatos(local);
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
    // The fake refers to a local variable of this test, so it has to be removed before the test
    // returns.
    db::setFileSystemTypeLookup({});
    const QStringList log = QString::fromUtf8(dir.read(QStringLiteral("BRENOVIA.LOG")))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Three openings must leave a single log line. This is an assertion because log[0] is read
    // next.
    ASSERT_EQ(log.size(), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" | Aviso: la base de datos ") + ruta
                                + QStringLiteral(" está en una carpeta de red (NFS)")))
        << log[0].toStdString();
}

} // namespace
