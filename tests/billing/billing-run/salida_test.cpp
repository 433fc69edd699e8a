// How a run ends: its output (prints and copies, the viewer, the pre-billing report), the
// question, commit or rollback, the files put in place after a good commit (the PDF copies,
// the e-mail hand-off, the archive) and none after any other end, the failures it reports,
// and a run killed at each of its points and at random moments.
#include "billing/billing-run/ficherosproceso.h"
#include "billing/billing-run/nombresfactura.h"
#include "platform/report/error.h"
#include "tests/billing/billing-run/facturacion.h"
#include "tests/platform/report/support.h"
#include "tests/support/child.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using billing::SalidaFacturacion;
using Fin = billing::ProcesarFacturacion::Fin;

// The closing box after the confirmation. In TheEndsOfARun it comes second, after the question
// answered OK, and no cancelled or pre-billing case expects it.
const QString kConcluido = QStringLiteral("Proceso concluido");

// Fixture for whole runs, with the printed input and the helpers of the kill tests added to what
// test::Facturacion gives. GoogleTest builds a new object for each test, so matanza starts empty
// every time.
class Salida : public test::Facturacion {
protected:
    // Input of a printed run. Option5 asks for the PDF copy of each invoice and Text[6] is the
    // number of copies as the user types it. The default "0" sends nothing to the printer, yet a
    // confirmed run still writes the PDF copies, the e-mail files and the archive images.
    billing::EntradaFacturacion impresa(const QString &copias = QStringLiteral("0")) const
    {
        billing::EntradaFacturacion e = entrada(SalidaFacturacion::Impresora);
        e.Option5 = true;
        e.Text[6] = copias;
        return e;
    }
    // The clients whose invoices a PDF shows.
    static QStringList clientesDe(const QString &pdf)
    {
        QStringList r;
        const QString texto = rtest::pdfPages(pdf).join(QLatin1Char('\n'));
        // Matches come in page order and repeats are kept, so an invoice shown twice gives its
        // client twice. The helper works only for clients named "CLIENTE n"; other names give an
        // empty list.
        for (const auto &m : QRegularExpression(QStringLiteral("CLIENTE \\d+")).globalMatch(texto))
            r << m.captured();
        return r;
    }
    // The kill tests: the run they kill, what they check after each kill.
    struct Matanza {
        QStringList argumentos;       // of the child
        // Both are results of estadoTablas(), compared whole with the tables found after a kill.
        QStringList previo, posterior; // the tables before and after the run
        // Both are in the parent's clock, which also counts the starting of the child process,
        // because the parent uses them to decide how long to wait before killing.
        qint64 duracion = 0, grabado = 0; // an uninterrupted run's length and commit, in ms
    } matanza;
    // Its ASSERTs end only this helper and not the test that called it, so the callers must look
    // at HasFatalFailure() before they go on.
    void prepararMatanza(const QString &salida, int clientes);
    QStringList estadoTablas() const;
    void deNuevo();
    QString comprobarTrasMatar();
    // `muertes` is split in two, one half before the commit and the rest after it, so it must be
    // at least 2 to keep both divisions away from zero.
    void matarEnCualquierMomento(const QString &salida, int muertes);
    void matarEnCadaPunto(const QString &salida);
    // One entry for each print job, holding its clients joined by commas. The length of the list
    // is therefore the number of jobs: {"CLIENTE 1,CLIENTE 2", "CLIENTE 1"} would be two.
    QStringList impresiones() const
    {
        QStringList r;
        for (const auto &s : visor.deModo(ModoImpresora))
            r << clientesDe(s.pdf).join(QLatin1Char(','));
        return r;
    }
};

// Every end of a run: what it saved, the files it left, the boxes in their order and the
// first number offered afterwards.
TEST_F(Salida, TheEndsOfARun)
{
    // One row of the table of ends. `entrada` is a function, so the input is built when the case
    // runs. `cajas` holds the boxes in order with the answer given to each, and `antes` is called
    // by the viewer with each request and may throw to play a failing printer or database.
    struct Caso {
        const char *nombre;
        std::function<billing::EntradaFacturacion()> entrada;
        std::vector<std::pair<QString, ui::MsgBoxResult>> cajas;
        std::function<void(const PeticionInforme &)> antes;
        Fin fin;
        const char *guardado; // invoices|notes invoiced
        QStringList facturas, porEmail;
        const char *siguiente;
    };
    const QString kPreguntaTexto = kPregunta;
    // In the committed case three clients give three archive images and three PDF copies, but a
    // single e-mail file, because only client 2 is billed that way. The next number is 4, after 1,
    // 2 and 3. The other ends save nothing, leave no file and offer 1 again.
    const Caso casos[] = {
        {"screen", [this] { return entrada(); }, {}, {}, Fin::Pantalla, "0|0", {}, {}, "1"},
        {"printer OK", [this] { return impresa(); }, {{kPreguntaTexto, ui::vbOK}, {kConcluido, ui::vbOK}},
         {}, Fin::Grabado, "3|3",
         {"000001_20261221_B00000001 CLIENTE 1.PDF", "000002_20261221_B00000002 CLIENTE 2.PDF",
          "000003_20261221_B00000003 CLIENTE 3.PDF", "Fac000001.PDF", "Fac000002.PDF", "Fac000003.PDF"},
         {"000002_20261221_000002_P.PDF"}, "4"},
        {"printer Cancel", [this] { return impresa(); }, {{kPreguntaTexto, ui::vbCancel}}, {},
         Fin::Cancelado, "0|0", {}, {}, "1"},
        {"pre-billing, Ninguno",
         [this] {
             auto e = impresa();
             e.EsPrefacturacion = true;
             return e;
         },
         {}, {}, Fin::Prefacturacion, "0|0", {}, {}, "1"},
        {"pre-billing, Marzo",
         [this] {
             auto e = entrada();
             e.EsPrefacturacion = true;
             e.Combo1 = QStringLiteral("Marzo");
             return e;
         },
         {}, {}, Fin::Prefacturacion, "0|0", {}, {}, "1"},
        {"pre-billing, print error",
         [this] {
             auto e = entrada();
             e.EsPrefacturacion = true;
             return e;
         },
         {{QStringLiteral("Error de impresión. Revise impresora"), ui::vbOK}},
         [](const PeticionInforme &) { throw report::Error(report::Error::Print, QStringLiteral("sin papel")); },
         Fin::Error, "0|0", {}, {}, "1"},
        {"pre-billing, another error",
         [this] {
             auto e = entrada();
             e.EsPrefacturacion = true;
             return e;
         },
         {{QStringLiteral("Error de proceso 20502\nNo se puede abrir la base de datos"), ui::vbOK}},
         [](const PeticionInforme &) {
             throw report::Error(report::Error::Data, QStringLiteral("No se puede abrir la base de datos"));
         },
         Fin::Error, "0|0", {}, {}, "1"},
    };
    tresClientes();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database and one data folder. Without this reset the notes invoiced
        // by "printer OK" would no longer be pending for the cases after it, and its files would
        // be counted as theirs.
        bd.execute(QStringLiteral("DELETE FROM Facturas2026"));
        bd.execute(QStringLiteral("UPDATE Albaranes2026 SET Facturado = 0, IdFactura = NULL"));
        QDir(datos + QStringLiteral("/Facturas2026")).removeRecursively();
        QDir(datos + QStringLiteral("/FacturasPorEmail")).removeRecursively();
        visor.solicitudes.clear();
        // Set for each case, also when empty, so that the throwing hook of one case does not reach
        // the next.
        visor.antes = c.antes;
        // The list of boxes shown keeps growing over the cases, so only the difference from this
        // count belongs to the current one.
        const size_t vistas = test::messageBoxes().shown().size();
        for (const auto &[texto, respuesta] : c.cajas)
            test::messageBoxes().expect(texto, respuesta);
        EXPECT_EQ(ejecutar(c.entrada()), c.fin);
        // Comparing the counts also catches a box that the case did not list, or a listed one that
        // never came.
        EXPECT_EQ(test::messageBoxes().shown().size() - vistas, c.cajas.size());
        // Both counts come in one string: "3|3" is three invoices saved and three notes marked as
        // invoiced, "0|0" is a run that saved nothing.
        EXPECT_EQ(sqlite(QStringLiteral("SELECT (SELECT COUNT(*) FROM Facturas2026) || '|' || "
                                        "(SELECT COUNT(*) FROM Albaranes2026 WHERE Facturado <> 0)")),
                  QString::fromUtf8(c.guardado));
        EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), c.facturas);
        EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2026")), c.porEmail);
        // None of the cases uses electronic output, so no XML may appear after any of them.
        EXPECT_EQ(ficheros(QStringLiteral("E-Facturas2026")), QStringList());
        EXPECT_EQ(ventana.siguienteNumero, QString::fromUtf8(c.siguiente));
    }
}

