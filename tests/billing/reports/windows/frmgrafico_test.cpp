// The sales chart opened through its interface: the series each chart type draws, the period
// options and the titles, the delivery-note source, printing into a recorded printer and the
// clipboard, and Esc.
#include "billing/reports/windows/frmgrafico.h"

#include "platform/report/windows/printing.h"
#include "tests/billing/reports/windows/ventanasinformes.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>

namespace {

using billing::frmGrafico;
using db::Money;

// Fixture for the chart window. Every invoice belongs to client 1 and the years differ in amount,
// so a value read from the chart identifies its year: 300 in 2024, 50 in 2025 and 400 in 2026.
// abrir() does the opening and closing, and each test passes it the checks to run while the window
// is up.
class Grafico : public test::VentanasRegistradas {
protected:
    void SetUp() override
    {
        VentanasRegistradas::SetUp();
        int n = 0;
        // The two 2024 invoices fall in different quarters, February and May, so the yearly total
        // of 300 splits into 100 and 200 when the period changes.
        for (const auto &[anio, mes, base] : std::initializer_list<std::tuple<int, int, int>>{
                 {2024, 2, 100}, {2024, 5, 200}, {2025, 11, 50}, {2026, 1, 400}})
            factura(anio, ++n, QStringLiteral("A"), QDate(anio, mes, 1), 1, Money(base), Money(0));
    }

    // Client 0 stands for all clients. The range 2020 to 2026 gives seven years, so the position
    // of a year in any series is the year less 2020: 4 for 2024, 5 for 2025 and 6 for 2026.
    static billing::DatosGrafico facturas(qint32 cliente = 0)
    {
        billing::DatosGrafico d;
        d.OrigenGrafico = QStringLiteral("FACTURAS");
        d.PeriodoGrafico = QStringLiteral("ANUAL");
        d.IdClienteGrafico = cliente;
        d.EjercicioDesde = 2020;
        d.EjercicioHasta = 2026;
        return d;
    }

    // Opens the chart as the client and invoice windows do, and runs `probar` on it.
    static void abrir(const billing::DatosGrafico &datos, const std::function<void(frmGrafico &)> &probar)
    {
        bool visto = false;
        // Has to be registered before the window opens, because a modal opening does not return
        // until the window is closed. The checks therefore run from inside that call.
        test::whenModal(QStringLiteral("frmGrafico"), [&](QWidget *w) {
            probar(*static_cast<frmGrafico *>(w));
            // Ends the modal loop; without it the opening call below would never come back.
            w->close();
            visto = true;
        });
        // The data goes in through the interface while the window is being set up, before it is
        // shown.
        EXPECT_TRUE(billing::AbrirVentanaComo<billing::VentanaGrafico>(
            QStringLiteral("frmGrafico"), billing::Apertura::Modal, nullptr,
            [&](billing::VentanaGrafico &g) { g.setDatosGrafico(datos); }));
        // If the window never came up, the checks would be skipped without a failure; this catches
        // it.
        EXPECT_TRUE(visto);
    }

