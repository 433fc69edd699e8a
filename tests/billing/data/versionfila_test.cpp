// Saves over a row another seat (a second process) changed, deleted or holds locked.
#include "billing/data/versionfila.h"

#include "platform/db/money.h"
#include "tests/support/dbclient.h"
#include "tests/support/dbtables.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using billing::EstadoGrabacion;
using billing::GrabarSiSinCambios;
using billing::VersionFila;

namespace {

// Each test gets a database file of its own with a single client, number 12. The open connection
// bd plays this seat, while a DbClient or the sqlite3 tool plays another one on the same file.
class VersionFilaTest : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    // Initialized from dir, so it has to stay declared after it.
    QString ruta = dir.file(QStringLiteral("Tarvelo.mdb"));
    db::Database bd;

    void SetUp() override
    {
        bd = db::Database::create(ruta);
        test::createTable(bd, QStringLiteral("CLIENTES"),
                          QStringLiteral("IdCliente COUNTER, nombre TEXT(50), Provincia TEXT(20), Grupo TEXT(255), "
                                         "Importe CURRENCY, Notas MEMO"));
        // Notas holds digits with leading zeros so that a comparison by number, in which 0012
        // equals 12, can be told from one by text.
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Provincia, Grupo, Importe, Notas) "
                                  "VALUES (12, 'Pérez', 'Huesca', 'A', 10.5, '0012')"));
    }
    void TearDown() override
    {
        // Closed here, while the temporary folder still exists: the fixture's members are
        // destroyed only after TearDown.
        bd.close();
        test::ScriptedTest::TearDown();
    }
    // What this seat's save writes: the group only, as a record window writes its fields.
    std::function<db::Value()> grupo(const QString &valor)
    {
        // The text is captured by value because the function runs later, inside
        // GrabarSiSinCambios. It returns the key of the row written, from which the version knows
        // the row to hold from then on.
        return [this, valor] {
            bd.execute(QStringLiteral("UPDATE CLIENTES SET Grupo = ? WHERE IdCliente = 12"), {valor});
            return db::Value(12);
        };
    }
    QString sqlite(const QString &sql) const
    {
        // The tool is a process with its own connection, so it sees only what has been committed.
        // Trimming drops the line end it prints; no rows at all give an empty string.
        return QString::fromUtf8(test::runTool(QStringLiteral("sqlite3"), {ruta, sql})).trimmed();
    }
};

