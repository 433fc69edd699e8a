// The invoices page in the real client window over a real SQLite file of working year 2024
// and a real archive folder spelt in lower case: the list, its total and sort, the archive
// marks found by each invoice's own series, number and date and the tax identifier on screen,
// the documents opened (the shell's recorder), and the chart handed to a recording window.
#include "billing/fees/windows/paginafacturas.h"

#include "billing/clients/windows/modelotwips.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "tests/billing/clients/windows/ventanaclientes.h"

#include <QDialog>
#include <QDir>
#include <QTabBar>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::PaginaFacturas;

// The name is built from the series, the number padded to six digits, the date as yyyymmdd, and
// the tax identifier before the name: invoice 7 of series A, dated 2024-03-03, for client 1.
const QString kArchivada = QStringLiteral("A_000007_20240303_B12345678 NOMBRE.pdf");

// Kept outside the window because the page creates the chart through the registered factory and
// the chart deletes itself on closing; SetUp empties it, so a test sees its own charts alone.
inline std::vector<billing::DatosGrafico> gGraficos;

// The chart as the page reaches it; shown modally it closes at once.
class GraficoRegistrador : public QDialog, public billing::VentanaGrafico {
public:
    GraficoRegistrador() { setAttribute(Qt::WA_DeleteOnClose); }
    // The data are copied, so they can still be read after the window is gone.
    void setDatosGrafico(const billing::DatosGrafico &d) override { gGraficos.push_back(d); }

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // Queued, so the reject runs from the event loop once the show has finished; without it a
        // modal chart would wait for a user and hang the test.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
};

// SetUp prepares the database and the archive but opens no window, so a test can still add rows
// before abrirFacturas.
class Facturas : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        gGraficos.clear();
        // Done while ruta still holds the earlier path, which the next line overwrites.
        QFile::remove(ruta);
        ruta = baseConfigurada(2024);
        // A fixed day in the working year, later than all three invoices, whatever day the tests
        // run.
        test::clock().current = QDateTime(QDate(2024, 6, 14), QTime(10, 0));
        billing::RegistrarDatosFacturacion();
        // Two invoices of client 1 share the number 7 and differ in series and date, so the number
        // alone cannot tell them apart. The second has no IRPF values and a blank after its
        // series; number 9 belongs to client 2 and must stay out of client 1's list.
        datos(QStringLiteral(
            "INSERT INTO CLIENTES (IdCliente, nombre, CIF) VALUES (1, 'NOMBRE', 'B12345678'), (2, 'OTRO', 'X9999999');"
            "INSERT INTO FACTURAS2024 (IdFactura, Fecha, IdCliente, Base, Suplido, TipoIVA, IVA, TipoIRPF, IRPF, "
            "\"Líquido\", Serie) VALUES "
            "(7, '2024-03-03', 1, 1000, 0, 21, 210, 15, 150, 1060, 'A'),"
            "(7, '2024-02-10', 1, 150, 4.5, 21, 31.5, NULL, NULL, 174.5, 'B '),"
            "(9, '2024-05-01', 2, 10, 0, 21, 2.1, 0, 0, 12.1, NULL);"));
        // The image of A-7; decoys: B-7 under A-7's date, under another identifier and under
        // a literal "*", another client's invoice, a file that is no image.
        for (const QString &f : {kArchivada, QStringLiteral("B_000007_20240303_B12345678 NOMBRE.PDF"),
                                 QStringLiteral("B_000007_20240210_X9999999 OTRO.PDF"),
                                 QStringLiteral("B_000007_20240210_* NOMBRE.pdf"),
                                 QStringLiteral("000009_20240501_X9999999 OTRO.PDF"), QStringLiteral("notas.pdf")})
            archivar(f);
    }
    void archivar(const QString &nombre)
    {
        QDir().mkpath(dir.file(QStringLiteral("facturas2024")));
        QFile f(dir.file(QStringLiteral("facturas2024/") + nombre));
        // A failure here leaves only this helper, but as SetUp calls it, GoogleTest then skips the
        // test body.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    // Called by the chart test alone; in the others no chart is registered by the fixture.
    void registrarGrafico()
    {
        billing::RegistrarVentana(QStringLiteral("frmGrafico"), [](QWidget *) { return new GraficoRegistrador; });
    }
    void abrirFacturas()
    {
        abrir();
        v->SeleccionarPagina(pc::Facturas);
        QCoreApplication::processEvents();
    }
    // Looked up again at each call, so it still gives the current page after reabrir; it
    // dereferences the cast unchecked, so the page must exist.
    PaginaFacturas &pag() const { return *dynamic_cast<PaginaFacturas *>(v->pagina(pc::Facturas)); }
    // Each row: number, date, base, and whether it carries the mark and its tooltip.
    QStringList filas() const
    {
        QStringList r;
        for (int i = 1; i <= pag().ListViewFacturas->rows(); ++i) {
            const QTreeWidgetItem *item = pag().ListViewFacturas->row(i);
            r << QStringList{item->text(0), item->text(1), item->text(2),
                             item->icon(0).isNull() ? QStringLiteral("-") : QStringLiteral("marca"),
                             item->toolTip(0)}
                     .join(u'|');
        }
        return r;
    }
    // Double-clicks each row; the documents opened meanwhile.
    QStringList abiertosAlPulsar()
    {
        // Emptied first, so the result holds just what this pass opens; a row with no document
        // adds nothing to it.
        test::shell().opened.clear();
        for (int i = 1; i <= pag().ListViewFacturas->rows(); ++i)
            dobleClic(pag().ListViewFacturas, i);
        QStringList abiertos;
        for (const QUrl &u : test::shell().opened)
            abiertos << QFileInfo(u.toLocalFile()).fileName();
        return abiertos;
    }
    // The record's tax identifier typed over on screen, then back on the invoices page
    // without saving.
    void cifEnPantalla(const QString &cif)
    {
        v->SeleccionarPagina(pc::Ficha);
        ficha().txt[6]->setText(cif);
        // The answer has to be scripted before the page change that raises the question. With No
        // the typed identifier is not stored, so marks that follow it can only come from the
        // screen.
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbNo);
        v->SeleccionarPagina(pc::Facturas);
        QCoreApplication::processEvents();
    }
};

