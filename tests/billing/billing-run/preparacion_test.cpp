// The run's preparation on real files: the refusals before anything is opened, the settings
// it reads, the folders, the selection of delivery notes and its summary per client, and
// that a run rolled back leaves the main database as it was.
#include "billing/billing-run/nombresfactura.h"
#include "tests/billing/billing-run/facturacion.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using billing::ProcesarFacturacion;
using billing::SalidaFacturacion;
using Fin = ProcesarFacturacion::Fin;

// Adds to the common fixture what the before-and-after checks need: the raw bytes of a file, and a
// report row numbered 99 whose survival tells whether a run got as far as emptying INFORMES.
class Preparacion : public test::Facturacion {
protected:
    // A file that cannot be opened reads as empty.
    QByteArray bytes(const QString &fichero) const
    {
        QFile f(fichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Client 1 with one pending note, and a report row of the run before.
    void clienteConAlbaran()
    {
        test::Cliente c;
        c.id = 1;
        cliente(c);
        albaran(1, QDate(2026, 3, 1), QStringLiteral("Consulta"), 100);
        filaInforme();
    }
    // INFORMES lives in the temporary database, apart from the main one, so volcado() comparisons
    // are paired with a query on this row. The connection is closed here so that the test holds
    // nothing open there when the run starts.
    void filaInforme()
    {
        db::Database t = db::Database::open(temporal);
        t.execute(QStringLiteral("INSERT INTO INFORMES (NumeroFactura, TextoAlbaran) VALUES (99, 'anterior')"));
        t.close();
    }
};

TEST(NombrePlantillaFactura, AddsTheExtensionOnceWhateverItsCase)
{
    const struct {
        const char *ajuste, *nombre;
    } casos[] = {
        {"", "9facDemo.rpt"},          {"   ", "9facDemo.rpt"},      {"9Fac0001", "9Fac0001.rpt"},
        {"Mia.rpt", "Mia.rpt"},        {"Mia.RPT", "Mia.RPT"},        {" 9FacRec01 ", "9FacRec01.rpt"},
        {"x.rpt.bak", "x.rpt.bak.rpt"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(billing::NombrePlantillaFactura(QString::fromUtf8(c.ajuste)), QString::fromUtf8(c.nombre))
            << c.ajuste;
}

// Blanks around the series are tolerated, as in " b ", but not inside it, as in "A B". Letters go
// beyond ASCII: "Ñ" is accepted, which is why the texts are read as UTF-8.
TEST(SerieAdmitida, LettersDigitsAndDashOnly)
{
    for (const char *s : {"", "  ", "A", " b ", "ABC", "A-1", "Ñ", "12"})
        EXPECT_TRUE(billing::SerieAdmitida(QString::fromUtf8(s))) << s;
    for (const char *s : {"A/", "..", "*", "?1", "A B", "a\\", "_", ".", "A:"})
        EXPECT_FALSE(billing::SerieAdmitida(QString::fromUtf8(s))) << s;
}

// The client has a note ready to bill, so an unchanged database is due to the refusal and not to a
// lack of work.
TEST_F(Preparacion, ASeriesThatCouldNameOtherFilesIsRefusedBeforeAnythingIsWritten)
{
    clienteConAlbaran();
    const QString antes = volcado();
    for (const char *serie : {"A/", "..", "*", "?1"}) {
        SCOPED_TRACE(serie);
        billing::EntradaFacturacion e = entrada(SalidaFacturacion::Impresora);
        e.Text[7] = QString::fromUtf8(serie);
        test::messageBoxes().expect(
            QStringLiteral("La serie \"%1\" no es válida: solo puede llevar letras, números y el guion (-), "
                           "o quedar vacía.")
                .arg(QString::fromUtf8(serie)));
        EXPECT_EQ(ejecutar(e), Fin::Rechazado);
        EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    }
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(informes(QStringLiteral("SELECT TextoAlbaran FROM INFORMES")), QStringList{"anterior"});
    EXPECT_FALSE(QFileInfo::exists(datos + QStringLiteral("/E-Facturas2026")));
    // The refusal comes before the window is handed a next number; runs that fail later do hand it
    // over, as the tests of failures below check.
    EXPECT_TRUE(ventana.siguienteNumero.isEmpty());
}

TEST_F(Preparacion, AMissingTemplateStopsABillingRunBeforeItOpensAnything)
{
    clienteConAlbaran();
    // The setting has no extension; the message must name the file as NombrePlantillaFactura
    // completes it, MiFactura.rpt.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("RptFactura"), QStringLiteral("MiFactura"));
    // Both handles on the main database are closed before its bytes are read, so that the
    // comparison is between files at rest. It is then opened again, because the run works through
    // billing::BdPrincipal.
    bd.close();
    billing::BdPrincipal.close();
    const QByteArray antes = bytes(base);
    billing::BdPrincipal = db::Database::open(base);
    bd = billing::BdPrincipal;

    test::messageBoxes().expect(QStringLiteral("No se localiza la plantilla del modelo de factura seleccionado\n"
                                               "Plantilla: MiFactura.rpt\nSeleccione una plantilla existente"));
    EXPECT_EQ(ejecutar(entrada(SalidaFacturacion::Impresora)), Fin::Rechazado);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Falta modelo de factura"));
    EXPECT_EQ(caja.icon, ui::vbCritical);
    bd.close();
    billing::BdPrincipal.close();
    // Comparing bytes is stricter than comparing volcado(): it also shows a write that leaves the
    // same rows behind.
    EXPECT_EQ(bytes(base), antes);
    EXPECT_EQ(informes(QStringLiteral("SELECT TextoAlbaran FROM INFORMES")), QStringList{"anterior"});
    EXPECT_FALSE(QFileInfo::exists(datos + QStringLiteral("/E-Facturas2026")));
}

// With the template gone, the run must still reach the notice that there is nothing to bill,
// instead of being refused with Fin::Rechazado.
TEST_F(Preparacion, PreBillingRunsWithoutTheInvoiceTemplate)
{
    QFile::remove(dir.file(QStringLiteral("9facDemo.rpt")));
    billing::EntradaFacturacion e = entrada();
    e.EsPrefacturacion = true;
    test::messageBoxes().expect(kNadaQueFacturar);
    EXPECT_EQ(ejecutar(e), Fin::Prefacturacion);
}

// Having nothing to bill is no failure: each kind of preview ends with its own usual result, after
// an information box and without asking the viewer for anything.
TEST_F(Preparacion, APreviewWithNothingToBillSaysSoAndShowsNoPage)
{
    for (const bool prefacturacion : {false, true}) {
        SCOPED_TRACE(prefacturacion ? "pre-billing" : "screen");
        billing::EntradaFacturacion e = entrada();
        e.EsPrefacturacion = prefacturacion;
        test::messageBoxes().expect(kNadaQueFacturar);
        EXPECT_EQ(ejecutar(e), prefacturacion ? Fin::Prefacturacion : Fin::Pantalla);
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Facturación"));
        EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
        EXPECT_TRUE(visor.solicitudes.empty()) << "no empty page";
    }
}

TEST_F(Preparacion, RatesAndTheLineOrderAreReadFromTheSettings)
{
    // A missing VAT setting is the settings window's 16; a missing withholding is 0.
    const struct {
        // The number is read up to the first character that cannot belong to it, skipping blanks,
        // and only a point is decimal: "21,5" is 21, "21.5" is 21.5 and " 1 6" is 16. An empty VAT
        // setting gives 0, unlike a missing one, which gives 16.
        const char *texto; // nullptr: no such key
        std::int64_t iva, irpf;
    } tipos[] = {{"21,5", 210000, 210000}, {nullptr, 160000, 0}, {"21.5", 215000, 215000},
                 {"abc", 0, 0},            {" 1 6", 160000, 160000}, {"", 0, 0}};
    for (const auto &t : tipos) {
        SCOPED_TRACE(t.texto ? t.texto : "(none)");
        // Removing the whole file keeps the keys of the previous row from reaching the one with no
        // key. The year of the exercise goes with it and has to be written again.
        QFile::remove(ini);
        ajuste(QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QStringLiteral("2026"));
        if (t.texto) {
            ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIVA"), QString::fromUtf8(t.texto));
            ajuste(QStringLiteral("Facturación"), QStringLiteral("TipoIRPF"), QString::fromUtf8(t.texto));
        }
        test::messageBoxes().expect(kNadaQueFacturar);
        // The run is built here instead of through ejecutar() because the rates are asked of the
        // object once it has finished. With no notes stored it ends at the notice, after reading
        // its settings.
        billing::ProcesarFacturacion proceso(entrada(), visor, ventana);
        proceso.Ejecutar();
        EXPECT_EQ(proceso.TipoIVA(), db::Money::fromUnits(t.iva));
        EXPECT_EQ(proceso.TipoIRPF(), db::Money::fromUnits(t.irpf));
    }
    // Fee lines go first only for 1; what is no number counts as 0, and the run goes on.
    const struct {
        const char *texto;
        bool primero;
    } ordenes[] = {{"1", true}, {"1,0", true}, {"0", false}, {"2", false}, {"", false}, {"abc", false}};
    for (const auto &o : ordenes) {
        SCOPED_TRACE(o.texto);
        // The same key is overwritten on every turn, so here the settings file need not be
        // removed.
        ajuste(QStringLiteral("PRIMERAIMPRESION"), QStringLiteral("HONORARIOS"), QString::fromUtf8(o.texto));
        test::messageBoxes().expect(kNadaQueFacturar);
        billing::ProcesarFacturacion proceso(entrada(), visor, ventana);
        proceso.Ejecutar();
        EXPECT_EQ(proceso.fin(), Fin::Pantalla);
        EXPECT_EQ(proceso.HonorariosPrimero(), o.primero);
    }
}

// The year in the folder names comes from the invoice date, not from the exercise 2026, and an
// empty date gives names without a year. Each row has a year of its own, so a folder left by one
// row cannot satisfy another.
TEST_F(Preparacion, TheFoldersOfTheInvoiceDateAreMadeInEveryMode)
{
    const struct {
        SalidaFacturacion salida;
        bool prefacturacion;
        bool copia;
        const char *fecha;
        const char *eFacturas, *facturas; // nullptr: not made
    } casos[] = {
        {SalidaFacturacion::Pantalla, false, true, "21/12/2026", "E-Facturas2026", "Facturas2026"},
        {SalidaFacturacion::Pantalla, true, true, "02/01/2025", "E-Facturas2025", "Facturas2025"},
        {SalidaFacturacion::Pantalla, false, false, "15/06/2024", "E-Facturas2024", nullptr},
        {SalidaFacturacion::Pantalla, false, true, "", "E-Facturas", "Facturas"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fecha);
        billing::EntradaFacturacion e = entrada(c.salida, QString::fromUtf8(c.fecha));
        e.EsPrefacturacion = c.prefacturacion;
        // Facturas<year> depends on this option; E-Facturas<year> is made without it, even when
        // the output is not electronic.
        e.chkFichero = c.copia;
        test::messageBoxes().expect(kNadaQueFacturar);
        ejecutar(e);
        EXPECT_TRUE(QFileInfo(datos + QLatin1Char('/') + QString::fromUtf8(c.eFacturas)).isDir());
        if (c.facturas) {
            EXPECT_TRUE(QFileInfo(datos + QLatin1Char('/') + QString::fromUtf8(c.facturas)).isDir());
        }
    }
    // The row of 2024 asks for no copy, and the loop checks only the folders that must exist.
    EXPECT_FALSE(QFileInfo::exists(datos + QStringLiteral("/Facturas2024")));
}

// This fixture puts no efactura.xsd in place. The order matters: the e-invoice folder is made
// first, then the schema is missed, and the report rows are still those of the run before because
// the run stops ahead of emptying them.
TEST_F(Preparacion, ElectronicOutputWithoutTheSchemaIsRefusedAfterItsFolderIsMade)
{
    filaInforme();
    const QString antes = volcado();
    test::messageBoxes().expect(QStringLiteral("No se pueden crear e-facturas, no existe el esquema"));
    EXPECT_EQ(ejecutar(entrada(SalidaFacturacion::EFactura)), Fin::SinEsquema);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_TRUE(QFileInfo(datos + QStringLiteral("/E-Facturas2026")).isDir());
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(informes(QStringLiteral("SELECT TextoAlbaran FROM INFORMES")), QStringList{"anterior"});
}

// Clients 1, 5 and 9 with notes on both sides of every condition of the selection.
class Seleccion : public Preparacion {
protected:
    // The keys albaran() returned, under the number each note carries in its text; n[0] is not
    // used.
    std::array<qint64, 9> n{}; // n[1] to n[8]
    void SetUp() override
    {
        Preparacion::SetUp();
        for (int id : {1, 5, 9}) {
            test::Cliente c;
            c.id = id;
            cliente(c);
        }
        // The dates sit on the limits the cases use: n1 and n8 on the first and last day of March,
        // n2 on the 15th. n7 is billed already and must not be taken in any case.
        n[1] = albaran(1, QDate(2026, 3, 1), QStringLiteral("n1"), 10);
        n[2] = albaran(5, QDate(2026, 3, 15), QStringLiteral("n2"), 20);
        n[3] = albaran(9, QDate(2026, 4, 30), QStringLiteral("n3"), 30);
        n[4] = albaran(5, QDate(2026, 1, 10), QStringLiteral("n4"), 40);
        // n5 and n6 are fee lines (type H) on either side of one day, the 20th and the 21st of
        // December. Only the second is ever expected.
        n[5] = albaran(5, QDate(2026, 12, 20), QStringLiteral("n5 ayer"), 50, false, QStringLiteral("H"));
        n[6] = albaran(9, QDate(2026, 12, 21), QStringLiteral("n6 hoy"), 60, false, QStringLiteral("H"));
        n[7] = albaran(1, QDate(2026, 3, 10), QStringLiteral("n7 facturado"), 70, false, {}, true);
        n[8] = albaran(9, QDate(2026, 3, 31), QStringLiteral("n8"), 80);
        // A note of another year's table is never taken.
        bd.execute(QStringLiteral("INSERT INTO Albaranes2025 (IdCliente, Fecha, Texto, Importe) "
                                  "VALUES (1, '2025-03-01', 'otro año', 5)"));
    }
};

// An empty or zero end of the block sets no limit on that side, and text after the number is
// ignored: "5abc" to "5,9" is client 5 alone. Both date limits are inclusive. The fee line n6 is
// taken even when a range in March leaves its date out, but the block of clients does apply to it:
// "Desde empty" stops at client 5 and drops it.
TEST_F(Seleccion, ClientsAndDatesChooseTheNotes)
{
    // bloque goes to Option2 and todasLasFechas to Option3; with either choice at "all", the
    // limits beside it are left empty.
    struct Caso {
        const char *nombre;
        bool bloque;
        const char *desde, *hasta;
        bool todasLasFechas;
        const char *inicial, *final;
        std::vector<int> notas;
    };
    const Caso casos[] = {
        {"Todos/Todos", false, "", "", true, "", "", {1, 2, 3,
                                                     4, 6, 8}},
        {"Hasta empty", true, "5", "", true, "", "", {2, 3, 4,
                                                     6, 8}},
        {"Desde empty", true, "", "5", true, "", "", {1, 2, 4}},
        {"both 0", true, "0", " 0 ", true, "", "", {1, 2, 3,
                                                   4, 6, 8}},
        {"leading numbers", true, "5abc", "5,9", true, "", "", {2, 4}},
        {"both date ends", false, "", "", false, "01/03/2026", "31/03/2026",
         {1, 2, 6, 8}},
        {"Inicial empty", false, "", "", false, "", "150326", {1, 2,
                                                               4, 6}},
        {"yesterday's fee line", false, "", "", false, "01/12/2026", "31/12/2026", {6}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each turn saves a run, which marks its notes as billed. Undoing that makes them
        // selectable for the next case; n7 is left out because it has to stay billed.
        bd.execute(QStringLiteral("DELETE FROM Facturas2026"));
        bd.execute(QStringLiteral("UPDATE Albaranes2026 SET Facturado = 0, IdFactura = NULL WHERE IdAlbaran <> ?"),
                   {n[7]});
        billing::EntradaFacturacion e = entrada();
        e.Option2 = c.bloque;
        e.Text[0] = QString::fromUtf8(c.desde);
        e.Text[1] = QString::fromUtf8(c.hasta);
        e.Option3 = c.todasLasFechas;
        e.Text[2] = QString::fromUtf8(c.inicial);
        e.Text[3] = QString::fromUtf8(c.final);
        // A saved run and not a preview, since a preview is rolled back and would leave no work
        // table to read.
        ASSERT_EQ(grabar(e), Fin::Grabado);
        QStringList esperadas;
        for (int i : c.notas)
            esperadas << QString::number(n[size_t(i)]);
        // Both lists are sorted as text, which need not be numeric order; it only has to be the
        // same on both sides.
        esperadas.sort();
        QStringList copiadas =
            filas(QStringLiteral("SELECT IdAlbaran FROM \"FACTURACIÓN\""));
        copiadas.sort();
        EXPECT_EQ(copiadas, esperadas);
    }
}

TEST_F(Preparacion, TheSummaryAddsEachClientsNotesAndTheWorkTableKeepsTheirKeys)
{
    test::Cliente c;
    c.id = 3;
    c.remesa = QStringLiteral("12");
    c.sinIva = true;
    cliente(c);
    // Starts from a blank client, or client 2 would inherit the remittance and the flag of client
    // 3.
    c = {};
    c.id = 2;
    c.sinIrpf = true;
    cliente(c);
    // 100.0050, to see that the sum keeps the ten-thousandths: with the 30 supplied it comes to
    // 130.0050, 1300050 units.
    const qint64 a = albaran(3, QDate(2026, 3, 1), QStringLiteral("Consulta"), db::Money::fromUnits(1000050));
    const qint64 b = albaran(3, QDate(2026, 3, 2), QStringLiteral("Tasas"), 30, true);
    const qint64 d = albaran(2, QDate(2026, 5, 2), QStringLiteral("Iguala"), db::Money::fromUnits(12345670000));
    // A note of a client that is not in the file is copied but summed for nobody.
    const qint64 huerfano = albaran(77, QDate(2026, 5, 2), QStringLiteral("Sin cliente"), 5);

    std::vector<billing::FilaResumen> resumen;
    // A preview is enough for the summary, which is handed out through the pointer and not read
    // from a table.
    EXPECT_EQ(ejecutar(entrada(), &resumen), Fin::Pantalla);
    ASSERT_EQ(resumen.size(), 2u);
    // Ordered by client number, although client 3 was stored first.
    EXPECT_EQ(resumen[0].IdCliente, 2);
    EXPECT_EQ(resumen[0].SumaDeImporte, db::Money::fromUnits(12345670000));
    EXPECT_EQ(resumen[0].CuentaAlbaranes, 1);
    // The flags cross over here too: sinIrpf of client 2 appears as sinIva in the summary, and
    // sinIva of client 3 as sinRetencion.
    EXPECT_TRUE(resumen[0].sinIva);
    EXPECT_FALSE(resumen[0].sinRetencion);
    EXPECT_EQ(resumen[0].SumaSuplidos, db::Money());
    EXPECT_EQ(resumen[1].IdCliente, 3);
    // The supplied note counts in this total and again, with its sign changed, in SumaSuplidos, so
    // adding the two leaves the 100.0050 that is not supplied.
    EXPECT_EQ(resumen[1].SumaDeImporte, db::Money::fromUnits(1300050));
    EXPECT_EQ(resumen[1].CuentaAlbaranes, 2);
    EXPECT_EQ(resumen[1].Remesa, QStringLiteral("12"));
    EXPECT_TRUE(resumen[1].sinRetencion);
    EXPECT_FALSE(resumen[1].sinIva);
    EXPECT_EQ(resumen[1].SumaSuplidos, db::Money(-30));
    EXPECT_EQ(ventana.maximo, 3);
    EXPECT_EQ(ventana.estados, QStringList{"Imprimiendo facturas...."});

    // Committed, the work table holds the notes with their own keys.
    ASSERT_EQ(grabar(entrada()), Fin::Grabado);
    const QString columnas = QStringLiteral("IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido, Tipo");
    // The work table is read whole, without a condition, so a note too many fails as well as one
    // missing. The list includes the note of client 77, which no summary row shows.
    EXPECT_EQ(filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM \"FACTURACIÓN\" ORDER BY IdAlbaran")),
              filas(QStringLiteral("SELECT ") + columnas
                    + QStringLiteral(" FROM Albaranes2026 WHERE IdAlbaran IN (%1, %2, %3, %4) ORDER BY IdAlbaran")
                          .arg(a)
                          .arg(b)
                          .arg(d)
                          .arg(huerfano)));
}

TEST_F(Preparacion, NoSelectableNoteEmptiesTheWorkTablesAndShowsNoProgress)
{
    // A leftover in each of the three tables the run fills, so that the zero counts below prove
    // they were emptied and not merely never written.
    bd.execute(QStringLiteral("INSERT INTO FACTURAS (IdFactura) VALUES (1)"));
    bd.execute(QStringLiteral("INSERT INTO \"FACTURACIÓN\" (IdCliente) VALUES (1)"));
    filaInforme();
    std::vector<billing::FilaResumen> resumen;
    // Saving with nothing selected still ends as Grabado: the emptied tables are committed, and no
    // number is used up, so the next one is still 1.
    ASSERT_EQ(grabar(entrada()), Fin::Grabado);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM FACTURAS")), QStringList{"0"});
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM \"FACTURACIÓN\"")), QStringList{"0"});
    EXPECT_EQ(informes(QStringLiteral("SELECT COUNT(*) FROM INFORMES")), QStringList{"0"});
    EXPECT_TRUE(ventana.estados.isEmpty());
    EXPECT_EQ(ventana.siguienteNumero, QStringLiteral("1"));
}