// Checks what the viewer is asked for: the template, the mode, the database and the filter that
// picks the invoices. The screen run and the pre-billing runs save nothing and the printed one is
// cancelled, so the same three notes stay pending throughout.
TEST_F(Salida, TheRequestsOfTheOutputAndOfThePreBillingReport)
{
    tresClientes();
    ejecutar(entrada());
    ASSERT_EQ(visor.solicitudes.size(), 1u);
    const PeticionInforme &p = visor.solicitudes[0].peticion;
    EXPECT_EQ(p.InformeTitulo, QStringLiteral("Facturación"));
    EXPECT_EQ(p.InformeSubtitulo, QStringLiteral("Relación de facturas ordenados por código."));
    // An empty filter shows every invoice of the temporary database in one report; the PDF copies
    // and the paper print below need one.
    EXPECT_EQ(p.InformeSQL, QString());
    EXPECT_EQ(p.InformeFichero, QStringLiteral("9facDemo.rpt"));
    EXPECT_EQ(p.InformeModo, ModoPantalla);
    // Canonical paths are compared because the same file can be reached by differently written
    // paths, for instance through a symbolic link.
    EXPECT_EQ(QFileInfo(p.InformeBaseDatos).canonicalFilePath(), QFileInfo(temporal).canonicalFilePath());
    EXPECT_EQ(clientesDe(visor.solicitudes[0].pdf), (QStringList{"CLIENTE 1", "CLIENTE 2", "CLIENTE 3"}));

    // A template setting that already ends in ".rpt" is the same file for every output.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("RptFactura"), QStringLiteral("9facDemo.RPT"));
    visor.solicitudes.clear();
    test::messageBoxes().expect(kPregunta, ui::vbCancel);
    ejecutar(impresa(QStringLiteral("1")));
    // Three clients and one copy make four requests: one PDF for each invoice, at indexes 0 to 2,
    // and then the paper print at index 3. With a single copy there is no print of the whole set.
    ASSERT_EQ(visor.solicitudes.size(), 4u);
    for (const auto &s : visor.solicitudes)
        EXPECT_EQ(s.peticion.InformeFichero, QStringLiteral("9facDemo.RPT"));
    EXPECT_EQ(visor.solicitudes[0].peticion.InformeSQL, QStringLiteral("SELECT * FROM INFORMES WHERE NUMEROFACTURA=1"));
    EXPECT_EQ(visor.solicitudes[0].peticion.InformeModo, ModoPdf);
    EXPECT_EQ(visor.solicitudes[3].peticion.InformeSQL,
              QStringLiteral("SELECT * FROM INFORMES WHERE CONTROL1 = 'PAPEL'"));

    // "Ninguno" bills whatever is pending and "Marzo" one month. The notes must fall in March for
    // both to find the same three invoices.
    for (const auto &[mes, detalle] :
         {std::pair{"Ninguno", "Informe previo de facturación de albaranes pendientes de facturar"},
          std::pair{"Marzo", "Informe previo de facturación del mes de Marzo"}}) {
        visor.solicitudes.clear();
        billing::EntradaFacturacion e = entrada();
        e.EsPrefacturacion = true;
        e.Combo1 = QString::fromUtf8(mes);
        ejecutar(e);
        ASSERT_EQ(visor.solicitudes.size(), 1u);
        EXPECT_EQ(visor.solicitudes[0].peticion.InformeSubtitulo, QString::fromUtf8(detalle));
        EXPECT_EQ(visor.solicitudes[0].peticion.InformeModo, ModoPantalla);
        EXPECT_EQ(visor.solicitudes[0].peticion.InformeSQL, QString());
        const QString texto = rtest::lines(rtest::pdfPages(visor.solicitudes[0].pdf).join(QLatin1Char('\n')))
                                  .join(QLatin1Char('\n'));
        // The total line proves that the report holds the three invoices, and not just that a
        // request was made with the right subtitle.
        EXPECT_TRUE(texto.contains(QStringLiteral("3 facturas. Totales:"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(detalle))) << texto.toStdString();
    }
}

// With n copies, n of 1 or more, the invoices on paper are printed n times, while those sent by
// e-mail appear once and only from two copies on. For n = 3 that is one job with clients 1, 2 and
// 3, then two jobs with 1 and 3; for n = 1 it is a single job with 1 and 3.
TEST_F(Salida, CopiesPrintEveryInvoiceOnceAndThePaperOnesTheRestOfTheTimes)
{
    tresClientes();
    const struct {
        const char *copias;
        QStringList impresiones;
    } casos[] = {
        {"0", {}},
        {"", {}},
        {"-1", {}},
        {"1", {"CLIENTE 1,CLIENTE 3"}},
        {"2", {"CLIENTE 1,CLIENTE 2,CLIENTE 3", "CLIENTE 1,CLIENTE 3"}},
        {"3", {"CLIENTE 1,CLIENTE 2,CLIENTE 3", "CLIENTE 1,CLIENTE 3", "CLIENTE 1,CLIENTE 3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.copias);
        visor.solicitudes.clear();
        // Cancelling leaves the notes pending, so each count starts from the same three invoices
        // without resetting the tables.
        test::messageBoxes().expect(kPregunta, ui::vbCancel);
        ejecutar(impresa(QString::fromUtf8(c.copias)));
        EXPECT_EQ(impresiones(), c.impresiones);
    }
    // Every client billed by e-mail: one copy prints nothing, and the question still comes.
    bd.execute(QStringLiteral("UPDATE CLIENTES SET chkFacturaPorEmail = -1"));
    visor.solicitudes.clear();
    test::messageBoxes().expect(kPregunta, ui::vbCancel);
    ejecutar(impresa(QStringLiteral("1")));
    EXPECT_EQ(impresiones(), QStringList());
}

// Three runs for one client: a cancelled one, a committed one, and a committed one with a long
// number and a date in another year. A file already standing under the copy's name shows whether a
// run touched the folder too early.
TEST_F(Salida, ThePdfCopyOfEachInvoiceIsPlacedOnlyAfterTheCommit)
{
    test::Cliente c;
    c.id = 5;
    c.nombre = QStringLiteral("CLIENTE 5");
    cliente(c);
    albaran(5, QDate(2026, 3, 1), QStringLiteral("Trabajo"), 100);
    QDir().mkpath(datos + QStringLiteral("/Facturas2026"));
    // The name that invoice 42 will get: "Fac" and the number padded to six digits. The text
    // "viejo" written into it tells the old file from a new one.
    const QString copia = datos + QStringLiteral("/Facturas2026/Fac000042.PDF");
    { QFile f(copia); f.open(QIODevice::WriteOnly); f.write("viejo"); }
    billing::EntradaFacturacion e = impresa();
    e.Text[4] = QStringLiteral("42");

    test::messageBoxes().expect(kPregunta, ui::vbCancel);
    ejecutar(e);
    // The cancelled run made its PDF somewhere else, so the old file must still be there with its
    // old content, and with no second file beside it.
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), QStringList{"Fac000042.PDF"});
    { QFile f(copia); f.open(QIODevice::ReadOnly); EXPECT_EQ(f.readAll(), QByteArray("viejo")); }

    ASSERT_EQ(grabar(e), Fin::Grabado);
    // The client has no tax number, so the archive name keeps an empty place for it: the
    // underscore after the date is followed straight by the space and the client's name.
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")),
              (QStringList{"000042_20261221_ CLIENTE 5.PDF", "Fac000042.PDF"}));
    EXPECT_EQ(clientesDe(copia), QStringList{"CLIENTE 5"});

    // Seven digits are kept; the copy goes to the folder of the date's year, the archive to
    // the working year's.
    bd.execute(QStringLiteral("UPDATE Albaranes2026 SET Facturado = 0"));
    e.Text[4] = QStringLiteral("1234567");
    e.Text[5] = QStringLiteral("15/06/2025");
    ASSERT_EQ(grabar(e), Fin::Grabado);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2025")), QStringList{"Fac1234567.PDF"});
    EXPECT_TRUE(ficheros(QStringLiteral("Facturas2026")).contains(QStringLiteral("1234567_20250615_ CLIENTE 5.PDF")));
}

