// The fees page in the real client window, driven by keys over a real SQLite file and checked
// with sqlite3: stored accrual codes opening and saved back, every period to its code, the
// unit key, the amounts, two fees of one concept, the second save of a new fee, the list's
// caption, its empty row, and the page's keys.
#include "billing/fees/windows/paginahonorarios.h"

#include "billing/clients/windows/controlpestanas.h"
#include "billing/data/conversiones.h"
#include "billing/data/versionfila.h"
#include "platform/ui/twips.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "tests/billing/clients/windows/ventanaclientes.h"
#include "tests/support/scriptedpickers.h"

#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::PaginaHonorarios;

const QString kPregunta = QStringLiteral("¿Desea guardar los cambios realizados?");

// Fees are inserted before abrirHonorarios opens the window, the page is then worked mostly by
// keys and clicks, and the outcome is read back from the table with filas and from the grid with
// rejilla.
class Honorarios : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        billing::RegistrarDatosFacturacion();
        clientes(2);
        // The two concepts the tests type, pick and expect by name in the grid.
        datos(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto) VALUES (3, 'Nóminas'), (8, 'Contabilidad');"));
    }
    // Client 1's fees: concept, accrual code, amount, supplied, key.
    void honorario(int concepto, const QString &devengo, const char *importe = "10", const char *clave = "")
    {
        // The three texts go in with a single arg call, which Qt replaces in one pass, so a
        // percent sign inside one is not taken for a placeholder. The amount is not quoted and
        // reaches SQLite as a number.
        datos(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido, CLAVE) "
                             "VALUES (1, %1, '%2', %3, 0, '%4');")
                  .arg(concepto)
                  .arg(devengo, QString::fromUtf8(importe), QString::fromUtf8(clave)));
    }
    // The window open on client 1's fees page.
    void abrirHonorarios()
    {
        abrir();
        v->SeleccionarPagina(pc::Honorarios);
        QCoreApplication::processEvents();
        // Last, once pending events have run, so that the test's first key is meant for the list.
        enfocar(pag().Flex);
    }
    PaginaHonorarios &pag() const { return *dynamic_cast<PaginaHonorarios *>(v->pagina(pc::Honorarios)); }
    int pestana() const { return pag().SSTabHonorarios->currentIndex(); }
    QString filas() const
    {
        // Ordered by rowid, so a fee updated in place keeps its position. In SQL, joining a NULL
        // gives NULL, so a row that comes out whole also shows that none of its six columns is
        // NULL.
        return sqlite(QStringLiteral("SELECT IdCliente || '|' || IdConcepto || '|' || Devengo || '|' || Importe || '|' "
                                     "|| Suplido || '|' || CLAVE FROM HONORARIOS ORDER BY rowid"));
    }
    // Reads all five columns, the hidden 0 and 4 included, since hiding a column does not remove
    // its items. A missing item counts as empty text, so the row shown with no fees reads "||||".
    QStringList rejilla() const
    {
        QStringList r;
        QTableWidget *f = pag().Flex;
        for (int i = 0; i < f->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < 5; ++j)
                c << (f->item(i, j) ? f->item(i, j)->text() : QString());
            r << c.join(u'|');
        }
        return r;
    }
    // Opens row `fila` (0 the first) with Enter.
    void abrirFila(int fila)
    {
        enfocar(pag().Flex);
        // Column 1 is the first visible one; column 0 is hidden.
        pag().Flex->setCurrentCell(fila, 1);
        tecla(Qt::Key_Return);
        ASSERT_EQ(pestana(), PaginaHonorarios::kDetalle);
    }
    void reemplazar(QLineEdit *campo, const QString &texto)
    {
        enfocar(campo);
        // The selection makes the typed text replace the old one. With an empty text nothing is
        // typed and the field keeps its value, so a caller wanting it empty must clear it.
        campo->selectAll();
        escribir(texto);
    }
    // A new fee typed from the list: concept, Enter, amount.
    void nuevo(const QString &concepto, const QString &importe)
    {
        // Keypad plus on the list starts a new fee with the focus already in the concept; the
        // helper stops before saving, leaving the amount typed and the detail open.
        enfocar(pag().Flex);
        tecla(Qt::Key_Plus, Qt::KeypadModifier);
        ASSERT_EQ(pestana(), PaginaHonorarios::kDetalle);
        ASSERT_TRUE(pag().TxtConcepto->hasFocus());
        escribir(concepto);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(pag().txtImporte->hasFocus()) << "Enter in the concept moves to the amount";
        escribir(importe);
    }
    // On the option's round mark: a click in the blank right of a short caption selects nothing,
    // and how far the caption reaches depends on the font.
    void clicOpcion(int opcion)
    {
        // Options count from 1 as in OpcionSeleccionada, the array from 0, so Option[6] is option
        // 7.
        QRadioButton *o = pag().Option[size_t(opcion - 1)];
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    }
};