// The client has something for each kind of input: monthly fees, one of them with units of an
// activity, a note and a payment. The dump must match after all of it has been through the run.
TEST_F(Preparacion, ARolledBackRunLeavesTheDatabaseAsItWasButEmptiesTheReportRows)
{
    test::Cliente c;
    c.id = 4;
    c.codZvk = QStringLiteral("A1");
    cliente(c);
    concepto(1, QStringLiteral("Iguala"));
    concepto(2, QStringLiteral("Nóminas"));
    honorario(4, 1, QStringLiteral("M"), 100);
    honorario(4, 2, QStringLiteral("M"), 5, QStringLiteral("ACT"));
    unidades(QStringLiteral("A1"), QStringLiteral("ACT"), 3);
    albaran(4, QDate(2026, 3, 1), QStringLiteral("Consulta"), 100);
    entrega(4, db::Money(20));
    filaInforme();
    // A name other than that of the run's own table, to see that the global has the caller's value
    // again at the end.
    billing::TablaAlbaranes = QStringLiteral("Albaranes2024");
    const QString antes = volcado();

    billing::EntradaFacturacion e = entrada();
    // Choosing a month brings the fees into the run, so there is accrual work to roll back besides
    // the billing of the note.
    e.Combo1 = QStringLiteral("Marzo");
    EXPECT_EQ(ejecutar(e), Fin::Pantalla);
    EXPECT_EQ(volcado(), antes);
    // The rollback covers the main database only, so the old report row is gone for good. Counting
    // number 99 alone leaves aside rows the preview may have written itself.
    EXPECT_EQ(informes(QStringLiteral("SELECT COUNT(*) FROM INFORMES WHERE NumeroFactura = 99")), QStringList{"0"});
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2024"));
    EXPECT_TRUE(ventana.enfocoCerrar);
    EXPECT_FALSE(ventana.progresoVisible);
}