TEST_F(VersionFilaTest, ASaveWritesOnlyOverTheRowAsItWasRead)
{
    const struct {
        // Several statements are separated by a semicolon and one blank, the exact text at which
        // the loop splits them. An empty string means that no other seat steps in.
        const char *otro; // what the other seat stores between this seat's read and its save
        EstadoGrabacion estado;
        const char *fila; // the row afterwards
    } casos[] = {
        {"", EstadoGrabacion::Grabada, "Pérez|Huesca|B|10.5|0012"},
        {"UPDATE CLIENTES SET Provincia = 'Teruel'", EstadoGrabacion::Cambiada, "Pérez|Teruel|A|10.5|0012"},
        {"UPDATE CLIENTES SET Grupo = 'C'", EstadoGrabacion::Cambiada, "Pérez|Huesca|C|10.5|0012"},
        // Texts compare without regard to case in the table, not here.
        {"UPDATE CLIENTES SET nombre = 'PÉREZ'", EstadoGrabacion::Cambiada, "PÉREZ|Huesca|A|10.5|0012"},
        {"UPDATE CLIENTES SET Importe = 10.5001", EstadoGrabacion::Cambiada, "Pérez|Huesca|A|10.5001|0012"},
        {"UPDATE CLIENTES SET Notas = 12", EstadoGrabacion::Cambiada, "Pérez|Huesca|A|10.5|12"},
        {"UPDATE CLIENTES SET Provincia = NULL", EstadoGrabacion::Cambiada, "Pérez||A|10.5|0012"},
        // A save that stored the very values read leaves the row as read.
        {"UPDATE CLIENTES SET Provincia = 'Huesca', Importe = 10.5", EstadoGrabacion::Grabada,
         "Pérez|Huesca|B|10.5|0012"},
        {"DELETE FROM CLIENTES", EstadoGrabacion::Eliminada, ""},
        {"DELETE FROM CLIENTES; INSERT INTO CLIENTES (IdCliente, nombre) VALUES (12, 'Otro')",
         EstadoGrabacion::Cambiada, "Otro||||"},
    };
    for (const auto &c : casos) {
        // The row is put back on each pass, since the case before may have changed or deleted it.
        bd.execute(QStringLiteral("DELETE FROM CLIENTES"));
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Provincia, Grupo, Importe, Notas) "
                                  "VALUES (12, 'Pérez', 'Huesca', 'A', 10.5, '0012')"));
        // The version must be read before the other seat writes, because it holds the values that
        // the save compares with the table.
        VersionFila version = VersionFila::Leer(bd, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 12);
        ASSERT_TRUE(version.Existia());
        if (*c.otro) {
            // The other seat's client lives only in this block, so it is gone before the save
            // below begins.
            test::DbClient otro(ruta);
            for (const QString &sql : QString::fromUtf8(c.otro).split(QStringLiteral("; ")))
                ASSERT_EQ(otro.run(sql), QStringLiteral("ok")) << c.otro;
        }
        // A row deleted and inserted again under key 12 counts as changed, not as deleted: the
        // lookup by key finds a row, but with other values.
        EXPECT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("B"))), c.estado) << c.otro;
        // A save that went through shows group B. In the refused cases the other seat's values
        // stand and the group this seat wanted is nowhere in the row.
        EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre, Provincia, Grupo, Importe, Notas FROM CLIENTES")).toStdString(),
                  c.fila)
            << c.otro;
        // Whatever the outcome, GrabarSiSinCambios must end the transaction it opened; one left
        // open would swallow the next pass.
        EXPECT_EQ(bd.transactionDepth(), 0);
    }
}

TEST_F(VersionFilaTest, AfterASaveTheVersionHoldsTheRowWrittenAndARefusalLeavesItAsRead)
{
    VersionFila version = VersionFila::Leer(bd, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 12);
    // On success the version is updated in place, which is why it is passed as a variable and used
    // again.
    ASSERT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("B"))), EstadoGrabacion::Grabada);
    // The same window saves again: its own save is no change by another seat.
    ASSERT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("C"))), EstadoGrabacion::Grabada);
    {
        test::DbClient otro(ruta);
        ASSERT_EQ(otro.run(QStringLiteral("UPDATE CLIENTES SET Provincia = 'Teruel'")), QStringLiteral("ok"));
    }
    // Refused as long as the window keeps what it read; a version read again lets it save.
    EXPECT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("D"))), EstadoGrabacion::Cambiada);
    // The second refusal proves that the first did not quietly take over the new values. Had it
    // done so, this save would write over a change the user has never seen.
    EXPECT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("D"))), EstadoGrabacion::Cambiada);
    version = VersionFila::Leer(bd, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 12);
    EXPECT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("D"))), EstadoGrabacion::Grabada);
    // The write touches only the group, so the province stored by the other seat survives beside
    // it.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Provincia, Grupo FROM CLIENTES")), QStringLiteral("Teruel|D"));
}

