// The delivery-notes page in the real client window, driven by keys over a real SQLite file
// with typed notes and fee lines of several clients in three years, checked with sqlite3: the
// counts and captions of the four filter states, the proposed number, the refusals, the
// invoice mark, amounts, the year tabs, the all-clients view, the deletion and the carry-over
// from the list.
#include "billing/fees/windows/paginaalbaranes.h"

#include "billing/clients/windows/controlpestanas.h"
#include "billing/data/versionfila.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/widgets/camposvelnod.h"
#include "billing/widgets/etiquetaboton.h"
#include "control/windows/velnod.h"
#include "tests/billing/clients/windows/ventanaclientes.h"

#include <QMenu>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::PaginaAlbaranes;

// The notes live in one table per year, and the page under test sits inside the real client
// window, v. The helpers write rows straight into those tables, drive the page with keys and menu
// entries, and read the tables back, so display and storage are checked separately.
class Albaranes : public test::VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        // The registration comes before a test opens the client window, which then finds the notes
        // page available.
        billing::RegistrarDatosFacturacion();
        datos(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (1, 'Ana'), (2, 'Berta'), (3, 'Carlos');"));
    }
    // A note: year, number, client, text, amount, invoiced (with invoice 12), type.
    void nota(int anio, int numero, int cliente, const char *texto, const char *importe, bool facturado = false,
              const char *tipo = "NULL")
    {
        // The year fills both places marked %1, the table name and the date. importe and tipo go
        // in as raw SQL, so a type needs its own quotes, as in "'H'". texto is put between quotes
        // as it stands and must not contain one.
        datos(QStringLiteral("INSERT INTO ALBARANES%1 (IdAlbaran, IdCliente, Fecha, Texto, Importe, Suplido, Facturado, "
                             "IdFactura, Tipo) VALUES (%2, %3, '%1-05-10', '%4', %5, 0, %6, %7, %8);")
                  .arg(anio)
                  .arg(numero)
                  .arg(cliente)
                  .arg(QString::fromUtf8(texto), QString::fromUtf8(importe), facturado ? QStringLiteral("-1") : QStringLiteral("0"),
                       facturado ? QStringLiteral("12") : QStringLiteral("NULL"), QString::fromUtf8(tipo)));
    }
    // Ana's notes: typed, invoiced and fee lines in 2026, one pending in 2025, one in 2024;
    // other clients' notes beside them.
    void fixture()
    {
        // In 2026 there are six rows, and two of them, 2 and 5, are fee lines with type 'H'. That
        // leaves notes 1 and 3 for Ana and 4 and 6 for Berta, of which 1 and 4 are still to be
        // invoiced. The counts and row numbers in the tests come from this.
        nota(2026, 1, 1, "Gestión enero", "100");
        nota(2026, 2, 1, "Cuota", "50", false, "'H'");
        nota(2026, 3, 1, "Declaración", "1234.5", true);
        nota(2026, 4, 2, "De Berta", "20");
        nota(2026, 5, 1, "Cuota facturada", "50", true, "'H'");
        nota(2026, 6, 2, "Otra de Berta", "30", true);
        nota(2025, 1, 1, "Pendiente de 2025", "7");
        nota(2025, 2, 1, "Cuota 2025", "5", false, "'H'");
        nota(2024, 1, 1, "De 2024", "9");
    }
    void abrirAlbaranes()
    {
        abrir();
        v->SeleccionarPagina(pc::Albaranes);
        QCoreApplication::processEvents();
    }
    // The page is looked up at each call instead of being kept, so no reference is left over when
    // a test closes the window. It must be called with the window open and the page present,
    // because the result of the cast is used unchecked.
    PaginaAlbaranes &pag() const { return *dynamic_cast<PaginaAlbaranes *>(v->pagina(pc::Albaranes)); }
    int pestana() const { return pag().sTabAlbaranes->currentIndex(); }
    // Joins the five columns of a row: number, date, text, amount and invoiced or not. Rows and
    // columns are both counted from 1.
    QStringList filas() const
    {
        QStringList r;
        for (int i = 1; i <= pag().LvAlbaran->rows(); ++i) {
            QStringList c{pag().LvAlbaran->rowText(i)};
            for (int s = 1; s <= 4; ++s)
                c << pag().LvAlbaran->subItem(i, s);
            r << c.join(u'|');
        }
        return r;
    }
    velnod::Velnod *campo(int i) const { return pag().Velnod1Alba[size_t(i)]; }
    // Types into a data-entry field from its start.
    void teclear(int i, const QString &texto)
    {
        // Nothing is deleted first: typed characters take the place of the old ones from the start
        // of the field. Where the old content is longer, callers add blanks to cover the rest.
        enfocar(campo(i));
        QTest::keyClick(campo(i), Qt::Key_Home);
        escribir(texto);
    }
    void abrirFila(int fila)
    {
        enfocar(pag().LvAlbaran);
        pag().LvAlbaran->selectRow(fila);
        tecla(Qt::Key_Return);
        // A failed assertion here leaves this helper but not the test that called it, which goes
        // on with its next step.
        ASSERT_EQ(pestana(), PaginaAlbaranes::kDetalle);
    }
    void menu(const char *entrada) { billing::MDIForm1::actual()->entrada(QString::fromUtf8(entrada))->trigger(); }
    // Gives one line per note in number order, without the fee lines. For 2026 the lines are notes
    // 1, 3, 4 and 6, so index 2 is note 4.
    QString notas(int anio) const
    {
        return sqlite(QStringLiteral("SELECT IdAlbaran || '|' || IdCliente || '|' || Fecha || '|' || Texto || '|' || "
                                     "Importe || '|' || Suplido || '|' || Facturado FROM ALBARANES%1 WHERE Tipo IS NULL "
                                     "ORDER BY IdAlbaran")
                          .arg(anio));
    }
};