// The PDF copy needs both Option5 and printed output. The first run leaves out the option and the
// second the printer, and neither may ask the viewer for a PDF.
TEST_F(Salida, NoPdfCopyWithArchiveByPeriodOrScreenOutput)
{
    tresClientes();
    billing::EntradaFacturacion e = impresa();
    e.Option5 = false;
    ASSERT_EQ(grabar(e), Fin::Grabado);
    EXPECT_TRUE(visor.deModo(ModoPdf).empty());
    // The folder itself is not empty after the commit, since the archive images are written there
    // too. Filtering on "Fac" looks for the copies alone.
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")).filter(QStringLiteral("Fac")), QStringList());
    bd.execute(QStringLiteral("DELETE FROM Facturas2026"));
    bd.execute(QStringLiteral("UPDATE Albaranes2026 SET Facturado = 0"));
    billing::EntradaFacturacion p = entrada();
    p.Option5 = true;
    ejecutar(p);
    EXPECT_TRUE(visor.deModo(ModoPdf).empty());
}

// A failed copy or print does not end the run. The failures are gathered into one box, in the
// order of the output, and the question follows, so the user can still commit or give up.
TEST_F(Salida, FailuresOfTheOutputAreShownBeforeTheQuestionAndTheUserMayStillCancel)
{
    tresClientes();
    visor.antes = [](const PeticionInforme &p) {
        // Both prints fail by their mode. Among the PDF copies only the one whose filter ends in
        // NUMEROFACTURA=2 fails, so copies 1 and 3 show that the run goes on past an error.
        if (p.InformeModo == ModoImpresora || p.InformeSQL.endsWith(u'2'))
            throw report::Error(report::Error::Print, QStringLiteral("sin papel"));
    };
    test::messageBoxes().expect(QStringLiteral("No se pudo completar la salida de las facturas:\n"
                                               "Copia Fac000002.PDF: sin papel\n"
                                               "Impresión de las facturas: Error de impresión. Revise impresora\n"
                                               "Impresión de las facturas en papel: Error de impresión. Revise "
                                               "impresora"));
    test::messageBoxes().expect(kPregunta, ui::vbCancel);
    EXPECT_EQ(ejecutar(impresa(QStringLiteral("2"))), Fin::Cancelado);
    // The warning is the first box, ahead of the question, and carries the exclamation icon.
    EXPECT_EQ(test::messageBoxes().shown().front().icon, ui::vbExclamation);
    // Copies 1 and 3 were made without error, yet none reaches the folder because the run was
    // cancelled.
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), QStringList());

    test::messageBoxes().expect(QStringLiteral("No se pudo completar la salida de las facturas:\n"
                                               "Número de copias \"99999\": no es un número de copias"));
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    test::messageBoxes().expect(kConcluido);
    // The hook is removed so that the refused number of copies is the one failure reported.
    // Option5 goes off as well, which leaves no copies to make.
    visor.antes = {};
    billing::EntradaFacturacion e = impresa(QStringLiteral("99999"));
    e.Option5 = false;
    EXPECT_EQ(ejecutar(e), Fin::Grabado);
}