TEST_F(VersionFilaTest, ANewRecordIsWrittenAndThenSavedOverAsTheRowItBecame)
{
    // A new record has no key yet, only the name of the column it will be found by. Here that is
    // rowid, the row number SQLite itself keeps.
    VersionFila version = VersionFila::Nueva(QStringLiteral("CLIENTES"), QStringLiteral("rowid"));
    EXPECT_TRUE(version.EsNueva());
    EXPECT_FALSE(version.Existia());
    ASSERT_EQ(GrabarSiSinCambios(bd, version,
                                 [this] {
                                     // IdCliente is left out, so the counter supplies it: 13,
                                     // after the 12 of the fixture.
                                     bd.execute(QStringLiteral("INSERT INTO CLIENTES (nombre) VALUES ('Nuevo')"));
                                     // The key is known only after the insert. Returning it is
                                     // what ties the version to the new row.
                                     return db::Value(bd.lastInsertId());
                                 }),
              EstadoGrabacion::Grabada);
    EXPECT_FALSE(version.EsNueva());
    EXPECT_TRUE(version.Existia());
    EXPECT_EQ(version.Clave(), db::Value(13));
    const auto nombre = [this](const char *n) {
        // The inner function keeps only the pointer n, which is enough because the callers pass
        // string literals. It has to copy it, since the outer call is over when the save runs.
        return [this, n] {
            bd.execute(QStringLiteral("UPDATE CLIENTES SET nombre = ? WHERE rowid = 13"), {QString::fromUtf8(n)});
            return db::Value(13);
        };
    };
    EXPECT_EQ(GrabarSiSinCambios(bd, version, nombre("Segundo")), EstadoGrabacion::Grabada);
    {
        test::DbClient otro(ruta);
        ASSERT_EQ(otro.run(QStringLiteral("DELETE FROM CLIENTES WHERE IdCliente = 13")), QStringLiteral("ok"));
    }
    // The version is no longer new, so a missing row means deleted and the record is not inserted
    // a second time.
    EXPECT_EQ(GrabarSiSinCambios(bd, version, nombre("Tercero")), EstadoGrabacion::Eliminada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE IdCliente = 13")), QStringLiteral("0"));
    // A record whose row was already gone when it was read is found gone at its save.
    VersionFila ida = VersionFila::Leer(bd, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 99);
    // Reading a key that has no row is no error: the version simply says that nothing existed.
    EXPECT_FALSE(ida.Existia());
    // The version decides the outcome here, with key 99; the row number inside the function passed
    // does not matter.
    EXPECT_EQ(GrabarSiSinCambios(bd, ida, nombre("Cuarto")), EstadoGrabacion::Eliminada);
}

TEST_F(VersionFilaTest, AFailedSaveWritesNothingAndKeepsTheVersion)
{
    VersionFila version = VersionFila::Leer(bd, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 12);
    // The write fails half-way: what it wrote before is rolled back.
    EXPECT_EQ(test::errorNumber([&] {
                  GrabarSiSinCambios(bd, version, [this] {
                      // This statement succeeds on its own, so only a rollback can take it back
                      // when the next one fails on a table that does not exist.
                      bd.execute(QStringLiteral("UPDATE CLIENTES SET Grupo = 'B'"));
                      bd.execute(QStringLiteral("INSERT INTO Nada VALUES (1)"));
                      return db::Value(12);
                  });
              }),
              SQLITE_ERROR);
    // Read by the tool from outside, so the A is what the file really holds and not merely what bd
    // sees.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Grupo FROM CLIENTES")), QStringLiteral("A"));
    // Another seat holds the write lock: the save is refused with the lock's error, nothing
    // written, and goes through once that seat is done.
    test::DbClient otro(ruta);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without anything having to be written.
    ASSERT_EQ(otro.run(QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("ok"));
    // With no waiting time the save fails immediately. Any wait would be in vain, since the lock
    // is released further down in this same thread.
    sqlite3_busy_timeout(bd.handle(), 0);
    QString descripcion;
    EXPECT_EQ(test::errorNumber([&] { GrabarSiSinCambios(bd, version, grupo(QStringLiteral("B"))); }, &descripcion),
              SQLITE_BUSY);
    // The user must be told that nothing was stored, so the message is checked along with the
    // number.
    EXPECT_TRUE(descripcion.contains(QStringLiteral("no se ha guardado nada"))) << descripcion.toStdString();
    ASSERT_EQ(otro.run(QStringLiteral("COMMIT")), QStringLiteral("ok"));
    // The same version is used after two failed saves, and the row still matches it: neither
    // failure altered what it holds.
    EXPECT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("B"))), EstadoGrabacion::Grabada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Grupo FROM CLIENTES")), QStringLiteral("B"));
}