TEST_F(Preparacion, AFailureInsideTheAccrualRollsBackAndPutsTheTableNameBack)
{
    test::Cliente c;
    c.id = 4;
    cliente(c);
    honorario(4, 1, QStringLiteral("M"), 100);
    albaran(4, QDate(2026, 3, 1), QStringLiteral("Consulta"), 100);
    // Dropped before the dump is taken, so that the comparison at the end is with the database
    // already lacking the table. The fees need their concept, which makes the run fail midway.
    bd.execute(QStringLiteral("DROP TABLE CONCEPTOS"));
    billing::TablaAlbaranes = QStringLiteral("Albaranes2025");
    const QString antes = volcado();

    // Only the reply is set, not the text, because the message carries the database's own wording;
    // the checks below look at its start and at the name of the table.
    test::messageBoxes().answer(ui::vbOK);
    billing::EntradaFacturacion e = entrada(SalidaFacturacion::Impresora);
    e.Combo1 = QStringLiteral("Marzo");
    EXPECT_EQ(ejecutar(e), Fin::Error);
    // One box alone: the failure comes before the question that precedes saving is ever asked.
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().front();
    EXPECT_TRUE(caja.text.startsWith(QStringLiteral("Error de proceso 1\n"))) << caja.text.toStdString();
    EXPECT_TRUE(caja.text.contains(QStringLiteral("CONCEPTOS"), Qt::CaseInsensitive)) << caja.text.toStdString();
    EXPECT_EQ(caja.icon, ui::vbExclamation);
    EXPECT_EQ(caja.buttons, ui::vbOKOnly);
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2025"));
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(ventana.siguienteNumero, QStringLiteral("1"));
}

