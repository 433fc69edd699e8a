// The notes page of the client window with its note in NOTASFACTURA, read back with sqlite3:
// a client without a row, saving twice, loading without a change, the toolbar on that page,
// the question on leaving it, F9, and a note that cannot be stored.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/clients/windows/paginanotas.h"

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

// Works on the notes page inside the client window and reads NOTASFACTURA with a separate query,
// so what the page shows and what is stored are checked apart.
class PaginaDeNotas : public test::VentanaClientes {
protected:
    // Looked up at each call, so it follows whatever window `v` currently points to.
    billing::PaginaNotas &notas() const { return *dynamic_cast<billing::PaginaNotas *>(v->pagina(pc::Notas)); }
    // A question about unsaved changes comes up inside this call, so its answer must be registered
    // beforehand.
    void pagina(int p)
    {
        v->SeleccionarPagina(p);
        QCoreApplication::processEvents();
    }
    // Lists the rows as "1:Nota|" in order of Id, with "|" marking where each text ends. A null
    // note makes its whole entry null and GROUP_CONCAT skips it, so "1:|" means an empty text and
    // not a null.
    QString guardadas() const
    {
        return sqlite(QStringLiteral("SELECT GROUP_CONCAT(IdCliente || ':' || Nota || '|', ' ') FROM "
                                     "(SELECT * FROM NOTASFACTURA ORDER BY Id)"));
    }
};

TEST_F(PaginaDeNotas, AClientWithoutANoteShowsAnEmptyBoxAndSavingAddsOneRowThenUpdatesIt)
{
    clientes(2);
    abrir();
    pagina(pc::Notas);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Notas en factura de Cliente 1"));
    EXPECT_EQ(QApplication::focusWidget(), notas().TxtNotas);
    EXPECT_TRUE(notas().TxtNotas->toPlainText().isEmpty());
    EXPECT_FALSE(grabarActivo());

    // Typed and taken back: an empty box, stored as an empty text.
    escribir(QStringLiteral("x"));
    // Erasing the letter restores the original text, yet the page still counts as changed.
    tecla(Qt::Key_Backspace);
    ASSERT_TRUE(grabarActivo());
    pulsar("GRABAR");
    EXPECT_EQ(guardadas(), QStringLiteral("1:|"));
    EXPECT_FALSE(grabarActivo());

    escribir(QStringLiteral("Pago a 30 días  "));
    EXPECT_TRUE(grabarActivo());
    tecla(Qt::Key_F9);
    EXPECT_FALSE(grabarActivo());
    escribir(QStringLiteral("."));
    tecla(Qt::Key_F9);
    // The two blanks before the full stop show that this page stores the text as typed, without
    // the trimming of the separate notes window. A single entry means the later saves updated the
    // first row.
    EXPECT_EQ(guardadas(), QStringLiteral("1:Pago a 30 días  .|"));
    // F9 without a change does nothing.
    tecla(Qt::Key_F9);
    EXPECT_EQ(guardadas(), QStringLiteral("1:Pago a 30 días  .|"));
}

TEST_F(PaginaDeNotas, LoadingAClientWithANoteLeavesNothingToSaveAndAnotherClientShowsItsOwn)
{
    clientes(2);
    // Client 2 has a note of two lines, and client 1 has a row whose note is null.
    datos(QStringLiteral("INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (2, 'Línea 1' || char(10) || 'Línea 2'), "
                         "(1, NULL)"));
    abrir();
    EXPECT_TRUE(notas().TxtNotas->toPlainText().isEmpty()) << "a null note";
    clic(2);
    // The note is loaded with the client even though its page is not in front.
    EXPECT_EQ(notas().TxtNotas->toPlainText(), QStringLiteral("Línea 1\nLínea 2"));
    EXPECT_FALSE(grabarActivo());
    pagina(pc::Notas);
    EXPECT_FALSE(grabarActivo());
    pagina(pc::Ficha);
    // Filling the box must not count as a change, or leaving the page would ask here.
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(PaginaDeNotas, LeavingThePageWithChangesAsksAndYesSavesTheNote)
{
    clientes(1);
    abrir();
    pagina(pc::Notas);
    escribir(QStringLiteral("Nota"));
    // The wording differs from the question asked when another client is chosen in the list.
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbYes);
    pagina(pc::Ficha);
    EXPECT_EQ(guardadas(), QStringLiteral("1:Nota|"));
    EXPECT_FALSE(grabarActivo());

    pagina(pc::Notas);
    escribir(QStringLiteral(" no"));
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbNo);
    pagina(pc::Ficha);
    // After No the stored note stays "Nota", without the " no" typed since.
    EXPECT_EQ(guardadas(), QStringLiteral("1:Nota|"));
}