TEST_F(VersionFilaTest, AVersionOfSomeColumnsOrOfARowReadByTheCallerComparesThoseValues)
{
    // The order matters as well as the names: further down these columns are matched with the
    // values of a row selected in the same order.
    const QStringList escritas{QStringLiteral("nombre"), QStringLiteral("Grupo")};
    // Only the columns named are compared: another column changed is no change.
    const struct {
        const char *otro;
        EstadoGrabacion estado;
    } casos[] = {
        {"UPDATE CLIENTES SET Provincia = 'Teruel'", EstadoGrabacion::Grabada},
        {"UPDATE CLIENTES SET nombre = 'Otro'", EstadoGrabacion::Cambiada},
    };
    // The row is not put back between the passes. The first leaves province Teruel and group B,
    // the second the name Otro, and the rows read after the loop start from there.
    for (const auto &c : casos) {
        VersionFila version =
            VersionFila::Leer(bd, QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 12, escritas);
        // The change goes through this seat's own connection: what counts is whether the values
        // differ from those read, not who wrote them.
        bd.execute(QString::fromUtf8(c.otro));
        // In the second case only the name differs, and that alone refuses the save, so the group
        // stays at B.
        EXPECT_EQ(GrabarSiSinCambios(bd, version, grupo(QStringLiteral("B"))), c.estado) << c.otro;
    }
    // A row the caller read itself, whole or some columns in their order.
    const db::Row entera = bd.query(QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente = 12")).first();
    // Its two columns stand in the order of escritas, which is passed with it to DeFila below.
    const db::Row parte = bd.query(QStringLiteral("SELECT nombre, Grupo FROM CLIENTES WHERE IdCliente = 12")).first();
    // Without a list of columns, all those in the row are compared, here the whole record.
    VersionFila a = VersionFila::DeFila(QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 12, entera);
    VersionFila b = VersionFila::DeFila(QStringLiteral("CLIENTES"), QStringLiteral("IdCliente"), 12, parte, escritas);
    EXPECT_EQ(a.Fila()->text("Provincia"), QStringLiteral("Teruel"));
    EXPECT_EQ(GrabarSiSinCambios(bd, a, grupo(QStringLiteral("C"))), EstadoGrabacion::Grabada);
    // Both versions were taken with the group at B. The save through a has made it C, and since
    // the group is one of the columns b compares, b is now out of date.
    EXPECT_EQ(GrabarSiSinCambios(bd, b, grupo(QStringLiteral("D"))), EstadoGrabacion::Cambiada);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Grupo FROM CLIENTES")), QStringLiteral("C"));
    // No version at all writes nothing.
    VersionFila ninguna;
    // A version built without a table or key ends in an error, not in one of the EstadoGrabacion
    // values, so a caller cannot take it for an ordinary refusal.
    EXPECT_EQ(test::errorNumber([&] { GrabarSiSinCambios(bd, ninguna, grupo(QStringLiteral("E"))); }), 21);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Grupo FROM CLIENTES")), QStringLiteral("C"));
}

TEST_F(VersionFilaTest, TheBoxSaysNothingWasSavedAndOffersToReadTheRecordAgain)
{
    for (const ui::MsgBoxResult respuesta : {ui::vbYes, ui::vbNo}) {
        // The answer has to be queued before the call, because the scripted box replies at once.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), respuesta);
        // Only Yes asks for the record to be read again; No gives false and leaves the window with
        // what it has.
        EXPECT_EQ(billing::PreguntarReleerRegistro(nullptr), respuesta == ui::vbYes);
        const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
        EXPECT_EQ(caja.buttons, ui::vbYesNo);
        EXPECT_EQ(caja.icon, ui::vbExclamation);
        EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
    }
    EXPECT_TRUE(billing::TextoRegistroCambiado().startsWith(QStringLiteral("Otro puesto de trabajo ha modificado")));
    EXPECT_TRUE(billing::TextoRegistroCambiado().contains(QStringLiteral("no se ha guardado nada")));
}

} // namespace