// Fixes the names of the invoice files and that they can be read back. The readers matter as much
// as the writers: comprobarTrasMatar() finds out from a file's name which invoice it belongs to.
TEST(NombresFactura, TheNamesOfTheInvoiceFiles)
{
    using billing::NombreImagenFactura;
    const QDate fecha(2024, 1, 31);
    const struct {
        const char *serie;
        qint64 numero;
        const char *cif, *nombre, *fichero;
    } imagenes[] = {
        {"", 123, "B12345678", "EMPRESA SL", "000123_20240131_B12345678 EMPRESA SL.PDF"},
        {" A ", 123, "B12345678", "EMPRESA SL", "A_000123_20240131_B12345678 EMPRESA SL.PDF"},
        {"", 123, "", "EMPRESA SL", "000123_20240131_ EMPRESA SL.PDF"},
        {"", 123, "B1", "García/Hijos", "000123_20240131_B1 García_Hijos.PDF"},
        {"", 123, "B1", "¿Qué? *Nuevo* <SL> \"Uno\" a|b \\c", "000123_20240131_B1 ¿Qué Nuevo SL Uno a_b _c.PDF"},
        {"", 123, "../x", "N", "000123_20240131_.._x N.PDF"},
        {"", 123, "B1\n", "PEREZ\r\nGARCIA\tSL\u000B", "000123_20240131_B1  PEREZ  GARCIA SL .PDF"},
        {"X-1", 1234567, "B1", "N", "X-1_1234567_20240131_B1 N.PDF"},
    };
    for (const auto &i : imagenes) {
        const QString nombre = NombreImagenFactura(QString::fromUtf8(i.serie), i.numero, fecha,
                                                   QString::fromUtf8(i.cif), QString::fromUtf8(i.nombre));
        EXPECT_EQ(nombre.toUtf8(), QByteArray(i.fichero));
        const auto leida = billing::LeerNombreImagenFactura(nombre);
        ASSERT_TRUE(leida) << i.fichero;
        // The series is passed as it was given, blanks included: " A " must still match the file
        // that begins with "A_".
        EXPECT_TRUE(leida->esDe(QString::fromUtf8(i.serie), i.numero)) << i.fichero;
        EXPECT_EQ(leida->fecha, QStringLiteral("20240131"));
    }
    // The client comes first and the invoice last: client 42 and invoice 123 give
    // 000042_20240131_000123_P.PDF. Both are padded to six digits and a longer number is kept
    // whole.
    EXPECT_EQ(billing::NombreFacturaEmail(42, fecha, 123), QStringLiteral("000042_20240131_000123_P.PDF"));
    EXPECT_EQ(billing::NombreFacturaEmail(1234567, fecha, 123), QStringLiteral("1234567_20240131_000123_P.PDF"));
    EXPECT_EQ(billing::NombreCopiaFactura(42), QStringLiteral("Fac000042.PDF"));
    EXPECT_EQ(billing::NombreCopiaFactura(1234567), QStringLiteral("Fac1234567.PDF"));
    EXPECT_EQ(billing::NombreEFactura(17), QStringLiteral("00000017.xml"));
    // Names that must not be taken for archive images, such as a PDF copy, a name without a date,
    // one with a seven-digit date, and a temporary name.
    for (const char *otro : {"Fac000123.PDF", "000123.PDF", "000123_2024013_X.PDF", "12_000123_X.PDF",
                             "000123_20240131_X.pdf.TMP", "ABCD_12345_20240131_X.PDF"})
        EXPECT_FALSE(billing::LeerNombreImagenFactura(QString::fromUtf8(otro))) << otro;
    // The series is compared without regard to case, but a file with a series never matches an
    // invoice without one. The number must match whole, so 123 is not 1230.
    const auto a = billing::LeerNombreImagenFactura(QStringLiteral("a_000123_20240131_X N.PDF"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->esDe(QStringLiteral("A"), 123));
    EXPECT_FALSE(a->esDe(QString(), 123));
    EXPECT_FALSE(a->esDe(QStringLiteral("A"), 1230));
    // The mark .ENVIADO before the extension says the file was sent. It still belongs to the same
    // client and invoice.
    const auto enviado = billing::LeerNombreFacturaEmail(QStringLiteral("000042_20240131_000123_P.ENVIADO.PDF"));
    ASSERT_TRUE(enviado);
    EXPECT_TRUE(enviado->enviado);
    EXPECT_TRUE(enviado->esDe(42, 123));
}

// An invoice archived again under the same series and number must leave one image, even when its
// date or the client's name has changed since.
TEST_F(Salida, ArchivingAnInvoiceReplacesTheEarlierImagesOfItsSeriesAndNumberOnly)
{
    test::Cliente c;
    c.id = 42;
    c.nombre = QStringLiteral("García/Hijos *SL?");
    c.cif = QStringLiteral("B12345678");
    cliente(c);
    albaran(42, QDate(2024, 1, 10), QStringLiteral("Trabajo"), 100);
    // The first two belong to invoice 123 without a series and must go, in spite of another date,
    // another name or a lower-case extension. The others stay: series A, a PDF copy, invoice 124,
    // and 0001230, which is invoice 1230.
    const QStringList antes = {"000123_20230101_X OTRO.PDF", "000123_20240131_B12345678 OTRO NOMBRE.pdf",
                               "A_000123_20240131_B EMPRESA.PDF", "Fac000123.PDF", "000124_20240131_B OTRA.PDF",
                               "0001230_20240131_B OTRA.PDF"};
    for (const QString &n : antes)
        dir.write(QStringLiteral("datos/Facturas2026/") + n, "x");
    billing::EntradaFacturacion e = impresa();
    // Without this the run would write its own Fac000123.PDF and the check that the existing one
    // is left alone would prove nothing.
    e.Option5 = false;
    e.Text[4] = QStringLiteral("123");
    e.Text[5] = QStringLiteral("31/01/2024");
    ASSERT_EQ(grabar(e), Fin::Grabado);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")),
              (QStringList{"0001230_20240131_B OTRA.PDF", "000123_20240131_B12345678 García_Hijos SL.PDF",
                           "000124_20240131_B OTRA.PDF", "A_000123_20240131_B EMPRESA.PDF", "Fac000123.PDF"}));
}

