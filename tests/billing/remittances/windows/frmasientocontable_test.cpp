// The journal-entry window driven with keys and clicks on a real year table and a template in
// the test's program folder: generation, the format, editing a line, the filter by selection,
// the tabs and keys, and the export of what it shows.
#include "billing/remittances/windows/frmasientocontable.h"

#include "billing/data/programvalues.h"
#include "billing/remittances/windows/registroremesas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/etiquetaboton.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/paneltitulado.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "tests/billing/remittances/golden.h"
#include "tests/billing/remittances/windows/buscadorfalso.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using billing::Apunte;
using billing::BdPrincipal;
using billing::FrmAsientoContable;

// The tests share invoices 57 and 58 and a three-line template, so an unrestricted generation
// gives six lines, three for each invoice. Both sides add up to 354: Debe is 118 + 236, Haber is
// 100 + 18 + 200 + 36. The sums expected after an edit or a filter are worked out from these
// amounts, so changing an invoice here changes expectations in several tests.
class VentanaAsiento : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        // The tables have to exist before the two inserts that follow, which go through the shared
        // BdPrincipal connection.
        test::crearBaseDatosFacturacion(dir, {"FACTURAS2026", "CLIENTES"});
        factura(57, 12, "100", "18", "118");
        factura(58, 7, "200", "36", "236");
        // In the generated entry D lines fill Debe and H lines fill Haber, # becomes the invoice
        // number, and the last field names the invoice amount that is used. The line starting with
        // // produces no entry line. Invoice 57 therefore gives 430 with 118 in Debe, then 700
        // with 100 and 477 with 18 in Haber.
        dir.write(QStringLiteral("asiento.cfg"),
                  "// ventas\r\nD|430|000123|N/Fra. #|LIQUIDO\r\nH|700|0|N/Fra. #|BASE\r\nH|477|0|N/Fra. #|IVA\r\n");
    }
    void TearDown() override
    {
        // BdPrincipal is shared and outlives the test, so it is closed here, while the folder
        // still exists. The member dir is destroyed only after TearDown has returned.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
    static void factura(int n, int cliente, const char *base, const char *iva, const char *liquido)
    {
        // The result of fromText is dereferenced without a check, so callers must pass text that
        // it accepts as an amount.
        const auto m = [](const char *t) { return *db::Money::fromText(QString::fromLatin1(t)); };
        BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS2026 (IdFactura, IdCliente, Base, IVA, \"Líquido\") "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {n, cliente, m(base), m(iva), m(liquido)});
    }
    // The ASSERT only returns from this helper, so a window that does not become active is
    // recorded as a failure but the calling test goes on.
    static void mostrar(QWidget &w)
    {
        w.resize(ui::twipsToPixelsX(18000), w.height()); // wide enough for every column
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static void generar(FrmAsientoContable &w) { QTest::mouseClick(w.lbl_cmd(1), Qt::LeftButton); }
    // Rows count from 1. Each line becomes entry number, account, Debe and Haber joined by bars.
    // An empty amount is a single blank in the list, which is why the expected texts end in "| "
    // or contain "| |".
    static QStringList filas(const FrmAsientoContable &w)
    {
        QStringList r;
        for (int i = 1; i <= w.ListView2->rows(); ++i)
            r << w.ListView2->rowText(i) + u'|' + w.ListView2->subItem(i, 1) + u'|'
                    + w.ListView2->subItem(i, Apunte::Debe) + u'|' + w.ListView2->subItem(i, Apunte::Haber);
        return r;
    }
    // The row counts from 1 as elsewhere in the list, but the column counts from 0 because it goes
    // straight to the item's font.
    static bool negrita(const FrmAsientoContable &w, int fila, int columna)
    {
        return w.ListView2->row(fila)->font(columna).bold();
    }
    // A right click on the cell of `columna` (0-based) of row `fila`.
    static void clicDerecho(FrmAsientoContable &w, int fila, int columna)
    {
        const QRect r = w.ListView2->visualItemRect(w.ListView2->row(fila));
        // The horizontal position comes from the header and the vertical one from the row, and
        // four pixels move the point inside the column's left edge. The column has to be in view,
        // or the click misses the viewport.
        const int x = w.ListView2->header()->sectionViewportPosition(columna) + 4;
        QTest::mouseClick(w.ListView2->viewport(), Qt::RightButton, {}, QPoint(x, r.center().y()));
    }
    // The text goes in as key presses and not through setText, so the field's own key handling
    // runs, such as turning a point into a comma in a text field. The old content is selected and
    // deleted first, so what is typed replaces it. The index is that of the line's field: 7 is the
    // description, 8 Debe and 9 Haber.
    static void editar(FrmAsientoContable &w, int campo, const QString &texto)
    {
        w.Text1[size_t(campo)]->setFocus();
        w.Text1[size_t(campo)]->selectAll();
        QTest::keyClick(w.Text1[size_t(campo)], Qt::Key_Delete);
        QTest::keyClicks(w.Text1[size_t(campo)], texto);
    }
    test::TempProgramDir dir;
};

TEST_F(VentanaAsiento, OpensEmptyWithTodaysDateAndItsTexts)
{
    FrmAsientoContable w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Confección de asiento contable"));
    EXPECT_EQ(w.Cabecera->titulo(), QStringLiteral("Asiento contable"));
    EXPECT_EQ(w.Cabecera->subtitulo(),
              QStringLiteral("Generará un fichero adaptado a su programa contable con las factura seleccionadas"));
    EXPECT_EQ(w.PanelSeleccion->caption(), QStringLiteral("Selección "));
    EXPECT_EQ(w.PanelOpciones->caption(), QStringLiteral("Opciones disponibles"));
    EXPECT_EQ(w.PanelInformacion->caption(), QStringLiteral("Información de asiento"));
    const char *acciones[] = {"Generar fichero de intercambio", "Generar asiento contable", "Recalcular sumas",
                              "Imprimir asiento", "Salir", "Ver último fichero generado"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.lbl_cmd(i)->text(), QString::fromUtf8(acciones[i]));
    // The date is a constant, so the test relies on its base holding today at 21 December 2026.
    // That is also the year of the FACTURAS2026 table the entry is generated from.
    EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 12, 21));
    EXPECT_EQ(w.DTPicker1->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(w.DTPicker1->calendarPopup());
    EXPECT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("CONTAPLUS"));
    EXPECT_EQ(w.FormatoActual, QStringLiteral("CONTAPLUS"));
    EXPECT_EQ(w.Label22->text(), QStringLiteral("Facturas emitidas"));
    for (QLabel *l : {w.lblSumDebe, w.lblSumHaber, w.lblSumDif})
        EXPECT_EQ(l->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.SSTab1->tabText(0), QStringLiteral("Asiento"));
    EXPECT_EQ(w.SSTab1->tabText(1), QStringLiteral("Apunte"));
    ASSERT_EQ(w.ListView2->columns(), 12);
    // Headings, widths and alignments count columns from 1, while Text1 and the Apunte fields
    // count from 0. Heading 8 is thus field 7, and the right-aligned column 9 is Debe, field 8.
    EXPECT_EQ(w.ListView2->heading(8), QStringLiteral("Descripción"));
    EXPECT_EQ(w.ListView2->columnWidthTwips(12), 0) << "orden is not visible";
    EXPECT_EQ(w.ListView2->columnAlignment(9), Qt::AlignRight);
    // A width is kept in whole pixels, so the expected value makes the same round trip. At 15
    // twips to the pixel, 1058 twips would be about 70.5 pixels and could not come back unchanged.
    EXPECT_EQ(w.ListView2->columnWidthTwips(1), ui::pixelsToTwipsX(ui::twipsToPixelsX(1058)));
}