    // Counts the series of one Qt class in the chart. The cast gives null for other classes, so
    // each match adds 1 and the rest 0.
    template <class S> static int cuantas(const QChart *g)
    {
        int n = 0;
        for (QAbstractSeries *s : g->series())
            n += qobject_cast<S *>(s) != nullptr;
        return n;
    }
};

TEST_F(Grafico, YearsAreCategoriesAndPeriodsSeries)
{
    billing::DatosGrafico d = facturas();
    d.PieGrafico = QStringLiteral("Todos los clientes");
    abrir(d, [](frmGrafico &v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral(" Gráfico de evolución"));
        QChart *g = v.grafico();
        EXPECT_EQ(g->title(), QStringLiteral("Evolución de ventas por años"));
        // A single series of yearly totals needs no legend; the pies and the delivery notes below
        // do show one.
        EXPECT_FALSE(g->legend()->isVisible());
        EXPECT_EQ(v.pie->text(), QStringLiteral("Todos los clientes"));
        EXPECT_TRUE(v.pie->isVisible());
        ASSERT_EQ(v.Combo2->count(), 3);
        EXPECT_EQ(v.Combo2->itemText(0), QStringLiteral("BARRAS"));
        EXPECT_EQ(v.Combo2->itemText(1), QStringLiteral("LINEA"));
        EXPECT_EQ(v.Combo2->itemText(2), QStringLiteral("PUNTOS"));
        EXPECT_EQ(v.Combo2->currentText(), QStringLiteral("BARRAS"));
        EXPECT_TRUE(v.Option[0]->isChecked());
        ASSERT_EQ(cuantas<QBarSeries>(g), 1);
        auto *barras = static_cast<QBarSeries *>(g->series().at(0));
        ASSERT_EQ(barras->count(), 1);
        QBarSet *base = barras->barSets().at(0);
        EXPECT_EQ(base->label(), QStringLiteral("Base"));
        ASSERT_EQ(base->count(), 7);
        // Position 4 is 2024: 100 + 200 = 300.
        EXPECT_EQ(base->at(4), 300);
        EXPECT_EQ(base->at(6), 400);
        auto *anios = qobject_cast<QBarCategoryAxis *>(g->axes(Qt::Horizontal).value(0));
        ASSERT_NE(anios, nullptr);
        EXPECT_EQ(anios->categories(), (QStringList{"2020", "2021", "2022", "2023", "2024", "2025", "2026"}));

        // Quarters: four series; the title of the view stays when the years come back.
        test::elegir(v.Option[1]);
        EXPECT_EQ(v.PeriodoGrafico, QStringLiteral("TRIMESTRAL"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Gráfico de evolución de ventas"));
        // Read again from the chart, so the checks do not rest on a series taken before the period
        // changed.
        barras = static_cast<QBarSeries *>(v.grafico()->series().at(0));
        ASSERT_EQ(barras->count(), 4);
        EXPECT_EQ(barras->barSets().at(1)->label(), QStringLiteral("2 trimestre"));
        // The second quarter of 2024 holds the May invoice only.
        EXPECT_EQ(barras->barSets().at(1)->at(4), 200);
        test::elegir(v.Option[0]);
        EXPECT_EQ(v.PeriodoGrafico, QStringLiteral("ANUAL"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Gráfico de evolución de ventas"));
        EXPECT_EQ(v.grafico()->title(), QStringLiteral("Evolución de ventas por años"));
        test::elegir(v.Option[2]);
        // Twelve sets, one for each month.
        EXPECT_EQ(static_cast<QBarSeries *>(v.grafico()->series().at(0))->count(), 12);
    });
}

TEST_F(Grafico, EachChartTypeDrawsItsSeries)
{
    abrir(facturas(1), [](frmGrafico &v) {
        // Quarters are chosen before the chart type changes, so every type below has four periods
        // to draw.
        test::elegir(v.Option[1]);
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Gráfico de evolución del cliente "));
        v.Combo2->setFocus();
        // Moves through the list with the keyboard, so the change reaches the window the way a
        // user's does.
        QTest::keyClick(v.Combo2, Qt::Key_Down);
        EXPECT_EQ(v.Combo2->currentText(), QStringLiteral("LINEA"));
        EXPECT_EQ(cuantas<QLineSeries>(v.grafico()), 4);
        QTest::keyClick(v.Combo2, Qt::Key_Down);
        EXPECT_EQ(v.Combo2->currentText(), QStringLiteral("PUNTOS"));
        // One pie a year.
        EXPECT_EQ(cuantas<QPieSeries>(v.grafico()), 7);
        // The same figure as the count of pies, so no series of another type is left over from the
        // line chart.
        EXPECT_EQ(int(v.grafico()->series().size()), 7);
        auto *tarta = static_cast<QPieSeries *>(v.grafico()->series().at(4));
        EXPECT_EQ(tarta->name(), QStringLiteral("2024"));
        EXPECT_EQ(tarta->count(), 4);
        // The slices of 2024 are 100, 200, 0 and 0.
        EXPECT_EQ(tarta->sum(), 300);
        // The legend names the periods once for all the pies; each slice wide enough shows its
        // share.
        EXPECT_TRUE(v.grafico()->legend()->isVisible());
        QStringList leyenda;
        // Lets the pending events run, so the legend is up to date before its markers are read.
        QCoreApplication::processEvents();
        // Each pie brings one marker per slice, 7 x 4 = 28 in all, and just the four visible ones
        // are collected.
        for (QLegendMarker *m : v.grafico()->legend()->markers())
            if (m->isVisible())
                leyenda << m->label();
        EXPECT_EQ(leyenda, (QStringList{"1 trimestre", "2 trimestre", "3 trimestre", "4 trimestre"}));
        for (QPieSlice *p : tarta->slices()) {
            // For 2024 the shares are 33 %, 67 % and twice 0 %. The empty quarters fall below the
            // limit of 5 % and keep their label hidden, though its text is still set.
            EXPECT_EQ(p->isLabelVisible(), p->percentage() >= 0.05) << p->label().toStdString();
            EXPECT_EQ(p->label(), QString::number(qRound(p->percentage() * 100)) + QStringLiteral(" %"));
        }
        // The types the chart knows beyond the list.
        const struct {
            const char *tipo;
            std::function<int(const QChart *)> cuenta;
        } tipos[] = {{"AREA", &cuantas<QAreaSeries>}, {"XY", &cuantas<QScatterSeries>},
                     {"SALTO", &cuantas<QLineSeries>}, {"BARRAS", &cuantas<QBarSeries>}};
        // PonerTipo is called directly because the list offers only three types and cannot reach
        // AREA, XY or SALTO.
        for (const auto &t : tipos) {
            v.PonerTipo(QString::fromLatin1(t.tipo));
            EXPECT_GT(t.cuenta(v.grafico()), 0) << t.tipo;
        }
        v.PonerTipo(QStringLiteral("SALTO"));
        auto *escalones = static_cast<QLineSeries *>(v.grafico()->series().at(0));
        // A step line has two points for each year, 7 x 2 = 14. Points 8 and 9 belong to 2024 and
        // share one height, the 100 of the first quarter, which forms the flat part of the step.
        ASSERT_EQ(escalones->count(), 14);
        EXPECT_EQ(escalones->at(8).y(), escalones->at(9).y());
        EXPECT_EQ(escalones->at(8).y(), 100);
    });
}

TEST_F(Grafico, DeliveryNotesByKind)
{
    // Kind A, an empty kind and a NULL one count together: 10 + 5 + 7 = 22. Kind H stays apart
    // with 30, and the 99 of client 2 must not appear in the chart of client 1.
    bd().execute(QStringLiteral("INSERT INTO ALBARANES2025 (IdCliente, Importe, Tipo) VALUES (1, 10, 'A'), "
                                "(1, 5, ''), (1, 7, NULL), (1, 30, 'H'), (2, 99, 'H')"));
    billing::DatosGrafico d = facturas(1);
    d.OrigenGrafico = QStringLiteral("ALBARANES");
    abrir(d, [](frmGrafico &v) {
        QChart *g = v.grafico();
        EXPECT_EQ(g->title(), QStringLiteral("Evolución de ventas anual"));
        EXPECT_TRUE(g->legend()->isVisible());
        auto *barras = static_cast<QBarSeries *>(g->series().at(0));
        ASSERT_EQ(barras->count(), 2);
        EXPECT_EQ(barras->barSets().at(0)->label(), QStringLiteral("Albaranes"));
        // Position 5 is 2025, the year of the table filled above.
        EXPECT_EQ(barras->barSets().at(0)->at(5), 22);
        EXPECT_EQ(barras->barSets().at(1)->at(5), 30);
        // The periods chart invoices only.
        test::elegir(v.Option[1]);
        // Choosing quarters must change neither the chart's title nor the window's, which keeps
        // the leading blank it opened with.
        EXPECT_EQ(v.grafico()->title(), QStringLiteral("Evolución de ventas anual"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral(" Gráfico de evolución"));
    });
}

TEST_F(Grafico, PrintingSendsThePictureAndFillsTheClipboard)
{
    // The printer chosen in the print dialog: printing into a PDF file, as a machine without a
    // printer offers it.
    const QString pdf = dir.file(QStringLiteral("grafico.pdf"));
    // Queues the answer for the next print dialog: true accepts it, false cancels it. One must be
    // queued before each click on the button.
    test::dialogs().printSetups.push_back(true);
    test::dialogs().onPrint = [pdf](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    // Puts text on the clipboard first, so the picture found there later can only come from
    // printing.
    QGuiApplication::clipboard()->setText(QStringLiteral("lo de antes"));
    abrir(facturas(), [&](frmGrafico &v) {
        // The expected box is announced before the click, since it appears while the click is
        // still being handled.
        test::messageBoxes().expect(QStringLiteral("El gráfico ha sido enviado para su impresión."));
        QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
        const ui::MessageBoxRequest &caja = test::messageBoxes().shown().at(0);
        EXPECT_EQ(caja.title, QStringLiteral("Imprimir gráfico"));
        EXPECT_EQ(caja.icon, ui::vbInformation);
        const QPixmap copia = QGuiApplication::clipboard()->pixmap();
        EXPECT_FALSE(copia.isNull());
        // The copy must be as large as the chart widget drawn on its own, not the whole window.
        EXPECT_EQ(copia.size(), v.MSChart1->grab().size());
        // Cancelled, the dialog prints nothing and says nothing.
        test::dialogs().printSetups.push_back(false);
        QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
        // Still one box, the one from the first print.
        EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
    });
    // Both clicks asked for the dialog, the cancelled one included.
    ASSERT_EQ(test::dialogs().asked.size(), 2u);
    EXPECT_EQ(test::dialogs().asked[0].kind, QStringLiteral("print"));
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    const rtest::Result imagenes = rtest::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // pdfimages prints two heading lines before its entries, so three lines mean at least one
    // image in the PDF.
    EXPECT_GE(imagenes.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3) << imagenes.out.toStdString();
}

TEST_F(Grafico, EscCloses)
{
    bool visto = false;
    // Does not use abrir(), which closes the window itself and would hide an Esc that does
    // nothing.
    test::whenModal(QStringLiteral("frmGrafico"), [&](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Escape);
        visto = true;
    });
    billing::AbrirVentanaComo<billing::VentanaGrafico>(QStringLiteral("frmGrafico"), billing::Apertura::Modal, nullptr,
                                                       [](billing::VentanaGrafico &g) { g.setDatosGrafico(facturas()); });
    EXPECT_TRUE(visto);
    // After closing, the window must no longer be found by its name among the loaded ones.
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("frmGrafico")), nullptr);
}

} // namespace
