// The client window's case-file page driven with keys and clicks over a SQLite fixture: the
// record with its numbering, date rule and log lines, the list with its texts, toolbar,
// search, sorting, deletion and tab changes, and the refusals.
#include "tests/billing/cases/windows/clientesexpedientes.h"

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;
using billing::ControladorRegistros;

// Asked when the detail tab is left with unsaved edits. A change of client asks a shorter
// question, so that test spells out its own text instead of using this one.
const QString kPregunta = QStringLiteral("No ha guardado los datos del expediente\r¿Desea guardar los cambios?");
const QString kEliminar = QStringLiteral("¿Desea eliminar los registros seleccionados?");
const QString kNoExiste = QStringLiteral("El registro seleccionado no existe");

// The helpers act on a window that is already open: a test fills the database, calls abrir and
// expedientesDe, and only then nuevo. expedientes reads the table directly, so a test can compare
// what the page shows with what was stored.
class PaginaExpedientes : public test::ClientesExpedientes {
protected:
    // A new case file typed on the page of the client shown, saved with F9.
    void nuevo(const QString &codigo, const QString &descripcion, const QString &inicio = {})
    {
        // The heading stays undetermined until the save, because the number is given out by the
        // save and not by AÑADIR.
        toolEx("AÑADIR")->trigger();
        EXPECT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaDetalle);
        EXPECT_EQ(detalle().Label12->text(), QStringLiteral("Expediente sin determinar"));
        // An empty argument leaves its field untouched. That differs from typing an empty text,
        // which counts as an edit; nuevo({}, {}, "050324") therefore edits the start date alone.
        if (!codigo.isEmpty())
            teclear(campo(0), codigo);
        if (!descripcion.isEmpty())
            teclear(campo(1), descripcion);
        if (!inicio.isEmpty())
            teclear(campo(2), inicio);
        // The focus goes back to the first field, so F9 is pressed from the same place whichever
        // texts were given, and the last field typed has already lost the focus.
        enfocar(campo(0));
        tecla(Qt::Key_F9);
    }
    // Rows come back in Id order, one per line, with columns parted by a bar and NULL shown as
    // nothing: a row without description reads "7|2024|". The order is that of insertion, so a new
    // case file is the last line.
    QString expedientes(const QString &columnas = QStringLiteral("IdCliente, Numero, Serie"))
    {
        return sqlite(QStringLiteral("SELECT %1 FROM EXPEDIENTES ORDER BY Id").arg(columnas));
    }
};