TEST_F(VentanaAsiento, GeneratesTheEntryOfTheRangeWithBalancedSums)
{
    FrmAsientoContable w;
    mostrar(w);
    // Only the lower bound is set. The upper one keeps its initial 999999, as the range label
    // shows further down, so invoice 58 is included too.
    w.txt[0]->setText(QStringLiteral("57"));
    generar(w);
    EXPECT_EQ(filas(w), QStringList({"001|430|118| ", "001|700| |100", "001|477| |18", "002|430|236| ",
                                     "002|700| |200", "002|477| |36"}));
    EXPECT_EQ(w.Label22->text(), QStringLiteral("Facturas del ejercicio 2026"));
    EXPECT_EQ(w.Label23->text(), QStringLiteral("desde la nº 57 hasta la nº 999999"));
    EXPECT_EQ(w.lblSumDebe->text(), QStringLiteral("354,00"));
    EXPECT_EQ(w.lblSumHaber->text(), QStringLiteral("354,00"));
    EXPECT_EQ(w.lblSumDif->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.lblSumDif->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // Saldo accumulates Debe minus Haber down the list: 118 after the first line, then 18, 0, 236,
    // 36 and again 0 after the sixth. A balanced entry therefore ends at 0,00.
    EXPECT_EQ(w.ListView2->subItem(6, Apunte::Saldo), QStringLiteral("0,00"));
    EXPECT_EQ(w.ListView2->subItem(1, Apunte::Saldo), QStringLiteral("118,00"));
}

TEST_F(VentanaAsiento, AChooserCancelledLeavesTheFieldAndAChoiceFillsIt)
{
    // The fake chooser is created before the window's buttons are clicked and answers in place of
    // the real one. Its initial empty answer counts as a cancelled choice, so the 3 already in the
    // field must survive.
    remtest::BuscadorFalso buscador;
    FrmAsientoContable w;
    mostrar(w);
    w.txt[0]->setText(QStringLiteral("3"));
    QTest::mouseClick(w.CmdListaFactura[0], Qt::LeftButton);
    EXPECT_EQ(w.txt[0]->text(), QStringLiteral("3"));
    EXPECT_TRUE(buscador.soloVerPedido);
    buscador.respuesta = QStringLiteral("58");
    // Each button serves the field with its own index, so this second one has to fill the final
    // invoice and not the initial one.
    QTest::mouseClick(w.CmdListaFactura[1], Qt::LeftButton);
    EXPECT_EQ(w.txt[1]->text(), QStringLiteral("58"));
}

TEST_F(VentanaAsiento, AFormatChangeAsksOnlyWithAnEntryAndNoKeepsIt)
{
    FrmAsientoContable w;
    mostrar(w);
    // QComboBox emits activated only for a choice made by the user, so setCurrentIndex alone would
    // not reach the window's handler. The signal is emitted by hand after the index has changed,
    // the same order as in a real choice.
    const auto elegir = [&w](int i) {
        w.Combo1->setCurrentIndex(i);
        emit w.Combo1->activated(i);
    };
    elegir(1);
    EXPECT_EQ(w.FormatoActual, QStringLiteral("EXCEL")) << "no entry: no question";
    elegir(0);
    generar(w);
    const QString pregunta = QStringLiteral("Al cambiar de formato de asiento se eliminará la selección actual.\n"
                                            "¿desea continuar?");
    // After a No the combo box already shows EXCEL, so the window has to put CONTAPLUS back itself
    // and leave the format and the six lines alone. The count of one message shows that putting it
    // back does not raise the question a second time.
    test::messageBoxes().expect(pregunta, ui::vbNo);
    elegir(1);
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("CONTAPLUS"));
    EXPECT_EQ(w.FormatoActual, QStringLiteral("CONTAPLUS"));
    EXPECT_EQ(w.ListView2->rows(), 6);
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u) << "selecting the old item again asks nothing";
    // A Yes discards the entry along with everything derived from it: the lines, the description
    // of the range and the sums.
    test::messageBoxes().expect(pregunta, ui::vbYes);
    elegir(1);
    EXPECT_EQ(w.FormatoActual, QStringLiteral("EXCEL"));
    EXPECT_EQ(w.ListView2->rows(), 0);
    EXPECT_EQ(w.Label22->text(), QString());
    EXPECT_EQ(w.lblSumDebe->text(), QStringLiteral("0,00"));
}

