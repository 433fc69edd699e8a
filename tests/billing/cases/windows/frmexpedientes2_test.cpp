// The generic case-file window opened from the main window's menu and driven with keys and
// clicks over a SQLite fixture, beside the client window: its list and filter, counts,
// actions, keys, size, the generic column of the case-file component, and its own client 0
// whatever the client window does; and the templates applied from the client window.
#include "tests/billing/cases/windows/clientesexpedientes.h"

#include "billing/cases/windows/detalletarea.h"
#include "billing/cases/windows/frm_aportaciones.h"
#include "billing/cases/windows/frmexpedientes2.h"
#include "billing/cases/windows/frmimportarexpediente.h"
#include "billing/data/versionfila.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/partesregistro.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"
#include "tests/support/modal.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace pc = billing::paginas_clientes;
using billing::ControladorRegistros;
using billing::FrmExpedientes2;

// Works the generic case-file window, whose rows belong to client 0, in the same running program
// as the client window. The tests call abrirGenericos() first, which sets the pointer the helpers
// use, and then act through the side panel, the search box and the keys; results are read from the
// window and from the database. A second fixture adds templates with tasks and drives the dialog
// that copies one to a client. Questions must be announced before the action that asks them, in
// the order they come.
const QString kNoHa = QStringLiteral("No ha guardado los datos del expediente\r¿Desea guardar los cambios?");

// Holds the helpers for the generic window. Those that read its fields go through `g`, so they may
// be called only while that window is open.
class Genericos : public test::ClientesExpedientes {
protected:
    // Does not own the window. Once the window has closed, the pointer must not be used again
    // until abrirGenericos() sets it.
    FrmExpedientes2 *g = nullptr;

    // The program started, the generic window opened from its menu entry.
    void abrirGenericos()
    {
        // A test that needs the client window first may have started the program already; it must
        // not be started twice.
        if (!v)
            abrir();
        billing::MDIForm1::actual()->entrada(QStringLiteral("FicherosExpedientes"))->trigger();
        QCoreApplication::processEvents();
        // The cast gives null when no such window is loaded, and the check below stops the helper
        // there.
        g = qobject_cast<FrmExpedientes2 *>(billing::VentanaCargada(QStringLiteral("FrmExpedientes2")));
        ASSERT_NE(g, nullptr);
    }
    billing::DetalleExpediente &dg() const { return g->Detalle(); }
    velnod::Velnod *campoG(int i) const { return dg().Velnod1Ex[size_t(i)]; }
    velnod::Velnod *tareaG(int i) const { return dg().Tarea().Velnod2Ex[size_t(i)]; }
    // Emits the label's own signal, so no mouse position is needed, and lets pending events run so
    // that the window has settled before the test looks at it.
    void accion(billing::AccionRegistro a)
    {
        g->PanelXP1->Acciones().Etiqueta(int(a))->clicked();
        QCoreApplication::processEvents();
    }
    bool disponible(billing::AccionRegistro a) const { return g->PanelXP1->Acciones().habilitada(a); }
    // The focus is set first so that the keys reach the search box, and the old text goes, so each
    // call starts a new filter.
    void buscar(const QString &texto)
    {
        g->TxtBusqueda->setFocus();
        g->TxtBusqueda->clear();
        QTest::keyClicks(g->TxtBusqueda, texto);
        QCoreApplication::processEvents();
    }
    // Stores n templates of client 0, P1 to Pn. The same number goes into both places of the text,
    // as arg() replaces each %1.
    void plantillas(int n)
    {
        for (int i = 1; i <= n; ++i)
            datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Codigo, Descripcion) VALUES (0, 'P%1', 'Plantilla %1');")
                      .arg(i));
    }
};