// The list begins with Ana's notes, invoiced or not. The page has two independent filters, pending
// or all and one client or all clients, and both the window title and the labels must follow them.
TEST_F(Albaranes, TheFourFilterStatesCountAndCaptionTheList)
{
    fixture();
    abrirAlbaranes();
    EXPECT_EQ(pag().SSTab2Abaranes->tabText(0), QStringLiteral("2026"));
    // The tabs run backwards from the working year, so index 4 is 2026 less 4.
    EXPECT_EQ(pag().SSTab2Abaranes->tabText(4), QStringLiteral("2022"));
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2026"));
    EXPECT_EQ(filas(), QStringList({"000001|10/05/2026|Gestión enero|100|NO", "000003|10/05/2026|Declaración|1234,5|SI"}));
    EXPECT_EQ(pag().LvAlbaran->heading(2), QStringLiteral("Fecha"));
    EXPECT_TRUE(pag().Label22->isVisible()) << "Ana has an unbilled note in 2025";
    const struct {
        const char *entrada;
        const char *titulo;
        const char *lista;
        const char *cuenta;
    } casos[] = {
        {"mnu_albaran_pendientes", "Albaranes pendientes de Ana", " Lista de albaranes (1)", "Numero de albaranes: 2"},
        {"Mnu_alba_todosclientes", "Albaranes pendientes de todos los clientes", " Lista de albaranes (2)",
         "Numero de albaranes: 4"},
        {"Mnu_albaran_todos", "Albaranes de todos los clientes", " Lista de albaranes (4)", "Numero de albaranes: 4"},
        {"Mnu_alba_clienteseleccionado", "Albaranes de Ana", " Lista de albaranes (2)", "Numero de albaranes: 2"},
    };
    // The order of the cases matters, as each entry changes one filter and keeps the other. The
    // number in Label1Alba counts the rows listed, and the one in Label4Alba ignores the pending
    // filter: with Ana's pending notes they are 1 and 2.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.entrada);
        menu(c.entrada);
        EXPECT_EQ(v->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(pag().Label1Alba->text(), QString::fromUtf8(c.lista));
        EXPECT_EQ(pag().Label4Alba->text(), QString::fromUtf8(c.cuenta));
    }
    // The entry that matches the state changes nothing: no refill.
    pag().LvAlbaran->selectRow(2);
    menu("Mnu_albaran_todos");
    EXPECT_EQ(pag().LvAlbaran->selectedRow(), 2);
}