// The pending e-mail file of the same client and invoice is replaced although its date differs,
// 31/01 against 15/02. The one marked as sent is a record and stays, and so do the files of
// another client or another invoice.
TEST_F(Salida, ASecondRunForTheSameClientAndNumberReplacesThePendingFileAndKeepsTheSentOne)
{
    test::Cliente c;
    c.id = 42;
    c.nombre = QStringLiteral("CLIENTE 42");
    c.email = true;
    cliente(c);
    // The same object is used again, so client 43 is billed by e-mail too. It has no delivery note
    // and gets no invoice, so its file must stay as it was.
    c.id = 43;
    c.nombre = QStringLiteral("CLIENTE 43");
    cliente(c);
    albaran(42, QDate(2024, 1, 10), QStringLiteral("Trabajo"), 100);
    for (const char *n : {"000042_20240131_000123_P.PDF", "000042_20240110_000123_P.ENVIADO.PDF",
                          "000043_20240131_000123_P.PDF", "000042_20240131_000124_P.PDF"})
        dir.write(QStringLiteral("datos/FacturasPorEmail/2024/") + QString::fromUtf8(n), "x");
    billing::EntradaFacturacion e = impresa();
    e.Option5 = false;
    e.Text[4] = QStringLiteral("123");
    e.Text[5] = QStringLiteral("15/02/2024");
    ASSERT_EQ(grabar(e), Fin::Grabado);
    EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2024")),
              (QStringList{"000042_20240110_000123_P.ENVIADO.PDF", "000042_20240131_000124_P.PDF",
                           "000042_20240215_000123_P.PDF", "000043_20240131_000123_P.PDF"}));
    // The content is read as well, because the files written beforehand hold just an "x".
    EXPECT_EQ(clientesDe(datos + QStringLiteral("/FacturasPorEmail/2024/000042_20240215_000123_P.PDF")),
              QStringList{"CLIENTE 42"});
}

TEST_F(Salida, WithoutClientsByEMailTheHandOffFoldersAreMadeAndEmpty)
{
    test::Cliente c;
    c.id = 1;
    cliente(c);
    albaran(1, QDate(2026, 3, 1), QStringLiteral("Trabajo"), 100);
    billing::EntradaFacturacion e = impresa();
    e.Option5 = false;
    ASSERT_EQ(grabar(e), Fin::Grabado);
    // The folder is checked by itself, since an empty list of files would not tell a folder that
    // is empty from one that was never made.
    EXPECT_TRUE(QFileInfo(datos + QStringLiteral("/FacturasPorEmail/2026")).isDir());
    EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2026")), QStringList());
}

// Once the commit is done the invoices stand, whatever happens to the files. The archive is the
// step that fails here, while the PDF copies and the e-mail file, which go to the folders of 2025,
// must still be put in place.
TEST_F(Salida, FilesThatFailAfterTheCommitAreListedAndTheCommitStands)
{
    tresClientes();
    // The archive folder of the working year cannot be made: a file stands in its place.
    // (The invoice date's year has its own folders, which the run makes before it starts.)
    dir.write(QStringLiteral("datos/Facturas2026"), "no es una carpeta");
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    // The warning contains a path that changes with each test run, so it is answered without
    // giving its text, and its beginning is checked below.
    test::messageBoxes().answer(ui::vbOK);
    billing::EntradaFacturacion e = impresa();
    // This date takes the copies and the e-mail file to the 2025 folders, away from the blocked
    // Facturas2026.
    e.Text[5] = QStringLiteral("30/12/2025");
    EXPECT_EQ(ejecutar(e), Fin::Grabado);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.icon, ui::vbExclamation);
    EXPECT_TRUE(caja.text.startsWith(QStringLiteral(
        "Las facturas se han grabado, pero no se pudieron escribir estos ficheros:\nNo se encuentra la ruta de "
        "acceso: ")))
        << caja.text.toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Facturas2026")), QStringList{"3"});
    EXPECT_EQ(ficheros(QStringLiteral("FacturasPorEmail/2025")), QStringList{"000002_20251230_000002_P.PDF"});
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2025")),
              (QStringList{"Fac000001.PDF", "Fac000002.PDF", "Fac000003.PDF"}));
    // The number moves on to 4 in spite of the warning, because invoices 1 to 3 are saved.
    EXPECT_EQ(ventana.siguienteNumero, QStringLiteral("4"));
}

// A killed run can leave files under their temporary names. The next run clears them even when it
// finds nothing to bill, but only where the name is that of an invoice file with the temporary
// suffix.
TEST_F(Salida, FilesLeftByAKilledRunAreRemovedByTheNextOne)
{
    const QStringList restos = {"Facturas2026/Fac000007.PDF.TMP", "Facturas2026/000007_20261221_ X.PDF.TMP",
                                "E-Facturas2026/00000007.xml.TMP", "FacturasPorEmail/2026/000001_20261221_000007_P.PDF.TMP"};
    // Near misses that must stay: a .TMP that is no invoice file, a finished PDF copy, and a name
    // with a different suffix.
    const QStringList ajenos = {"Facturas2026/notas.TMP", "Facturas2026/Fac000007.PDF", "E-Facturas2026/otro.xml.tmp2"};
    for (const QString &f : restos + ajenos)
        dir.write(QStringLiteral("datos/") + f, "x");
    test::messageBoxes().expect(kNadaQueFacturar);
    ejecutar(entrada());
    for (const QString &f : restos)
        EXPECT_FALSE(QFileInfo::exists(datos + QLatin1Char('/') + f)) << f.toStdString();
    for (const QString &f : ajenos)
        EXPECT_TRUE(QFileInfo::exists(datos + QLatin1Char('/') + f)) << f.toStdString();
}

// A reader in another program holds its read transaction while the user is asked.
ZVK_TEST_CHILD(lectorAbierto)
{
    db::Database d = db::Database::open(args.value(0), db::OpenMode::ReadOnly);
    // BEGIN alone takes no lock in SQLite; the first read does. The SELECT takes the shared lock,
    // and the open transaction keeps it.
    d.executeScript(QStringLiteral("BEGIN; SELECT COUNT(*) FROM CLIENTES;"));
    // Tells the parent that the lock is held. The flush is needed because output to a pipe is
    // buffered and the line would otherwise wait there during the sleep.
    std::printf("leyendo\n");
    std::fflush(stdout);
    // Long enough to outlast the parent's run, which normally kills this process first. If the
    // parent dies, the lock goes away by itself after a minute.
    QThread::sleep(60);
    return 0;
}

