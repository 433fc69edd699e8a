// The obligations catalogue driven with keys and clicks over a real SQLite file: the frame's
// list, search, keys, sorting, deletion, tab changes and layout, and the catalogue's own
// texts, save rule and refusals.
#include "billing/cases/windows/frmobligaciones.h"

#include "billing/cases/windows/registroexpedientes.h"
#include "billing/data/programvalues.h"
#include "billing/data/versionfila.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "tests/support/scripted.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::FrmObligaciones;

// These texts are handed to the scripted message boxes, which are told of a box before the action
// that raises it.
const QString kEliminar = QStringLiteral("¿Desea eliminar los registros seleccionados?");
const QString kNoExiste = QStringLiteral("El registro seleccionado no existe");

// Each test gets its own temporary directory and a fresh SQLite file with just the two tables
// needed. The window works through the shared BdPrincipal connection, while the checks read the
// file from outside through sqlite().
class Catalogo : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(dir, {"OBLIGACIONES", "CLIOBLIGACIONES"});
        // The path is read only after the database has been created; sqlite() and the second
        // connection in the deletion test depend on it.
        ruta = billing::RutaBaseDatos;
    }
    void TearDown() override
    {
        // The fixture's members are destroyed after TearDown returns, so the shared connection has
        // to be closed here, before dir goes.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
    // Writes through the program's own connection, so a test must insert its rows before it builds
    // the window if it wants them in the first fill.
    static void obligacion(int id, const char *descripcion)
    {
        BdPrincipal.execute(QStringLiteral("INSERT INTO OBLIGACIONES (IdObligacion, Descripcion) VALUES (?, ?)"),
                            {id, descripcion});
    }
    // Five obligations; codes 7 and 17 hold a 7, and so does one description.
    static void cinco()
    {
        // The descriptions end in a blank because that is how the catalogue stores them on a save:
        // "Renta" typed in the window comes back as "Renta ".
        obligacion(3, "Renta anual ");
        obligacion(7, "IVA trimestral ");
        obligacion(12, "Modelo 347 ");
        obligacion(17, "Sociedades ");
        obligacion(20, "Retenciones IVA ");
    }
    // Focus checks with hasFocus() hold only in the active window, so tests that press keys show
    // the window this way first. A failed ASSERT here records the failure but returns only from
    // this helper, not from the calling test.
    static void mostrar(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Joins both columns of each row, giving for example "000003|Renta anual ". ListView1 counts
    // its rows from 1, and subItem 1 is the second column, the description. An empty list gives an
    // empty result.
    static QStringList filas(const FrmObligaciones &w)
    {
        QStringList r;
        for (int i = 1; i <= w.ListView1->rows(); ++i)
            r << w.ListView1->rowText(i) + u'|' + w.ListView1->subItem(i, 1);
        return r;
    }
    // The codes alone, in the order displayed, for tests about filtering and sorting where the
    // descriptions add nothing.
    static QStringList codigos(const FrmObligaciones &w)
    {
        QStringList r;
        for (int i = 1; i <= w.ListView1->rows(); ++i)
            r << w.ListView1->rowText(i);
        return r;
    }
    // Enabled states: Modificar, Eliminar, Grabar, the detail tab.
    static QString estado(const FrmObligaciones &w)
    {
        QString s;
        // Indexes count from 0, so "Nuevo" (0) and "Salir" (4) are left out. A result of "1101"
        // means that Modificar, Eliminar and the detail tab are available while Grabar is not.
        for (int i : {1, 2, 3})
            s += w.PanelXP1->LblMenu(i)->isEnabled() ? u'1' : u'0';
        return s + (w.SSTab1->isTabEnabled(1) ? u'1' : u'0');
    }
    // Clicks the tab bar itself rather than setting the index, so the click passes through the
    // same checks as a user's and a disabled tab refuses it.
    static void clicPestana(FrmObligaciones &w, int i)
    {
        QTest::mouseClick(w.SSTab1->tabBar(), Qt::LeftButton, {}, w.SSTab1->tabBar()->tabRect(i).center());
    }
    // Sends one keystroke per character, so the window reacts to every intermediate text, unlike
    // setText(), which makes a single change.
    static void teclear(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }
    // Runs the external sqlite3 tool on the file, so it sees what has really been committed and
    // not what BdPrincipal holds. The output is trimmed, which also removes a final blank in the
    // data: queries that must prove that blank wrap the value in brackets, as in "[IVA mensual ]".
    QString sqlite(const QString &select) const
    {
        return QString::fromUtf8(test::runTool(QStringLiteral("sqlite3"), {ruta, select})).trimmed();
    }

    test::TempProgramDir dir;
    // Path of the database file, for access that does not go through BdPrincipal.
    QString ruta;
};

TEST_F(Catalogo, ShowsItsTextsAndTheObligationsByCode)
{
    // The rows go in before the window exists because the constructor fills the list; this test
    // never shows the window.
    cinco();
    FrmObligaciones w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Obligaciones"));
    EXPECT_EQ(w.PicCabeza1->titulo(), QStringLiteral("Obligaciones genéricas"));
    EXPECT_EQ(w.PicCabeza1->subtitulo(), QStringLiteral("Textos genéricos de obligaciones"));
    EXPECT_EQ(w.PanelXP1->caption(), QStringLiteral("Acciones del programa"));
    EXPECT_EQ(w.PanelXP2->caption(), QStringLiteral("Detalles"));
    const char *acciones[] = {"Nuevo", "Modificar", "Eliminar", "Grabar", "Salir"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.PanelXP1->LblMenu(i)->text(), QString::fromUtf8(acciones[i]));
    EXPECT_GT(w.PanelXP1->LblMenu(4)->y() - w.PanelXP1->LblMenu(3)->y(),
              w.PanelXP1->LblMenu(3)->y() - w.PanelXP1->LblMenu(2)->y()) << "Salir after a gap";
    EXPECT_EQ(w.SSTab1->tabText(0), QStringLiteral("  Lista "));
    EXPECT_EQ(w.SSTab1->tabText(1), QStringLiteral("  Detalle "));
    EXPECT_EQ(w.ListView1->heading(1), QStringLiteral("Id"));
    EXPECT_EQ(w.ListView1->heading(2), QStringLiteral("Descripción"));
    EXPECT_EQ(w.verLupa->toolTip(), QStringLiteral("Campo de búsqueda"));
    // Codes are displayed padded to six digits, so 3 appears as "000003", and the descriptions
    // keep their final blank.
    EXPECT_EQ(filas(w), QStringList({"000003|Renta anual ", "000007|IVA trimestral ", "000012|Modelo 347 ",
                                     "000017|Sociedades ", "000020|Retenciones IVA "}));
    EXPECT_EQ(w.ListView1->selectedRow(), 1) << "the first row is selected after a fill";
    EXPECT_EQ(w.PanelXP2->lblregistros->text(), QStringLiteral("5 registros."));
    EXPECT_EQ(w.PanelXP2->lblFiltro->text(), QString());
    EXPECT_EQ(estado(w), QStringLiteral("1101"));
    // At its minimum size: the design's, higher where the help text wraps into more lines than
    // the design gave it at the font in use.
    EXPECT_EQ(w.size(), w.minimumSize()) << "opens at its minimum size";
    // At 15 twips to the pixel, 8940 twips are 596 pixels. The width is fixed exactly, while the
    // height has only a lower bound because the wrapped help text can raise it.
    EXPECT_EQ(w.minimumWidth(), ui::twipsToPixelsX(8940));
    EXPECT_GE(w.minimumHeight(), ui::twipsToPixelsY(5280));
    EXPECT_EQ(w.lblAyuda->width(), w.txtObligacion->width());
    EXPECT_EQ(w.gradiente1->width(), w.txtObligacion->width());
    // The expected width is worked out in twips and converted once at the end. 550 twips is not a
    // whole number of pixels at 15 to the pixel, so subtracting a rounded pixel count could differ
    // by one.
    EXPECT_EQ(w.txtObligacion->width(), ui::twipsToPixelsX(ui::pixelsToTwipsX(w.SSTab1->width()) - 550));
}

TEST_F(Catalogo, AnEmptyTableDisablesAllButNuevoWhichStillOpensTheDetail)
{
    FrmObligaciones w;
    mostrar(w);
    EXPECT_EQ(w.ListView1->rows(), 0);
    EXPECT_EQ(w.PanelXP2->lblregistros->text(), QStringLiteral("0 registros."));
    EXPECT_EQ(estado(w), QStringLiteral("0000"));
    EXPECT_TRUE(w.PanelXP1->LblMenu(0)->isEnabled());
    EXPECT_TRUE(w.PanelXP1->LblMenu(4)->isEnabled());
    clicPestana(w, 1);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0) << "the disabled tab cannot be chosen";
    // Eliminar is disabled, so this click must do nothing; no question is scripted for it.
    QTest::mouseClick(w.PanelXP1->LblMenu(2), Qt::LeftButton);
    QTest::mouseClick(w.PanelXP1->LblMenu(0), Qt::LeftButton);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(w.Controlador().ModoNuevo);
    // A new record has no code yet, so the label ends after its blank. The code appears there only
    // once the save has assigned one.
    EXPECT_EQ(w.lbldescrip->text(), QStringLiteral("Descripción de la obligación "));
    EXPECT_TRUE(w.txtObligacion->hasFocus());
    EXPECT_FALSE(w.PanelXP1->LblMenu(3)->isEnabled());
    QTest::keyClicks(w.txtObligacion, QStringLiteral("Renta"));
    EXPECT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled());
    // F9 stores the record and returns to the list. The first code in an empty table is 1, and
    // once a record is stored Modificar, Eliminar and the detail tab become available.
    QTest::keyClick(w.txtObligacion, Qt::Key_F9);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(filas(w), QStringList{"000001|Renta "});
    EXPECT_EQ(w.lbldescrip->text(), QStringLiteral("Descripción de la obligación 1"));
    EXPECT_FALSE(w.Controlador().ModoNuevo);
    EXPECT_EQ(estado(w), QStringLiteral("1101"));
}