TEST_F(Albaranes, TheListsRightButtonCaptionsThePopupForTheClient)
{
    fixture();
    abrirAlbaranes();
    QMenu *m = billing::MDIForm1::actual()->menu(QStringLiteral("mnu_albaranes"));
    // The click goes to the viewport, the part of a scrolling list that receives the mouse. The
    // caption of the menu entry must name the client by the time the menu is open.
    QTest::mouseClick(pag().LvAlbaran->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(billing::MDIForm1::actual()->entrada(QStringLiteral("Mnu_alba_clienteseleccionado"))->text(),
              QStringLiteral("Albaranes del cliente Ana"));
    m->hide();
}

// The number on screen is a proposal, and the table decides the final one when the note is saved.
// The test first has both agree on 7 and then makes them differ by deleting that row.
TEST_F(Albaranes, NuevoProposesTheTablesNextNumberAndTheDatabaseGivesItsOwn)
{
    fixture();
    abrirAlbaranes();
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(pestana(), PaginaAlbaranes::kDetalle);
    // The highest number in the 2026 table is 6, so 7 is proposed, even though Ana's own notes end
    // at 3.
    EXPECT_EQ(billing::ValorCampo(campo(0)), QStringLiteral("7")) << "fee lines count";
    EXPECT_EQ(campo(1)->text(), QStringLiteral("211226")) << "today, ddmmyy";
    EXPECT_EQ(billing::ValorCampo(campo(2)), QStringLiteral("1"));
    EXPECT_EQ(campo(2)->infoText(), QStringLiteral("Ana"));
    EXPECT_FALSE(campo(2)->isEnabled());
    // An untouched new note cannot be saved. Typing an amount is the change that enables saving.
    EXPECT_FALSE(grabarActivo());
    EXPECT_FALSE(pag().ToolbarAlba->actions().at(0)->isEnabled()) << "NUEVO off on a new note";
    teclear(3, QStringLiteral("-12.5"));
    EXPECT_TRUE(grabarActivo());
    enfocar(pag().txtAlba4);
    escribir(QStringLiteral("Alta nueva"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(pestana(), PaginaAlbaranes::kLista);
    // The date typed as ddmmyy is stored in ISO form, and the type stays NULL, which sets a note
    // apart from a fee line.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdAlbaran || '|' || IdCliente || '|' || Fecha || '|' || Texto || '|' || Importe "
                                    "|| '|' || IFNULL(Tipo, 'null') FROM ALBARANES2026 WHERE IdAlbaran > 6")),
              QStringLiteral("7|1|2026-12-21|Alta nueva|-12.5|null"));

    // The last row deleted: the proposal falls back, the table gives the next number.
    datos(QStringLiteral("DELETE FROM ALBARANES2026 WHERE IdAlbaran = 7;"));
    enfocar(pag().LvAlbaran);
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    // With row 7 gone the highest number is 6 again, hence the same proposal. The table does not
    // give a deleted number a second time, so the note is saved as 8.
    EXPECT_EQ(billing::ValorCampo(campo(0)), QStringLiteral("7"));
    teclear(3, QStringLiteral(".5"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdAlbaran || '|' || Importe || '|[' || Texto || ']' FROM ALBARANES2026 "
                                    "WHERE IdAlbaran > 6")),
              QStringLiteral("8|0.5|[ ]")) << "a text left empty is one blank";
}