TEST_F(Salida, ACommitThatFailsBusyShowsTheErrorAndSavesNothing)
{
    ZVK_SOLO_EN_FICHERO("a reader blocks the commit of a file; a server's readers do not");
    tresClientes();
    // A full dump, taken before the reader starts, so that the comparison after the failure covers
    // the whole database and not just the invoice tables.
    const QString antes = volcado();
    const auto lector = test::startChild(QStringLiteral("lectorAbierto"), {base});
    // The run must not start before the reader holds its lock, or the commit could succeed.
    ASSERT_TRUE(lector->waitForReadyRead(10000));
    test::messageBoxes().expect(kPregunta, ui::vbOK);
    test::messageBoxes().answer(ui::vbOK);
    billing::EntradaFacturacion e = impresa();
    e.Text[4] = QStringLiteral("7");
    EXPECT_EQ(ejecutar(e), Fin::Error);
    lector->kill();
    lector->waitForFinished();
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_TRUE(caja.text.startsWith(QStringLiteral("Error de proceso 5\n"))) << caja.text.toStdString();
    // The failed commit has to take back everything the run wrote inside its transaction.
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), QStringList());
    // The number typed was 7 and three invoices would have led to 10. The failed run leaves the
    // offer at 1.
    EXPECT_EQ(ventana.siguienteNumero, QStringLiteral("1"));
}

// The kill tests' child: a printed run with a PDF copy of each invoice, or with electronic
// output ("efactura"), OK answered. It prints when the run has committed and when it ends, in
// milliseconds from its start. Given a point and a count, it kills itself when it reaches that
// point for that time.
ZVK_TEST_CHILD(facturarImpreso)
{
    QElapsedTimer reloj;
    reloj.start();
    // The child is a new process without the fixture, so it has to set the globals of the billing
    // code itself: the paths, the tables, the office name and the main database.
    billing::Valores.reset();
    billing::RutaBaseDatos = args.value(0);
    billing::CarpetaDatos = test::carpetaDatosDeHijo(args.value(0), args.value(1));
    billing::TablaFacturas = QStringLiteral("Facturas2026");
    billing::TablaAlbaranes = QStringLiteral("Albaranes2026");
    billing::NombreDespacho = test::kDespacho;
    billing::BdPrincipal = db::Database::open(args.value(0));
    test::VisorGrabado visor;
    visor.carpeta = args.value(1);
    struct Ventana final : billing::AnfitrionFacturacion {
        QElapsedTimer *reloj = nullptr;
        // No point has the value -1, so without the extra arguments the child runs to its end.
        // That is how the uninterrupted run and the kills at random moments use it.
        int parada = -1;
        int veces = 0;
        void Punto(billing::PuntoFacturacion punto) override
        {
            if (punto == billing::PuntoFacturacion::Grabado) {
                std::printf("grabado %lld\n", static_cast<long long>(reloj->elapsed()));
                // The line must leave the buffer at once, because a SIGKILL discards whatever is
                // still in it.
                std::fflush(stdout);
            }
            // The counter goes down only when the chosen point is reached, since && skips the
            // second part otherwise. With a count of 4 the fourth visit kills. SIGKILL cannot be
            // caught, so no destructor and no rollback runs, just as when another program kills
            // the process.
            if (int(punto) == parada && --veces == 0)
                ::kill(::getpid(), SIGKILL);
        }
    } ventana;
    ventana.reloj = &reloj;
    // The arguments are the database, the folder for the prints, the kind of output and, for a
    // kill at a point, the number of the point and the count.
    if (args.size() >= 5) {
        ventana.parada = args.value(3).toInt();
        ventana.veces = args.value(4).toInt();
    }
    billing::EntradaFacturacion e;
    e.Text[4] = QStringLiteral("1");
    // The year must be that of the tables named above, because comprobarTrasMatar() looks for the
    // files in the 2026 folders.
    e.Text[5] = QStringLiteral("21/12/2026");
    e.Text[6] = QStringLiteral("1");
    e.Option5 = true;
    e.salida = args.value(2) == QLatin1String("efactura") ? SalidaFacturacion::EFactura : SalidaFacturacion::Impresora;
    // One answer for the question and one for the closing box. Nobody is there to answer, so a run
    // needs both ready beforehand.
    test::messageBoxes().answer(ui::vbOK);
    test::messageBoxes().answer(ui::vbOK);
    billing::ProcesarFacturacion proceso(e, visor, ventana);
    proceso.Ejecutar();
    std::printf("fin %lld\n", static_cast<long long>(reloj.elapsed()));
    // Anything but a commit gives 1, which makes the ASSERT on the uninterrupted run in
    // prepararMatanza() fail.
    return proceso.fin() == Fin::Grabado ? 0 : 1;
}

// A run of `salida` (the child's argument) over `clientes` clients, every third billed by
// e-mail, each with a note and a payment on account; the files as they are before it kept,
// and the tables after an uninterrupted run, with its length and the moment of its commit.
void Salida::prepararMatanza(const QString &salida, int clientes)
{
    for (int id = 1; id <= clientes; ++id) {
        test::Cliente c;
        c.id = id;
        c.nombre = QStringLiteral("CLIENTE %1").arg(id);
        c.email = id % 3 == 0;
        cliente(c);
        // The amount differs from client to client, 101 for the first and 102 for the second, so
        // that rows exchanged between invoices would show in the comparison.
        albaran(id, QDate(2026, 3, 1), QStringLiteral("Trabajo"), 100 + id);
        entrega(id, db::Money(10));
    }
    // Both handles are closed before the files are copied, and they stay closed during the kills,
    // because deNuevo() replaces the files under them. The two kill loops open them again at their
    // end.
    bd.close();
    billing::BdPrincipal.close();
    guardarBase(QStringLiteral("original.mdb"));
    QFile::copy(temporal, dir.file(QStringLiteral("temporal-original.mdb")));
    matanza.previo = estadoTablas();
    // The uninterrupted run starts from the same restored state as the killed ones, so its tables
    // and times can be compared with theirs.
    deNuevo();
    matanza.argumentos = {base, datos + QStringLiteral("/impresiones"), salida};
    QElapsedTimer reloj;
    reloj.start();
    QByteArray salidaHijo;
    ASSERT_EQ(test::runChild(QStringLiteral("facturarImpreso"), matanza.argumentos, &salidaHijo, 120000), 0);
    matanza.duracion = reloj.elapsed();
    matanza.posterior = estadoTablas();
    // If the run changed nothing, "antes" and "después" would be the same and the kill tests would
    // prove nothing.
    ASSERT_NE(matanza.posterior, matanza.previo);
    // When the commit came, in the parent's time (the child counts from its own start).
    const auto marca = [&](const char *que) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1 (\\d+)").arg(QLatin1String(que))).match(QString::fromUtf8(salidaHijo));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    };
    ASSERT_GE(marca("grabado"), 0) << salidaHijo.toStdString();
    // The part of the parent's time that the child did not count is taken as spent before the
    // child's clock started. With a length of 1200, "fin 1000" and "grabado 700", the commit is
    // set at 700 + 200 = 900 ms.
    matanza.grabado = marca("grabado") + (matanza.duracion - marca("fin"));
}