TEST_F(Catalogo, TheSearchBoxFiltersOnEveryChange)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    // "7" is looked for in codes and descriptions alike, so it finds 000007, 000017 and "Modelo
    // 347". " iva " is trimmed and compared without regard to case: "IVA trimestral " has no blank
    // before IVA and would be missed otherwise. A lone "+" filters nothing.
    const struct {
        QString tecleado;
        QStringList codigos;
        QString filtro;
    } casos[] = {
        {QStringLiteral("7"), {"000007", "000012", "000017"}, QStringLiteral("Filtrado por:\n7")},
        {QStringLiteral(" iva "), {"000007", "000020"}, QStringLiteral("Filtrado por:\nIVA")},
        {QStringLiteral("ninguna"), {}, QStringLiteral("Filtrado por:\nNINGUNA")},
        {QStringLiteral("+"), {"000003", "000007", "000012", "000017", "000020"}, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado.toStdString());
        // Emptying the box first makes every case start from the full list, not from the text of
        // the case before.
        w.TxtBusqueda->clear();
        teclear(w.TxtBusqueda, c.tecleado);
        EXPECT_EQ(codigos(w), c.codigos);
        EXPECT_EQ(w.PanelXP2->lblFiltro->text(), c.filtro);
        EXPECT_EQ(w.PanelXP2->lblregistros->text(), QStringLiteral("%1 registros.").arg(c.codigos.size()));
        // The case to watch is "ninguna": no row is displayed, yet Modificar and Eliminar stay
        // enabled because the table still holds five obligations.
        EXPECT_EQ(estado(w), QStringLiteral("1101")) << "availability follows the stored records";
    }
    EXPECT_EQ(w.TxtBusqueda->text(), QString()) << "a lone + is cleared";
}