// Numbers run per year and are shared by the clients. The stored 7/2024 and 3/2023 do not count
// towards 2025, so client 1 gets 1/2025 and client 2 goes on with 2/2025 instead of starting at 1.
TEST_F(PaginaExpedientes, NumbersCountTheClocksYearOverAllClientsAndStay)
{
    clientes(2);
    // Other years hold numbers; the working year (2024) plays no part.
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie) VALUES (2, 7, '2024'), (2, 3, '2023');"));
    // Five minutes into New Year's Day, the series must already be 2025. The clock is set before
    // the window opens, and the answer to the notice about the differing year is queued before it
    // too.
    test::clock().current = QDateTime(QDate(2025, 1, 1), QTime(0, 5));
    test::messageBoxes().answer(ui::vbOK); // the working year is not the clock's
    abrir();
    expedientesDe(1);
    nuevo(QStringLiteral("REN"), QStringLiteral("Renta"));
    EXPECT_EQ(detalle().Label12->text(), QStringLiteral("Expediente 1/2025"));
    EXPECT_FALSE(grabarActivo());
    EXPECT_FALSE(toolEx("GRABAR")->isEnabled());
    // A listed row reads number/series, code, description and whether it is finished.
    EXPECT_EQ(filasDe(px().LvEx), QStringList{"1/2025|REN|Renta|NO"});

    expedientesDe(2);
    nuevo(QStringLiteral("IVA"), QStringLiteral("Trimestral"));
    EXPECT_EQ(detalle().Label12->text(), QStringLiteral("Expediente 2/2025"));
    EXPECT_EQ(expedientes(), QStringLiteral("2|7|2024\n2|3|2023\n1|1|2025\n2|2|2025"));

    // A resave keeps number and series, on another day of another year too.
    test::clock().current = QDateTime(QDate(2026, 2, 2), QTime(10, 0));
    // The case file is still open in the detail, so this F9 updates it. With the clock in 2026 a
    // number given out again would show as 1/2026; the row must stay 2/2025.
    teclear(campo(1), QStringLiteral("Trimestral 1T"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(expedientes(QStringLiteral("Numero, Serie, Descripcion")),
              QStringLiteral("7|2024|\n3|2023|\n1|2025|Renta\n2|2025|Trimestral 1T"));
    EXPECT_EQ(detalle().Label12->text(), QStringLiteral("Expediente 2/2025"));
}

// Dates are typed as six digits, day, month and year. The start date follows one rule on insert
// and another on update, so the test first adds three rows and then saves the third one twice
// more.
TEST_F(PaginaExpedientes, StartEndAndWarningDatesByTheirRule)
{
    clientes(1);
    abrir();
    expedientesDe(1);
    // Empty texts are accepted (a field typed and emptied again marks the change); an empty
    // start is today on insert.
    toolEx("AÑADIR")->trigger();
    teclear(campo(0), QStringLiteral("x"));
    teclear(campo(0), QString());
    tecla(Qt::Key_F9);
    // 31 February has six digits but is no date, so the insert stores today, 2024-03-10, as it
    // does for an empty start. The next one, 050324, is valid and is stored as 2024-03-05.
    nuevo({}, {}, QStringLiteral("310224")); // no date
    nuevo({}, {}, QStringLiteral("050324"));
    // In SQLite joining a NULL with || gives NULL, so the brackets appear only if code and
    // description were stored as empty texts. A NULL in either would leave the first column blank.
    EXPECT_EQ(expedientes(QStringLiteral("'[' || Codigo || '|' || Descripcion || ']', FechaInicio")),
              QStringLiteral("[|]|2024-03-10\n[|]|2024-03-10\n[|]|2024-03-05"));

    // On update an empty start is empty; an end or warning date needs its six digits.
    teclear(campo(2), QString());
    teclear(campo(3), QStringLiteral("150324"));
    teclear(campo(9), QStringLiteral("200324"));
    tecla(Qt::Key_F9);
    // Id 3 is the third case file added above, still open in the detail. Its start was 2024-03-05,
    // and emptying the field clears it instead of putting today in its place.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT FechaInicio IS NULL, FechaFin, FechaTope FROM EXPEDIENTES WHERE Id = 3")),
              QStringLiteral("1|2024-03-15|2024-03-20"));
    // Four digits are not completed with the current year. The save goes through and replaces the
    // stored 2024-03-15 and 2024-03-20 with NULL; it does not keep the earlier dates.
    teclear(campo(3), QStringLiteral("1503"));
    teclear(campo(9), QStringLiteral("2003"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT FechaFin IS NULL, FechaTope IS NULL FROM EXPEDIENTES WHERE Id = 3")),
              QStringLiteral("1|1"));
}

TEST_F(PaginaExpedientes, TheSaveWritesItsLogLinesInOrder)
{
    clientes(1);
    abrir();
    expedientesDe(1);
    // Opening the window may have logged lines of its own, so the count is taken here and only the
    // lines after it are compared.
    const int antes = int(lineasDelLog().size());
    nuevo(QStringLiteral("A"), QStringLiteral("Uno"));
    teclear(campo(1), QStringLiteral("Uno bis"));
    toolEx("GRABAR")->trigger();
    QStringList textos;
    // A log line is date, time and text, parted by " | ". Taking the parts from the third on drops
    // the stamp and keeps the whole text, even if it holds the separator itself.
    for (const QString &l : lineasDelLog().mid(antes))
        textos << l.section(QStringLiteral(" | "), 2);
    // The insert, saved with F9, writes three lines: the entry, the query and the start date. The
    // update, saved with the GRABAR button, writes just the entry line.
    EXPECT_EQ(textos, (QStringList{"ENTRA EN GrabarExpe EXPEDIENTE", "SELECT * FROM Expedientes",
                                   "Fecha inicio: 10/03/2024", "ENTRA EN GrabarExpe EXPEDIENTE"}));
    EXPECT_EQ(lineasDelLog().last().section(QStringLiteral(" | "), 0, 1), QStringLiteral("10/03/2024 | 09:30:00"));
}

TEST_F(PaginaExpedientes, TheListsTextsTitleAndToolbar)
{
    clientes(2);
    // Each row covers a fallback of the list. -1 is finished and 0 is not; a missing number gives
    // "Sin numerar"; a number without series gives "12/0"; a description that is NULL or only
    // spaces gives "Sin determinar"; a NULL code stays blank. The fourth row belongs to client 2
    // and must not be counted.
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie, Codigo, Descripcion, SwAcabado) VALUES "
                         "(1, 12, '2024', 'IVA', 'Declaraciones', -1), (1, NULL, NULL, NULL, '   ', 0), "
                         "(1, 12, NULL, 'X', NULL, 0), (2, 1, '2024', 'OTRO', 'De otro', 0);"));
    abrir();
    expedientesDe(1);
    EXPECT_EQ(px().Label13->text(), QStringLiteral(" Lista de expedientes (3)"));
    EXPECT_EQ(filasDe(px().LvEx),
              (QStringList{"12/2024|IVA|Declaraciones|SI", "Sin numerar||Sin determinar|NO", "12/0|X|Sin determinar|NO"}));
    EXPECT_EQ(px().LvEx->heading(1), QStringLiteral("Expediente"));
    EXPECT_EQ(px().LvEx->heading(2), QStringLiteral("Plantilla"));
    for (const char *k : {"AÑADIR", "MODIFICAR", "ELIMINAR", "SALIR"})
        EXPECT_TRUE(toolEx(k)->isEnabled()) << k;
    EXPECT_FALSE(toolEx("GRABAR")->isEnabled());
    EXPECT_TRUE(px().sstab1Expe->isTabEnabled(1));
    EXPECT_TRUE(px().ToolEx->isVisible());

    // The rows vanish behind the page's back, so the client is clicked again to load the list
    // anew. With no rows the title loses its count, and what needs a row is disabled, the detail
    // tab included; adding and leaving remain.
    datos(QStringLiteral("DELETE FROM EXPEDIENTES WHERE IdCliente = 1"));
    clic(1);
    EXPECT_EQ(px().Label13->text(), QStringLiteral(" Lista de expedientes"));
    EXPECT_EQ(px().LvEx->rows(), 0);
    for (const char *k : {"MODIFICAR", "ELIMINAR", "GRABAR"})
        EXPECT_FALSE(toolEx(k)->isEnabled()) << k;
    EXPECT_TRUE(toolEx("AÑADIR")->isEnabled());
    EXPECT_TRUE(toolEx("SALIR")->isEnabled());
    EXPECT_FALSE(px().sstab1Expe->isTabEnabled(1));
    EXPECT_EQ(px().ToolEx->actions().at(6)->toolTip(), QStringLiteral("Importar plantilla de expediente"));
}