// The tables a run writes, row by row.
QStringList Salida::estadoTablas() const
{
    // The letter in the first column tells the tables apart, and the NULL fills the sixth column,
    // since UNION ALL needs the same number in each part. Sorting by table and id makes two equal
    // states give equal lists.
    static const QString tablas = QStringLiteral(
        "SELECT 'F', IdFactura, IdCliente, Base, \"Líquido\", Serie FROM Facturas2026 UNION ALL "
        "SELECT 'A', IdAlbaran, IdCliente, Facturado, IdFactura, ORDEN FROM Albaranes2026 UNION ALL "
        "SELECT 'W', IdAlbaran, IdCliente, Facturado, IdFactura, ORDEN FROM \"FACTURACIÓN\" UNION ALL "
        "SELECT 'E', IdEntrega, idCliente, Facturado, Importe, NULL FROM ENTREGASACUENTA ORDER BY 1, 2");
    db::Database d = db::Database::open(base);
    const QStringList r = filas(d, tablas);
    // Closed at once, so that this reader holds no lock and no open file when the next child
    // starts or deNuevo() replaces the database.
    d.close();
    return r;
}

// The databases and folders as they were before the run.
void Salida::deNuevo()
{
    // The journal has to go with its database: SQLite would play a leftover journal of the killed
    // run back into the fresh copy. The database must go too, since QFile::copy() does not
    // overwrite an existing file.
    for (const QString &f : {temporal, temporal + QStringLiteral("-journal")})
        QFile::remove(f);
    restaurarBase(QStringLiteral("original.mdb"));
    QFile::copy(dir.file(QStringLiteral("temporal-original.mdb")), temporal);
    for (const char *c : {"Facturas2026", "FacturasPorEmail", "E-Facturas2026", "impresiones"})
        QDir(datos + QLatin1Char('/') + QString::fromUtf8(c)).removeRecursively();
    // The child's viewer is given this folder for its prints, and it was removed just above.
    QDir().mkpath(datos + QStringLiteral("/impresiones"));
}

// After a killed run: both files sound, the tables as before the run or as after it (which,
// "antes" or "después"), and no final-named file of an invoice that is not saved.
QString Salida::comprobarTrasMatar()
{
    for (const QString &f : {base, temporal}) {
        if (db::isServerAddress(f)) // a server keeps its own files sound
            continue;
        // This comes before the tables are read. When a kill left a journal behind, SQLite rolls
        // the unfinished transaction back on the first access, and the integrity check then sees
        // the recovered file.
        db::Database d = db::Database::open(f);
        EXPECT_EQ(d.scalar(QStringLiteral("PRAGMA integrity_check")).toText(), QStringLiteral("ok")) << f.toStdString();
        d.close();
    }
    const QStringList ahora = estadoTablas();
    // The third value means that part of the run was saved and part was not. No caller accepts it.
    const QString tablas = ahora == matanza.previo      ? QStringLiteral("antes")
                           : ahora == matanza.posterior ? QStringLiteral("después")
                                                        : QStringLiteral("MEZCLADAS");
    // The numbers of the saved invoices. The check goes one way: a file needs its invoice, but an
    // invoice may lack its files, because a kill soon after the commit comes before they are put
    // in place.
    QSet<qint64> grabadas;
    {
        db::Database d = db::Database::open(base);
        for (const db::Row &r : d.query(QStringLiteral("SELECT IdFactura FROM Facturas2026")))
            grabadas.insert(r.integer(0));
    }
    for (const QString &n : ficheros(QStringLiteral("Facturas2026"))) {
        // A file under its temporary name may be left by a kill at any point, and the next run
        // removes it.
        if (n.endsWith(billing::kSufijoTemporal))
            continue;
        const auto imagen = billing::LeerNombreImagenFactura(n);
        // A name that is not an archive image is read as a PDF copy: Fac000042.PDF has 13
        // characters, and the 13 - 7 = 6 after "Fac" give 42. A name that fits neither form turns
        // into 0, which no saved invoice has, so it fails the check.
        const qint64 numero = imagen ? imagen->numero.toLongLong() : n.mid(3, n.size() - 7).toLongLong();
        EXPECT_TRUE(grabadas.contains(numero)) << n.toStdString();
    }
    for (const QString &n : ficheros(QStringLiteral("FacturasPorEmail/2026"))) {
        if (n.endsWith(billing::kSufijoTemporal))
            continue;
        const auto f = billing::LeerNombreFacturaEmail(n);
        // A name that cannot be read counts as a failure too.
        EXPECT_TRUE(f && grabadas.contains(f->numero.toLongLong())) << n.toStdString();
    }
    for (const QString &n : ficheros(QStringLiteral("E-Facturas2026"))) {
        if (n.endsWith(billing::kSufijoTemporal))
            continue;
        // Without the four characters of ".xml", 00000017.xml is invoice 17.
        EXPECT_TRUE(grabadas.contains(n.chopped(4).toLongLong())) << n.toStdString();
    }
    return tablas;
}

// A run of `salida` over a hundred clients killed `muertes` times, once at a random moment of
// each stretch of its length: half of them up to the commit, half after it, so that kills land
// inside the writes too (the database's commit, a PDF half written, a rename).
void Salida::matarEnCualquierMomento(const QString &salida, int muertes)
{
    prepararMatanza(salida, 100);
    // An ASSERT inside prepararMatanza() returns from that function alone. Going on would use
    // times and tables that were never set.
    if (HasFatalFailure())
        return;
    // The seed is printed and put in each trace, so that the waits of a failing run can be drawn
    // again, although the exact instruction hit still depends on the machine.
    const quint32 semilla = QRandomGenerator::global()->generate();
    std::printf("kill test seed %u, uninterrupted run %lld ms, committed after %lld ms\n", semilla,
                static_cast<long long>(matanza.duracion), static_cast<long long>(matanza.grabado));
    QRandomGenerator azar(semilla);
    const qint64 grabado = matanza.grabado, duracion = matanza.duracion;
    for (int k = 0; k < muertes; ++k) {
        const int antes = muertes / 2;
        // With 8 kills, the commit at 800 ms and the end at 1000 ms, the first four waits fall in
        // stretches of 200 ms, from 0-200 to 600-800, and the other four in stretches of 50 ms,
        // from 800-850 to 950-1000.
        const int espera = k < antes ? int(grabado * (k + azar.generateDouble()) / antes)
                                     : int(grabado + (duracion - grabado) * (k - antes + azar.generateDouble())
                                                         / (muertes - antes));
        SCOPED_TRACE("kill after " + std::to_string(espera) + " ms, seed " + std::to_string(semilla));
        deNuevo();
        auto hijo = test::startChild(QStringLiteral("facturarImpreso"), matanza.argumentos);
        ASSERT_TRUE(hijo->waitForStarted());
        QThread::msleep(espera);
        ::kill(pid_t(hijo->processId()), SIGKILL);
        hijo->waitForFinished(10000);
        const QString tablas = comprobarTrasMatar();
        // Both whole states are accepted here. The speed of each run varies, so the wait does not
        // tell for certain on which side of the commit the kill fell.
        EXPECT_NE(tablas, QStringLiteral("MEZCLADAS"));
        std::printf("killed after %d ms: tables %s\n", espera, qPrintable(tablas));
    }
    // Opens again the two handles that prepararMatanza() closed, so that the fixture ends with a
    // working database.
    billing::BdPrincipal = db::Database::open(base);
    bd = billing::BdPrincipal;
}

