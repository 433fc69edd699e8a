// A backup restored on another machine, into other folders, by the commands README.md gives,
// taken from its text and run by the shell: the database and the invoice archive come back
// as they were, and the program started on the restored program folder reaches its login.
#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "billing/shell/copiaseguridad.h"
#include "common/settingsfile.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/programasuite.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// A file that cannot be opened gives a text with its path instead of empty bytes, so it cannot
// pass for an empty file and the failure shows which one it was.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + ruta.toUtf8() + ">");
}

// Quotes a value for the shell. Nothing is special between single quotes except the quote itself,
// which is closed, escaped and reopened: a'b becomes 'a'\''b'.
QString entreComillas(QString valor) { return QLatin1Char('\'') + valor.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\''); }

// The first "sh" block of the README's section "Restoring a backup", with the line that sets
// each variable of `valores` made to set it to that value.
QString ordenesDelReadme(const std::map<QString, QString> &valores)
{
    const QString readme = QString::fromUtf8(leer(test::sourceDir() + QStringLiteral("/README.md")));
    // The line break in front makes the heading match only at the start of a line. The text taken
    // later starts one character on, at the heading itself.
    const qsizetype seccion = readme.indexOf(QStringLiteral("\n## Restoring a backup\n"));
    EXPECT_GE(seccion, 0) << "README.md has no section on restoring a backup";
    QStringList ordenes;
    // Column of the opening fence, and also the state of the search: -1 means that no block has
    // been found yet.
    qsizetype sangria = -1;
    std::map<QString, int> puestas;
    const QStringList lineas = readme.mid(seccion + 1).split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lineas.size() && !lineas[i].startsWith(QLatin1String("## ")); ++i) {
        const QString &linea = lineas[i];
        if (sangria < 0) {
            if (linea.trimmed() == QLatin1String("```sh"))
                sangria = linea.indexOf(QLatin1Char('`'));
            continue;
        }
        if (linea.trimmed() == QLatin1String("```"))
            break;
        // A block inside a list item is indented as far as its fence. That much is removed, if it
        // is blank, so that "   COPIA=..." starts with the variable's name and is recognised
        // below.
        QString orden = linea.left(sangria).trimmed().isEmpty() ? linea.mid(sangria) : linea;
        for (const auto &[nombre, valor] : valores) {
            // Only a line that begins with the name and "=" is replaced, and then as a whole;
            // lines that merely use the variable stay as the README has them.
            if (orden.startsWith(nombre + QLatin1Char('='))) {
                orden = nombre + QLatin1Char('=') + entreComillas(valor);
                ++puestas[nombre];
            }
        }
        ordenes << orden;
    }
    // The index operator gives 0 for a variable that was never set, so a missing assignment fails
    // here just as a repeated one does.
    for (const auto &[nombre, valor] : valores)
        EXPECT_EQ(puestas[nombre], 1) << "the README's commands set " << nombre.toStdString() << " once";
    return ordenes.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The database as SQL text. Two files with the same tables and rows compare equal even if their
// pages differ.
QString volcado(const QString &bd)
{
    return QString::fromUtf8(test::runTool(QStringLiteral("sqlite3"), {bd, QStringLiteral(".dump")}));
}

// A one-page PDF with `texto` on it.
void escribirPdf(const QString &ruta, const QString &texto)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // The painter is declared after the writer and so destroyed first; that ends the painting and
    // completes the PDF before the function returns.
    QPdfWriter pdf(ruta);
    QPainter p(&pdf);
    p.drawText(QRect(0, 0, pdf.width(), pdf.height() / 4), Qt::AlignCenter, texto);
}

// An office on its old machine: a program folder with templates and ZVK.INI, and a data folder
// with the database, two clients, two invoices and an archive of four files. The backup goes to
// destino and is restored under nuevo.
class RestaurarCopia : public test::ScriptedTest {
protected:
    const QString anio = QString::number(QDate::currentDate().year());
    test::TempProgramDir antiguo;
    QTemporaryDir datosAntiguos, destino, nuevo;
    // Built from datosAntiguos, so it must stay declared after it: members are initialised in
    // order of declaration.
    QString bd = datosAntiguos.filePath(QStringLiteral("Tarvelo.mdb"));
    const QStringList plantillas{QStringLiteral("9Fac0001.rpt"), QStringLiteral("9FacRec00.RPT")};
    QStringList archivo; // the invoice archive, relative to the data folder