TEST_F(Facturas, ListsTheYearsInvoicesMarkingAndOpeningEachOnesOwnImage)
{
    abrirFacturas();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Facturas de NOMBRE"));
    EXPECT_TRUE(pag().PictureFacturas->isVisible());
    const QString consejo = PaginaFacturas::kConsejoArchivada;
    // Ascending by date: the February invoice, B-7, comes before the March one, A-7, although both
    // show 000007.
    EXPECT_EQ(filas(), QStringList({"000007|10/02/2024|150,00|-|", "000007|03/03/2024|1.000,00|marca|" + consejo}));
    EXPECT_EQ(pag().ListViewFacturas->subItem(1, 4), QStringLiteral("21%"));
    // Row 1 is B-7, whose TipoIRPF and IRPF are NULL: the percent sign is still put after the
    // empty rate, while the amount stays blank.
    EXPECT_EQ(pag().ListViewFacturas->subItem(1, 6), QStringLiteral("%")) << "a missing rate";
    EXPECT_EQ(pag().ListViewFacturas->subItem(1, 7), QString()) << "a missing amount";
    // Column 9 holds the date as yyyymmdd, whose text order is also its date order; the tag below
    // keeps the number without its padding.
    EXPECT_EQ(pag().ListViewFacturas->subItem(2, 9), QStringLiteral("20240303"));
    EXPECT_EQ(pag().ListViewFacturas->tag(2).toInt(), 7);
    // The sum of the stored Líquido values of client 1: 1060 + 174.5 = 1234.50.
    EXPECT_EQ(pag().Label14->text(), QStringLiteral("2 facturas archivadas por un importe total de 1.234,50 euros."));
    EXPECT_EQ(abiertosAlPulsar(), QStringList{kArchivada});
    EXPECT_EQ(test::shell().started.size(), 0u) << "no command line is formed";
}

TEST_F(Facturas, TheIdentifierOnScreenDecidesTheMarksAndNothingTypedActsAsAPattern)
{
    abrirFacturas();
    // Another identifier, patterns, a path, one character short, and none at all. "?12345678"
    // would match the real file if read as a wildcard, and "*" has a file bearing it literally
    // under B-7's own number and date, yet neither may give a mark.
    for (const char *cif : {"B87654321", "*", "../x", "B1234567", "?12345678", ""}) {
        SCOPED_TRACE(cif);
        cifEnPantalla(QString::fromUtf8(cif));
        EXPECT_EQ(filas(), QStringList({"000007|10/02/2024|150,00|-|", "000007|03/03/2024|1.000,00|-|"}));
        EXPECT_EQ(abiertosAlPulsar(), QStringList());
    }
    cifEnPantalla(QStringLiteral("b12345678"));
    EXPECT_EQ(abiertosAlPulsar(), QStringList{kArchivada}) << "case does not count";
}

TEST_F(Facturas, AYearWithoutInvoicesAndTheYearTabs)
{
    abrirFacturas();
    const QTabBar *tabs = pag().SSTabFacturas;
    QStringList anios;
    for (int i = 0; i < tabs->count(); ++i)
        anios << tabs->tabText(i);
    EXPECT_EQ(anios, QStringList({"2024", "2023", "2022", "2021", "2020"}));
    // Index 1 is 2023, for which the fixture has no invoices: the caption then drops its count and
    // total.
    pag().SSTabFacturas->setCurrentIndex(1);
    EXPECT_EQ(pag().ListViewFacturas->rows(), 0);
    EXPECT_EQ(pag().Label14->text(), QStringLiteral("Facturas archivadas "));
    pag().SSTabFacturas->setCurrentIndex(0);
    EXPECT_EQ(pag().ListViewFacturas->rows(), 2);
}