TEST_F(Albaranes, ASaveIsRefusedWithoutAClientOrOutsideTheWorkingYear)
{
    fixture();
    abrirAlbaranes();
    // All clients have to be listed, both to reach a note of Berta from Ana's window and to have
    // the client field open to editing.
    menu("Mnu_alba_todosclientes");
    abrirFila(3); // Berta's note 4
    EXPECT_EQ(campo(2)->infoText(), QStringLiteral("Berta")) << "another client's note shows that client";
    EXPECT_TRUE(campo(2)->isEnabled());
    // The zero stands for no client, and the blanks cover what the field held before.
    teclear(2, QStringLiteral("0      "));
    test::messageBoxes().expect(QStringLiteral("No ha indicado el cliente"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("No se puede grabar el registro"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    teclear(2, QStringLiteral("3"));
    // 1 January 2025 is a valid date, but the table shown is that of 2026. The client has already
    // been changed to 3, so the refusal must hold back that change as well.
    teclear(1, QStringLiteral("010125"));
    test::messageBoxes().expect(QStringLiteral("La fecha del albarán no corresponde con el ejercicio de trabajo"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("No se graba el albarán"));
    EXPECT_EQ(notas(2026).split(u'\n').at(2), QStringLiteral("4|2|2026-05-10|De Berta|20|0|0")) << "nothing saved";
    // With a date inside 2026 the same edit goes through, and the new client and the new date are
    // saved together.
    teclear(1, QStringLiteral("020226"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(notas(2026).split(u'\n').at(2), QStringLiteral("4|3|2026-02-02|De Berta|20|0|0")) << "reassigned";
}

// Two more notes of Ana are added, so her rows are notes 1, 3, 10 and 11. The amounts -12.5 and
// 0.5 are the ones whose display could differ from what is stored.
TEST_F(Albaranes, AnInvoicedNoteShowsItsInvoiceAndAmountsReadBack)
{
    fixture();
    nota(2026, 10, 1, "Negativo", "-12.5");
    nota(2026, 11, 1, "Medio", "0.5");
    abrirAlbaranes();
    abrirFila(2); // note 3, invoiced in invoice 12
    EXPECT_EQ(pag().Label3Alba->text(), QStringLiteral(" Factura número 12"));
    EXPECT_TRUE(pag().Check2Alba->isChecked());
    EXPECT_FALSE(grabarActivo()) << "reading is no change";
    EXPECT_TRUE(pag().ToolbarAlba->actions().at(1)->isEnabled()) << "ELIMINAR on an opened note";
    pag().sTabAlbaranes->setCurrentIndex(PaginaAlbaranes::kLista);
    abrirFila(3);
    EXPECT_EQ(billing::ValorCampo(campo(3)), QStringLiteral("-12.5"));
    EXPECT_EQ(pag().Label3Alba->text(), QString());
    // The detail must still be open after this key, because the next line goes on typing in it.
    tecla(Qt::Key_F9); // nothing changed: F9 does nothing
    teclear(3, QStringLiteral("         "));
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM ALBARANES2026 WHERE IdAlbaran = 10")), QStringLiteral("0"))
        << "a blank amount is stored as 0";
    abrirFila(4);
    EXPECT_EQ(billing::ValorCampo(campo(3)), QStringLiteral(".5"));
    // The blank typed and removed counts as an edit, so F9 really saves. The field shows .5
    // without a zero in front, and this must be read back as 0.5.
    tecla(Qt::Key_End); // an edit after the text that leaves it as it was
    tecla(Qt::Key_Space);
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM ALBARANES2026 WHERE IdAlbaran = 11")), QStringLiteral("0.5"));
}

TEST_F(Albaranes, AYearTabDropsTheEditAndChangesTheTableForGood)
{
    fixture();
    abrirAlbaranes();
    abrirFila(1);
    // The edit is left unsaved on purpose. The click on the year tab must discard it without a
    // question and without writing it, so the amount in 2026 stays at 100.
    teclear(3, QStringLiteral("999"));
    ASSERT_TRUE(grabarActivo());
    QTest::mouseClick(pag().SSTab2Abaranes, Qt::LeftButton, {}, pag().SSTab2Abaranes->tabRect(1).center());
    EXPECT_EQ(pestana(), PaginaAlbaranes::kLista);
    EXPECT_FALSE(grabarActivo());
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2025"));
    EXPECT_EQ(filas(), QStringList({"000001|10/05/2025|Pendiente de 2025|7|NO"}));
    // The notice refers to the year before the one shown. With the 2025 tab open it is about Ana's
    // note of 2024.
    EXPECT_TRUE(pag().Label22->isVisible()) << "2024 holds one";
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM ALBARANES2026 WHERE IdAlbaran = 1")), QStringLiteral("100"));
    v->CerrarFicha();
    // Qt holds back deferred deletions until control returns to the event loop, so they are
    // delivered here by hand. After this line v must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2025")) << "it stays after the window";

    // The menu now moves 2024 into 2025.
    test::messageBoxes().expect(QStringLiteral("Esta acción moverá todos los albaranes pendientes de facturar del "
                                               "ejercicio 2024 al ejercicio 2025\n¿confirma la acción?"),
                                ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("Se han movido 1 albaranes pendientes del ejercicio 2024 al ejercicio 2025"));
    QAction *mover = billing::MDIForm1::actual()->entrada(QStringLiteral("mnu_mover_albaranes_pdtes"));
    // The state of the commands is refreshed after the window has gone, so that the assertion sees
    // whether the entry is enabled without it.
    billing::MDIForm1::actual()->ActualizarComandos();
    ASSERT_TRUE(mover->isEnabled());
    mover->trigger();
    // The 2025 table already has rows 1 and 2, the second a fee line, so the moved note becomes
    // number 3. Its date changes from 10 May 2024 to the first day of the year it enters.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Fecha || '|' || Texto FROM ALBARANES2025 WHERE IdAlbaran = 3")),
              QStringLiteral("2025-01-01|De 2024"));
}

// No notes are inserted here, so the list is empty and the detail has nothing to show.
TEST_F(Albaranes, DetalleIsNoTabToClickWhileEmptyButNuevoShowsIt)
{
    abrirAlbaranes();
    EXPECT_EQ(pag().Label1Alba->text(), QStringLiteral(" Lista de albaranes"));
    EXPECT_FALSE(pag().sTabAlbaranes->isTabEnabled(PaginaAlbaranes::kDetalle));
    QTabBar *barra = pag().sTabAlbaranes->tabBar();
    // Qt ignores a click on a disabled tab, so the list must stay in front.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    EXPECT_EQ(pestana(), PaginaAlbaranes::kLista);
    pulsar("AÑADIR");
    EXPECT_EQ(pestana(), PaginaAlbaranes::kDetalle);
    EXPECT_EQ(billing::ValorCampo(campo(0)), QStringLiteral("1"));
    // QTabWidget disables a page together with its tab. Bringing the detail forward from code is
    // therefore not enough, and its fields have to be usable too.
    EXPECT_TRUE(campo(3)->isEnabled()) << "the page shown stays usable";
    EXPECT_TRUE(pag().txtAlba4->isEnabled());
    pulsar("ELIMINAR");
    EXPECT_TRUE(test::messageBoxes().shown().empty()) << "nothing to delete, nothing said";
}

// With all clients listed the rows are notes 1, 3, 4 and 6. Answering "No" removes nothing, so row
// 3 is still note 4 at the second attempt.
TEST_F(Albaranes, DeletingFromTheListTakesTheSelectedNote)
{
    fixture();
    abrirAlbaranes();
    menu("Mnu_alba_todosclientes");
    ASSERT_EQ(pag().LvAlbaran->rows(), 4);
    pag().LvAlbaran->selectRow(2); // note 3 of Ana
    test::messageBoxes().expect(QStringLiteral("¿Confirma que quiere eliminar el albarán\nDeclaración?"), ui::vbNo);
    pulsar("ELIMINAR");
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Eliminar albarán"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    pag().LvAlbaran->selectRow(3); // note 4 of Berta
    test::messageBoxes().expect(QStringLiteral("¿Confirma que quiere eliminar el albarán\nDe Berta?"), ui::vbYes);
    pulsar("ELIMINAR");
    // The query takes in the fee lines as well, which shows that number 4 is the sole row removed.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(IdAlbaran) FROM ALBARANES2026")), QStringLiteral("1,2,3,5,6"));
    EXPECT_EQ(pag().LvAlbaran->rows(), 3);
    pag().LvAlbaran->clearSelection();
    pulsar("ELIMINAR");
    // The two boxes counted are the earlier questions, one answered "No" and the other "Yes".
    EXPECT_EQ(test::messageBoxes().shown().size(), 2u) << "nothing selected: nothing asked";
}

TEST_F(Albaranes, ThePendingNoticeMovesTheClientsNotesOfLastYear)
{
    fixture();
    abrirAlbaranes();
    ASSERT_TRUE(pag().Label22->isVisible());
    test::messageBoxes().expect(QStringLiteral("Esta acción moverá todos los albaranes pendientes de facturar de este "
                                               "cliente del ejercicio 2025 al ejercicio 2026\n¿confirma la acción?"),
                                ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("Se han movido 1 albaranes pendientes del ejercicio 2025 al ejercicio 2026"));
    QTest::mouseClick(pag().Label22, Qt::LeftButton);
    // The notice disappears because no pending note of Ana is left in 2025.
    EXPECT_FALSE(pag().Label22->isVisible());
    // The highest number in 2026 was 6, so the note arrives as 7, dated 1 January 2026. It is
    // already in the list without opening the page again.
    EXPECT_EQ(filas().last(), QStringLiteral("000007|01/01/2026|Pendiente de 2025|7|NO"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(IdAlbaran) FROM ALBARANES2025")), QStringLiteral("2"))
        << "the fee line stays";
}

} // namespace

namespace {

TEST_F(Albaranes, ADatabaseFailureIsShownWithItsNumber)
{
    fixture();
    abrirAlbaranes();
    // The table is dropped with the window already open, so the failure comes up when its tab is
    // chosen and not during loading.
    billing::BdPrincipal.execute(QStringLiteral("DROP TABLE ALBARANES2023"));
    test::messageBoxes().answer(ui::vbOK);
    // Tab 3 is the working year less 3, that is, 2023.
    QTest::mouseClick(pag().SSTab2Abaranes, Qt::LeftButton, {}, pag().SSTab2Abaranes->tabRect(3).center());
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    // The text of the error is left open here. What is checked is the closing bracket, which ends
    // the number that goes with it.
    EXPECT_TRUE(caja.text.endsWith(u']')) << caja.text.toStdString();
    EXPECT_EQ(caja.icon, ui::vbCritical);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM ALBARANES2026")), QStringLiteral("6"));
}

} // namespace

namespace {

// A note of 2026 is being edited when the working year moves to 2027. The five tabs move on by one
// year, the table in use becomes that of 2027, and the edit is dropped because its note belongs to
// another table.
TEST_F(Albaranes, AWorkingYearChangedInParametrosShowsItsTabsAndLastYearsPendingNotes)
{
    fixture();
    abrirAlbaranes();
    abrirFila(1);
    teclear(3, QStringLiteral("5"));
    ASSERT_TRUE(grabarActivo());
    // The change is prepared first and takes effect while the menu entry on the next line runs.
    test::alCambiarEjercicio(QStringLiteral("2027"));
    menu("UtilidadesParámetros");
    EXPECT_EQ(billing::MDIForm1::actual()->panel(7)->text(), QStringLiteral("Ejercicio 2027"));
    ASSERT_EQ(v->PaginaActual(), pc::Albaranes) << "the window stays where it was";
    QStringList pestanas;
    for (int i = 0; i < pag().SSTab2Abaranes->count(); ++i)
        pestanas << pag().SSTab2Abaranes->tabText(i);
    EXPECT_EQ(pestanas, (QStringList{"2027", "2026", "2025", "2024", "2023"}));
    EXPECT_EQ(pag().SSTab2Abaranes->currentIndex(), 0);
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2027"));
    EXPECT_EQ(pestana(), PaginaAlbaranes::kLista) << "the note of 2026 being edited can no longer be saved";
    EXPECT_FALSE(grabarActivo());
    // The table of 2027 holds no notes, so the list is empty. What was the current year is now the
    // previous one, and this brings the notice back for note 1.
    EXPECT_EQ(filas(), QStringList());
    EXPECT_TRUE(pag().Label22->isVisible()) << "Ana's unbilled notes of 2026 are last year's now";
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Albaranes de Ana"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Importe FROM ALBARANES2026 WHERE IdAlbaran = 1")), QStringLiteral("100"));
}

// This is the counterpart of the test above. The unsaved edit is in the client's own record, which
// does not depend on the year, so it must survive the change, still unsaved. The year tabs of the
// notes page are updated although another page is in front.
TEST_F(Albaranes, AWorkingYearChangeKeepsTheUnsavedRecordOfThePageShown)
{
    fixture();
    abrir();
    enfocar(ficha().txt[1]);
    escribir(QStringLiteral(" SL"));
    ASSERT_TRUE(grabarActivo());
    test::alCambiarEjercicio(QStringLiteral("2027"));
    menu("UtilidadesParámetros");
    EXPECT_TRUE(grabarActivo()) << "the record's changes are still to save";
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Ficha de Ana"));
    EXPECT_EQ(pag().SSTab2Abaranes->tabText(0), QStringLiteral("2027"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre FROM CLIENTES WHERE IdCliente = 1")), QStringLiteral("Ana"));
}

} // namespace

namespace {

// The page has to notice that the stored row differs from the one it opened. The test goes through
// both answers to the warning and then a save that succeeds.
TEST_F(Albaranes, ANoteAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    fixture();
    abrirAlbaranes();
    abrirFila(1); // note 1, 100
    teclear(3, QStringLiteral("60,00    "));
    // The change is made straight in the database after the note was opened, as another seat would
    // do it, so the page still holds the old text.
    sqlite(QStringLiteral("UPDATE ALBARANES2026 SET Texto = 'Cambiado fuera' WHERE IdAlbaran = 1"));
    // No: nothing written, the detail keeps what was typed and its mark.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    tecla(Qt::Key_F9);
    // The text from outside and the old amount of 100 are both in place, so neither of the two
    // edits has been mixed into the other.
    EXPECT_EQ(notas(2026).split(u'\n').at(0), QStringLiteral("1|1|2026-05-10|Cambiado fuera|100|0|0"));
    EXPECT_EQ(pestana(), PaginaAlbaranes::kDetalle);
    EXPECT_TRUE(grabarActivo());
    EXPECT_EQ(billing::ValorCampo(campo(3)), QStringLiteral("60"));
    // Yes: the stored note is shown again, which then saves.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    tecla(Qt::Key_F9);
    EXPECT_EQ(pag().txtAlba4->toPlainText(), QStringLiteral("Cambiado fuera"));
    EXPECT_EQ(billing::ValorCampo(campo(3)), QStringLiteral("100"));
    EXPECT_FALSE(grabarActivo());
    // The amount has to be typed again because showing the stored note discarded it. The save now
    // starts from the row as it is, so it goes through without a warning and keeps the text that
    // came from outside.
    teclear(3, QStringLiteral("60,00    "));
    tecla(Qt::Key_F9);
    EXPECT_EQ(notas(2026).split(u'\n').at(0), QStringLiteral("1|1|2026-05-10|Cambiado fuera|60|0|0"));
}

} // namespace