TEST_F(PaginaDeNotas, NewAndDeleteOnThisPageActOnTheClient)
{
    clientes(1);
    datos(QStringLiteral("INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (1, 'Nota')"));
    abrir();
    pagina(pc::Notas);
    pulsar("AÑADIR");
    EXPECT_TRUE(v->AltaEnCurso());
    // A new client starts on the record page, so the window changes page by itself and leaves the
    // note of client 1 as it was.
    EXPECT_EQ(v->PaginaActual(), pc::Ficha);
    EXPECT_EQ(guardadas(), QStringLiteral("1:Nota|"));

    // Selecting the client again ends the new-client state, so that ELIMINAR has a client to act
    // on.
    clic(1);
    pagina(pc::Notas);
    test::messageBoxes().expect(
        QStringLiteral("¿Está seguro de querer eliminar el cliente seleccionado y todos su datos asociados."), ui::vbYes);
    pulsar("ELIMINAR");
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), QStringLiteral("0"));
    // The client's note goes with the client and leaves no orphan row.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT COUNT(*) FROM NOTASFACTURA")), QStringLiteral("0"));
}

TEST_F(PaginaDeNotas, ANoteThatCannotBeStoredIsSaidAndStaysToSave)
{
    clientes(1);
    abrir();
    pagina(pc::Notas);
    escribir(QStringLiteral("Nota"));
    // Renaming the table makes the save fail in the database itself. The table can be renamed back
    // later with its structure intact.
    sqlite(QStringLiteral("ALTER TABLE NOTASFACTURA RENAME TO OTRAS"));
    test::messageBoxes().expect(QStringLiteral("no such table: NOTASFACTURA [1]"));
    pulsar("GRABAR");
    // The failure is reported once, not once per attempted statement.
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown()[0].title, QStringLiteral("ZVK Brenovia"));
    EXPECT_TRUE(grabarActivo()) << "no save is claimed";
    EXPECT_EQ(notas().TxtNotas->toPlainText(), QStringLiteral("Nota"));

    // Once the table is back the same save goes through.
    sqlite(QStringLiteral("ALTER TABLE OTRAS RENAME TO NOTASFACTURA"));
    tecla(Qt::Key_F9);
    EXPECT_FALSE(grabarActivo());
    EXPECT_EQ(guardadas(), QStringLiteral("1:Nota|"));
}

TEST_F(PaginaDeNotas, ANoteThatCannotBeReadIsSaidAndTheEmptyBoxIsNotOfferedForSaving)
{
    clientes(2);
    datos(QStringLiteral("INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (2, 'Guardada')"));
    abrir();
    // Renamed after the window has opened, so the first read to fail is the one for client 2.
    sqlite(QStringLiteral("ALTER TABLE NOTASFACTURA RENAME TO OTRAS"));
    test::messageBoxes().expect(QStringLiteral("no such table: NOTASFACTURA [1]"));
    clic(2);
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown()[0].title, QStringLiteral("ZVK Brenovia"));
    EXPECT_TRUE(notas().TxtNotas->toPlainText().isEmpty());
    // Leaving the page asks nothing that would store the empty box over the note.
    EXPECT_FALSE(grabarActivo());
    pagina(pc::Notas);
    pagina(pc::Ficha);
    // Still the one box from the failed read: entering and leaving the page added no question.
    EXPECT_EQ(test::messageBoxes().shown().size(), 1u);
    sqlite(QStringLiteral("ALTER TABLE OTRAS RENAME TO NOTASFACTURA"));
    // Moving to client 1 and back makes the page read the note of client 2 again.
    clic(1);
    clic(2);
    EXPECT_EQ(notas().TxtNotas->toPlainText(), QStringLiteral("Guardada"));
}

} // namespace