TEST_F(Genericos, AnEmptyTableAndANewGenericCaseFile)
{
    abrirGenericos();
    EXPECT_EQ(g->windowTitle(), QStringLiteral(" Expedientes genericos"));
    EXPECT_EQ(g->PicCabeza1->titulo(), QStringLiteral("Expedientes genéricos"));
    EXPECT_EQ(g->PicCabeza1->subtitulo(), QStringLiteral("Mantenimiento de expedientes genéricos"));
    EXPECT_EQ(g->ListView1->heading(1), QStringLiteral("Código"));
    EXPECT_EQ(g->ListView1->heading(2), QStringLiteral("Descripción"));
    EXPECT_EQ(g->PanelXP2->lblregistros->text(), QStringLiteral("0 registros."));
    EXPECT_FALSE(g->SSTab1->isTabEnabled(1));
    for (auto a : {billing::AccionRegistro::Modificar, billing::AccionRegistro::Eliminar, billing::AccionRegistro::Grabar})
        EXPECT_FALSE(disponible(a));
    EXPECT_TRUE(disponible(billing::AccionRegistro::Nuevo));
    // The window opens as high as its minimum and as wide as its detail's design (or its frame's
    // area, when that is narrower), and never goes below its minimum.
    auto *sub = qobject_cast<QMdiSubWindow *>(g->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The frame takes part of the room: what the subwindow is wider than its content is taken off
    // the width of the area.
    const int area = sub->mdiArea()->viewport()->width() - (sub->width() - g->width());
    EXPECT_EQ(g->width(), std::min(ui::twipsToPixelsX(3465 + 300 + billing::DetalleExpediente::AnchoDiseno + 250), area));
    EXPECT_EQ(ui::pixelsToTwipsY(g->height()), 8550);
    // Far below the minimum on purpose. The window stops at 11250 by 8550 twips, which at 15 twips
    // to the pixel is 750 by 570 pixels.
    g->resize(100, 100);
    EXPECT_EQ(ui::pixelsToTwipsX(g->width()), 11250);
    EXPECT_EQ(ui::pixelsToTwipsY(g->height()), 8550);

    accion(billing::AccionRegistro::Nuevo);
    ASSERT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle);
    for (int i : {2, 3, 4})
        EXPECT_FALSE(campoG(i)->isVisible()) << i;
    EXPECT_FALSE(dg().cmnCaledar.at(2)->isVisible());
    EXPECT_FALSE(dg().cmnCaledar.at(3)->isVisible());
    // The generic form leaves out some controls altogether and hides others. Button 9 has no entry
    // and field 9 is null, so code that goes through these containers has to allow for both.
    EXPECT_EQ(dg().cmnCaledar.count(9), 0u) << "calendar buttons 2 and 3 only";
    EXPECT_EQ(dg().Velnod1Ex[9], nullptr) << "no warning date";
    EXPECT_FALSE(dg().cmdAportaciones->isVisible());
    EXPECT_FALSE(dg().Label12->isVisible());
    // The caret of a case-file field: at the start, nothing selected.
    teclear(campoG(0), QStringLiteral("REN"));
    // The focus has to leave the field and come back, because it is entering the field that places
    // the caret.
    enfocar(campoG(1));
    enfocar(campoG(0));
    EXPECT_EQ(campoG(0)->core().caretPos(), 0);
    EXPECT_EQ(campoG(0)->selLength(), 0);
    teclear(campoG(1), QStringLiteral("Renta"));
    // The number of lines before the save is also the index of the first line the save adds.
    const int antes = int(lineasDelLog().size());
    tecla(Qt::Key_F9);
    EXPECT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle) << "the save keeps the detail";
    // A template has no number, series or deadline: they stay NULL, not 0 or empty text, and the
    // client is stored as 0.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente, Codigo, Descripcion, Numero IS NULL, Serie IS NULL, FechaTope IS NULL "
                                    "FROM EXPEDIENTES")),
              QStringLiteral("0|REN|Renta|1|1|1"));
    // The first two parts of the log line are skipped; the message begins with the third.
    EXPECT_EQ(lineasDelLog().at(antes).section(QStringLiteral(" | "), 2), QStringLiteral("ENTRA EN GRABAR EXPEDIENTE"));
    EXPECT_EQ(g->PanelXP2->lblregistros->text(), QStringLiteral("1 registros."));
    EXPECT_FALSE(disponible(billing::AccionRegistro::Grabar));

    // Its tree has no boxes, its summary no balance line: four lines.
    QTreeWidgetItem *raiz = dg().TreeView1->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    // An item without a check box has no value for this role, which is not the same as an
    // unchecked one.
    EXPECT_FALSE(raiz->data(0, Qt::CheckStateRole).isValid());
    // The three children and their heading make the four lines.
    EXPECT_EQ(dg().tv_importes->topLevelItem(0)->childCount(), 3);
}