TEST_F(Honorarios, StoredCodesOpenTheirPeriodAndSaveBackInCapitalsAnyOtherAsMonthly)
{
    const struct {
        const char *guardado;
        int opcion;
        const char *caption7;
        // A lower case "t" is read as quarterly option 3 and stored as "T"; the empty code and the
        // unknown "Z" fall to option 1 and are stored as "M"; "7" selects option 7, captioned with
        // its month.
        const char *grabado;
    } casos[] = {{"t", 3, "En un mes", "T"}, {"", 1, "En un mes", "M"}, {"7", 7, "Julio", "7"}, {"Z", 1, "En un mes", "M"}};
    for (const auto &c : casos)
        honorario(3, QString::fromUtf8(c.guardado));
    abrirHonorarios();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(casos[i].guardado);
        abrirFila(i);
        EXPECT_EQ(pag().OpcionSeleccionada(), casos[i].opcion);
        EXPECT_EQ(pag().Option[6]->text(), QString::fromUtf8(casos[i].caption7));
        EXPECT_FALSE(pag().Combo1->isVisible()) << "the month list is hidden";
        EXPECT_TRUE(pag().txtImporte->hasFocus());
        EXPECT_FALSE(grabarActivo()) << "opening is no change";
        // Saves although nothing was changed, which is what turns "t", the empty code and "Z" into
        // their proper codes in the table. Rows keep their order, so index i still finds case i on
        // the next round.
        tecla(Qt::Key_F9);
        EXPECT_EQ(pestana(), PaginaHonorarios::kLista);
    }
    EXPECT_EQ(filas(), QStringLiteral("1|3|T|10|0|\n1|3|M|10|0|\n1|3|7|10|0|\n1|3|M|10|0|"));
}

TEST_F(Honorarios, EveryOptionAndMonthGivesItsCode)
{
    honorario(3, QStringLiteral("M"));
    abrirHonorarios();
    // In option order, 1 to 6; option 7 stores the number of the month instead and is tried in the
    // loop after this one.
    const char *codigos[] = {"M", "B", "T", "C", "S", "A"};
    for (int opcion = 1; opcion <= 6; ++opcion) {
        abrirFila(0);
        clicOpcion(opcion == 1 ? 2 : 1); // from another option, so the click is a change
        clicOpcion(opcion);
        EXPECT_TRUE(grabarActivo());
        tecla(Qt::Key_F9);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Devengo FROM HONORARIOS")), QString::fromUtf8(codigos[opcion - 1]));
    }
    for (int mes = 1; mes <= 12; ++mes) {
        abrirFila(0);
        clicOpcion(7);
        ASSERT_TRUE(pag().Combo1->isVisible());
        // The list counts from 0, so January is index 0 and is stored as 1; the option's caption
        // takes the name of the chosen month.
        pag().Combo1->setCurrentIndex(mes - 1);
        EXPECT_EQ(pag().Option[6]->text(), NombreMes(mes));
        tecla(Qt::Key_F9);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Devengo FROM HONORARIOS")), QString::number(mes)) << mes;
    }
    // "En el mes de" chosen with no month named is refused and stores nothing.
    abrirFila(0);
    // The loop left December stored. Choosing option 1 first drops that month, so option 7 comes
    // back with its plain caption and no month; the refused save must leave the 12 in place.
    clicOpcion(1);
    clicOpcion(7);
    ASSERT_EQ(pag().Option[6]->text(), QStringLiteral("En un mes"));
    test::messageBoxes().expect(QStringLiteral("Seleccione el mes en que se devenga el honorario."));
    tecla(Qt::Key_F9);
    EXPECT_EQ(pestana(), PaginaHonorarios::kDetalle);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Devengo FROM HONORARIOS")), QStringLiteral("12"));
}