TEST_F(Catalogo, ACharacterTypedInTheListBecomesTheWholeSearchText)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    // This leaves only 000012 in the list. If the next key were appended, "347r" would match
    // nothing, so the three rows found below prove that the old text was replaced.
    w.TxtBusqueda->setText(QStringLiteral("347"));
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_R);
    EXPECT_TRUE(w.TxtBusqueda->hasFocus());
    EXPECT_EQ(w.TxtBusqueda->text(), QStringLiteral("r"));
    // The cursor stands after the character, so further typing continues the word instead of going
    // in front of it.
    EXPECT_EQ(w.TxtBusqueda->cursorPosition(), 1);
    // The "r" is found in "Renta anual", in "trimestral" and in "Retenciones IVA"; "Modelo 347"
    // and "Sociedades" have none.
    EXPECT_EQ(codigos(w), QStringList({"000003", "000007", "000020"}));
    w.ListView1->setFocus();
    // This is the plus of the main keyboard, sent without the keypad modifier. The keypad plus is
    // a different command that starts a new record.
    QTest::keyClick(w.ListView1, Qt::Key_Plus);
    QTest::keyClick(w.ListView1, Qt::Key_Backspace);
    EXPECT_TRUE(w.ListView1->hasFocus()) << "+ and Backspace do nothing in the list";
    EXPECT_EQ(w.TxtBusqueda->text(), QStringLiteral("r"));
}

