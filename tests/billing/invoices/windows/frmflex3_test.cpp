// The grouped-by-client view over a real database: groups and their totals, the headings,
// collapsing by a double click and from the toolbar, "Abrir ficha", resizing, an empty year,
// and the opening from the issued-invoices window's "Agrupar".
#include "billing/invoices/windows/frmflex3.h"

#include "billing/invoices/listafacturas.h"
#include "tests/billing/invoices/windows/ventanafacturas.h"
#include "tests/support/modal.h"

#include <QAction>
#include <QTableWidget>
#include <QToolBar>

namespace {

using billing::FrmFlex3;
using test::F;
using test::FrmFacturasEmitidas;

// Two clients share the name Ana, with ids 4 and 7, and Benito has id 9. The invoice dates do not
// follow the invoice numbers, so the order of the rows tells which of the two the view sorts by.
class Agrupadas : public test::Ventana {
protected:
    void SetUp() override
    {
        test::Ventana::SetUp();
        auto &bd = billing::BdPrincipal;
        test::Cliente(bd, 4, QStringLiteral("Ana"));
        test::Cliente(bd, 7, QStringLiteral("Ana")); // another client of the same name
        test::Cliente(bd, 9, QStringLiteral("Benito"));
        const test::DatosFactura facturas[] = {
            {1, QStringLiteral("A "), {2024, 3, 5}, 4, QStringLiteral("100.00")},
            {2, QStringLiteral("A "), {2024, 1, 5}, 7, QStringLiteral("200.50")},
            {3, QStringLiteral("B "), {2024, 6, 5}, 4, QStringLiteral("0.25")},
            {4, QStringLiteral("A "), {2024, 2, 5}, 9, QStringLiteral("40")},
        };
        for (const auto &f : facturas)
            test::Factura(bd, 2024, f);
        test::Factura(bd, 2023, {1, QStringLiteral("A "), {2023, 3, 1}, 9, QStringLiteral("75.10")});
    }
    // The query is set before showing, because the view fills itself on activation. The caller
    // does not own the window: closing it destroys it.
    FrmFlex3 *mostrar(int anio)
    {
        auto *g = new FrmFlex3;
        g->setConsulta(billing::ConsultaAgrupadaPorCliente(anio));
        g->show();
        // Every activation fills the grid anew: the window is active before it is worked.
        g->activateWindow();
        // A hidden window cannot become active, so the wait also accepts a view that has already
        // closed itself.
        EXPECT_TRUE(QTest::qWaitForWindowActive(g) || g->isHidden());
        return g;
    }
    // Row 0 holds the headings. Column 0 is the group sign, 1 the client name or the invoice
    // number, 2 the date, 3 the amount and 4 the client id.
    static QStringList fila(const FrmFlex3 *g, int f)
    {
        QStringList t;
        for (int c = 0; c < 5; ++c)
            t << g->TextMatrix(f, c);
        return t;
    }
    // TextMatrix counts the headings as row 0 and the sign as column 0, while the table widget
    // keeps both in its headers. So row f is item row f - 1, and columns 1 to 4 are items 0 to 3.
    static bool grisNegrita(const FrmFlex3 *g, int f)
    {
        bool si = g->fg3->verticalHeaderItem(f - 1)->background().color() == QColor(192, 192, 192)
            && g->fg3->verticalHeaderItem(f - 1)->font().bold();
        for (int c = 0; c < 4; ++c)
            si = si && g->fg3->item(f - 1, c)->background().color() == QColor(192, 192, 192)
                && g->fg3->item(f - 1, c)->font().bold();
        return si;
    }
    // Clicks the middle of the description cell, so the row must not be collapsed.
    static void dobleClic(FrmFlex3 *g, int f)
    {
        const QRect r = g->fg3->visualItemRect(g->fg3->item(f - 1, 0));
        QTest::mouseDClick(g->fg3->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void clic(FrmFlex3 *g, int f)
    {
        const QRect r = g->fg3->visualItemRect(g->fg3->item(f - 1, 0));
        QTest::mouseClick(g->fg3->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(Agrupadas, OneGroupPerClientNameWithItsExactTotal)
{
    FrmFlex3 *g = mostrar(2024);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Facturas agrupadas por cliente"));
    // One row of headings, two groups and four invoices.
    ASSERT_EQ(g->Rows(), 7);
    // Both Anas fall into one group: 100,00 + 200,50 + 0,25 = 300,75. The client column is blank,
    // as this group holds two ids.
    EXPECT_EQ(fila(g, 1), QStringList({"-", "Ana", "", "300,75", ""}));
    // Inside a group the order is by date: invoice 2 of January precedes invoice 1 of March.
    EXPECT_EQ(fila(g, 2), QStringList({"", "2", "05/01/2024", "200,50", "7"}));
    EXPECT_EQ(fila(g, 3), QStringList({"", "1", "05/03/2024", "100,00", "4"}));
    EXPECT_EQ(fila(g, 4), QStringList({"", "3", "05/06/2024", "0,25", "4"}));
    EXPECT_EQ(fila(g, 5), QStringList({"-", "Benito", "", "40,00", ""}));
    EXPECT_EQ(fila(g, 6), QStringList({"", "4", "05/02/2024", "40,00", "9"}));
    EXPECT_TRUE(grisNegrita(g, 1));
    EXPECT_TRUE(grisNegrita(g, 5));
    EXPECT_FALSE(grisNegrita(g, 2));
    EXPECT_EQ(g->RowSel(), 1);
    EXPECT_TRUE(g->boton(QStringLiteral("COMPRIMIR"))->isEnabled());
    EXPECT_FALSE(g->boton(QStringLiteral("DESCOMPRIMIR"))->isEnabled());
    // The current row is a group row, which has no single client to open.
    EXPECT_FALSE(g->boton(QStringLiteral("FICHA"))->isEnabled());
    EXPECT_TRUE(g->boton(QStringLiteral("SALIR"))->isEnabled());
    EXPECT_EQ(g->boton(QStringLiteral("FICHA"))->toolTip(), QStringLiteral("Abrir ficha"));
    // Item column 3 is TextMatrix column 4: the client id is hidden but can still be read.
    EXPECT_TRUE(g->fg3->isColumnHidden(3));
    // The headings keep their texts through every fill.
    g->Llenar();
    EXPECT_EQ(g->TextMatrix(0, 1).trimmed(), QStringLiteral("Descripción"));
    EXPECT_EQ(g->TextMatrix(0, 2).trimmed(), QStringLiteral("Fecha"));
    EXPECT_EQ(g->TextMatrix(0, 3).trimmed(), QStringLiteral("Importe"));
    EXPECT_EQ(g->TextMatrix(0, 0), QStringLiteral("    "));
    g->close();

    g = mostrar(2023);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(fila(g, 1), QStringList({"-", "Benito", "", "75,10", ""}));
    g->close();
}

TEST_F(Agrupadas, ADoubleClickTogglesItsGroupAndTheToolbarAllOfThem)
{
    FrmFlex3 *g = mostrar(2024);
    dobleClic(g, 3); // a detail row of Ana
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("+"));
    // A detail row stands for its whole group: the sign on row 1 changes and rows 2 to 4
    // disappear, while Benito's row 6 stays.
    EXPECT_TRUE(g->Oculta(2) && g->Oculta(3) && g->Oculta(4));
    EXPECT_FALSE(g->Oculta(6));
    dobleClic(g, 1);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("-"));
    EXPECT_FALSE(g->Oculta(3));
    g->fg3_DblClick(0); // the headings: nothing
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("-"));

    // The handler takes the key in small letters too, although the buttons are looked up in
    // capitals.
    g->Toolbar2_ButtonClick(QStringLiteral("comprimir"));
    for (int f : {2, 3, 4, 6})
        EXPECT_TRUE(g->Oculta(f)) << f;
    EXPECT_EQ(g->TextMatrix(1, 0) + g->TextMatrix(5, 0), QStringLiteral("++"));
    EXPECT_FALSE(g->boton(QStringLiteral("COMPRIMIR"))->isEnabled());
    EXPECT_TRUE(g->boton(QStringLiteral("DESCOMPRIMIR"))->isEnabled());
    dobleClic(g, 5);
    EXPECT_EQ(g->TextMatrix(5, 0), QStringLiteral("-"));
    EXPECT_FALSE(g->Oculta(6));
    EXPECT_TRUE(g->Oculta(2));
    // Ana's group is still collapsed, so there is something left to expand.
    EXPECT_TRUE(g->boton(QStringLiteral("DESCOMPRIMIR"))->isEnabled());
    g->boton(QStringLiteral("DESCOMPRIMIR"))->trigger();
    for (int f = 1; f < g->Rows(); ++f)
        EXPECT_FALSE(g->Oculta(f)) << f;
    EXPECT_EQ(g->TextMatrix(1, 0) + g->TextMatrix(5, 0), QStringLiteral("--"));
    g->close();
}

TEST_F(Agrupadas, AbrirFichaTakesTheClientOfTheCurrentRow)
{
    FrmFlex3 *g = mostrar(2024);
    QPointer<FrmFlex3> vigilada = g;
    clic(g, 3);
    EXPECT_TRUE(g->boton(QStringLiteral("FICHA"))->isEnabled());
    clic(g, 1);
    EXPECT_FALSE(g->boton(QStringLiteral("FICHA"))->isEnabled());
    clic(g, 6);
    // Row 6 is Benito's invoice: id 9 goes into the global variable and the view closes.
    g->boton(QStringLiteral("FICHA"))->trigger();
    EXPECT_EQ(billing::IdClienteActual, 9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigilada.isNull());

    // Moved to a group row with the keyboard, the button stays enabled and the client is 0.
    g = mostrar(2024);
    clic(g, 6);
    g->fg3->setFocus();
    QTest::keyClick(g->fg3, Qt::Key_Up);
    EXPECT_EQ(g->RowSel(), 5);
    ASSERT_TRUE(g->boton(QStringLiteral("FICHA"))->isEnabled());
    // Row 5 is Benito's group row. Its blank client column counts as 0, which replaces the 9 left
    // by the first part.
    g->boton(QStringLiteral("FICHA"))->trigger();
    EXPECT_EQ(billing::IdClienteActual, 0);
}

TEST_F(Agrupadas, EnlargingWidensTheGridButNotItsDescription)
{
    FrmFlex3 *g = mostrar(2024);
    const int descripcion = g->ColWidth(1);
    const int rejilla = g->fg3->width();
    EXPECT_GT(descripcion, 0);
    g->resize(g->width() + 300, g->height() + 100);
    EXPECT_EQ(g->ColWidth(1), descripcion);
    // The grid grows by exactly the 300 pixels added to the window and keeps its left margin of
    // 120 twips.
    EXPECT_EQ(g->fg3->width(), rejilla + 300);
    EXPECT_EQ(g->fg3->x(), ui::twipsToPixelsX(120));
    // Columns 2 and 3 are as wide as their headings with their blanks, and hold a whole date
    // and a large amount.
    const QFontMetrics m(g->fg3->font());
    EXPECT_GE(g->fg3->columnWidth(1), m.horizontalAdvance(QStringLiteral("Fecha") + QString(9, u' ')));
    EXPECT_GT(g->fg3->columnWidth(1), m.horizontalAdvance(QStringLiteral("05/03/2024")));
    EXPECT_GE(g->fg3->columnWidth(2), m.horizontalAdvance(QStringLiteral("Importe") + QString(15, u' ')));
    EXPECT_GT(g->fg3->columnWidth(2), m.horizontalAdvance(QStringLiteral("999.999.999,99")));
    g->close();
}

TEST_F(Agrupadas, AnEmptyYearIsToldAndTheWindowCloses)
{
    test::messageBoxes().expect(QStringLiteral("No existen registros a procesar"));
    // The view destroys itself during the test, so it can only be asked about through a guarded
    // pointer.
    QPointer<FrmFlex3> g = new FrmFlex3;
    g->setConsulta(billing::ConsultaAgrupadaPorCliente(2021));
    g->show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull());
    EXPECT_EQ(test::messageBoxes().shown().back().title, ui::applicationTitle());
    EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbOKOnly);
}

TEST_F(Agrupadas, AgruparOpensTheViewOfTheSelectedYearModally)
{
    FrmFacturasEmitidas *w = abrir();
    // "Agrupar" needs a list with rows. The month tab stays on March, and the 2023 invoice is
    // dated in March.
    w->SSTab1->setCurrentIndex(1);
    ASSERT_TRUE(w->LblMenu[F::Agrupar]->isEnabled());
    QStringList visto;
    // The handler is installed before the click, because a modal window keeps the click from
    // returning until it closes. It reads the rows and then leaves through SALIR, which lets the
    // test go on.
    test::whenModal(QStringLiteral("FrmFlex3"), [&](QWidget *v) {
        auto *g = static_cast<FrmFlex3 *>(v);
        for (int f = 1; f < g->Rows(); ++f)
            visto << fila(g, f).join(u'|');
        g->boton(QStringLiteral("SALIR"))->trigger();
    });
    QTest::mouseClick(w->LblMenu[F::Agrupar], Qt::LeftButton);
    // The blank client column of the group row leaves a separator at the end. The 2023 row shows
    // that the selected tab decides, not the working year.
    EXPECT_EQ(visto, QStringList({"-|Benito||75,10|", "|1|01/03/2023|75,10|9"}));
}

} // namespace