TEST_F(PaginaExpedientes, EnterSearchesF3StepsAndTheEndIsReported)
{
    clientes(1);
    // The first and third rows contain the text and the second does not, so F3 has to skip a row
    // to get from 1 to 3.
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie, Descripcion) VALUES "
                         "(1, 1, '2024', 'IVA primero'), (1, 2, '2024', 'Renta'), (1, 3, '2024', 'Más IVA');"));
    abrir();
    expedientesDe(1);
    enfocar(px().TxtBusquedaEx);
    escribir(QStringLiteral("iva"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(px().LvEx->selectedRow(), 1);
    EXPECT_EQ(px().lblcadena->text(), QStringLiteral("Pulse F3 para siguiente resultado"));
    // The box is emptied after the search, so F3 cannot take the text from there. The upper-case
    // copy stays in TextoBuscado, and the message at the end quotes it in that form.
    EXPECT_TRUE(px().TxtBusquedaEx->text().isEmpty());
    EXPECT_EQ(billing::TextoBuscado, QStringLiteral("IVA"));
    tecla(Qt::Key_F3);
    EXPECT_EQ(px().LvEx->selectedRow(), 3);
    test::messageBoxes().expect(QStringLiteral("No se encontraron mas equivalencias de IVA."));
    tecla(Qt::Key_F3);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Buscando"));
    // Running past the last match clears the selection and the F3 hint; the search does not wrap
    // round to row 1.
    EXPECT_EQ(px().LvEx->selectedRow(), 0);
    EXPECT_TRUE(px().lblcadena->text().isEmpty());
    EXPECT_EQ(px().LvEx->rows(), 3) << "the search never filters";

    // With no row selected and nothing new the detail does not open: the list stays.
    pestana(px().sstab1Expe, 1);
    EXPECT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaLista);
    toolEx("MODIFICAR")->trigger();
    EXPECT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaLista);
}

