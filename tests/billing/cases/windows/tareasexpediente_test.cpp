// The tasks of a case file on the client window's case-file page, driven with keys and clicks
// over a SQLite fixture: the renumbering, durations, the finished refusal, the closing
// question, the employee in charge, the task tree with its completion marks, the account
// summary and the calendar.
#include "tests/billing/cases/windows/clientesexpedientes.h"

#include "billing/cases/windows/detalletarea.h"
#include "billing/widgets/partesregistro.h"
#include "billing/shell/windows/frm_buscador.h"

#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::ControladorRegistros;

// Each test reaches the tasks through abrirDetalle and then works with widget lookups that run
// afresh on every call, so a helper such as nodo(i) means whatever stands at that place in the
// tree at that moment. A test that needs a node after an action that reads the tree again should
// ask for it again rather than keep the pointer.
class TareasExpediente : public test::ClientesExpedientes {
protected:
    // Only the case file is inserted here, with no tasks, so a test that wants tasks adds them
    // before abrirDetalle, or calls reabrirDetalle afterwards to see them.
    void SetUp() override
    {
        ClientesExpedientes::SetUp();
        clientes(2);
        datos(QStringLiteral("INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie, Codigo, Descripcion) VALUES "
                             "(1, 1, 1, '2024', 'REN', 'Renta 2023');"));
    }
    // The client window on client 1's case file 1, its detail shown.
    void abrirDetalle()
    {
        abrir();
        expedientesDe(1);
        dobleClic(px().LvEx, 1);
        // The assertion ends only this helper when it fails, not the test that called it, which is
        // also why the helper has to return void.
        ASSERT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaDetalle);
    }
    // The detail shown again from the list (the tree read anew).
    void reabrirDetalle()
    {
        // Going through the list tab makes the page load the case file anew. With changes still
        // marked, leaving the detail asks whether to save them, so a caller needs either nothing
        // pending or a reply already queued.
        pestana(px().sstab1Expe, 0);
        dobleClic(px().LvEx, 1);
    }
    billing::DetalleTarea &tarea() const { return detalle().Tarea(); }
    // As the tests use them: 0 is the number, 1 the description, 2 the start date, 3 and 4 the two
    // end dates, 5 Importe, 7 Encargado and 8 Ingresos.
    velnod::Velnod *campoTarea(int i) const { return tarea().Velnod2Ex[size_t(i)]; }
    QTreeWidget *arbol() const { return detalle().TreeView1; }
    // The tree has the case file as its first top-level node and the tasks as children, ordered by
    // task number and not by creation, so index 0 is the lowest number.
    QTreeWidgetItem *nodo(int i) const { return arbol()->topLevelItem(0)->child(i); }
    QStringList nodos() const
    {
        QStringList r;
        for (int i = 0; i < arbol()->topLevelItem(0)->childCount(); ++i)
            r << nodo(i)->text(0);
        return r;
    }
    // The key is decoded as UTF-8 because of the Ñ in AÑADIR.
    void tarea3(const char *clave) { billing::BotonDe(detalle().Toolbar3, QString::fromUtf8(clave))->trigger(); }
    // A click on a node's text, and on its check box.
    void clicNodo(QTreeWidgetItem *n)
    {
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the tree widget itself. Pending events are then run so that the checks that follow
        // see their effects.
        QTest::mouseClick(arbol()->viewport(), Qt::LeftButton, {}, arbol()->visualItemRect(n).center());
        QCoreApplication::processEvents();
    }
    void dobleClicNodo(QTreeWidgetItem *n)
    {
        // The single click goes first, so the node has already been clicked on its own when the
        // double click arrives, as it would be by hand.
        clicNodo(n);
        QTest::mouseDClick(arbol()->viewport(), Qt::LeftButton, {}, arbol()->visualItemRect(n).center());
        QCoreApplication::processEvents();
    }
    void clicCasilla(QTreeWidgetItem *n)
    {
        // The place of the check box depends on the running style, so it is asked of the style
        // instead of being fixed in pixels. The option needs the row's rectangle, its text and
        // both feature flags, because without HasCheckIndicator the style reserves no room for a
        // box.
        QStyleOptionViewItem op;
        op.initFrom(arbol());
        op.rect = arbol()->visualItemRect(n);
        op.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        op.text = n->text(0);
        const QRect casilla = arbol()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &op, arbol());
        QTest::mouseClick(arbol()->viewport(), Qt::LeftButton, {}, casilla.center());
        QCoreApplication::processEvents();
    }
    QString tareas(const QString &columnas = QStringLiteral("Descripcion || IdTarea"))
    {
        // The inner select hands the rows to group_concat by Id, that is in creation order,
        // whatever their numbers. It takes in the tasks of every case file and client. With the
        // default columns a task named A with number 1 reads "A1".
        return sqlite(QStringLiteral("SELECT group_concat(%1, ' ') FROM (SELECT * FROM TAREAS ORDER BY Id)").arg(columnas));
    }
    QStringList resumen() const
    {
        QStringList r;
        // The root's own text comes first, so at(1) is the root's first child, the balance, and
        // at(3) the third one, the case-file amount.
        const QTreeWidgetItem *raiz = detalle().tv_importes->topLevelItem(0);
        r << raiz->text(0);
        for (int i = 0; i < raiz->childCount(); ++i)
            r << raiz->child(i)->text(0);
        return r;
    }
};