TEST_F(VentanaAsiento, AnEditedDebeIsBoldAndUnbalancesTheEntry)
{
    FrmAsientoContable w;
    mostrar(w);
    generar(w);
    const QPoint centro = w.ListView2->visualItemRect(w.ListView2->row(1)).center();
    // A single click selects the line and the double click at the same point opens it in the
    // second tab, as a user would do it.
    QTest::mouseClick(w.ListView2->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(w.ListView2->viewport(), Qt::LeftButton, {}, centro);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("001"));
    EXPECT_EQ(w.Text1[7]->text(), QStringLiteral("N/Fra. 57"));
    EXPECT_EQ(w.Text1[8]->text(), QStringLiteral("118"));
    editar(w, 8, QStringLiteral("12.5"));
    EXPECT_EQ(w.Text1[8]->text(), QStringLiteral("12.5")) << "an amount keeps the point typed";
    editar(w, 7, QStringLiteral("N/Fra. 57"));
    EXPECT_EQ(w.Text1[7]->text(), QStringLiteral("N/Fra, 57")) << "a text field types a point as a comma";
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.ListView2->subItem(1, Apunte::Debe), QStringLiteral("12,5"));
    // Columns 0 to 9, from the entry number to Haber, turn bold on the edited line. Saldo is
    // calculated and not typed, so it stays plain, as does the next line.
    for (int c = 0; c < 10; ++c)
        EXPECT_TRUE(negrita(w, 1, c)) << c;
    EXPECT_FALSE(negrita(w, 1, Apunte::Saldo));
    EXPECT_FALSE(negrita(w, 2, 0));
    // Debe is now 12.50 + 236 = 248.50 against an unchanged Haber of 354, which leaves -105.50.
    // The difference is red when it is not zero and black when the entry balances.
    EXPECT_EQ(w.lblSumDebe->text(), QStringLiteral("248,50"));
    EXPECT_EQ(w.lblSumDif->text(), QStringLiteral("-105,50"));
    EXPECT_EQ(w.lblSumDif->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(VentanaAsiento, AnAmountThatIsNoNumberIsRefusedAndNothingChanges)
{
    FrmAsientoContable w;
    mostrar(w);
    generar(w);
    w.ListView2->selectRow(2);
    QTest::keyClick(w.ListView2, Qt::Key_Return);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    editar(w, 9, QStringLiteral("cien"));
    // A valid description is changed together with the wrong amount to prove that the line is
    // accepted as a whole or not at all. Were the fields stored one by one, the description could
    // already be altered when the amount is refused.
    editar(w, 7, QStringLiteral("otra"));
    test::messageBoxes().expect(
        QStringLiteral("El importe del Haber no es válido: escriba un número con coma decimal o déjelo en blanco"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    // Completo() counts from 0, so the line selected as row 2 is element 1 here.
    EXPECT_EQ(w.Modelo().Completo()[1].apunte[Apunte::Haber], QStringLiteral("100"));
    EXPECT_EQ(w.Modelo().Completo()[1].apunte[Apunte::Descripcion], QStringLiteral("N/Fra. 57"));
    EXPECT_FALSE(w.Modelo().Completo()[1].negritaLinea);
}

TEST_F(VentanaAsiento, DebeTypedOrPastedIsReadByTheOneRuleOfAmounts)
{
    // The line keeps the amount with a decimal comma; one the rule refuses changes nothing.
    const struct {
        // A point followed by two digits is read as a decimal point, so 1180.00 is 1180 and the
        // sum is 1180 + 236 = 1416. With a comma after it, a point separates thousands and needs
        // three digits behind it: 1.180,00 is accepted and 1.18,00 is not. A lone 1.180 could be
        // read either way and is refused. Negative amounts are allowed: -0.05 + 236 = 235.95.
        const char *texto;
        const char *debe; // nullptr: refused
        const char *suma;
    } casos[] = {
        {"12.5", "12,5", "248,50"},          {"1180.00", "1180", "1.416,00"},
        {"1.180,00", "1180", "1.416,00"},    {"12,5", "12,5", "248,50"},
        {"1.18", "1,18", "237,18"},          {"1.180", nullptr, "354,00"},
        {"1.18,00", nullptr, "354,00"},      {"-0.05", "-0,05", "235,95"},
    };
    const QString mensaje =
        QStringLiteral("El importe del Debe no es válido: escriba un número con coma decimal o déjelo en blanco");
    for (const bool pegado : {false, true}) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (pegado ? " pasted" : " typed"));
            // Every case builds its own window and generates again, so the first line starts from
            // 118 and no edit carries over to the next case.
            FrmAsientoContable w;
            mostrar(w);
            generar(w);
            w.ListView2->selectRow(1);
            QTest::keyClick(w.ListView2, Qt::Key_Return);
            ASSERT_EQ(w.SSTab1->currentIndex(), 1);
            QLineEdit *debe = w.Text1[Apunte::Debe];
            // Pasting reaches the field in one piece and not key by key, so it covers the path
            // where no single point is seen being typed. Both ways must leave the text exactly as
            // entered until it is accepted.
            if (pegado) {
                QApplication::clipboard()->setText(QString::fromUtf8(c.texto));
                debe->setFocus();
                debe->selectAll();
                QTest::keyClick(debe, Qt::Key_V, Qt::ControlModifier);
            } else {
                editar(w, Apunte::Debe, QString::fromUtf8(c.texto));
            }
            EXPECT_EQ(debe->text(), QString::fromUtf8(c.texto));
            // The message is announced before the click because the box opens while the click is
            // being handled.
            if (!c.debe)
                test::messageBoxes().expect(mensaje);
            QTest::mouseClick(w.Command1, Qt::LeftButton);
            EXPECT_EQ(w.SSTab1->currentIndex(), c.debe ? 0 : 1);
            EXPECT_EQ(w.Modelo().Completo()[0].apunte[Apunte::Debe],
                      c.debe ? QString::fromUtf8(c.debe) : QStringLiteral("118"));
            EXPECT_EQ(w.Modelo().Completo()[0].negritaLinea, c.debe != nullptr);
            if (c.debe) {
                EXPECT_EQ(w.ListView2->subItem(1, Apunte::Debe), QString::fromUtf8(c.debe));
            }
            // A refused amount leaves 118 in the line, so the sum stays at 118 + 236 = 354.
            EXPECT_EQ(w.lblSumDebe->text(), QString::fromUtf8(c.suma));
        }
    }
}