TEST_F(PaginaExpedientes, HeadingClicksSortAscendingThenDescending)
{
    clientes(1);
    // Stored in the order Banco, Alta, Cese, which is neither ascending nor descending, so each of
    // the two clicks has to reorder the rows to pass.
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie, Descripcion) VALUES "
                         "(1, 1, '2024', 'Banco'), (1, 2, '2024', 'Alta'), (1, 3, '2024', 'Cese');"));
    abrir();
    expedientesDe(1);
    // Headings are counted from 1 and sub-items from the second column, so the description is
    // heading 3 but sub-item 2.
    const auto descripciones = [this] {
        QStringList r;
        for (int i = 1; i <= px().LvEx->rows(); ++i)
            r << px().LvEx->subItem(i, 2);
        return r;
    };
    cabecera(px().LvEx, 3);
    EXPECT_EQ(descripciones(), (QStringList{"Alta", "Banco", "Cese"}));
    cabecera(px().LvEx, 3);
    EXPECT_EQ(descripciones(), (QStringList{"Cese", "Banco", "Alta"}));
}

TEST_F(PaginaExpedientes, OneQuestionDeletesTheSelectedRowsAndLeavesTheirTasksAndPayments)
{
    clientes(1);
    // Case files 1 and 2 each have a task and a payment, which shows whether deleting them touches
    // the other two tables.
    datos(QStringLiteral(
        "INSERT INTO EXPEDIENTES (Id, IdCliente, Numero, Serie) VALUES (1, 1, 1, '2024'), (2, 1, 2, '2024'), (3, 1, 3, '2024');"
        "INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion) VALUES (1, 1, 1, 'a'), (1, 2, 1, 'b');"
        "INSERT INTO APORTACIONES (idCliente, Importe, idExpediente) VALUES (1, 50, 1), (1, 60, 2);"));
    abrir();
    expedientesDe(1);
    fila(px().LvEx, 1);
    // The Control key adds row 2 to the selection; a plain click would replace row 1. A single
    // answer is then queued for both rows.
    fila(px().LvEx, 2, Qt::ControlModifier);
    test::messageBoxes().expect(kEliminar, ui::vbYes);
    toolEx("ELIMINAR")->trigger();
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("ZVK Brenovia"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Id FROM EXPEDIENTES")), QStringLiteral("3"));
    // Tasks and payments keep the Id of a case file that is gone. Code that joins them to
    // EXPEDIENTES has to reckon with such rows.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM TAREAS")), QStringLiteral("2"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM APORTACIONES")), QStringLiteral("2"));
    EXPECT_EQ(filasDe(px().LvEx), QStringList{"3/2024||Sin determinar|NO"});
    EXPECT_EQ(px().Label13->text(), QStringLiteral(" Lista de expedientes (1)"));
}

TEST_F(PaginaExpedientes, LeavingTheDetailWithChangesAsksOnce)
{
    clientes(1);
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie, Codigo, Descripcion, FechaTope) VALUES "
                         "(1, 1, '2024', 'A', 'Guardada', '2024-04-01'), (1, 2, '2024', 'B', 'Otra', NULL);"));
    abrir();
    expedientesDe(1);
    dobleClic(px().LvEx, 1);
    ASSERT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaDetalle);
    EXPECT_EQ(detalle().Label12->text(), QStringLiteral("Expediente 1/2024"));
    EXPECT_EQ(campo(9)->visualText(), QStringLiteral("01/04/2024"));
    EXPECT_FALSE(grabarActivo()) << "loading is not an edit";
    teclear(campo(1), QStringLiteral("Cambiada"));
    EXPECT_TRUE(grabarActivo());
    EXPECT_TRUE(toolEx("GRABAR")->isEnabled());
    // Answering No drops the edit and still lets the tab change. The list then shows the stored
    // "Guardada", not the "Cambiada" that was typed.
    test::messageBoxes().expect(kPregunta, ui::vbNo);
    pestana(px().sstab1Expe, 0);
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_EQ(filasDe(px().LvEx).first(), QStringLiteral("1/2024|A|Guardada|NO"));
    EXPECT_EQ(px().LvEx->selectedRow(), 1) << "reselected by position";

    // A new case file right after one with a warning date shows it blank.
    toolEx("AÑADIR")->trigger();
    EXPECT_TRUE(billing::ValorCampo(campo(9)).isEmpty());
    EXPECT_EQ(billing::ValorCampo(campo(4)), QStringLiteral("0"));
    EXPECT_FALSE(grabarActivo());
    // A new case file has identifier 0; if the one of the case file shown before stayed, a save
    // could go to that row.
    EXPECT_EQ(detalle().IdExpediente(), 0);
}