TEST_F(Catalogo, EnterUpAndDownInTheSearchBoxGoToTheListKeepingItsSelection)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    // Row 3 is neither the first nor the last, so a key that also moved the selection, or reset it
    // to the first row, would be noticed.
    w.ListView1->selectRow(3);
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down}) {
        w.TxtBusqueda->setFocus();
        QTest::keyClick(w.TxtBusqueda, k);
        EXPECT_TRUE(w.ListView1->hasFocus()) << k;
        EXPECT_EQ(w.ListView1->selectedRow(), 3);
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    }
    // The same key has two meanings: in the search box Enter only moves the focus, and a second
    // Enter, now in the list, opens the record.
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1) << "Enter in the list opens the row";
    EXPECT_EQ(w.txtObligacion->text(), QStringLiteral("Modelo 347 "));
}

TEST_F(Catalogo, F3StepsRowByRowReportsTheEndAndStartsAgain)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    // TextoBuscado is shared by the program and outlives the window, so it is emptied to keep an
    // earlier search out. An empty text matches every row, which is why F3 then advances one row
    // at a time from row 1.
    billing::TextoBuscado.clear();
    for (int esperada : {2, 3, 4, 5}) {
        QTest::keyClick(w.ListView1, Qt::Key_F3);
        EXPECT_EQ(w.ListView1->selectedRow(), esperada);
        EXPECT_EQ(w.PanelXP2->lblcadena->text(), QStringLiteral("Pulse F3 para siguiente resultado"));
    }
    // The text between "de" and the full stop is the searched text, empty here. The box has to be
    // expected before the key is pressed.
    test::messageBoxes().expect(QStringLiteral("No se encontraron mas equivalencias de ."));
    QTest::keyClick(w.ListView1, Qt::Key_F3);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Buscando"));
    // Running past the last row clears the selection, and with nothing selected the next F3 begins
    // again at row 1.
    EXPECT_EQ(w.ListView1->selectedRow(), 0);
    EXPECT_EQ(w.PanelXP2->lblcadena->text(), QString());
    QTest::keyClick(w.ListView1, Qt::Key_F3);
    EXPECT_EQ(w.ListView1->selectedRow(), 1);

    // The search goes on after the selected row 1: row 2 is "IVA trimestral", rows 3 and 4 do not
    // match, and row 5 is "Retenciones IVA". F3 works from the search box as well as from the
    // list.
    billing::TextoBuscado = QStringLiteral("iva");
    QTest::keyClick(w.TxtBusqueda, Qt::Key_F3);
    EXPECT_EQ(w.ListView1->selectedRow(), 2);
    QTest::keyClick(w.TxtBusqueda, Qt::Key_F3);
    EXPECT_EQ(w.ListView1->selectedRow(), 5);
}