TEST_F(VentanaAsiento, EscReturnsFromTheLineThenClosesAndTheLineTabWantsAnEntry)
{
    FrmAsientoContable w;
    mostrar(w);
    QTest::mouseClick(w.SSTab1->tabBar(), Qt::LeftButton, {}, w.SSTab1->tabBar()->tabRect(1).center());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0) << "refused while the entry is empty, without a message";
    generar(w);
    w.ListView2->selectRow(3);
    QTest::keyClick(w.ListView2, Qt::Key_Return);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    // Escape depends on where the user is: in the line tab it goes back to the entry and keeps the
    // window open, and from the list it closes the window.
    QTest::keyClick(w.Text1[1], Qt::Key_Escape);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.ListView2, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(VentanaAsiento, TheLineTabWithoutASelectedLineAsksForOne)
{
    FrmAsientoContable w;
    mostrar(w);
    generar(w);
    // Rows count from 1, so selecting row 0 leaves the list without a selected line.
    w.ListView2->selectRow(0);
    test::messageBoxes().expect(QStringLiteral("Primero seleccione un apunte del asento"));
    QTest::mouseClick(w.SSTab1->tabBar(), Qt::LeftButton, {}, w.SSTab1->tabBar()->tabRect(1).center());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
}

TEST_F(VentanaAsiento, ARightClickOffersTheCellAndFilterEditAndRemoveKeepTheEdit)
{
    FrmAsientoContable w;
    mostrar(w);
    generar(w);
    clicDerecho(w, 5, 1); // "Cuenta" of 002/700
    EXPECT_EQ(w.ListView2->selectedRow(), 5) << "the right button selects the line first";
    ASSERT_TRUE(w.mnu_popup->isVisible());
    EXPECT_EQ(w.mnu_filtrar_por->text(), QStringLiteral("Filtrar por 700"));
    EXPECT_EQ(w.mnu_quitar_filtro->text(), QStringLiteral("Quitar filtro"));
    // The menu is open without blocking the test, so it is hidden first and its action is then
    // triggered directly.
    w.mnu_popup->hide();
    w.mnu_filtrar_por->trigger();
    EXPECT_EQ(filas(w), QStringList({"001|700| |100", "002|700| |200"}));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("Filtrado por 700"));
    // With a filter on, the sums cover only the lines shown: 100 + 200 = 300.
    EXPECT_EQ(w.lblSumHaber->text(), QStringLiteral("300,00"));

    w.ListView2->selectRow(2);
    QTest::keyClick(w.ListView2, Qt::Key_Return);
    editar(w, 9, QStringLiteral("201"));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.lblSumHaber->text(), QStringLiteral("301,00"));

    w.mnu_quitar_filtro->trigger();
    EXPECT_EQ(w.Label24->text(), QString());
    ASSERT_EQ(w.ListView2->rows(), 6);
    EXPECT_EQ(w.ListView2->subItem(5, Apunte::Haber), QStringLiteral("201"));
    EXPECT_TRUE(negrita(w, 5, 0));
    // Haber of the full entry is 100 + 18 + 201 + 36 = 355, so the edit made under the filter
    // counts once.
    EXPECT_EQ(w.lblSumHaber->text(), QStringLiteral("355,00")) << "the sums of the whole entry";
    EXPECT_EQ(w.lblSumDebe->text(), QStringLiteral("354,00"));

    const int derecha = w.ListView2->header()->length() + 5;
    // The point has to be beyond the last column yet still inside the viewport, or the missing
    // menu would prove nothing. This relies on the generous width given by mostrar.
    ASSERT_LT(derecha, w.ListView2->viewport()->width());
    QTest::mouseClick(w.ListView2->viewport(), Qt::RightButton, {},
                      QPoint(derecha, w.ListView2->visualItemRect(w.ListView2->row(1)).center().y()));
    EXPECT_FALSE(w.mnu_popup->isVisible()) << "no menu right of the last column";
}