TEST_F(Honorarios, TheUnitKeyIsClearedWhenPerUnitIsUnticked)
{
    auto *pickers = test::installScriptedPickers();
    abrirHonorarios();
    nuevo(QStringLiteral("3"), QStringLiteral("2"));
    QTest::mouseClick(pag().ChkUnitario, Qt::LeftButton);
    // The scripted choice has to be ready before Command2 opens the picker.
    pickers->choose(QStringLiteral("ACT"), QStringLiteral("Total activos"));
    enfocar(pag().Text2);
    escribir(QStringLiteral("XX"));
    QTest::mouseClick(pag().Command2, Qt::LeftButton);
    EXPECT_EQ(pag().Text2->text(), QStringLiteral("ACT")) << "the picked key replaces the typed one";
    EXPECT_EQ(pickers->asked.back().titulo, QStringLiteral("Lista de claves"));
    tecla(Qt::Key_F9);
    // Opened again: ticked with its key; unticked, the key goes on saving.
    abrirFila(0);
    EXPECT_TRUE(pag().ChkUnitario->isChecked());
    EXPECT_EQ(pag().Text2->text(), QStringLiteral("ACT"));
    // Unticking alone is not what is checked: the field is read after F9, and must then be empty.
    QTest::mouseClick(pag().ChkUnitario, Qt::LeftButton);
    tecla(Qt::Key_F9);
    EXPECT_EQ(pag().Text2->text(), QString());
    // A key over 10 characters is refused.
    abrirFila(0);
    QTest::mouseClick(pag().ChkUnitario, Qt::LeftButton);
    // Eleven characters, one over the limit. The save before this one had already emptied the key,
    // so the final row with no key shows that the refused one was not written.
    reemplazar(pag().Text2, QStringLiteral("ABCDEFGHIJK"));
    test::messageBoxes().expect(QStringLiteral("La clave de unidades no puede tener más de 10 caracteres."));
    tecla(Qt::Key_F9);
    EXPECT_EQ(filas(), QStringLiteral("1|3|M|2|0|"));
}

TEST_F(Honorarios, AmountsAreReadTheSpanishWay)
{
    const struct {
        const char *tecleado;
        const char *guardado;
        const char *rejilla;
        const char *detalle;
    } casos[] = {{"12,5", "12.5", "12,50", "12,5"},
                 {"12.5", "12.5", "12,50", "12,5"},
                 {"1.234,56", "1234.56", "1.234,56", "1234,56"},
                 {"", "0", "0,00", "0"},
                 {"-7,125", "-7.125", "-7,13", "-7,12"}};
    honorario(3, QStringLiteral("M"));
    abrirHonorarios();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        abrirFila(0);
        reemplazar(pag().txtImporte, QString::fromUtf8(c.tecleado));
        // For the empty case reemplazar types nothing and the old amount would stay, so the field
        // is cleared here; it must be stored as 0.
        if (!*c.tecleado)
            pag().txtImporte->clear();
        tecla(Qt::Key_F9);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM HONORARIOS")), QString::fromUtf8(c.guardado));
        EXPECT_EQ(rejilla().front().section(u'|', 3, 3), QString::fromUtf8(c.rejilla));
        abrirFila(0);
        EXPECT_EQ(pag().txtImporte->text(), QString::fromUtf8(c.detalle)) << "rounded half to even";
        // Back to the list without saving, so the next round can open the row again.
        tecla(Qt::Key_Escape);
    }
    abrirFila(0);
    reemplazar(pag().txtImporte, QStringLiteral("abc"));
    test::messageBoxes().expect(QStringLiteral("El importe introducido no es válido."));
    tecla(Qt::Key_F9);
    EXPECT_EQ(pestana(), PaginaHonorarios::kDetalle);
    // Still the amount of the last case, as the refused text wrote nothing.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM HONORARIOS")), QStringLiteral("-7.125"));
}