TEST_F(Catalogo, InsertAndKeypadPlusStartANewRecordLeavingGrabarAsTheEmptyingSetIt)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    // The window has just opened and the detail box is already empty, so emptying it for the new
    // record changes nothing and Grabar stays disabled.
    QTest::keyClick(w.ListView1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(w.Controlador().ModoNuevo);
    EXPECT_EQ(w.txtObligacion->text(), QString());
    EXPECT_FALSE(w.PanelXP1->LblMenu(3)->isEnabled()) << "an empty box stays as it was";

    // From the list with a loaded text in the box: the emptying enables "Grabar".
    clicPestana(w, 0);
    w.ListView1->selectRow(1);
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    ASSERT_EQ(w.txtObligacion->text(), QStringLiteral("Renta anual "));
    // Nothing was edited, so going back to the list raises no question, but the loaded text
    // remains in the hidden box. That leftover is what Insert empties next.
    clicPestana(w, 0);
    EXPECT_FALSE(w.PanelXP1->LblMenu(3)->isEnabled());
    QTest::keyClick(w.ListView1, Qt::Key_Insert);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.txtObligacion->text(), QString());
    EXPECT_EQ(w.lbldescrip->text(), QStringLiteral("Descripción de la obligación "));
    EXPECT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled()) << "emptying the box is a change";
}

TEST_F(Catalogo, F9SavesOnlyWhileGrabarIsEnabledAndEscClosesWithoutAQuestion)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    w.ListView1->selectRow(2);
    QTest::mouseClick(w.PanelXP1->LblMenu(1), Qt::LeftButton);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.lbldescrip->text(), QStringLiteral("Descripción de la obligación 7"));
    EXPECT_EQ(w.txtObligacion->text(), QStringLiteral("IVA trimestral "));
    EXPECT_FALSE(w.PanelXP1->LblMenu(3)->isEnabled()) << "loading is not an edit";
    // F9 follows the state of Grabar: with nothing edited it neither writes nor returns to the
    // list.
    QTest::keyClick(w.txtObligacion, Qt::Key_F9);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1) << "nothing to save";
    // Blanks around the text are trimmed and a single one is added at the end, so "  IVA mensual
    // " is stored as "IVA mensual ". The brackets in the query keep that last blank visible.
    w.txtObligacion->setText(QStringLiteral("  IVA mensual  "));
    QTest::keyClick(w.txtObligacion, Qt::Key_F9);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT '[' || Descripcion || ']' FROM OBLIGACIONES WHERE IdObligacion = 7")),
              QStringLiteral("[IVA mensual ]"));

    QTest::keyClick(w.ListView1, Qt::Key_Return);
    // A text set by code counts as an edit just as typing does. Esc then closes the window and
    // drops it, whereas changing to the list tab with the same edit would ask first.
    w.txtObligacion->setText(QStringLiteral("sin guardar"));
    QTest::keyClick(w.txtObligacion, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    // Without brackets the helper trims the final blank, so the expected text has none.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM OBLIGACIONES WHERE IdObligacion = 7")),
              QStringLiteral("IVA mensual"));
}