TEST_F(VentanaAsiento, FiltersOnTheDescriptionTrimAndOnTheEntryCompareExactly)
{
    // The new template gives two lines for each invoice, and only the D line has blanks around its
    // description. Filtering by "  Factura 57 " must also find "Factura 57" on the H line.
    dir.write(QStringLiteral("asiento.cfg"), "D|430|0|  Factura # |LIQUIDO\r\nH|700|0|Factura #|BASE\r\n");
    FrmAsientoContable w;
    mostrar(w);
    generar(w);
    ASSERT_EQ(w.ListView2->rows(), 4);
    clicDerecho(w, 1, Apunte::Descripcion);
    w.mnu_popup->hide();
    EXPECT_EQ(w.mnu_filtrar_por->text(), QStringLiteral("Filtrar por   Factura 57 "));
    w.mnu_filtrar_por->trigger();
    EXPECT_EQ(filas(w), QStringList({"001|430|118| ", "001|700| |100"})) << "blanks around do not count";
    EXPECT_EQ(w.Label24->text(), QStringLiteral("Filtrado por   Factura 57 "));
    // The filter goes first because row 3, the first line of invoice 58, is not in the filtered
    // list.
    w.QuitarFiltroPorSeleccion();

    w.ListView2->selectRow(3);
    QTest::keyClick(w.ListView2, Qt::Key_Return);
    editar(w, 0, QStringLiteral("002 "));
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    clicDerecho(w, 4, 0);
    w.mnu_popup->hide();
    w.mnu_filtrar_por->trigger();
    EXPECT_EQ(filas(w), QStringList({"002|700| |200"})) << "the entry number is compared as it stands";

    w.ListView2->selectRow(0);
    test::messageBoxes().expect(QStringLiteral("No hay nada por lo que filtrar"));
    w.FiltrarPorSeleccion();
    // The caption is written even though nothing could be filtered, with an empty value after it.
    EXPECT_EQ(w.Label24->text(), QStringLiteral("Filtrado por "));
}

