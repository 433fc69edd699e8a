// The client record in the real window, by keys: an empty table, a client created and edited,
// the field rules, the checks of the code, the save's failures and the deletion.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/clients/tablaclientes.h"
#include "control/windows/velnod.h"

#include <gtest/gtest.h>

namespace {

using test::VentanaClientes;

// Drives the client record through keys, list clicks and toolbar buttons, then compares the
// fields, the enabled state of the controls and the rows stored in SQLite. Tests put their rows in
// with clientes or datos, open the window with abrir, and type into whichever field has the focus,
// so enfocar or a Return must bring the right field forward first. Replies to message boxes are
// queued in the order they will appear, before the action that raises them. grabarActivo reports
// whether a change is waiting to be saved, while sqlite reads what really reached the tables. The
// deletion tests share a fixture that gives two clients rows in the same tables.
const QString kMayorQueCero = QStringLiteral("El código del cliente ha de ser mayor que cero");
const QString kYaExiste = QStringLiteral("Ya existe cliente con ese número");
const QString kEliminar =
    QStringLiteral("¿Está seguro de querer eliminar el cliente seleccionado y todos su datos asociados.");
const QString kConFacturas = QStringLiteral(
    "El cliente tiene facturas emitidas y no se puede eliminar; puede darlo de baja con una fecha de cese.");

TEST_F(VentanaClientes, AnEmptyTablePreparesClientOneAndOnlyAddingLeadsOn)
{
    abrir();
    // Without a client, pages 0 to 7 are closed, while the last two, invoices and units, stay
    // open.
    for (int p = 0; p <= 7; ++p)
        EXPECT_FALSE(v->StabClientes->isTabEnabled(p)) << p;
    EXPECT_TRUE(v->StabClientes->isTabEnabled(8));
    EXPECT_TRUE(v->StabClientes->isTabEnabled(9));
    EXPECT_EQ(v->StabClientes->currentIndex(), 0);
    EXPECT_EQ(ficha().Texto(0), QStringLiteral("1"));
    // isEnabledTo ignores the state of the page itself. The page is disabled here, so isEnabled
    // would be false even though the code field is ready for use.
    EXPECT_TRUE(ficha().txt[0]->isEnabledTo(v->StabClientes->pagina(0)));
    EXPECT_EQ(v->lvClientes->rows(), 0);
    EXPECT_EQ(v->lblpicclientes->text(), QStringLiteral("Lista de clientes"));
    EXPECT_TRUE(v->boton(QStringLiteral("AÑADIR"))->isEnabled());
    for (const char *b : {"ELIMINAR", "ANTERIOR", "SIGUIENTE", "GRABAR"})
        EXPECT_FALSE(v->boton(QString::fromUtf8(b))->isEnabled()) << b;
    EXPECT_TRUE(v->FichaNueva());
    EXPECT_TRUE(v->AltaEnCurso());
    // The field proposes code 1, but the id of the record shown is 0 because no stored client
    // stands behind it.
    EXPECT_EQ(v->IdClienteFicha(), 0);

    // "AÑADIR" opens the record for the new client.
    pulsar("AÑADIR");
    EXPECT_TRUE(v->StabClientes->isTabEnabled(0));
    // Only the record page opens for a client not yet saved; the pages after it wait until there
    // is a stored client.
    for (int p = 1; p <= 7; ++p)
        EXPECT_FALSE(v->StabClientes->isTabEnabled(p)) << p;
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Nuevo cliente"));
    // The code is already proposed, so typing starts at the name.
    EXPECT_EQ(foco(), ficha().txt[1]);
}

TEST_F(VentanaClientes, TheToolbarHoldsItsButtonsAtTheirPositions)
{
    abrir();
    ASSERT_EQ(v->Toolbar1->actions().size(), 17);
    // Positions count from 1, so position p is action p - 1. Positions 8, 11 to 14 and 16 have no
    // entry here; the separators seen among them are covered by the check of the visible order
    // below.
    const struct {
        int posicion;
        const char *clave;
        const char *consejo;
        bool visible;
    } botones[] = {
        {1, "HONORARIOS", "", false},
        {2, "AÑADIR", "Nueva ficha de cliente", true},
        {3, "ELIMINAR", "Eliminar ficha de cliente", true},
        {4, "ALBARANES", "", false},
        {5, "OBLIGACIONES", "", false},
        {6, "EXPEDIENTES", "", false},
        {7, "TELEFONOS", "", false},
        {9, "ANTERIOR", "Cliente anterior", true},
        {10, "SIGUIENTE", "Cliente siguiente", true},
        {15, "GRABAR", "Grabar", true},
        {17, "SALIR", "Salir", true},
    };
    for (const auto &b : botones) {
        QAction *a = v->boton(b.posicion);
        ASSERT_EQ(a, v->Toolbar1->actions().at(b.posicion - 1));
        EXPECT_EQ(a->data().toString(), QString::fromUtf8(b.clave)) << b.posicion;
        EXPECT_EQ(a->isVisible(), b.visible) << b.posicion;
        // The entries of hidden buttons carry an empty tip that is not compared, because QAction
        // returns a tip made from its text when none was set.
        if (b.visible) {
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.consejo)) << b.posicion;
        }
    }
    QStringList mostrados;
    for (QAction *a : v->Toolbar1->actions())
        if (a->isVisible())
            mostrados << (a->isSeparator() ? QStringLiteral("|") : a->data().toString());
    EXPECT_EQ(mostrados, (QStringList{"AÑADIR", "ELIMINAR", "|", "ANTERIOR", "SIGUIENTE", "|", "GRABAR", "|", "SALIR"}));
    // The tabs, with their captions as stored.
    QStringList titulos;
    for (int p = 0; p < v->StabClientes->count(); ++p)
        titulos << v->StabClientes->tabText(p);
    EXPECT_EQ(titulos, (QStringList{"  Ficha  ", "  Honorarios ", "  Albaranes  ", " A cta.  ", "  Notas  ",
                                    "   Obligaciones  ", "  Contacto  ", "  Expdtes.  ", "  Facturas", " Unidades"}));
    // "SALIR" closes the window.
    pulsar("SALIR");
    // Deferred deletions are flushed by hand before the lookup, since outside a running event loop
    // a closed window could otherwise still be found as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
}

