// The backup of an office whose database is on a server: a pg_dump dump in place of the
// database file, which pg_restore puts back whole.
#include "billing/shell/copiaseguridad.h"
#include "tests/billing/shell/copiaseguridad_fixture.h"
#include "tests/support/servidorpostgres.h"

#include <QProcess>

namespace {

using backuptest::BackupCopy;
using backuptest::kCarpeta;
using backuptest::readFile;

TEST_F(BackupCopy, AServerDatabaseIsCopiedAsADumpThatRestoresWhole)
{
    // Two separate databases: the first is backed up, the second stays empty until pg_restore
    // fills it, so whatever it holds in the end came from the dump.
    test::BasePostgres servidor, restaurada;
    {
        db::Database bd = db::Database::create(servidor.direccion());
        bd.createTable(QStringLiteral("CLIENTES"), {{"IdCliente", "COUNTER"}, {"Nombre", "TEXT(50)"}, {"Saldo", "CURRENCY"}});
        // One transaction for all 300 inserts. The inner block ends before the backup, so the rows
        // are committed by then.
        db::Transaction t(bd);
        for (int i = 1; i <= 300; ++i)
            bd.execute(QStringLiteral("INSERT INTO CLIENTES (Nombre, Saldo) VALUES (?, ?)"),
                       {QStringLiteral("Muñoz %1").arg(i), db::Money::fromUnits(12345 * i)});
        t.commit();
    }
    setDatabasePath(servidor.direccion());
    billing::RutaBaseDatos = servidor.direccion();
    billing::CarpetaDatos = program.path();
    billing::AbrirBaseDatos(servidor.direccion());
    test::dialogs().folders.push_back(destination.path());
    test::messageBoxes().expect(success(noArchive(program.path())));

    billing::CopiaSeguridad copia;
    EXPECT_EQ(copia.Iniciar(), backup);
    const QString dump = servidor.nombre() + QStringLiteral(".dump");
    EXPECT_TRUE(backupFiles().contains(dump));
    EXPECT_FALSE(backupFiles().contains(QStringLiteral("Tarvelo.mdb.LBF")));
    // MDB.lbk holds two lines ended by CR LF: the address of the database, then the name of its
    // dump within the backup folder.
    EXPECT_EQ(readFile(backup + kCarpeta + "MDB.lbk"), (servidor.direccion() + "\r\n" + dump + "\r\n").toUtf8());
    // After the copy the main database must be open again, or still, on the same server.
    ASSERT_TRUE(billing::BdPrincipal.isOpen());
    EXPECT_EQ(billing::BdPrincipal.path(), servidor.direccion());

    // As the README says: pg_restore into an empty database.
    QProcess p;
    // With --no-owner the restored tables belong to the role that connects, so the role that owned
    // the originals need not exist here.
    p.start(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("--dbname=") + restaurada.direccion(),
                                           backup + dump});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    db::Database r = db::Database::open(restaurada.direccion());
    EXPECT_EQ(r.tables(), QStringList{QStringLiteral("CLIENTES")});
    const db::Row fila = r.query(QStringLiteral("SELECT count(*), sum(Saldo), max(Nombre) FROM CLIENTES")).first();
    EXPECT_EQ(fila.integer(0), 300);
    // The rows hold 12345 × i units for i from 1 to 300, so the sum is 12345 × 45150 = 557376750
    // units.
    EXPECT_EQ(fila.money(1), db::Money::fromUnits(12345LL * 300 * 301 / 2));
    r.execute(QStringLiteral("INSERT INTO CLIENTES (Nombre) VALUES ('Nuevo')"));
    // The counter must come back with the rows: after 300 restored ids the next is 301. A sequence
    // left at its start would collide with client 1.
    EXPECT_EQ(r.lastInsertId(), 301);
}

} // namespace