// "12/2026" lacks a day and is not completed or ignored: the run ends with error 13, even as a
// preview. Option3 has to be off, or the run would cover all dates.
TEST_F(Preparacion, ADateOfTheRangeThatIsNoDateFailsTheSelection)
{
    test::messageBoxes().answer(ui::vbOK);
    billing::EntradaFacturacion e = entrada();
    e.Option3 = false;
    e.Text[2] = QStringLiteral("12/2026");
    EXPECT_EQ(ejecutar(e), Fin::Error);
    EXPECT_EQ(test::messageBoxes().texts(), QStringList{"Error de proceso 13\nNo coinciden los tipos"});
}

TEST_F(Preparacion, ARunThatCannotHaveTheWriteLockWhenConfirmedFailsAndChangesNothing)
{
    clienteConAlbaran();
    const QString antes = volcado();
    db::Database otra = db::Database::open(base);
    otra.begin(); // another program writing all along
    // An actual change, so that the transaction really holds the write lock; this row is also why
    // the dump is compared only after the rollback.
    otra.execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (1, 'x')"));
    // It computes and prints while the other writes; its writing cannot begin.
    test::messageBoxes().answer(ui::vbOK);
    // Two boxes come, in this order: the question before saving, answered OK, and then the error,
    // since the lock is needed only once the user has confirmed.
    test::messageBoxes().answer(ui::vbOK);
    EXPECT_EQ(ejecutar(entrada(SalidaFacturacion::Impresora)), Fin::Error);
    ASSERT_EQ(test::messageBoxes().shown().size(), 2u);
    EXPECT_TRUE(test::messageBoxes().texts().front().startsWith(QStringLiteral("El proceso va a proceder")));
    EXPECT_TRUE(test::messageBoxes().texts().back().startsWith(QStringLiteral("Error de proceso 5\n")))
        << test::messageBoxes().texts().back().toStdString();
    EXPECT_TRUE(test::messageBoxes().texts().back().contains(QStringLiteral("no se ha guardado nada")));
    // Undoes the other program's row as well, without which the dump would differ for a reason
    // that is not the run's.
    otra.rollback();
    EXPECT_EQ(volcado(), antes);
    // Neither copies nor archive images may appear for invoices that were not saved, and their
    // number stays free for the next run.
    EXPECT_EQ(ficheros(QStringLiteral("Facturas2026")), QStringList());
    EXPECT_EQ(ventana.siguienteNumero, QStringLiteral("1"));
}

} // namespace