// The expected rows fit one pass over the other tasks in creation order: those below the stored
// number are passed over, and one from it upwards moves to the last number taken plus 1 only if
// its own is not already higher. Storing 2 over A2 B2 C3 gives A3, B4, C5. Over A1 C3 B2, C is met
// while 2 is the last number taken and stays at 3, then B goes to 3. A free number such as 9 moves
// nothing, and neither does a task stored under its own number.
TEST_F(TareasExpediente, StoringUnderATakenNumberMovesTheOthersApart)
{
    // Tasks by creation order as description and number; the task stored ("" a new one), its
    // number and description; the tasks afterwards, by creation order.
    const struct {
        const char *tareas;
        const char *guardada;
        int numero;
        const char *descripcion;
        const char *despues;
    } casos[] = {
        {"A1 B2 C3 D4", "", 5, "N", "A1 B2 C3 D4 N5"},
        {"A1 B2 C3 D4", "", 2, "N", "A1 B3 C4 D5 N2"},
        {"A1 B2 C3 D4", "", 9, "N", "A1 B2 C3 D4 N9"},
        {"A1 B2 C3 D4", "D", 2, "D", "A1 B3 C4 D2"},
        {"A1 B2 C3 D4", "B", 4, "B", "A1 B4 C3 D5"},
        {"A1 B2 C3 D4", "B", 2, "B", "A1 B2 C3 D4"},
        {"A2 B2 C3", "", 2, "N", "A3 B4 C5 N2"},
        {"A1 C3 B2", "", 2, "N", "A1 C3 B3 N2"},
        {"A1 B2 C3 D4", "", 2, "", "A1 B2 C3 D4"}, // no description: nothing stored, nothing moved
    };
    abrirDetalle();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tareas + std::string(" / ") + c.guardada + std::to_string(c.numero));
        datos(QStringLiteral("DELETE FROM TAREAS;"));
        // Each word is one task, its first letter the description and the rest the number. They
        // are inserted one by one so that their Ids follow the order of the words.
        for (const QString &t : QString::fromUtf8(c.tareas).split(u' '))
            datos(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion) VALUES (%1, 1, 1, '%2');")
                      .arg(t.mid(1), t.left(1)));
        reabrirDetalle();
        if (*c.guardada) {
            // The row is found by description, because the tree is sorted by number and its order
            // can differ from the creation order in the table.
            const int i = nodos().indexOf(QRegularExpression(QStringLiteral("^\\d+ ") + QString::fromUtf8(c.guardada)));
            clicNodo(nodo(i));
            tarea3("MODIFICAR");
        } else {
            tarea3("AÑADIR");
            int maximo = 0;
            for (const QString &t : QString::fromUtf8(c.tareas).split(u' '))
                maximo = std::max(maximo, t.mid(1).toInt());
            // The proposal looks at the highest number, not at the last task created: A1 C3 B2
            // proposes 4 although B, the newest, has 2.
            EXPECT_EQ(billing::ValorCampo(campoTarea(0)), QString::number(maximo + 1)) << "the highest number plus 1";
            teclear(campoTarea(1), QString::fromUtf8(c.descripcion));
        }
        ASSERT_TRUE(tarea().Visible());
        teclear(campoTarea(0), QString::number(c.numero));
        // The reply has to be queued before the key is sent, since the box appears while F9 is
        // being handled.
        if (!*c.descripcion)
            test::messageBoxes().expect(QStringLiteral("La tarea no se ha grabado: falta su descripción."));
        tecla(Qt::Key_F9);
        EXPECT_EQ(tareas(), QString::fromUtf8(c.despues));
        if (!*c.descripcion) {
            // Not stored: the task detail stays with what was typed and its mark.
            EXPECT_TRUE(tarea().Visible());
            EXPECT_TRUE(grabarActivo());
            EXPECT_EQ(billing::ValorCampo(campoTarea(0)), QString::number(c.numero));
            // This case leaves the task open with its changes marked, so it has to stay the last
            // one: another round would call reabrirDetalle and meet the question about unsaved
            // data with no reply queued.
            continue;
        }
        EXPECT_FALSE(tarea().Visible()) << "the save closes the task detail";
        EXPECT_TRUE(detalle().fraLista->isEnabled());
    }
}