// A name changed and the program ended: after the confirmation, Yes to the save question
// stores it before the program ends.
TEST_F(VentanaClientes, EndingTheProgramWithAChangedRecordAsksAndYesSavesIt)
{
    datos(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (1, 'Antes');"));
    abrir();
    enfocar(ficha().txt[1]);
    escribir(QStringLiteral("Después"));
    // Without a pending change the save question would not be due, and the second reply queued
    // below would have nothing to answer.
    ASSERT_TRUE(grabarActivo());
    // Two questions come one after the other, so their replies are queued in that order: first
    // leaving the program, then saving the record.
    test::messageBoxes().expect(QStringLiteral("¿Confirma que desea abandonar la aplicación?"), ui::vbOK);
    test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYes);
    billing::MDIForm1::actual()->close();
    EXPECT_TRUE(test::exits().exited());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre FROM CLIENTES WHERE IdCliente = 1")), QStringLiteral("Después"));
}

TEST_F(VentanaClientes, AClientTypedIntoTheRecordIsStoredAsItsColumnsSay)
{
    abrir();
    pulsar("AÑADIR");
    enfocar(ficha().txt[0]);
    // The code ends up as 25, not 125: what is typed replaces the proposed 1.
    escribir(QStringLiteral("25"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), ficha().txt[1]);
    // Seven values go into fields 1 to 7, each Return moving to the next field. The fifth, the
    // province, is left empty on purpose, and the blanks around the name and the address are there
    // to be trimmed by the save.
    for (const QString &campo : {QStringLiteral("  Asesoría Pérez  "), QStringLiteral(" Calle Mayor 1 "),
                                 QStringLiteral("50001"), QStringLiteral("Zaragoza"), QString(),
                                 QStringLiteral("12345678Z"), QStringLiteral("zona norte")}) {
        escribir(campo);
        tecla(Qt::Key_Return);
    }
    ASSERT_EQ(foco(), ficha().Velnod1[0]);
    EXPECT_EQ(ficha().Texto(7), QStringLiteral("ZONA NORTE"));
    // The save splits these twenty digits 4-4-2-10: 2100 into Banco, 0418 into AGENCIA, 45 into
    // CCC and 0200051332 into Cuenta.
    escribir(QStringLiteral("21000418450200051332"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), ficha().txt[12]);
    escribir(QStringLiteral("R1"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return); // no cease date
    ASSERT_EQ(foco(), ficha().txt[8]);
    // The letter is dropped as it is typed, while the digits and the comma stay.
    escribir(QStringLiteral("12a,3"));
    EXPECT_EQ(ficha().Texto(8), QStringLiteral("12,3"));
    tecla(Qt::Key_Down);
    ASSERT_EQ(foco(), ficha().txtNotas);
    escribir(QStringLiteral(" línea 1"));
    // In the notes Return adds a line instead of moving on. The stored text also loses its outer
    // blanks and the plus sign, giving "línea 1" and "línea 2" on two lines.
    tecla(Qt::Key_Return);
    escribir(QStringLiteral("línea+ 2 "));
    enfocar(ficha().Check3);
    // This is the only box ticked, which ties it to the -1 stored in SinIRPF; the unticked ones
    // are stored as 0.
    tecla(Qt::Key_Space);
    EXPECT_TRUE(ficha().Check3->isChecked());
    EXPECT_TRUE(grabarActivo());

    tecla(Qt::Key_F9);
    EXPECT_FALSE(grabarActivo());
    // quote() makes the empty province visible as a single blank, ' ', rather than NULL or an
    // empty string. The missing cease date shows as nothing between the two bars after R1.
    EXPECT_EQ(sqlite(QStringLiteral(
                  "SELECT IdCliente, nombre, \"Dirección\", \"CódPostal\", Ciudad, quote(Provincia), CIF, Grupo, "
                  "Banco, AGENCIA, CCC, Cuenta, Remesa, Cese, CodZVK, Girar, SinIVA, SinIRPF, chkFacturaPorEmail "
                  "FROM CLIENTES")),
              QStringLiteral("25|Asesoría Pérez|Calle Mayor 1|50001|Zaragoza|' '|12345678Z|ZONA NORTE|2100|0418|45|"
                             "0200051332|R1||12,3|0|0|-1|0"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Notas FROM CLIENTES")), QStringLiteral("línea 1\nlínea 2"));

    // The new client is listed, selected and shown as a stored one.
    EXPECT_EQ(filas(), QStringList{QStringLiteral("000025")});
    EXPECT_EQ(v->lvClientes->selectedRow(), 1);
    EXPECT_EQ(v->IdClienteSeleccionar, 0);
    EXPECT_EQ(v->IdClienteFicha(), 25);
    EXPECT_FALSE(v->FichaNueva());
    EXPECT_FALSE(v->AltaEnCurso());
    // Once the client is stored its code can no longer be edited.
    EXPECT_FALSE(ficha().txt[0]->isEnabled());
    for (int p = 0; p <= 7; ++p)
        EXPECT_TRUE(v->StabClientes->isTabEnabled(p)) << p;
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Ficha de Asesoría Pérez"));
    EXPECT_EQ(billing::NombreClienteActual, QStringLiteral("Asesoría Pérez"));
    EXPECT_NE(v->colorFondo(), QColor(255, 128, 128));

    // Edited: the row is written again; the list keeps the name it showed until its next fill.
    enfocar(ficha().txt[1]);
    escribir(QStringLiteral("Pérez y Asociados "));
    enfocar(ficha().txt[13]);
    // Eight digits without separators are read as day, month and year: the field shows 01/02/2024
    // and the column holds 2024-02-01.
    escribir(QStringLiteral("01022024"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(ficha().Texto(13), QStringLiteral("01/02/2024"));
    tecla(Qt::Key_F9);
    // The name loses its trailing blank on the way to the table, whereas NombreClienteActual,
    // checked below, keeps it as typed.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre, quote(Cese) FROM CLIENTES")),
              QStringLiteral("Pérez y Asociados|'2024-02-01'"));
    EXPECT_EQ(v->lvClientes->subItem(1, 1), QStringLiteral("Asesoría Pérez "));
    EXPECT_EQ(billing::NombreClienteActual, QStringLiteral("Pérez y Asociados "));
    // Shown again, the ceased client has the light red background.
    clic(1);
    EXPECT_EQ(v->colorFondo(), QColor(255, 128, 128));
    EXPECT_EQ(ficha().Texto(13), QStringLiteral("01/02/2024"));
    enfocar(ficha().txt[13]);
    // One Backspace is enough to empty the whole date, and the save then stores NULL rather than
    // an empty string.
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT quote(Cese) FROM CLIENTES")), QStringLiteral("NULL"));
}

TEST_F(VentanaClientes, AnAccountOfNoBankIsRefusedAndNothingIsSaved)
{
    clientes(1);
    abrir();
    enfocar(ficha().Velnod1[0]);
    // Split 4-4-2-10 this gives bank 0000, branch 0000, control digits 08 and account 2038123466.
    // As the control digits hold, the refusal has to come from the bank.
    escribir(QStringLiteral("00000000082038123466")); // control digits right for zeros
    test::messageBoxes().expect(QStringLiteral("El CCC introducido no es correcto"));
    tecla(Qt::Key_F9);
    // A refused save returns the focus to the account and leaves the change pending, so it can be
    // corrected and saved again.
    EXPECT_EQ(foco(), ficha().Velnod1[0]);
    EXPECT_TRUE(grabarActivo());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT quote(Banco) || quote(Cuenta) FROM CLIENTES")), QStringLiteral("NULLNULL"));
    // An account of a bank is saved.
    enfocar(ficha().Velnod1[0]);
    // The refused number is still in the field, so typing starts from its first digit to put the
    // new one in its place.
    tecla(Qt::Key_Home);
    escribir(QStringLiteral("21000418450200051332"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Banco || AGENCIA || CCC || Cuenta FROM CLIENTES")),
              QStringLiteral("21000418450200051332"));
}

TEST_F(VentanaClientes, AStoredClientIsShownWithBlanksItsAccountAndItsBoxes)
{
    // The parts of the account are stored short on purpose. Each is filled with zeros to its width
    // when shown: 49 becomes 0049, 1 becomes 0001, 7 becomes 07 and 123 becomes 0000000123, which
    // joined make the value expected below.
    datos(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, Grupo, Banco, AGENCIA, CCC, Cuenta, SinIVA, Girar, "
                         "CodZVK, Cese) VALUES (4, 'ACME', NULL, '49', '1', '7', '123', -1, -1, '0', NULL);"));
    abrir();
    EXPECT_EQ(v->IdClienteFicha(), 4);
    EXPECT_EQ(ficha().Texto(0), QStringLiteral("4"));
    EXPECT_EQ(ficha().Texto(1), QStringLiteral("ACME"));
    // NULL texts appear as one blank, as the group and the notes show here, while a CodZVK of 0
    // appears as an empty field.
    EXPECT_EQ(ficha().Texto(7), QStringLiteral(" "));
    EXPECT_EQ(ficha().Texto(14), QStringLiteral(" "));
    EXPECT_EQ(ficha().Texto(8), QString());
    EXPECT_EQ(ficha().Velnod1[0]->value().toString(), QStringLiteral("00490001070000000123"));
    EXPECT_TRUE(ficha().Check1->isChecked());
    EXPECT_TRUE(ficha().Check2->isChecked());
    EXPECT_FALSE(ficha().Check3->isChecked());
    // Filling the fields from the table must not count as an edit.
    EXPECT_FALSE(grabarActivo());
    EXPECT_NE(v->colorFondo(), QColor(255, 128, 128));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Ficha de ACME"));

    // A new client starts with every box cleared and the next code.
    pulsar("AÑADIR");

    // The proposal follows the highest code, 4, and not the number of clients, which would give 2.
    EXPECT_EQ(ficha().Texto(0), QStringLiteral("5"));
    for (QCheckBox *c : {ficha().Check1, ficha().Check2, ficha().Check3, ficha().chkFacturaporEmail})
        EXPECT_FALSE(c->isChecked());
    EXPECT_FALSE(v->boton(QStringLiteral("ELIMINAR"))->isEnabled());
    // Proposing a code is not a change either, so there is nothing to save yet.
    EXPECT_FALSE(grabarActivo());
}

TEST_F(VentanaClientes, FieldsMoveWithEnterAndArrowsAndNeverTakeAPlus)
{
    abrir();
    pulsar("AÑADIR");
    // No field is chosen first: adding a client has already put the focus on the name.
    escribir(QStringLiteral("a+b"));
    EXPECT_EQ(ficha().Texto(1), QStringLiteral("ab"));
    tecla(Qt::Key_Up);
    EXPECT_EQ(foco(), ficha().txt[0]);
    tecla(Qt::Key_Up); // not from the code
    EXPECT_EQ(foco(), ficha().txt[0]);
    tecla(Qt::Key_Down);
    EXPECT_EQ(foco(), ficha().txt[1]);
    enfocar(ficha().txtNotas);
    escribir(QStringLiteral("uno"));
    tecla(Qt::Key_Return);
    // Down on the last line of the notes does not leave them, so the text that follows still lands
    // there. Up does leave, even though the cursor is on the second line by then.
    tecla(Qt::Key_Down);
    escribir(QStringLiteral("+dos"));
    EXPECT_EQ(ficha().Texto(14), QStringLiteral("uno\ndos"));
    EXPECT_EQ(foco(), ficha().txtNotas);
    tecla(Qt::Key_Up); // the notes give Up to the previous field
    EXPECT_EQ(foco(), ficha().txt[8]);

    // Link codes take digits and commas at their end only; a wrong cease date keeps the focus.
    const struct {
        const char *tecleado;
        const char *queda;
    } enlaces[] = {{"12a", "12"}, {"12,34", "12,34"}, {"x", ""}};
    for (const auto &c : enlaces) {
        enfocar(ficha().txt[8]);
        // The text of the previous case is cleared so that it cannot mix with the new keys.
        ficha().txt[8]->clear();
        escribir(QString::fromUtf8(c.tecleado));
        EXPECT_EQ(ficha().Texto(8), QString::fromUtf8(c.queda)) << c.tecleado;
    }
    enfocar(ficha().txt[13]);
    // February has no day 31. The text stays as typed, so the user can correct it instead of
    // starting again.
    escribir(QStringLiteral("31/02/2009"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), ficha().txt[13]);
    EXPECT_EQ(ficha().Texto(13), QStringLiteral("31/02/2009"));
    ficha().txt[13]->clear(); // an empty date is valid
    // The tax identifier turns red when it is not valid.
    enfocar(ficha().txt[6]);
    // The letter of a Spanish identity number depends on the number modulo 23. 12345678 leaves 14,
    // which stands for Z, so the A here is wrong and the Z typed next is right.
    escribir(QStringLiteral("12345678A"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(ficha().txt[6]->palette().color(QPalette::Text), QColor(255, 0, 0));
    enfocar(ficha().txt[6]);
    escribir(QStringLiteral("12345678Z"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(ficha().txt[6]->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(VentanaClientes, TheCodeFieldIsCheckedAsItIsLeft)
{
    clientes(1);
    abrir();
    pulsar("AÑADIR");
    EXPECT_EQ(ficha().Texto(0), QStringLiteral("2"));
    // Each case gives the code typed, the message expected and the text left in the field. Only a
    // code already taken is wiped; the others stay as typed, and 7 passes without a message.
    const struct {
        const char *codigo;
        const char *mensaje;
        const char *queda;
    } casos[] = {
        {"1", "Ya existe cliente con ese número", ""},
        {"0", "El código del cliente ha de ser mayor que cero", "0"},
        {"-3", "El código del cliente ha de ser mayor que cero", "-3"},
        {"", "El código del cliente ha de ser mayor que cero", ""},
        {"7", nullptr, "7"},
    };
    for (const auto &c : casos) {
        enfocar(ficha().txt[0]);
        ficha().txt[0]->clear();
        escribir(QString::fromUtf8(c.codigo));
        if (c.mensaje)
            test::messageBoxes().expect(QString::fromUtf8(c.mensaje), ui::vbOK);
        tecla(Qt::Key_Return);
        EXPECT_EQ(ficha().Texto(0), QString::fromUtf8(c.queda)) << c.codigo;
        // The two messages are told apart by their first word. "El..." rejects the code and
        // returns the focus to it, while "Ya existe..." clears the field and lets the focus go on
        // to the name.
        const bool devuelto = c.mensaje && QByteArray(c.mensaje).startsWith("El");
        EXPECT_EQ(foco(), devuelto ? ficha().txt[0] : ficha().txt[1]) << c.codigo;
    }
    // Messages are kept in the order shown: index 0 is the code already taken, with OK alone, and
    // index 1 is the zero code, which also offers Cancel.
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().at(1);
    EXPECT_EQ(caja.title, QStringLiteral("Clientes"));
    EXPECT_EQ(caja.buttons, ui::vbOKCancel);
    EXPECT_EQ(caja.icon, ui::vbExclamation);
    EXPECT_EQ(test::messageBoxes().shown().at(0).buttons, ui::vbOKOnly);

    // Cancel closes the window.
    enfocar(ficha().txt[0]);
    ficha().txt[0]->clear();
    // The empty code raises the same message as zero does, this time answered with Cancel.
    test::messageBoxes().expect(kMayorQueCero, ui::vbCancel);
    tecla(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
}

TEST_F(VentanaClientes, ASaveWithACodeThatIsNegativeOrTakenIsRefusedAndStaysToSave)
{
    clientes(1);
    abrir();
    const struct {
        const char *codigo;
        QString mensaje;
        const char *titulo;
    } casos[] = {
        {"-5", kMayorQueCero, "Clientes"},
        {"1", kYaExiste, "Clientes"}, // the code field was never left
        {"", QStringLiteral("No se puede grabar si no se indica código de cliente primero"), "Aviso"},
    };
    for (const auto &c : casos) {
        pulsar("AÑADIR");
        // The code is set directly while the focus is on the name, so the check made on leaving
        // the code field does not run and the save has to refuse the code by itself.
        ficha().txt[0]->setText(QString::fromUtf8(c.codigo));
        enfocar(ficha().txt[1]);
        escribir(QStringLiteral("Otro"));
        test::messageBoxes().expect(c.mensaje, ui::vbOK);
        tecla(Qt::Key_F9);
        EXPECT_EQ(test::messageBoxes().shown().back().title, QString::fromUtf8(c.titulo));
        // After each refusal the record stays open as a new one with its change pending, and
        // client 1 is still the only row.
        EXPECT_TRUE(grabarActivo()) << c.codigo;
        EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(IdCliente || ':' || nombre) FROM CLIENTES")),
                  QStringLiteral("1:Cliente 1"));
        EXPECT_TRUE(v->AltaEnCurso());
        // Going back to client 1 and answering No drops the rejected record, so the next case
        // starts from a fresh one.
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), ui::vbNo);
        clic(1);
    }
}

TEST_F(VentanaClientes, ADatabaseErrorWhileSavingIsShownAndNothingIsWritten)
{
    clientes(2);
    // The trigger makes any UPDATE of the table fail, which produces a database error without
    // touching the window's code.
    datos(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON CLIENTES BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END;"));
    abrir();
    enfocar(ficha().txt[1]);
    escribir(QStringLiteral("Cambiado"));
    // The reply is queued without a text, because the full message depends on the database driver;
    // only its stable parts are checked below.
    test::messageBoxes().answer(ui::vbOK);
    tecla(Qt::Key_F9);
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().front();
    // The trigger's own text comes in parentheses, and 19 is SQLite's code for a constraint
    // failure, which RAISE(ABORT) reports.
    EXPECT_TRUE(caja.text.contains(QStringLiteral("(fila bloqueada)")) && caja.text.endsWith(QStringLiteral(" [19]")))
        << caja.text.toStdString();
    EXPECT_EQ(caja.icon, ui::vbCritical);
    EXPECT_TRUE(grabarActivo());
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre FROM CLIENTES WHERE IdCliente = 1")), QStringLiteral("Cliente 1"));
}

// A client with rows in every table that belongs to a client, in each year's delivery notes and
// in the seventh year's, and another client with the same rows and an invoice in each year.
class BorradoEnVentana : public VentanaClientes {
protected:
    // Pairs of a table and the column that holds the client's id, used both to insert the rows and
    // to count them.
    std::vector<std::pair<QString, QString>> tablas;

    void SetUp() override
    {
        // The base fixture has to be set up first, since datos needs its database.
        VentanaClientes::SetUp();
        // The list comes from the code under test, so a table added there gets rows and is counted
        // here without changing this fixture.
        for (const auto &t : billing::TablaClientes::TablasDelCliente())
            tablas.emplace_back(t.tabla, t.columna);
        QString sql;
        for (int anio = 2020; anio <= 2026; ++anio) {
            tablas.emplace_back(QStringLiteral("ALBARANES%1").arg(anio), QStringLiteral("IdCliente"));
            // The year fills both places of %1, so FACTURAS2020 gets invoice 2020. Client 1 gets
            // no invoice, which is what lets it be deleted.
            sql += QStringLiteral("INSERT INTO FACTURAS%1 (IdFactura, IdCliente) VALUES (%1, 2);").arg(anio);
        }
        for (const auto &[tabla, columna] : tablas)
            for (int id : {1, 2})
                sql += QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3);").arg(tabla, columna).arg(id);
        // The generic inserts set only the client's column, so the names are given afterwards.
        datos(sql + QStringLiteral("UPDATE CLIENTES SET nombre = 'Cliente ' || IdCliente;"));
    }
    // With one row per table for each client, the count equals tablas.size() while nothing is
    // deleted.
    int filasDe(int id)
    {
        int n = 0;
        for (const auto &[tabla, columna] : tablas)
            n += sqlite(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = %3").arg(tabla, columna).arg(id)).toInt();
        return n;
    }
};

TEST_F(BorradoEnVentana, DeletingAClientTakesItsRowsAndShowsTheNextOne)
{
    abrir();
    ASSERT_EQ(v->IdClienteFicha(), 1);
    test::messageBoxes().expect(kEliminar, ui::vbNo);
    pulsar("ELIMINAR");
    // Answering No must leave every row of the client in place.
    EXPECT_EQ(filasDe(1), int(tablas.size()));

    test::messageBoxes().expect(kEliminar, ui::vbYes);
    pulsar("ELIMINAR");
    const ui::MessageBoxRequest &pregunta = test::messageBoxes().shown().back();
    EXPECT_EQ(pregunta.title, QStringLiteral("Eliminar cliente"));
    EXPECT_EQ(pregunta.icon, ui::vbQuestion);
    EXPECT_EQ(filasDe(1), 1); // the seventh year's delivery note
    // The other client has a row in each of the same tables, so a deletion not limited to one
    // client would show here.
    EXPECT_EQ(filasDe(2), int(tablas.size()));
    EXPECT_EQ(filas(), QStringList{QStringLiteral("000002")});
    EXPECT_EQ(v->IdClienteFicha(), 2);
    EXPECT_EQ(ficha().Texto(1), QStringLiteral("Cliente 2"));
    EXPECT_FALSE(grabarActivo());
    // Client 2 has issued invoices: it stays.
    test::messageBoxes().expect(kConFacturas, ui::vbOK);
    pulsar("ELIMINAR");
    EXPECT_EQ(filas(), QStringList{QStringLiteral("000002")});
    // Emptying the seven invoice tables removes the only obstacle, so the same client can be
    // deleted next.
    datos(QStringLiteral("DELETE FROM FACTURAS2020; DELETE FROM FACTURAS2021; DELETE FROM FACTURAS2022; "
                         "DELETE FROM FACTURAS2023; DELETE FROM FACTURAS2024; DELETE FROM FACTURAS2025; "
                         "DELETE FROM FACTURAS2026;"));

    // The only client left: the empty list, and client 1 proposed for a new record.
    test::messageBoxes().expect(kEliminar, ui::vbYes);
    v->Toolbar1_ButtonClick(QStringLiteral("ELIMINAR"));
    EXPECT_EQ(v->lvClientes->rows(), 0);
    EXPECT_EQ(ficha().Texto(0), QStringLiteral("1"));
    EXPECT_EQ(v->IdClienteFicha(), 0);
    EXPECT_FALSE(v->StabClientes->isTabEnabled(0));
    test::messageBoxes().expect(QStringLiteral("Primero seleccione el cliente a eliminar"), ui::vbOK);
    // With an empty list the button is disabled and a click would not arrive, so the handler is
    // called directly to reach its own check for a missing client.
    v->Toolbar1_ButtonClick(QStringLiteral("ELIMINAR"));
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
}

// An invoice of an earlier year than the seven the schema keeps is enough: the client moved to
// by keys is not deleted, nothing is asked and every table stays as it was.
TEST_F(BorradoEnVentana, AClientWithAnInvoiceOfAnEarlierYearIsNotDeleted)
{
    // The test creates this table itself, so the invoice is found only if the window looks for the
    // tables the database really has instead of a fixed span of years.
    datos(QStringLiteral("CREATE TABLE FACTURAS2015 (IdFactura INTEGER, IdCliente INTEGER, Serie TEXT);"
                         "INSERT INTO FACTURAS2015 VALUES (31, 1, ' ');"));
    abrir();
    // Moving down and up again leaves client 1 shown through the keys, so the deletion must act on
    // the record reached that way.
    tecla(Qt::Key_PageDown);
    tecla(Qt::Key_PageUp);
    ASSERT_EQ(v->IdClienteFicha(), 1);
    // The dump holds the schema and the rows of the whole database as text, so one comparison
    // covers every table.
    const QString antes = sqlite(QStringLiteral(".dump"));
    test::messageBoxes().expect(kConFacturas, ui::vbOK);
    QTest::mouseClick(v->Toolbar1->widgetForAction(v->boton(QStringLiteral("ELIMINAR"))), Qt::LeftButton);
    // A single box means that the refusal replaced the usual question rather than following it.
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    EXPECT_EQ(test::messageBoxes().shown()[0].icon, ui::vbExclamation);
    EXPECT_EQ(test::messageBoxes().shown()[0].title, QStringLiteral("Eliminar cliente"));
    EXPECT_EQ(sqlite(QStringLiteral(".dump")), antes);
    EXPECT_EQ(v->IdClienteFicha(), 1);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
}

TEST_F(BorradoEnVentana, AFailingDeleteLeavesEveryRowAndTheClientShown)
{
    // Only HONORARIOS refuses its deletion. Rows already deleted from other tables must come back,
    // so the deletion has to succeed or fail as a whole.
    datos(QStringLiteral("CREATE TRIGGER bloqueo BEFORE DELETE ON HONORARIOS BEGIN SELECT RAISE(ABORT, 'en uso'); END;"));
    abrir();
    test::messageBoxes().expect(kEliminar, ui::vbYes);
    // The second reply is for the error box that follows the question; its text is checked
    // afterwards by its ending.
    test::messageBoxes().answer(ui::vbOK);
    pulsar("ELIMINAR");
    ASSERT_EQ(test::messageBoxes().shown().size(), 2u);
    EXPECT_TRUE(test::messageBoxes().shown().back().text.contains(QStringLiteral("(en uso) [19]")));
    // The full count shows that no table lost its row, and the record and the list still show the
    // client.
    EXPECT_EQ(filasDe(1), int(tablas.size()));
    EXPECT_EQ(v->IdClienteFicha(), 1);
    EXPECT_EQ(ficha().Texto(1), QStringLiteral("Cliente 1"));
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
}

} // namespace