TEST_F(Genericos, TheFilterTheCountAndTheCodeAsStored)
{
    plantillas(7);
    // Three more rows of client 0 make 10 with the seven templates. The row of client 5 carries a
    // code that would match the search, so it would show up if the client were not checked.
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Codigo, Descripcion) VALUES "
                         "(0, 'ren2024', 'Declaración'), (0, 'REN2024', 'Anual'), (0, NULL, 'Rentas varias'),"
                         "(5, 'REN2024', 'De un cliente');"));
    abrirGenericos();
    EXPECT_EQ(g->ListView1->rows(), 10);
    buscar(QStringLiteral("ren"));
    // The search text is raised to capitals. The code is compared as stored, so "ren2024" is not
    // found, while the description is found in spite of its small letters.
    EXPECT_EQ(filasDe(g->ListView1), (QStringList{"REN2024|Anual", "|Rentas varias"}));
    // The count is of the generic case files stored, not of the two lines the filter leaves.
    EXPECT_EQ(g->PanelXP2->lblregistros->text(), QStringLiteral("10 registros."));
    EXPECT_EQ(g->PanelXP2->lblFiltro->text(), QStringLiteral("Filtrado por:\nREN"));
    buscar(QStringLiteral("plantilla 1"));
    EXPECT_EQ(filasDe(g->ListView1), QStringList{"P1|Plantilla 1"});
    buscar(QStringLiteral("PLAN"));
    EXPECT_EQ(g->ListView1->rows(), 7);
    // A filter that leaves nothing: "Modificar" stays available, but the detail does not open.
    buscar(QStringLiteral("zzz"));
    EXPECT_EQ(g->ListView1->rows(), 0);
    EXPECT_TRUE(disponible(billing::AccionRegistro::Modificar));
    accion(billing::AccionRegistro::Modificar);
    EXPECT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaLista);
    // There is no row under this point, so the double click must not open the detail either.
    QTest::mouseDClick(g->ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaLista);
    accion(billing::AccionRegistro::Eliminar); // nothing selected: nothing asked
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES WHERE IdCliente = 0")), QStringLiteral("10"));
}

TEST_F(Genericos, DeletingLeavesTheTasksAndTheKeysAct)
{
    plantillas(2);
    // The task hangs from the first template, the one about to be deleted.
    datos(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion) VALUES (1, 1, 0, 'a');"));
    abrirGenericos();
    fila(g->ListView1, 1);
    test::messageBoxes().expect(QStringLiteral("¿Desea eliminar los registros seleccionados?"), ui::vbYes);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Codigo FROM EXPEDIENTES")), QStringLiteral("P2"));
    // The task stays in its table although its case file is gone.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM TAREAS")), QStringLiteral("1"));
    EXPECT_EQ(g->PanelXP2->lblregistros->text(), QStringLiteral("1 registros."));
    // Insert opens a new one; Esc closes the window without asking.
    enfocar(g->ListView1);
    tecla(Qt::Key_Insert);
    EXPECT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle);
    teclear(campoG(1), QStringLiteral("Sin grabar"));
    // Becomes null when the window is destroyed, so it can be asked safely after the close, unlike
    // `g`.
    QPointer<FrmExpedientes2> ventana(g);
    tecla(Qt::Key_Escape);
    // A closed window that is to be deleted later waits for this event; it is sent by hand so that
    // the check below sees the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
    // The one row left is P2; the case file typed and not saved was not stored.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES")), QStringLiteral("1"));
}