// Field 2 shows the days from its own date to field 3, and field 3 the days from field 2 to field
// 4. Both figures follow the typed dates at once, before anything is stored.
TEST_F(TareasExpediente, DurationsBesideTheDatesAndTheCrossedEndColumns)
{
    abrirDetalle();
    tarea3("AÑADIR");
    EXPECT_EQ(billing::ValorCampo(campoTarea(0)), QStringLiteral("1")) << "no task yet: 1";
    // The list is disabled while a task is open and, as the renumbering test checks, enabled again
    // once the save closes it.
    EXPECT_FALSE(detalle().fraLista->isEnabled());
    teclear(campoTarea(1), QStringLiteral("Presentación"));
    teclear(campoTarea(2), QStringLiteral("010324"));
    teclear(campoTarea(3), QStringLiteral("110324"));
    teclear(campoTarea(4), QStringLiteral("150324"));
    // From 1 March, 11 March is 10 days away and 15 March is 14.
    EXPECT_EQ(campoTarea(2)->infoText(), QStringLiteral("10 dias previsto de duración."));
    EXPECT_EQ(campoTarea(3)->infoText(), QStringLiteral("14 dias que realmente duro la tarea."));
    // An end before the start is accepted and counted as negative: 2024 is a leap year, so 25
    // February lies 5 days before 1 March. Field 3's own text does not depend on its date and
    // stays at 14.
    teclear(campoTarea(3), QStringLiteral("250224"));
    EXPECT_EQ(campoTarea(2)->infoText(), QStringLiteral("-5 dias previsto de duración."));
    teclear(campoTarea(5), QStringLiteral("300.5"));
    teclear(campoTarea(8), QStringLiteral("100"));
    enfocar(tarea().Text1);
    escribir(QStringLiteral("  nota  "));
    tecla(Qt::Key_F9);
    // Field 3, which feeds the expected duration, is stored in FechaFin, and field 4, which feeds
    // the real one, in FechaFinPrevista. The expected text also fixes what untouched fields leave
    // behind, 0 in Gastos and a single blank in Encargado, and that the notes lose their outer
    // blanks. The brackets make that blank visible.
    EXPECT_EQ(tareas(QStringLiteral("FechaInicio || '|' || FechaFin || '|' || FechaFinPrevista || '|' || Importe || '|' || "
                                    "Ingresos || '|' || Gastos || '|[' || Encargado || ']|' || Memo")),
              QStringLiteral("2024-03-01|2024-02-25|2024-03-15|300.5|100|0|[ ]|nota"));
    EXPECT_EQ(nodos(), QStringList{"01 Presentación"});

    // Shown again: the durations of the stored dates, nothing to save.
    dobleClicNodo(nodo(0));
    ASSERT_TRUE(tarea().Visible());
    EXPECT_EQ(campoTarea(3)->visualText(), QStringLiteral("25/02/2024"));
    EXPECT_EQ(campoTarea(2)->infoText(), QStringLiteral("-5 dias previsto de duración."));
    EXPECT_EQ(campoTarea(3)->infoText(), QStringLiteral("14 dias que realmente duro la tarea."));
    // Loading the stored values and working out the durations must not count as a change, or every
    // task merely looked at would ask to be saved.
    EXPECT_FALSE(grabarActivo());
    EXPECT_EQ(QApplication::focusWidget(), campoTarea(0));
}