// The points where the run is killed, every phase of it: before and after each kind of file
// (the report rows, the PDF copies or electronic invoices under their temporary names, the
// prints, the files put in place, the e-mail files, the archive images), inside the writing
// that follows the confirmation, just before and just after the commit, and the first and the
// last of the per-invoice ones. Four clients, the third billed by e-mail.
struct PuntoDeMuerte {
    const char *salida; // the child's output: "impresora" or "efactura"
    billing::PuntoFacturacion punto;
    int vez;            // killed the vez-th time it is reached
    const char *tablas; // "antes" or "después" of the run
};

using P = billing::PuntoFacturacion;
// With four clients, 1 and 4 are the first and the last visit of a point reached once for each
// invoice; the e-mail point comes once, for client 3. What changes the expected tables is Grabado:
// a kill at FacturaGrabada, even for the last invoice, is still inside the transaction and must
// leave them as before.
const PuntoDeMuerte kPuntosDeMuerte[] = {
    {"impresora", P::Iniciado, 1, "antes"},
    {"impresora", P::FacturaHecha, 1, "antes"},
    {"impresora", P::CopiaEscrita, 1, "antes"},
    {"impresora", P::CopiaEscrita, 4, "antes"},
    {"impresora", P::SalidaHecha, 1, "antes"},
    {"impresora", P::AntesDeGrabar, 1, "antes"},
    {"impresora", P::FacturaGrabada, 1, "antes"},
    {"impresora", P::FacturaGrabada, 4, "antes"},
    {"impresora", P::Grabado, 1, "después"},
    {"impresora", P::EmailEscrito, 1, "después"},
    {"impresora", P::ImagenArchivada, 1, "después"},
    {"impresora", P::ImagenArchivada, 4, "después"},
    {"impresora", P::Colocados, 1, "después"},
    {"impresora", P::Terminado, 1, "después"},
    {"efactura", P::Iniciado, 1, "antes"},
    {"efactura", P::FacturaHecha, 4, "antes"},
    {"efactura", P::EFacturaEscrita, 1, "antes"},
    {"efactura", P::EFacturaEscrita, 4, "antes"},
    {"efactura", P::SalidaHecha, 1, "antes"},
    {"efactura", P::AntesDeGrabar, 1, "antes"},
    {"efactura", P::FacturaGrabada, 4, "antes"},
    {"efactura", P::Grabado, 1, "después"},
    {"efactura", P::EmailEscrito, 1, "después"},
    {"efactura", P::ImagenArchivada, 1, "después"},
    {"efactura", P::Colocados, 1, "después"},
    {"efactura", P::Terminado, 1, "después"},
};

void Salida::matarEnCadaPunto(const QString &salida)
{
    prepararMatanza(salida, 4);
    if (HasFatalFailure())
        return;
    for (const PuntoDeMuerte &p : kPuntosDeMuerte) {
        // The table holds both kinds of output, and each test runs the rows of its own, since the
        // reference tables come from that kind of run.
        if (salida != QLatin1String(p.salida))
            continue;
        SCOPED_TRACE("killed at point " + std::to_string(int(p.punto)) + ", time " + std::to_string(p.vez));
        deNuevo();
        // The point and the count go after the three common arguments, where the child looks for
        // them.
        auto hijo = test::startChild(QStringLiteral("facturarImpreso"),
                                     matanza.argumentos + QStringList{QString::number(int(p.punto)), QString::number(p.vez)});
        ASSERT_TRUE(hijo->waitForFinished(60000));
        // QProcess reports a process ended by a signal as a crash. A normal exit means that the
        // run finished without reaching the point that many times.
        EXPECT_EQ(hijo->exitStatus(), QProcess::CrashExit) << "the run never reached the point";
        // Here the side of the commit is known, so the exact state is asked for and not just an
        // unmixed one.
        EXPECT_EQ(comprobarTrasMatar(), QString::fromUtf8(p.tablas));
    }
    billing::BdPrincipal = db::Database::open(base);
    bd = billing::BdPrincipal;
}

TEST_F(Salida, ARunKilledAtAnyMomentLeavesTheTablesBeforeOrAfterAndNoFileOfAnUnsavedInvoice)
{
    // Eight kills over a hundred clients, four before the commit and four after it. Each one
    // restores the databases and runs a new child.
    matarEnCualquierMomento(QStringLiteral("impresora"), 8);
}

TEST_F(Salida, AnElectronicRunKilledAtAnyMomentLeavesNoXmlOfAnUnsavedInvoice)
{
    // The schema is put in the test's folder first, because the helper starts its uninterrupted
    // electronic run straight away. The printed runs do without it.
    ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/templates/efactura.xsd"),
                            dir.file(QStringLiteral("efactura.xsd"))));
    matarEnCualquierMomento(QStringLiteral("efactura"), 8);
}

// The fixed counterpart of the random kills: it reaches the same phases on each run of the tests,
// whatever the speed of the machine.
TEST_F(Salida, ARunKilledAtEachOfItsPointsLeavesTheTablesBeforeOrAfterAndNoFileOfAnUnsavedInvoice)
{
    matarEnCadaPunto(QStringLiteral("impresora"));
}

TEST_F(Salida, AnElectronicRunKilledAtEachOfItsPointsLeavesNoXmlOfAnUnsavedInvoice)
{
    ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("/templates/efactura.xsd"),
                            dir.file(QStringLiteral("efactura.xsd"))));
    matarEnCadaPunto(QStringLiteral("efactura"));
}

} // namespace