TEST_F(Genericos, TheTasksOfATemplate)
{
    // The template is marked finished although one of its tasks is open. Storing the marks by the
    // completion rule would turn its -1 into 0, so a -1 after the click shows that nothing was
    // written.
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (Id, IdCliente, Codigo, Descripcion, SwAcabado) VALUES (1, 0, 'P', 'Plantilla', -1);"
                         "INSERT INTO TAREAS (Id, IdTarea, IdExpediente, IdCliente, Descripcion, SwAcabado) VALUES "
                         "(1, 1, 1, 0, 'Hecha', -1), (2, 2, 1, 0, 'Otra', 0);"));
    abrirGenericos();
    fila(g->ListView1, 1);
    accion(billing::AccionRegistro::Modificar);
    ASSERT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle);
    QTreeWidget *arbol = dg().TreeView1;
    // The tasks are the children of the tree's single root line, whose own text is the case
    // file's.
    QTreeWidgetItem *hecha = arbol->topLevelItem(0)->child(0);
    EXPECT_EQ(hecha->text(0), QStringLiteral("01 Hecha"));
    // A click stores no marks without a client.
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(hecha).center());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(SwAcabado) FROM TAREAS")), QStringLiteral("-1,0"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("-1"));
    // A finished template's task is stored without refusal, its description untrimmed; the
    // caret of a task field goes after the last character.
    billing::BotonDe(dg().Toolbar3, QStringLiteral("MODIFICAR"))->trigger();
    ASSERT_TRUE(dg().Tarea().Visible());
    // Another field gets the focus first, so that entering field 1 places the caret: "Hecha" has
    // five letters, hence 5.
    enfocar(tareaG(0));
    enfocar(tareaG(1));
    EXPECT_EQ(tareaG(1)->core().caretPos(), 5);
    teclear(tareaG(1), QStringLiteral("  Hecha otra vez"));
    tecla(Qt::Key_F9);
    // The brackets show the two leading blanks that were typed, and the client stays 0.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT '[' || Descripcion || ']', IdCliente FROM TAREAS WHERE Id = 1")),
              QStringLiteral("[  Hecha otra vez]|0"));
    // Closing with changes asks the window's own question.
    arbol->setCurrentItem(arbol->topLevelItem(0)->child(0));
    billing::BotonDe(dg().Toolbar3, QStringLiteral("MODIFICAR"))->trigger();
    ASSERT_TRUE(dg().Tarea().Visible());
    EXPECT_EQ(billing::ValorCampo(tareaG(1)), QStringLiteral("Hecha otra vez")) << "shown as stored";
    teclear(tareaG(1), QStringLiteral("X"));
    // The answer is No, so the X typed into the task is not stored.
    test::messageBoxes().expect(QStringLiteral("¿Grabar los cambios antes de salir?"), ui::vbNo);
    QTest::mouseClick(dg().Tarea().Command2Exp, Qt::LeftButton);
    // A deletion shows the list first (asking about the pending change), then refreshes.
    arbol->setCurrentItem(arbol->topLevelItem(0)->child(1));
    // Two questions follow each other: first the deletion itself, then the change still pending in
    // the case file, which comes up because the list is shown. Saying No to the second does not
    // stop the deletion.
    test::messageBoxes().expect(QStringLiteral("Va a eliminar la tarea \rOtra"), ui::vbYes);
    test::messageBoxes().expect(kNoHa, ui::vbNo);
    billing::BotonDe(dg().Toolbar3, QStringLiteral("ELIMINAR"))->trigger();
    EXPECT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaLista);
    // Only the task "Otra" was deleted; the one edited above remains.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM TAREAS")), QStringLiteral("1"));
}