TEST_F(Catalogo, OneDirectionForTheWholeListReversedAtEveryHeadingClick)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    // Clicks go to the header's viewport, 5 pixels inside the left edge of the section, so that
    // they land on the heading asked for.
    QHeaderView *h = w.ListView1->header();
    const auto clic = [&](int seccion) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(seccion) + 5, h->height() / 2));
    };
    // By description the order is IVA, Modelo, Renta, Retenciones, Sociedades; "Renta" precedes
    // "Retenciones" because n comes before t.
    clic(1);
    EXPECT_EQ(codigos(w), QStringList({"000007", "000012", "000003", "000020", "000017"})) << "ascending";
    clic(1);
    EXPECT_EQ(codigos(w), QStringList({"000017", "000020", "000003", "000012", "000007"})) << "descending";
    // The click falls on the other column but the alternation continues: after a descending sort
    // comes an ascending one, whichever heading is clicked.
    clic(0);
    EXPECT_EQ(codigos(w), QStringList({"000003", "000007", "000012", "000017", "000020"})) << "reversed again";
    // Filtering and clearing fill the list twice. The chosen order survives, while the selection
    // goes back to the first row.
    w.TxtBusqueda->setText(QStringLiteral("e"));
    w.TxtBusqueda->clear();
    EXPECT_EQ(codigos(w), QStringList({"000003", "000007", "000012", "000017", "000020"})) << "kept by a refill";
    EXPECT_EQ(w.ListView1->selectedRow(), 1);
}

TEST_F(Catalogo, TwoSelectedRowsAreDeletedAfterOneQuestionAndTheirClientRowsStay)
{
    cinco();
    // A client row that refers to obligation 7, which is about to be deleted, shows whether the
    // deletion reaches the other table.
    BdPrincipal.execute(QStringLiteral("INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo) VALUES (12, 7, 'T')"));
    FrmObligaciones w;
    mostrar(w);
    w.ListView1->selectRow(2);
    // selectRow(2) sets the selection and this adds row 4 to it, so 000007 and 000017 are selected
    // together.
    w.ListView1->row(4)->setSelected(true);
    test::messageBoxes().expect(kEliminar, ui::vbNo);
    QTest::mouseClick(w.PanelXP1->LblMenu(2), Qt::LeftButton);
    EXPECT_EQ(w.ListView1->rows(), 5);
    // The pair is selected again after the refusal, so the second attempt does not depend on what
    // the No left selected.
    w.ListView1->selectRow(2);
    w.ListView1->row(4)->setSelected(true);
    test::messageBoxes().expect(kEliminar, ui::vbYes);
    QTest::mouseClick(w.PanelXP1->LblMenu(2), Qt::LeftButton);
    const ui::MessageBoxRequest &q = test::messageBoxes().shown().back();
    EXPECT_EQ(q.buttons, ui::vbYesNo);
    EXPECT_EQ(q.icon, ui::vbQuestion);
    EXPECT_EQ(q.title, QString()) << "the program's title";
    EXPECT_EQ(codigos(w), QStringList({"000003", "000012", "000020"}));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente || ':' || IdObligacion FROM CLIOBLIGACIONES")),
              QStringLiteral("12:7"));
    // No box is expected for this key, and the count stays at two: the question answered No and
    // the one answered Yes.
    QTest::keyClick(w.ListView1, Qt::Key_Delete);
    EXPECT_EQ(test::messageBoxes().shown().size(), 2u) << "the catalogue has no Delete key";
}

TEST_F(Catalogo, ReturningAfterASaveReselectsThePositionNotTheRecord)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    QHeaderView *h = w.ListView1->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    ASSERT_EQ(codigos(w), QStringList({"000007", "000012", "000003", "000020", "000017"}));
    // Sorted by description, row 4 will hold another record after the save, which is what tells
    // position and record apart.
    w.ListView1->selectRow(4); // 000020 "Retenciones IVA"
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    w.txtObligacion->setText(QStringLiteral("Alquileres"));
    QTest::keyClick(w.txtObligacion, Qt::Key_F9);
    // Renamed to "Alquileres", 000020 moves from row 4 to row 1 and pushes the others down. The
    // selection stays on row 4, where 000003 now stands, so code that runs after a save must not
    // assume that the saved record is the selected one.
    EXPECT_EQ(codigos(w), QStringList({"000020", "000007", "000012", "000003", "000017"}));
    EXPECT_EQ(w.ListView1->selectedRow(), 4);
    EXPECT_EQ(w.ListView1->rowText(4), QStringLiteral("000003"));
    EXPECT_TRUE(w.ListView1->hasFocus());
}