    void SetUp() override
    {
        for (const QString &p : plantillas)
            ASSERT_TRUE(QFile::copy(test::suiteDir() + QLatin1Char('/') + p, antiguo.file(p)));
        const QString ini = antiguo.file(QStringLiteral("ZVK.INI"));
        GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), bd);
        GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), anio);

        ASSERT_TRUE(test::copiarBaseComprobada(bd, anio.toInt()));
        {
            // This connection belongs to the inner block, so it is gone before the program opens
            // the same file as its main database.
            db::Database d = db::Database::open(bd);
            d.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, CIF) VALUES "
                                     "(1, 'Peña y Cía SL', 'B12345678'), (2, 'Luis Ortega Ruiz', '12345678Z')"));
            // The year goes into the table's name as well as the dates, since arg replaces every
            // %1.
            d.execute(QStringLiteral("INSERT INTO FACTURAS%1 (IdFactura, Fecha, IdCliente, Base, TipoIVA, IVA, Serie) "
                                     "VALUES (1, '%1-01-31', 1, 1234.5, 21, 259.245, 'A'), "
                                     "(2, '%1-01-31', 2, 80, 21, 16.8, 'A')").arg(anio));
        }
        archivo = {QStringLiteral("Facturas%1/A_000001_%10131_B12345678 Peña y Cía SL.PDF").arg(anio),
                   QStringLiteral("Facturas%1/A_000002_%10131_12345678Z Luis Ortega Ruiz.PDF").arg(anio),
                   QStringLiteral("FacturasPorEmail/%1/000002_%10131_000002_P.PDF").arg(anio)};
        for (const QString &f : archivo)
            escribirPdf(datosAntiguos.filePath(f), f);
        // Added after the loop, so that escribirPdf does not write a PDF under the XML's name.
        archivo << QStringLiteral("E-Facturas%1/00000001.xml").arg(anio);
        QDir().mkpath(datosAntiguos.filePath(QStringLiteral("E-Facturas") + anio));
        QFile xml(datosAntiguos.filePath(archivo.last()));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        // The literal is split after \xf1 because the "a" that follows is also a hexadecimal digit
        // and would be read as part of the escape. The byte is ñ in ISO-8859-1, so a copy that
        // passed through UTF-8 text would show.
        xml.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Facturae>Pe\xf1" "a</Facturae>\r\n");

        billing::RutaBaseDatos = bd;
        billing::CarpetaDatos = datosAntiguos.path();
        billing::AbrirBaseDatos(bd);
    }
    void TearDown() override
    {
        // The main database is global and outlives the fixture, so it is closed before the
        // temporary folders are removed with the members.
        billing::BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
};

TEST_F(RestaurarCopia, TheReadmesCommandsBringTheOfficeBackInOtherFolders)
{
    test::dialogs().folders.push_back(destino.path());
    // The 4 files are the three PDFs and the XML. The answer and the expected message are queued
    // before Iniciar, which asks for the folder.
    test::messageBoxes().expect(QStringLiteral("Proceso finalizado con éxito\nLa copia está ubicada en la carpeta ")
                                + destino.path() + QStringLiteral("/VUVODA_21122026_100000/\n"
                                                                  "Se han copiado 4 ficheros del archivo de facturas.\n"
                                                                  "Las instrucciones para recuperar la copia están en el "
                                                                  "capítulo «Copia de seguridad» del manual."));
    const QString copia = billing::CopiaSeguridad().Iniciar();
    ASSERT_FALSE(copia.isEmpty());

    // The machine is lost: nothing of its folders is left.
    billing::BdPrincipal.close();
    // Dumped while the file still exists. The check below keeps the later comparison from passing
    // on two empty dumps.
    const QString original = volcado(bd);
    ASSERT_TRUE(original.contains(QStringLiteral("Peña y Cía SL")));
    std::map<QString, QByteArray> ficheros;
    for (const QString &f : archivo)
        ficheros[f] = leer(datosAntiguos.filePath(f));
    ASSERT_TRUE(datosAntiguos.remove());
    ASSERT_TRUE(QDir(antiguo.path()).removeRecursively());

    // The same commands must work in both shells. Each run restores the one backup into a folder
    // of its own, so the second cannot profit from the first.
    for (const char *shell : {"sh", "bash"}) {
        SCOPED_TRACE(shell);
        const QString equipo = nuevo.filePath(QString::fromLatin1(shell));
        // Both paths contain blanks, and the second an "&" and an accent, so commands that use the
        // variables unquoted would break. The test creates neither folder: the commands have to.
        const QString programa = equipo + QStringLiteral("/equipo nuevo/programa");
        const QString datos = equipo + QStringLiteral("/Datos del despacho & Cía");
        QProcess p;
        p.start(QString::fromLatin1(shell),
                {QStringLiteral("-c"), ordenesDelReadme({{QStringLiteral("COPIA"), copia},
                                                         {QStringLiteral("PROGRAMA"), programa},
                                                         {QStringLiteral("DATOS"), datos}})});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        // Even a warning counts as a failure, although the exit code is 0.
        EXPECT_EQ((p.readAllStandardOutput() + p.readAllStandardError()).toStdString(), "");

        EXPECT_EQ(volcado(datos + QStringLiteral("/Tarvelo.mdb")).toStdString(), original.toStdString());
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the bytes
        // of a PDF.
        for (const auto &[nombre, contenido] : ficheros)
            EXPECT_TRUE(leer(datos + QLatin1Char('/') + nombre) == contenido) << nombre.toStdString();
        for (const QString &p : plantillas)
            EXPECT_TRUE(leer(programa + QLatin1Char('/') + p) == leer(test::suiteDir() + QLatin1Char('/') + p))
                << p.toStdString();
        // The copied ZVK.INI named the database in the old data folder, so the commands must also
        // have changed this key to the new place.
        EXPECT_EQ(LeerIni(programa + QStringLiteral("/ZVK.INI"), QStringLiteral("Facturación"),
                          QStringLiteral("BaseDatos"), QString())
                      .toStdString(),
                  (datos + QStringLiteral("/Tarvelo.mdb")).toStdString());

        // Starts the program on the restored folder. Reaching the login shows that the settings
        // and the database work together, beyond being equal to the originals.
        test::ProgramaSuite brenovia(QStringLiteral("brenovia"), QStringLiteral("aceptar"), programa);
        EXPECT_TRUE(brenovia.espera("zvk.start: login")) << brenovia.salida.constData();
    }
}

} // namespace