TEST_F(Genericos, TheClientWindowsCurrentClientNeverReachesTheGenericWindow)
{
    clientes(12);
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie, Descripcion) VALUES (1, 12, 1, '2024', 'Del 12');"
                         "INSERT INTO EXPEDIENTES (Id, IdCliente, Codigo, Descripcion) VALUES (2, 0, 'P', 'Plantilla');"));
    abrir();
    abrirGenericos();
    // The template is open in its detail before the client window changes the current client, so
    // the generic window has to keep its own client through that change.
    fila(g->ListView1, 1);
    accion(billing::AccionRegistro::Modificar);
    ASSERT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle);
    // In the client window, client 12's payments are opened: IdClienteActual is 12 now.
    for (int i = 1; i <= v->lvClientes->rows(); ++i)
        if (v->lvClientes->tag(i).toInt() == 12)
            clic(i);
    pagina(pc::Expedientes);
    dobleClic(px().LvEx, 1);
    // The payments window only has to open, since opening it is enough to set the current client;
    // it is closed at once.
    test::whenModal(QStringLiteral("frm_aportaciones"), [](QWidget *w) { static_cast<QDialog *>(w)->close(); });
    QTest::mouseClick(detalle().cmdAportaciones, Qt::LeftButton);
    ASSERT_EQ(billing::IdClienteActual, 12);
    // The generic window still stores and shows client 0.
    g->activateWindow();
    teclear(campoG(1), QStringLiteral("Plantilla cambiada"));
    accion(billing::AccionRegistro::Grabar);
    // Had the save taken client 12 from the shared variable, the template would now belong to that
    // client, and this row would not read 0.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente, Descripcion, Numero IS NULL FROM EXPEDIENTES WHERE Id = 2")),
              QStringLiteral("0|Plantilla cambiada|1"));
    // The display is checked too: check boxes in the tree and field 2 belong to a client's case
    // file and must not appear here.
    EXPECT_FALSE(dg().TreeView1->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(campoG(2)->isVisible());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM EXPEDIENTES WHERE Id = 1")), QStringLiteral("Del 12"));
}

// Adds to the generic fixture two templates, one of them with tasks, and a case file of client 1
// that already holds number 1 of 2024.
class Importar : public Genericos {
protected:
    void SetUp() override
    {
        Genericos::SetUp();
        clientes(2);
        // The task numbers leave a gap, 1, 2 and 5, and each task has a person in charge, so the
        // copy shows what it keeps and what it drops.
        datos(QStringLiteral(
            "INSERT INTO EXPEDIENTES (Id, IdCliente, Codigo, Descripcion) VALUES (1, 0, 'REN', 'Renta'), (2, 0, '12', 'IVA');"
            "INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie, Descripcion) VALUES (3, 1, 1, '2024', 'Propio');"
            "INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, Encargado) VALUES "
            "(1, 1, 0, 'Datos', 'Ana'), (2, 1, 0, 'Calcular', 'Ana'), (5, 1, 0, 'Presentar', 'Ana');"));
    }
    // IMPORTAR on client `fila`'s case-file page; `pasos` drives the dialog.
    void importar(int filaCliente, std::function<void(billing::frmImportarExpediente &)> pasos)
    {
        // The client is chosen first, as the copy goes to the one shown. The dialog's steps are
        // set before the button is triggered, because the dialog is modal.
        clic(filaCliente);
        pagina(pc::Expedientes);
        test::whenModal(QStringLiteral("frmImportarExpediente"),
                        [&](QWidget *w) { pasos(*static_cast<billing::frmImportarExpediente *>(w)); });
        toolEx("IMPORTAR")->trigger();
    }
};