TEST_F(Facturas, ColumnClicksReverseTheOrderAndFechaSortsByTheHiddenDate)
{
    // A third invoice whose date sorts apart from its text: 25/01 after 10/02 as text.
    datos(QStringLiteral("INSERT INTO FACTURAS2024 (IdFactura, Fecha, IdCliente, Base, \"Líquido\", Serie) VALUES "
                         "(3, '2024-01-25', 1, 20, 20, NULL);"));
    abrirFacturas();
    const auto fechas = [this] {
        QStringList r;
        for (int i = 1; i <= pag().ListViewFacturas->rows(); ++i)
            r << pag().ListViewFacturas->rowText(i) + u'|' + pag().ListViewFacturas->subItem(i, 1);
        return r;
    };
    // The signal is emitted directly and counts columns from 1, while subItem counts the same ones
    // from 0: Fecha is 2 here and 1 there, Base 3 and 2.
    const auto clicEnCabecera = [this](int columna) { emit pag().ListViewFacturas->columnClicked(columna); };
    const QStringList ascendente{"000003|25/01/2024", "000007|10/02/2024", "000007|03/03/2024"};
    EXPECT_EQ(fechas(), ascendente);
    clicEnCabecera(2);
    EXPECT_EQ(fechas(), QStringList(ascendente.rbegin(), ascendente.rend()));
    clicEnCabecera(2);
    EXPECT_EQ(fechas(), ascendente);
    // "Base" by its text: "1.000,00" < "150,00" < "20,00".
    clicEnCabecera(3);
    EXPECT_EQ(pag().ListViewFacturas->subItem(1, 2), QStringLiteral("20,00"));
    clicEnCabecera(3);
    EXPECT_EQ(pag().ListViewFacturas->subItem(1, 2), QStringLiteral("1.000,00"));
}

TEST_F(Facturas, TheChartButtonWaitsForAChartAndHandsItTheClientsSevenYears)
{
    abrirFacturas();
    EXPECT_FALSE(pag().cmdGrafico->isEnabled());
    // The button was disabled with no chart registered, so the window is opened again with the
    // registration made on the way.
    reabrir([this] { registrarGrafico(); });
    v->SeleccionarPagina(pc::Facturas);
    ASSERT_TRUE(pag().cmdGrafico->isEnabled());
    pag().cmdGrafico->click();
    ASSERT_EQ(gGraficos.size(), 1u);
    const billing::DatosGrafico &g = gGraficos[0];
    EXPECT_EQ(g.OrigenGrafico, QStringLiteral("FACTURAS"));
    EXPECT_EQ(g.PeriodoGrafico, QStringLiteral("ANUAL"));
    EXPECT_EQ(g.IdClienteGrafico, 1);
    // Both ends count: 2018 to 2024 is seven years, ending in the working year.
    EXPECT_EQ(g.EjercicioDesde, 2018);
    EXPECT_EQ(g.EjercicioHasta, 2024);
    EXPECT_EQ(g.PieGrafico, QStringLiteral("NOMBRE"));
}

TEST_F(Facturas, TheLayoutBlockFollowsTheTabControlAndSkipsNegativeSizes)
{
    abrirFacturas();
    billing::ModeloTwips &g = v->Twips();
    const auto cajas = [&] {
        QStringList r;
        for (QWidget *w : {static_cast<QWidget *>(pag().SSTabFacturas), pag().PictureFacturas,
                           static_cast<QWidget *>(pag().Label14), static_cast<QWidget *>(pag().ListViewFacturas)}) {
            const QRect c = g[w].Caja();
            r << QStringLiteral("%1,%2,%3,%4").arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height());
        }
        return r;
    };
    billing::MedidasVentana m;
    m.TW = 12615;
    m.TH = 7695;
    pag().Disponer(m);
    // In twips: the width is 12615 - 360 = 12255; the panel starts at 360 + 345 = 705 and is 7695
    // - 750 = 6945 high; inside it the label takes 240 and the list the remaining 6705.
    const QStringList dispuestas{"60,360,12255,345", "60,705,12255,6945", "0,0,12255,240", "0,240,12255,6705"};
    EXPECT_EQ(cajas(), dispuestas);
    pag().Disponer(m);
    EXPECT_EQ(cajas(), dispuestas) << "a second pass changes nothing";
    // These give a width of 300 - 360 = -60 and a panel height of 700 - 750 = -50, so the earlier
    // boxes must stay.
    m.TW = 300;
    m.TH = 700;
    pag().Disponer(m);
    EXPECT_EQ(cajas(), dispuestas) << "negative sizes are skipped";
}

} // namespace