TEST_F(PaginaExpedientes, SavingACaseFileDeletedMeanwhileWritesNothing)
{
    clientes(1);
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie, Descripcion) VALUES "
                         "(1, 1, '2024', 'Uno'), (1, 2, '2024', 'Dos');"));
    abrir();
    expedientesDe(1);
    dobleClic(px().LvEx, 1);
    teclear(campo(1), QStringLiteral("Cambiada"));
    // The row open in the detail is deleted by a direct statement, as another user could do while
    // it is being edited.
    datos(QStringLiteral("DELETE FROM EXPEDIENTES WHERE Numero = 1"));
    test::messageBoxes().expect(kNoExiste);
    tecla(Qt::Key_F9);
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral(" Aviso"));
    // The update finds no row and is not turned into an insert. The page returns to a freshly
    // loaded list and drops the edit, so nothing is left to be saved.
    EXPECT_EQ(expedientes(QStringLiteral("Numero, Descripcion")), QStringLiteral("2|Dos"));
    EXPECT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaLista);
    EXPECT_EQ(filasDe(px().LvEx), QStringList{"2/2024||Dos|NO"});
    EXPECT_FALSE(grabarActivo());
}

TEST_F(PaginaExpedientes, EveryClientLoadShowsTheListOfThatClient)
{
    clientes(2);
    datos(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Numero, Serie, Descripcion) VALUES "
                         "(1, 1, '2024', 'Del uno'), (2, 2, '2024', 'Del dos');"));
    abrir();
    expedientesDe(1);
    dobleClic(px().LvEx, 1);
    teclear(campo(1), QStringLiteral("Cambiada"));
    // The question comes up because client 2 is clicked while client 1's case file has unsaved
    // edits. After No the new client loads and neither stored row changes.
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbNo);
    clic(2);
    pagina(pc::Expedientes);
    EXPECT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaLista);
    EXPECT_EQ(filasDe(px().LvEx), QStringList{"2/2024||Del dos|NO"});
    EXPECT_EQ(billing::IdClienteExpedientes, 2);
    EXPECT_EQ(expedientes(QStringLiteral("IdCliente, Descripcion")), QStringLiteral("1|Del uno\n2|Del dos"));

    // A new client lists nothing of the one shown before.
    pagina(pc::Ficha);
    // Adding a client empties the case-file list straight away, without going back to that page
    // first.
    pulsar("AÑADIR");
    EXPECT_EQ(px().LvEx->rows(), 0);
}

} // namespace

namespace {

TEST_F(PaginaExpedientes, KeypadPlusStartsANewCaseFileAndSalirClosesTheWindow)
{
    clientes(1);
    abrir();
    expedientesDe(1);
    enfocar(px().LvEx);
    // The keypad modifier makes this the plus key of the number pad, pressed while the list has
    // the focus, so it does not end up as text in a field.
    tecla(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(px().sstab1Expe->currentIndex(), ControladorRegistros::kPestanaDetalle);
    EXPECT_EQ(QApplication::focusWidget(), campo(0));
    teclear(campo(0), QStringLiteral("NUEVO"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Codigo, Numero, Serie FROM EXPEDIENTES")), QStringLiteral("NUEVO|1|2024"));
    // QPointer turns null when its object is destroyed, so it can be checked after the window has
    // gone, where a plain pointer would dangle.
    QPointer<billing::FrmClientes> ventana(v);
    toolEx("SALIR")->trigger();
    // No event loop runs between the steps of a test, so a deletion put off with deleteLater has
    // to be delivered by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
}

} // namespace