TEST_F(Importar, ATemplateAppliedIsListedAndMadeCurrent)
{
    abrir();
    importar(1, [this](billing::frmImportarExpediente &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Importar expediente"));
        // A code made of digits is shown filled up to six places, so 12 reads 000012, while REN
        // stays as it is.
        EXPECT_EQ(filasDe(d.ListView1), (QStringList{"REN|Renta", "000012|IVA"}));
        // Nothing may be selected for the refusal to come, so whatever selection the dialog opened
        // with is taken off.
        d.ListView1->clearSelection();
        test::messageBoxes().expect(QStringLiteral("Deve seleccionar un elemento de la lista"));
        QTest::mouseClick(d.cmpAplicar, Qt::LeftButton);
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
        EXPECT_TRUE(d.isVisible()) << "the dialog stays";
        fila(d.ListView1, 1);
        QTest::mouseClick(d.cmpAplicar, Qt::LeftButton);
    });
    EXPECT_EQ(billing::IdClienteActual, 1);
    // The copy takes the next number of the series, 2/2024, and keeps the template's code and
    // description.
    EXPECT_EQ(filasDe(px().LvEx), (QStringList{"1/2024||Propio|NO", "2/2024|REN|Renta|NO"}));
    EXPECT_EQ(px().LvEx->selectedRow(), 2);
    // Keys 1 to 3 are taken by the fixture, so the copy gets 4.
    EXPECT_EQ(billing::IdExpedienteActual, 4) << "the new case file is current, not the template";
    // Its detail and a save there leave the template as it was.
    dobleClic(px().LvEx, 2);
    EXPECT_EQ(detalle().TreeView1->topLevelItem(0)->childCount(), 3);
    teclear(campo(1), QStringLiteral("Renta de Ana"));
    tecla(Qt::Key_F9);
    // Row 1 is the template and row 4 the copy: only the copy takes the new description.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Id, IdCliente, Descripcion FROM EXPEDIENTES WHERE Id IN (1, 4)")),
              QStringLiteral("1|0|Renta\n4|1|Renta de Ana"));
    // The copied tasks keep their numbers with the gap, but the person in charge comes out as "-",
    // which stands for NULL here.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(IdTarea || ifnull(Encargado, '-')) FROM TAREAS WHERE IdExpediente = 4")),
              QStringLiteral("1-,2-,5-"));
}