// The refusal comes on saving, not on opening: MODIFICAR still shows the task and lets the user
// type.
TEST_F(TareasExpediente, ATaskOfAFinishedCaseFileIsNotChanged)
{
    // -1 is the stored value for finished, in the case file as in its tasks.
    datos(QStringLiteral("UPDATE EXPEDIENTES SET SwAcabado = -1;"
                         "INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, SwAcabado) VALUES (1, 1, 1, 'Hecha', -1);"));
    abrirDetalle();
    EXPECT_EQ(arbol()->topLevelItem(0)->checkState(0), Qt::Checked);
    clicNodo(nodo(0));
    tarea3("MODIFICAR");
    EXPECT_EQ(tarea().LBLCOMPLETADA->text(), QStringLiteral("Tarea compleatada"));
    teclear(campoTarea(1), QStringLiteral("Cambiada"));
    test::messageBoxes().expect(QStringLiteral("No se puede modificar una tarea de un expediente finalizado"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(tareas(), QStringLiteral("Hecha1"));
    // The refused change stays on screen until the user drops it.
    EXPECT_TRUE(tarea().Visible());
    EXPECT_TRUE(grabarActivo());
    // The refused change is still marked, so closing the task asks first. Answering No is the way
    // to leave without meeting the refusal again.
    test::messageBoxes().expect(QStringLiteral("¿Grabar cambios antes de salir?"), ui::vbNo);
    QTest::mouseClick(tarea().Command2Exp, Qt::LeftButton);
    EXPECT_FALSE(tarea().Visible());
    // A new task is refused the same way.
    tarea3("AÑADIR");
    teclear(campoTarea(1), QStringLiteral("Nueva"));
    test::messageBoxes().expect(QStringLiteral("No se puede modificar una tarea de un expediente finalizado"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(tareas(), QStringLiteral("Hecha1"));
}

// The three answers are tried in turn on the same task: Cancel keeps it open, No closes it without
// storing, and Yes stores it and closes. The stored description after each one tells them apart.
TEST_F(TareasExpediente, ClosingTheTaskWithChangesAsksYesNoOrCancel)
{
    datos(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion) VALUES (1, 1, 1, 'Uno');"));
    abrirDetalle();
    const QString pregunta = QStringLiteral("¿Grabar cambios antes de salir?");
    clicNodo(nodo(0));
    tarea3("MODIFICAR");
    teclear(campoTarea(1), QStringLiteral("Dos"));
    test::messageBoxes().expect(pregunta, ui::vbCancel);
    QTest::mouseClick(tarea().Command2Exp, Qt::LeftButton);
    // This refers to the last box shown so far, so it is read before the next click raises
    // another.
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.buttons, ui::vbYesNoCancel);
    EXPECT_EQ(caja.icon, ui::vbQuestion);
    EXPECT_EQ(caja.title, QStringLiteral("Guardar cambios"));
    EXPECT_TRUE(tarea().Visible()) << "Cancel keeps the detail open";
    test::messageBoxes().expect(pregunta, ui::vbNo);
    QTest::mouseClick(tarea().Command2Exp, Qt::LeftButton);
    EXPECT_FALSE(tarea().Visible());
    EXPECT_EQ(tareas(), QStringLiteral("Uno1"));
    EXPECT_TRUE(grabarActivo()) << "No leaves the changes marked";

    // The mark asks again on leaving the detail.
    test::messageBoxes().expect(QStringLiteral("No ha guardado los datos del expediente\r¿Desea guardar los cambios?"),
                                ui::vbNo);
    // Two questions are at work here: the task's own on closing it, and the case file's on leaving
    // the detail. The No given to the first leaves the mark that raises the second.
    pestana(px().sstab1Expe, 0);
    dobleClic(px().LvEx, 1);
    clicNodo(nodo(0));
    tarea3("MODIFICAR");
    teclear(campoTarea(1), QStringLiteral("Tres"));
    test::messageBoxes().expect(pregunta, ui::vbYes);
    QTest::mouseClick(tarea().Command2Exp, Qt::LeftButton);
    EXPECT_FALSE(tarea().Visible());
    EXPECT_EQ(tareas(), QStringLiteral("Tres1"));
    // Without changes the detail closes at once.
    clicNodo(nodo(0));
    tarea3("MODIFICAR");
    QTest::mouseClick(tarea().Command2Exp, Qt::LeftButton);
    EXPECT_FALSE(tarea().Visible());
}

TEST_F(TareasExpediente, TheEmployeeInChargeIsChosenFromTheTableOrTyped)
{
    datos(QStringLiteral("INSERT INTO EMPLEADOS (Empleado) VALUES ('Ana Ruiz'), ('Luis Pardo');"));
    abrirDetalle();
    tarea3("AÑADIR");
    teclear(campoTarea(1), QStringLiteral("Con encargado"));
    // The search window is modal, so the click on Command1Exp does not return until it closes.
    // What is to be done inside it must therefore be registered beforehand.
    test::whenModal(QStringLiteral("frm_buscador"), [](QWidget *w) {
        auto *b = static_cast<billing::frm_buscador *>(w);
        EXPECT_TRUE(b->cmdAnadir->isVisible()) << "the editor lets employees be added";
        // Rows count from 1, so row 2 is Luis Pardo, the second of the two employees.
        b->lv_datos->selectRow(2);
        QTest::mouseClick(b->cmdSeleccionar, Qt::LeftButton);
    });
    QTest::mouseClick(tarea().Command1Exp, Qt::LeftButton);
    EXPECT_EQ(billing::ValorCampo(campoTarea(7)), QStringLiteral("Luis Pardo"));
    // The keys go to the client window again once the editor has closed.
    QApplication::setActiveWindow(v->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(v->window()));
    enfocar(campoTarea(7));
    tecla(Qt::Key_F9);
    tarea3("AÑADIR");
    teclear(campoTarea(1), QStringLiteral("A mano"));
    teclear(campoTarea(7), QStringLiteral("Gestoría externa"));
    tecla(Qt::Key_F9);
    // Both names are stored alike, though Gestoría externa is not in EMPLEADOS: a typed name need
    // not exist in the table.
    EXPECT_EQ(tareas(QStringLiteral("Encargado")), QStringLiteral("Luis Pardo Gestoría externa"));
}

TEST_F(TareasExpediente, AnEmployeeNameLongerThanTheFieldIsRefusedNotCut)
{
    const QString cabe = QStringLiteral("A") + QString(54, QLatin1Char('n')); // the field's 55
    const QString largo = QStringLiteral("B") + QString(63, QLatin1Char('n')); // the editor's 64
    // The initials A and B keep the short name in row 1 and the long one in row 2, whether the
    // rows come by name or by insertion.
    datos(QStringLiteral("INSERT INTO EMPLEADOS (Empleado) VALUES ('%1'), ('%2');").arg(cabe, largo));
    abrirDetalle();
    tarea3("AÑADIR");
    teclear(campoTarea(1), QStringLiteral("Con encargado"));
    // The row is copied into the inner function, which runs later, once the search window is open.
    const auto elegir = [this](int fila) {
        test::whenModal(QStringLiteral("frm_buscador"), [fila](QWidget *w) {
            auto *b = static_cast<billing::frm_buscador *>(w);
            b->lv_datos->selectRow(fila);
            QTest::mouseClick(b->cmdSeleccionar, Qt::LeftButton);
        });
        QTest::mouseClick(tarea().Command1Exp, Qt::LeftButton);
    };
    elegir(1);
    EXPECT_EQ(billing::ValorCampo(campoTarea(7)), cabe);
    test::messageBoxes().expect(QStringLiteral("El nombre «") + largo
                                + QStringLiteral("» tiene 64 caracteres y en «Encargado tarea» caben 55. Acórtelo en "
                                                 "la tabla de empleados o escriba el encargado a mano."));
    // The length is checked when the employee is chosen. A name of 64 characters is turned down
    // whole, so the field still holds the one of 55 chosen before, and that is the one F9 stores.
    elegir(2);
    EXPECT_EQ(billing::ValorCampo(campoTarea(7)), cabe) << "the field keeps what it held";
    QApplication::setActiveWindow(v->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(v->window()));
    enfocar(campoTarea(7));
    tecla(Qt::Key_F9);
    EXPECT_EQ(tareas(QStringLiteral("Encargado")), cabe);
}

TEST_F(TareasExpediente, TheTreeMarksTasksAndDerivesTheCaseFilesMark)
{
    // The Ids are given so that creation order and number order differ. The fifth task belongs to
    // case file 9: it is open and has number 2, so it would show up in the tree or hold back the
    // mark if tasks were not filtered by case file.
    datos(QStringLiteral("INSERT INTO TAREAS (Id, IdTarea, IdExpediente, IdCliente, Descripcion, SwAcabado) VALUES "
                         "(1, 12, 1, 1, 'Doce', -1), (2, 3, 1, 1, 'Tres', -1), (3, 1, 1, 1, 'Uno', 0), "
                         "(4, 100, 1, 1, 'Cien', -1), (5, 2, 9, 1, 'De otro', 0);"));
    abrirDetalle();
    QTreeWidgetItem *raiz = arbol()->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Renta 2023"));
    EXPECT_TRUE(raiz->font(0).bold());
    EXPECT_TRUE(raiz->isExpanded());
    // The order is numeric, 100 after 12, where sorting the texts would put "100" before "12".
    // Numbers are padded to two digits and longer ones are left whole.
    EXPECT_EQ(nodos(), (QStringList{"01 Uno", "03 Tres", "12 Doce", "100 Cien"}));
    EXPECT_EQ(raiz->checkState(0), Qt::Unchecked);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("0"));

    clicCasilla(nodo(0));
    // This also proves that the click hit the box. If it had missed, the checks on the stored
    // marks below would say nothing.
    ASSERT_EQ(nodo(0)->checkState(0), Qt::Checked);
    // Node 0 is Uno, whose Id is 3, so the third value changes. With it the four tasks of case
    // file 1 are finished and the case file is marked, even though the task of case file 9 stays
    // at 0.
    EXPECT_EQ(tareas(QStringLiteral("SwAcabado")), QStringLiteral("-1 -1 -1 -1 0"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("-1"));
    EXPECT_EQ(raiz->checkState(0), Qt::Checked);
    // Unchecking one reopens the case file at once.
    clicCasilla(nodo(2));
    EXPECT_EQ(tareas(QStringLiteral("SwAcabado")), QStringLiteral("0 -1 -1 -1 0"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("0"));
    EXPECT_EQ(raiz->checkState(0), Qt::Unchecked);
    // The case file's own box is never read: checked by hand, it is undone.
    clicCasilla(raiz);
    EXPECT_EQ(raiz->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tareas(QStringLiteral("SwAcabado")), QStringLiteral("0 -1 -1 -1 0"));

    // Enter on a task opens it; a double click on the case-file node opens nothing.
    clicNodo(nodo(1));
    // The key goes to the tree itself, which handles the keyboard, while mouse clicks go to its
    // viewport.
    QTest::keyClick(arbol(), Qt::Key_Return);
    ASSERT_TRUE(tarea().Visible());
    EXPECT_EQ(billing::ValorCampo(campoTarea(1)), QStringLiteral("Tres"));
    // Nothing was changed, so the task closes without a question. It has to be closed here for the
    // check after the double click to mean anything.
    QTest::mouseClick(tarea().Command2Exp, Qt::LeftButton);
    dobleClicNodo(raiz);
    EXPECT_FALSE(tarea().Visible());
}

// The case file's mark is worked out again after a deletion, not only after a click on a box: once
// the open task is gone, the one left is finished and so is the case file.
TEST_F(TareasExpediente, DeletingTheLastOpenTaskFinishesTheCaseFile)
{
    datos(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, SwAcabado) VALUES "
                         "(1, 1, 1, 'Hecha', -1), (2, 1, 1, 'Abierta', 0);"));
    abrirDetalle();
    clicNodo(nodo(1));
    test::messageBoxes().expect(QStringLiteral("Va a eliminar la tarea \rAbierta"), ui::vbNo);
    tarea3("ELIMINAR");
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Borrar concepto reserva"));
    EXPECT_EQ(tareas(), QStringLiteral("Hecha1 Abierta2"));
    // The node is clicked again because the detail is refreshed even after a No, as the test on
    // the case file deleted elsewhere shows, and the earlier choice should not be relied on.
    clicNodo(nodo(1));
    test::messageBoxes().expect(QStringLiteral("Va a eliminar la tarea \rAbierta"), ui::vbYes);
    tarea3("ELIMINAR");
    EXPECT_EQ(tareas(), QStringLiteral("Hecha1"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("-1"));
    EXPECT_EQ(arbol()->topLevelItem(0)->checkState(0), Qt::Checked);

    // A case file without tasks: only its node, never finished.
    clicNodo(nodo(0));
    // The wording was checked above, so only the answer is queued here.
    test::messageBoxes().answer(ui::vbYes);
    tarea3("ELIMINAR");
    EXPECT_EQ(arbol()->topLevelItem(0)->childCount(), 0);
    // With no tasks left there is no open one either, but an empty case file must not count as
    // finished. The mark goes from -1 back to 0.
    EXPECT_EQ(arbol()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    clicCasilla(arbol()->topLevelItem(0));
    EXPECT_EQ(arbol()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT SwAcabado FROM EXPEDIENTES")), QStringLiteral("0"));
}

TEST_F(TareasExpediente, ACaseFileDeletedElsewhereSendsTheRefreshBackToTheList)
{
    datos(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion) VALUES (1, 1, 1, 'Uno');"));
    abrirDetalle();
    // The row goes while its detail is on screen, as if another user had deleted it. The page
    // learns of it only when it next reads the case file.
    datos(QStringLiteral("DELETE FROM EXPEDIENTES;"));
    clicNodo(nodo(0));
    // The deletion is answered with No, so the second message comes from the refresh that follows
    // and not from a deletion. The replies are queued in the order of the boxes.
    test::messageBoxes().expect(QStringLiteral("Va a eliminar la tarea \rUno"), ui::vbNo);
    test::messageBoxes().expect(QStringLiteral("El registro seleccionado no existe"));
    tarea3("ELIMINAR");
    EXPECT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaLista);
    EXPECT_EQ(px().LvEx->rows(), 0);
}

// The balance is the payments less the amounts and the expenses: 500 - (300 + 150) - (20 + 40) =
// -10. The recommended provision of 350 matches the sum of Ingresos, 100 + 250.
TEST_F(TareasExpediente, TheSummaryAgainstThePaymentsOnAccount)
{
    datos(QStringLiteral(
        "INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, Importe, Gastos, Ingresos) VALUES "
        "(1, 1, 1, 'a', 300, 20, 100), (2, 1, 1, 'b', 150, 40, 250);"
        "INSERT INTO APORTACIONES (idCliente, idExpediente, Importe, Fecha, Motivo) VALUES (1, 1, 500, '2024-03-01', 'x');"));
    abrirDetalle();
    EXPECT_EQ(resumen(), (QStringList{"Liquidaciones", "Saldo de entregas a cuenta: -10,00",
                                      "Provisión de fondos recomendada en expediente: 350,00",
                                      "Importe de expediente: 450,00", "Gastos en tramitaciones: 60,00"}));
    const QTreeWidgetItem *saldo = detalle().tv_importes->topLevelItem(0)->child(0);
    // A negative balance has a red background, and zero already counts as covered and is green.
    EXPECT_EQ(saldo->background(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(detalle().tv_importes->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(campo(4)->visualText().trimmed(), QStringLiteral("500"));
    EXPECT_FALSE(campo(4)->isEnabled());

    // Exact cover is green; another client's task counts in the sums only.
    datos(QStringLiteral("UPDATE APORTACIONES SET Importe = 510;"
                         "INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, Importe) VALUES (3, 1, 2, 'c', 1000);"));
    reabrirDetalle();
    EXPECT_EQ(resumen().at(1), QStringLiteral("Saldo de entregas a cuenta: 0,00"));
    EXPECT_EQ(detalle().tv_importes->topLevelItem(0)->child(0)->background(0).color(), QColor(0, 255, 0));
    EXPECT_EQ(resumen().at(3), QStringLiteral("Importe de expediente: 1.450,00"));
}

TEST_F(TareasExpediente, TheCalendarWritesTheChosenDayIntoItsField)
{
    abrirDetalle();
    ASSERT_EQ(detalle().cmnCaledar.size(), 3u);
    // The buttons are kept under the index of the field they fill: 2 is FechaInicio, 3 FechaFin
    // and 9 FechaTope. Adding the index to 20 gives each field its own day, 22, 23 and 29, so a
    // date written to the wrong field would show.
    for (int i : {2, 3, 9}) {
        QTest::mouseClick(detalle().cmnCaledar.at(i), Qt::LeftButton);
        ASSERT_TRUE(detalle().MW1->isVisible());
        EXPECT_EQ(detalle().MW1->selectedDate(), QDate(2024, 3, 10)) << "today";
        // The signal is emitted directly, which spares looking for the day's cell in the calendar.
        // Its slot has to hide the calendar and fill the field in use.
        emit detalle().MW1->clicked(QDate(2024, 3, 20 + i));
        EXPECT_FALSE(detalle().MW1->isVisible());
        // The field holds the day as ddmmyy, 220324 for 22 March 2024, while the table receives
        // 2024-03-22.
        EXPECT_EQ(billing::ValorCampo(campo(i)), QStringLiteral("%1").arg(20 + i) + QStringLiteral("0324"));
    }
    EXPECT_TRUE(grabarActivo());
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT FechaInicio, FechaFin, FechaTope FROM EXPEDIENTES")),
              QStringLiteral("2024-03-22|2024-03-23|2024-03-29"));
}

} // namespace

namespace {

TEST_F(TareasExpediente, NewTaskSavesPendingChangesFirstAndTheCaretRules)
{
    abrirDetalle();
    const QToolBar *barra = detalle().Toolbar3;
    EXPECT_EQ(billing::BotonDe(barra, QStringLiteral("AÑADIR"))->toolTip(), QStringLiteral("Nueva tarea"));
    EXPECT_EQ(billing::BotonDe(barra, QStringLiteral("MODIFICAR"))->toolTip(), QStringLiteral("Modificar tarea"));
    EXPECT_EQ(billing::BotonDe(barra, QStringLiteral("ELIMINAR"))->toolTip(), QStringLiteral("Eliminar tarea"));
    // The case-file fields select their whole value on entry.
    enfocar(campo(1));
    EXPECT_EQ(campo(1)->selText(), QStringLiteral("Renta 2023"));
    teclear(campo(1), QStringLiteral("Renta cambiada"));
    // The case file's pending description is stored before the task opens, without a question and
    // without F9.
    tarea3("AÑADIR");
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM EXPEDIENTES")), QStringLiteral("Renta cambiada"));
    ASSERT_TRUE(tarea().Visible());
    // The task fields show the caret at the start, nothing selected.
    teclear(campoTarea(1), QStringLiteral("Primera"));
    // The caret rule applies on entering a field, so the focus goes to another one first and then
    // comes back.
    enfocar(campoTarea(0));
    enfocar(campoTarea(1));
    EXPECT_EQ(campoTarea(1)->core().caretPos(), 0);
    EXPECT_EQ(campoTarea(1)->selLength(), 0);
    // The notes mark changes too.
    tecla(Qt::Key_F9);
    EXPECT_FALSE(grabarActivo());
    clicNodo(nodo(0));
    tarea3("MODIFICAR");
    // Opening a task to modify it marks nothing by itself, so the mark seen below can only come
    // from the letter typed in the notes.
    EXPECT_FALSE(grabarActivo());
    enfocar(tarea().Text1);
    escribir(QStringLiteral("n"));
    EXPECT_TRUE(grabarActivo());
    EXPECT_TRUE(toolEx("GRABAR")->isEnabled());
}

} // namespace