TEST_F(VentanaAsiento, ExportsWhatItShowsAsTheGoldenImportFile)
{
    FrmAsientoContable w;
    mostrar(w);
    // Here only the upper bound is set, so the file contains the three lines of invoice 57.
    w.txt[1]->setText(QStringLiteral("57"));
    generar(w);
    w.DTPicker1->setDate(QDate(2026, 12, 21));
    // The two messages come in this order: the path is announced before the file is written, and
    // the end is reported afterwards.
    test::messageBoxes().expect(QStringLiteral("El proceso generará el fichero ") + dir.file(QStringLiteral("ASIENTOS.TXT"))
                                + u'.');
    test::messageBoxes().expect(QStringLiteral("Proceso concluido"));
    QTest::mouseClick(w.lbl_cmd(0), Qt::LeftButton);
    EXPECT_TRUE(golden::sameBytes(dir.file(QStringLiteral("ASIENTOS.TXT")), QStringLiteral("asiento_tipo18.txt")));
    // The last button hands the exported file to the shell, which the test replaces with a
    // recorder, so no program is started.
    QTest::mouseClick(w.lbl_cmd(5), Qt::LeftButton);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0].toLocalFile(), dir.file(QStringLiteral("ASIENTOS.TXT")));
}

TEST_F(VentanaAsiento, IsRegisteredForTheMainWindow)
{
    billing::RegistrarRemesas();
    // Windows are looked up by a string, so a changed name would still compile and only fail here.
    EXPECT_TRUE(billing::VentanaRegistrada(QStringLiteral("FrmAsientoContable")));
}

} // namespace