TEST_F(Catalogo, LeavingTheDetailWithChangesAsksAndANewRecordIsStoredAsNew)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    w.ListView1->selectRow(2);
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    w.txtObligacion->setText(QStringLiteral("descartada"));
    test::messageBoxes().expect(QStringLiteral("¿No ha guardado los datos de la obligación 7\n¿Desea guardar los cambios?"),
                                ui::vbNo);
    // Changing the tab with an unsaved edit raises the question. No discards the text, leaves the
    // stored row as it was and still goes back to the list.
    clicPestana(w, 0);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbQuestion);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM OBLIGACIONES WHERE IdObligacion = 7")),
              QStringLiteral("IVA trimestral"));
    EXPECT_EQ(w.ListView1->selectedRow(), 2);

    // A new record answered Yes: a new row, the selected obligation untouched.
    QTest::mouseClick(w.PanelXP1->LblMenu(0), Qt::LeftButton);
    QTest::keyClicks(w.txtObligacion, QStringLiteral("Nueva"));
    // The question still names 7, the obligation on the selected row, although the text belongs to
    // a new record. Yes must nevertheless insert and not update 7.
    test::messageBoxes().expect(QStringLiteral("¿No ha guardado los datos de la obligación 7\n¿Desea guardar los cambios?"),
                                ui::vbYes);
    clicPestana(w, 0);
    // The new record gets 21, one above the highest code, 20. The helper trims only the ends of
    // the whole output, so the first line keeps its blank and the last one loses it.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdObligacion || ':' || Descripcion FROM OBLIGACIONES WHERE IdObligacion IN (7, 21)")),
              QStringLiteral("7:IVA trimestral \n21:Nueva"));
    EXPECT_EQ(w.ListView1->rows(), 6);
}

TEST_F(Catalogo, ARowDeletedByAnotherConnectionIsReportedAndItsSaveRefused)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    // A second connection to the same file plays another user. The window's list is not refilled
    // by its deletion, so row 2 still shows 000007 when Enter is pressed.
    db::Database otra = db::Database::open(ruta);
    otra.execute(QStringLiteral("DELETE FROM OBLIGACIONES WHERE IdObligacion = 7"));
    w.ListView1->selectRow(2);
    test::messageBoxes().expect(kNoExiste);
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_EQ(w.txtObligacion->text(), QString()) << "the detail keeps what it showed";

    // Opened, then deleted elsewhere, then saved: refused, nothing stored.
    w.ListView1->setFocus();
    clicPestana(w, 0);
    // Row 3 held 000012 at the start. With 000007 gone the refilled list is 3, 12, 17, 20, so the
    // third row is now 000017.
    w.ListView1->selectRow(3); // 000017
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    ASSERT_EQ(w.txtObligacion->text(), QStringLiteral("Sociedades "));
    otra.execute(QStringLiteral("DELETE FROM OBLIGACIONES WHERE IdObligacion = 17"));
    w.txtObligacion->setText(QStringLiteral("Sociedades anual"));
    test::messageBoxes().expect(kNoExiste);
    QTest::keyClick(w.txtObligacion, Qt::Key_F9);
    // After a refused save the detail stays open with Grabar enabled, so the typed text is not
    // lost.
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled());
    // Both deleted codes stay absent: saving an opened record never brings it back as a new row.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT GROUP_CONCAT(IdObligacion) FROM OBLIGACIONES")), QStringLiteral("3,12,20"));
    otra.close();
}

