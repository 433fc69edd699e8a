// Moving an office onto the server: the command copies a filled database file into an empty
// server database and checks it row for row; counters go on where the file's would.
#include "billing/data/esquema.h"
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/motores.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The billing benchmark's office: 5 000 clients with three notes each, and a few rows gone.
void llenar(db::Database &d)
{
    // One transaction covers the 25 000 inserts and the two deletions, so the file is not
    // committed row by row.
    db::Transaction t(d);
    for (int c = 1; c <= 5000; ++c) {
        // Every second client has Girar set and every seventh has a Cese date, the others a null.
        // The copy thus meets booleans, dates and nulls as well as accented text.
        d.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, \"Dirección\", Ciudad, CIF, Girar, Cese) "
                                 "VALUES (?,?,?,?,?,?,?)"),
                  {c, QStringLiteral("CLIENTE %1 Muñoz SL").arg(c), QStringLiteral("C/ Mayor %1").arg(c),
                   QStringLiteral("Zaragoza"), QStringLiteral("B%1").arg(c, 8, 10, QLatin1Char('0')), c % 2 == 0,
                   c % 7 == 0 ? db::Value(QDate(2025, 12, 31)) : db::Value()});
        // Amounts are in ten-thousandths: client 1's first note is 1002500 units, or 100.25.
        // Adding n puts a digit in the fourth decimal, so a copy that loses precision changes the
        // sums. Only the third note is a Suplido.
        for (int n = 0; n < 3; ++n)
            d.execute(QStringLiteral("INSERT INTO Albaranes2026 (IdCliente, Fecha, Texto, Importe, Suplido) VALUES (?,?,?,?,?)"),
                      {c, QDateTime(QDate(2026, 3, 1 + n), QTime(10, n, 0)), QStringLiteral("Honorarios, línea %1").arg(n + 1),
                       db::Money::fromUnits(1000000 + 2500 * c + n), n == 2});
        d.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Importe) VALUES (?, 1, ?)"),
                  {c, db::Money::fromUnits(-12345)});
    }
    // Notes 14991 to 15000 go, the last ten, so the highest number left is lower than the last one
    // given out. That is what makes the counter check of the test below meaningful.
    d.execute(QStringLiteral("DELETE FROM Albaranes2026 WHERE IdAlbaran > 14990"));
    // This leaves a gap inside the table instead: 4999 fees remain, while the last number given
    // out is 5000.
    d.execute(QStringLiteral("DELETE FROM HONORARIOS WHERE IdCliente = 2"));
    t.commit();
}

QProcess *trasladar(QProcess &p, const QString &fichero, const QString &direccion)
{
    // The command is the real program, run as a separate process from the folder of the test
    // suite.
    p.start(test::suiteDir() + QStringLiteral("/trasladarbd"), {fichero, direccion});
    // Two minutes are allowed for the whole copy. The callers look at the exit code and output
    // only after this returns.
    p.waitForFinished(120000);
    return &p;
}

class TrasladoTest : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    // Must stay declared after dir, whose path its initializer uses.
    QString fichero = dir.file(QStringLiteral("Tarvelo.mdb"));
};

TEST_F(TrasladoTest, AFilledFileMovesOntoTheServerRowForRow)
{
    ASSERT_TRUE(test::copiarBaseComprobada(fichero, 2026));
    {
        // The inner block ends this connection before the command opens the same file.
        db::Database d = db::Database::open(fichero);
        llenar(d);
    }
    test::BasePostgres servidor;
    QProcess p;
    trasladar(p, fichero, servidor.direccion());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(salida.contains(QStringLiteral("CLIENTES: 5000 filas\n"))) << salida.toStdString();
    // The table may be reported in another case than the one it was filled under, so only the
    // spelling is compared.
    EXPECT_TRUE(salida.contains(QStringLiteral("Albaranes2026: 14990 filas\n"), Qt::CaseInsensitive)) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Copiadas y comprobadas 49 tablas con "))) << salida.toStdString();

    db::Database f = db::Database::open(fichero), s = db::Database::open(servidor.direccion());
    EXPECT_EQ(s.tables().join(u' ').toStdString(), f.tables().join(u' ').toStdString());
    // The third sum takes the clients that are both even and divisible by seven: 14, 28 and so on
    // up to 4998, which makes 357 rows with a sum of 894642. It shows that the booleans and the
    // null dates kept their meaning.
    const char *sumas[] = {"SELECT count(*), sum(Importe) FROM ALBARANES2026",
                           "SELECT count(*), sum(Importe) FROM HONORARIOS",
                           "SELECT count(*), sum(IdCliente) FROM CLIENTES WHERE Girar <> 0 AND Cese IS NOT NULL"};
    for (const char *sql : sumas) {
        const db::Row a = f.query(QString::fromUtf8(sql)).first(), b = s.query(QString::fromUtf8(sql)).first();
        EXPECT_EQ(a.integer(0), b.integer(0)) << sql;
        EXPECT_EQ(a.money(1), b.money(1)) << sql;
    }
    // The next numbers are those the file would give: past the rows deleted at the end.
    for (db::Database *d : {&f, &s}) {
        d->execute(QStringLiteral("INSERT INTO ALBARANES2026 (IdCliente) VALUES (1)"));
        // The numbers of the ten deleted notes are not given out again, so the next is 15001 and
        // not 14991.
        EXPECT_EQ(d->lastInsertId(), 15001);
        d->execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente) VALUES (1)"));
        EXPECT_EQ(d->lastInsertId(), 5001);
        d->execute(QStringLiteral("INSERT INTO DEVENGOS (Clave) VALUES ('X')"));
        // Nothing above adds to DEVENGOS, so 19 follows from what the new file held from the
        // start.
        EXPECT_EQ(d->lastInsertId(), 19);
    }
    EXPECT_EQ(s.indexes(QStringLiteral("CLIENTES")).size(), f.indexes(QStringLiteral("CLIENTES")).size() + 1); // + the counter's key

    // A server database that has tables already is not touched.
    QProcess otra;
    // The first run has filled the server, so the same command must now refuse and end with code
    // 1.
    trasladar(otra, fichero, servidor.direccion());
    EXPECT_EQ(otra.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(otra.readAllStandardError()).contains(QStringLiteral("ya tiene tablas")));
}

TEST_F(TrasladoTest, TheServersPasswordIsKeptEncrypted)
{
    QProcess p;
    p.start(test::suiteDir() + QStringLiteral("/trasladarbd"), {QStringLiteral("--clave")});
    p.write("s3creta ñ\n");
    // Closing the channel marks the end of the input, so the command cannot go on waiting for
    // more.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(dir.read(QStringLiteral("ZVK.INI")).contains("s3creta"));
    const QString guardada = LeerIni(dir.file(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"),
                                     QStringLiteral("ClaveBaseDatos"), QString());
    // The stored text must be recognised as encrypted and also decrypt to the password, with its
    // blank and its ñ but without the line end that closed the input.
    EXPECT_TRUE(credentials::isEncryptedServicePassword(guardada));
    EXPECT_EQ(credentials::readServicePassword(guardada), QStringLiteral("s3creta ñ"));
}

} // namespace