TEST_F(Importar, ClosingChangesNothingAndAClientBeingEnteredIsRefused)
{
    abrir();
    importar(1, [](billing::frmImportarExpediente &d) { QTest::mouseClick(d.cmCerrar, Qt::LeftButton); });
    // The three are the two templates and the client's own case file, so nothing was copied.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES")), QStringLiteral("3"));
    // A client being entered has no code yet: the copy would be a numbered template.
    pagina(pc::Ficha);
    pulsar("AÑADIR");
    ASSERT_EQ(v->IdClienteFicha(), 0);
    test::messageBoxes().expect(QStringLiteral("Grabe el cliente antes de importar una plantilla de expediente."));
    // The handler is called directly because the client's data page is in front, not the case-file
    // page that holds this button.
    px().ToolEx_ButtonClick(QStringLiteral("IMPORTAR"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM EXPEDIENTES")), QStringLiteral("3"));
}

TEST_F(Genericos, TheDetailFollowsTheWindowsSize)
{
    plantillas(1);
    abrirGenericos();
    const auto caja = [](const QWidget *w) { return ui::boxInTwips(w); };
    // Sizes in twips, to the pixel (15 twips) they are shown in.
    constexpr int kPixel = 15;
    // Checks the sizes against the tab control as it is now, so the same checks serve for any size
    // of the window.
    const auto comprobar = [&](const char *cuando) {
        // Adds the moment to the text of a failure, since the same lines run twice.
        SCOPED_TRACE(cuando);
        const int ancho = caja(g->SSTab1).width(), alto = caja(g->SSTab1).height();
        EXPECT_NEAR(caja(dg().fraLista).width(), ancho - 250, kPixel);
        EXPECT_NEAR(caja(dg().TreeView1).width(), ancho - 250, kPixel);
        EXPECT_NEAR(caja(dg().TreeView1).height(), alto - caja(dg().TreeView1).y() - 450, kPixel);
        // The field never goes below the width its 50 characters need (the control's rule).
        const QRect descripcion = caja(campoG(1));
        // The field is asked for a width of 0 to learn the narrowest it accepts, and is then put
        // back. `descripcion` was measured before, so the check uses the laid-out width.
        ui::placeInTwips(campoG(1), descripcion.x(), descripcion.y(), 0, descripcion.height());
        const int minimo = caja(campoG(1)).width();
        ui::placeInTwips(campoG(1), descripcion.x(), descripcion.y(), descripcion.width(), descripcion.height());
        // The width follows the frame less 2550 twips until that falls below the field's own
        // minimum, which then wins.
        EXPECT_NEAR(descripcion.width(), std::max(caja(dg().fraLista).width() - 2550, minimo), kPixel);
        EXPECT_NEAR(caja(dg().tv_importes).width(), caja(dg().fraLista).width() - 2550, kPixel);
        const billing::DetalleTarea &t = dg().Tarea();
        // The task's panel lies exactly over the tree, so the widths below are measured from the
        // panel and not from the tab control.
        EXPECT_EQ(caja(t.FraExpe), caja(dg().TreeView1));
        EXPECT_NEAR(caja(t.Velnod2Ex[7]).width(), caja(t.FraExpe).width() - 400, kPixel);
        EXPECT_NEAR(caja(t.Velnod2Ex[3]).width(), caja(t.FraExpe).width() - 4480, kPixel);
        EXPECT_NEAR(caja(t.Text1).width(), caja(t.FraExpe).width() - 4150, kPixel);
        // The button keeps to the right edge, 120 twips from it, so its position moves with the
        // panel while its width does not count on it.
        EXPECT_NEAR(caja(t.Command2Exp).x(), caja(t.FraExpe).width() - caja(t.Command2Exp).width() - 120, kPixel);
    };
    fila(g->ListView1, 1);
    accion(billing::AccionRegistro::Modificar);
    ASSERT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle);
    comprobar("as opened");
    // 15000 by 10500 twips are 1000 by 700 pixels. The second round shows that the sizes are
    // worked out again on a resize and not only when the window opens.
    g->resize(ui::twipsToPixelsX(15000), ui::twipsToPixelsY(10500));
    QCoreApplication::processEvents();
    comprobar("made larger");
}

} // namespace

namespace {

TEST_F(Genericos, ACaseFileAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    plantillas(1);
    abrirGenericos();
    g->ListView1->selectRow(1);
    accion(billing::AccionRegistro::Modificar);
    ASSERT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle);
    teclear(campoG(1), QStringLiteral("Renta "));
    // Changes a different field from the one typed into. The save must still be refused, as it is
    // the stored row that changed and not just the field being edited.
    sqlite(QStringLiteral("UPDATE EXPEDIENTES SET Codigo = 'P9' WHERE Codigo = 'P1'"));
    // No: nothing written, the detail keeps what was typed and its mark.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Codigo || '|' || Descripcion FROM EXPEDIENTES")), QStringLiteral("P9|Plantilla 1"));
    EXPECT_EQ(g->SSTab1->currentIndex(), ControladorRegistros::kPestanaDetalle);
    EXPECT_TRUE(disponible(billing::AccionRegistro::Grabar));
    const QString tecleado = campoG(1)->value().toString();
    // Only the start is compared, so anything the field may hold after the typed text does not
    // matter.
    EXPECT_TRUE(tecleado.startsWith(QStringLiteral("Renta "))) << tecleado.toStdString();
    // Yes: the stored case file is shown again.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    tecla(Qt::Key_F9);
    // Both fields are read again, so the other seat's P9 appears and the typed description is
    // dropped.
    EXPECT_EQ(campoG(0)->value().toString().trimmed(), QStringLiteral("P9"));
    EXPECT_EQ(campoG(1)->value().toString().trimmed(), QStringLiteral("Plantilla 1"));
    // Neither answer writes anything: the row is still the one the other seat left.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Codigo || '|' || Descripcion FROM EXPEDIENTES")), QStringLiteral("P9|Plantilla 1"));
}

} // namespace