TEST_F(Catalogo, TheWindowSnapsBackToItsMinimumSize)
{
    FrmObligaciones w;
    mostrar(w);
    const QSize minimo = w.minimumSize(); // the design's 8940 × 5280 twips, or higher for the help text
    EXPECT_GE(minimo.height(), ui::twipsToPixelsY(5280));
    w.resize(minimo + QSize(300, 200));
    EXPECT_EQ(w.size(), minimo + QSize(300, 200));
    // The tab follows the window's width. At 15 twips to the pixel and the 8940-twip minimum, the
    // enlarged window is 896 pixels, or 13440 twips; less 3765 that leaves 9675 twips, 645 pixels.
    EXPECT_EQ(w.SSTab1->width(), ui::twipsToPixelsX(ui::pixelsToTwipsX(w.width()) - 3465 - 300));
    w.resize(100, 80);
    EXPECT_EQ(w.size(), minimo);

    QMdiArea marco;
    marco.resize(1000, 700);
    marco.show();
    // Created on the heap because the sub-window takes it over as a child, and it is destroyed
    // together with marco.
    auto *ventana = new FrmObligaciones;
    QMdiSubWindow *sub = marco.addSubWindow(ventana);
    sub->show();
    // Here it is the surrounding sub-window that is shrunk, not the catalogue, and the catalogue
    // inside must still keep its minimum.
    sub->resize(50, 50);
    EXPECT_EQ(ventana->size(), minimo) << "inside the main window's frame too";
}

TEST_F(Catalogo, IsOneInstanceShownWithoutWaiting)
{
    // Windows are opened by name, so the registration has to come before AbrirVentana.
    billing::RegistrarExpedientes();
    ASSERT_TRUE(billing::VentanaRegistrada(QStringLiteral("FrmObligaciones")));
    QMdiArea marco;
    billing::EstablecerMarco(&marco);
    EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmObligaciones"), billing::Apertura::SinEsperar, nullptr));
    QWidget *primera = billing::VentanaCargada(QStringLiteral("FrmObligaciones"));
    // The second opening also reports success, but it reuses the loaded window: the same pointer
    // comes back and the frame still holds one sub-window.
    EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmObligaciones"), billing::Apertura::SinEsperar, nullptr));
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmObligaciones")), primera);
    EXPECT_EQ(marco.subWindowList().size(), 1);
    // The frame is registered by address and marco is local, so the registration is withdrawn
    // before marco is destroyed.
    billing::EstablecerMarco(nullptr);
}

} // namespace

namespace {

TEST_F(Catalogo, AnObligationAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    cinco();
    FrmObligaciones w;
    mostrar(w);
    w.ListView1->selectRow(2);
    QTest::mouseClick(w.PanelXP1->LblMenu(1), Qt::LeftButton);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    w.txtObligacion->setText(QStringLiteral("IVA mensual"));
    // The helper is used here to write: a separate process changes the row after the window has
    // loaded it, so the stored text no longer matches the one that was opened.
    sqlite(QStringLiteral("UPDATE OBLIGACIONES SET Descripcion = 'IVA (modelo 303) ' WHERE IdObligacion = 7"));
    // No: nothing written, the detail keeps what was typed and its mark.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    // No settles nothing for good: Grabar stays enabled, the stored row remains different, and the
    // next F9 asks again.
    QTest::keyClick(w.txtObligacion, Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT '[' || Descripcion || ']' FROM OBLIGACIONES WHERE IdObligacion = 7")),
              QStringLiteral("[IVA (modelo 303) ]"));
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.txtObligacion->text(), QStringLiteral("IVA mensual"));
    EXPECT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled());
    // Yes: the stored obligation is shown again.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    // Yes gives up the typed "IVA mensual" and loads the other user's text, final blank included.
    QTest::keyClick(w.txtObligacion, Qt::Key_F9);
    EXPECT_EQ(w.txtObligacion->text(), QStringLiteral("IVA (modelo 303) "));
}

} // namespace