TEST_F(Honorarios, TwoFeesOfOneConceptAreEachTheirOwn)
{
    honorario(3, QStringLiteral("M"), "10");
    honorario(3, QStringLiteral("T"), "20");
    honorario(8, QStringLiteral("A"), "30");
    abrirHonorarios();
    EXPECT_EQ(pag().Label4->text(), QStringLiteral(" Relación de honorarios (3)"));
    // The layout: the concept column takes what the others leave, the toolbar stays right.
    billing::ModeloTwips &g = v->Twips();
    // Each control is 120 twips narrower than the one holding it, and the toolbar ends 120 twips
    // short of the tab control's right edge. The concept column gets the grid's width less 1750
    // twips, converted to pixels.
    EXPECT_EQ(g[pag().SSTabHonorarios].Width(), g[v->StabClientes].Width() - 120);
    EXPECT_EQ(g[pag().Flex].Width(), g[pag().SSTabHonorarios].Width() - 120);
    EXPECT_EQ(pag().Flex->horizontalHeader()->sectionSize(1), ui::twipsToPixelsX(g[pag().Flex].Width() - 1750));
    EXPECT_EQ(g[pag().ToolbarHonorarios].Left(), g[pag().SSTabHonorarios].Width() - g[pag().ToolbarHonorarios].Width() - 120);
    EXPECT_EQ(pag().Flex->horizontalHeaderItem(2)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_TRUE(pag().Flex->isColumnHidden(0));
    EXPECT_TRUE(pag().Flex->isColumnHidden(4));
    EXPECT_EQ(rejilla(), QStringList({"3|Nóminas|M|10,00|Falso", "3|Nóminas|T|20,00|Falso",
                                      "8|Contabilidad|A|30,00|Falso"}));
    // The first two fees share concept 3, so opening, saving and deleting must tell them apart by
    // something other than client and concept.
    abrirFila(1);
    EXPECT_EQ(pag().txtImporte->text(), QStringLiteral("20")) << "the second row opens the second fee";
    EXPECT_EQ(pag().LblCon->text(), QStringLiteral("Nóminas"));
    reemplazar(pag().txtImporte, QStringLiteral("25"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(filas(), QStringLiteral("1|3|M|10|0|\n1|3|T|25|0|\n1|8|A|30|0|"));

    enfocar(pag().Flex);
    pag().Flex->setCurrentCell(1, 1);
    test::messageBoxes().expect(QStringLiteral("Esta seguro de eliminar el concepto 3 Nóminas ?"), ui::vbNo);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("ZVK Brenovia"));
    // The current cell is set again, so the second attempt does not rest on where the refused one
    // left it.
    pag().Flex->setCurrentCell(1, 1);
    test::messageBoxes().expect(QStringLiteral("Esta seguro de eliminar el concepto 3 Nóminas ?"), ui::vbYes);
    // Keypad minus asks the same question as Delete, and Yes removes the second fee only.
    tecla(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(filas(), QStringLiteral("1|3|M|10|0|\n1|8|A|30|0|")) << "the second fee is the one that goes";
    EXPECT_EQ(pag().Label4->text(), QStringLiteral(" Relación de honorarios (2)"));
}

TEST_F(Honorarios, ASecondSaveAfterANewFeeLeavesOneRow)
{
    abrirHonorarios();
    EXPECT_EQ(pag().Label4->text(), QStringLiteral(" Relación de honorarios"));
    EXPECT_EQ(rejilla(), QStringList({"||||"})) << "one empty row";
    nuevo(QStringLiteral("8"), QStringLiteral("50"));
    // Ticked, it is stored in Suplido as -1, as the final row shows, not as 1.
    QTest::mouseClick(pag().Check5, Qt::LeftButton);
    tecla(Qt::Key_F9);
    ASSERT_EQ(pestana(), PaginaHonorarios::kLista);
    // "Detalle" clicked: the detail still holds the stored fee, a save updates it.
    pag().SSTabHonorarios->setCurrentIndex(PaginaHonorarios::kDetalle);
    reemplazar(pag().txtImporte, QStringLiteral("55"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(filas(), QStringLiteral("1|8|M|55|-1|"));
    EXPECT_EQ(pag().Label4->text(), QStringLiteral(" Relación de honorarios (1)"));
}

TEST_F(Honorarios, TheEmptyRowOpensANewFeeAndTheListsKeys)
{
    abrirHonorarios();
    EXPECT_FALSE(pag().ToolbarHonorarios->actions().at(1)->isEnabled()) << "ELIMINAR with no fee";
    EXPECT_TRUE(pag().Flex->selectedItems().isEmpty()) << "the empty row is shown, not selected";
    tecla(Qt::Key_Down);
    EXPECT_TRUE(pag().Flex->selectedItems().isEmpty());
    // The first click activates the window, the double click opens the row.
    const QPoint vacia = pag().Flex->visualRect(pag().Flex->model()->index(0, 1)).center();
    QTest::mouseClick(pag().Flex->viewport(), Qt::LeftButton, {}, vacia);
    QTest::mouseDClick(pag().Flex->viewport(), Qt::LeftButton, {}, vacia);
    EXPECT_EQ(pestana(), PaginaHonorarios::kDetalle);
    // Zero stands for a fee not yet stored.
    EXPECT_EQ(pag().HonorarioDelDetalle(), 0);
    EXPECT_TRUE(pag().TxtConcepto->hasFocus());
    escribir(QStringLiteral("3"));
    EXPECT_TRUE(grabarActivo());
    tecla(Qt::Key_Escape);
    EXPECT_EQ(pestana(), PaginaHonorarios::kLista) << "Esc goes back to the list";
    EXPECT_FALSE(grabarActivo());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM HONORARIOS")), QStringLiteral("0")) << "without saving";

    // F9 saves only on the detail.
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM HONORARIOS")), QStringLiteral("0"));
    tecla(Qt::Key_Insert);
    ASSERT_EQ(pestana(), PaginaHonorarios::kDetalle);
    escribir(QStringLiteral("3"));
    // Just the concept was typed: the period is saved as "M" and the amount as 0.
    tecla(Qt::Key_F9);
    EXPECT_EQ(filas(), QStringLiteral("1|3|M|0|0|"));
    EXPECT_TRUE(pag().ToolbarHonorarios->actions().at(1)->isEnabled());

    // Esc on the list closes the window.
    enfocar(pag().Flex);
    tecla(Qt::Key_Escape);
    // Qt puts off deleteLater deletions until control returns to the event loop, so they are
    // forced here before asking for the window. The page no longer exists afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
}

TEST_F(Honorarios, LeavingThePageWithChangesAndAnsweringYesSavesTheFee)
{
    honorario(3, QStringLiteral("M"), "10");
    abrirHonorarios();
    abrirFila(0);
    reemplazar(pag().txtImporte, QStringLiteral("99,9"));
    ASSERT_TRUE(grabarActivo());
    // The question comes up during the page change, so its answer is scripted first; Yes saves the
    // amount and also brings the page back to its list.
    test::messageBoxes().expect(kPregunta, ui::vbYes);
    v->SeleccionarPagina(pc::Ficha);
    QCoreApplication::processEvents();
    EXPECT_EQ(filas(), QStringLiteral("1|3|M|99.9|0|"));
    EXPECT_EQ(pestana(), PaginaHonorarios::kLista);

    // The concept picker fills the code and its text; the main toolbar's GRABAR saves too.
    auto *pickers = test::installScriptedPickers();
    v->SeleccionarPagina(pc::Honorarios);
    QCoreApplication::processEvents();
    abrirFila(0);
    // The picker gives the code padded with zeros and the field shows it without them, "8".
    pickers->choose(QStringLiteral("000008"), QStringLiteral("Contabilidad"));
    QTest::mouseClick(pag().CmdConcepto, Qt::LeftButton);
    EXPECT_EQ(pag().TxtConcepto->text(), QStringLiteral("8"));
    EXPECT_EQ(pag().LblCon->text(), QStringLiteral("Contabilidad"));
    pulsar("GRABAR");
    // Changing the concept rewrites the same row: the fee is still one, and keeps its period and
    // amount.
    EXPECT_EQ(filas(), QStringLiteral("1|8|M|99.9|0|"));
    EXPECT_EQ(rejilla(), QStringList({"8|Contabilidad|M|99,90|Falso"}));
}

} // namespace

namespace {

TEST_F(Honorarios, AFeeAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    honorario(3, QStringLiteral("M"));
    abrirHonorarios();
    abrirFila(0);
    reemplazar(pag().txtImporte, QStringLiteral("60,00"));
    // Changes the row behind the open page, in a column the user has not touched, so comparing
    // only the edited amount would miss it.
    sqlite(QStringLiteral("UPDATE HONORARIOS SET CLAVE = 'NOM'"));
    // No: nothing written, the detail keeps what was typed and its mark.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    tecla(Qt::Key_F9);
    EXPECT_EQ(filas(), QStringLiteral("1|3|M|10|0|NOM"));
    EXPECT_EQ(pestana(), PaginaHonorarios::kDetalle);
    EXPECT_TRUE(grabarActivo());
    EXPECT_EQ(pag().txtImporte->text(), QStringLiteral("60,00"));
    // Yes: the stored fee is shown again, which then saves.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    // The No before left the detail tied to the row as first opened, so the same conflict comes up
    // again. Yes drops the typed 60,00 and loads the stored 10.
    tecla(Qt::Key_F9);
    EXPECT_EQ(pag().txtImporte->text(), QStringLiteral("10"));
    // Typed again over the row just loaded, which now matches the table, so F9 writes without a
    // question and the other seat's key "NOM" is kept.
    reemplazar(pag().txtImporte, QStringLiteral("60,00"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(filas(), QStringLiteral("1|3|M|60|0|NOM"));
}

} // namespace
