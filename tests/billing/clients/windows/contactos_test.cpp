// The contacts page of the client window driven by keys, with what it stored read back by the
// sqlite3 tool: the list and its caption, the types, the e-mail tick, texts with one side
// empty, both empty, over-long texts, the delete question, the keys and colours of the
// detail's fields, a contact deleted meanwhile and the mail opened for an address.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/clients/windows/paginacontactos.h"
#include "billing/data/versionfila.h"
#include "platform/ui/colors.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace pc = billing::paginas_clientes;

// The complete texts of two message boxes. A test hands the text to expect(), with the answer to
// give where it matters, before the click that raises the box.
const QString kVacio = QStringLiteral("Debe rellenar algún dato antes de grabar");
const QString kEliminar = QStringLiteral("Va a eliminar el registro seleccionado");

// The tests work the page through keys and clicks, and its helpers follow the order of the screen:
// nuevo() opens the detail, tipo() and textos() fill it and aceptar() saves. Each one relies on
// the focus the one before it left.
class Contactos : public test::VentanaClientes {
protected:
    // Looked up through the window at each call, so it can be used once abrirContactos has opened
    // it.
    billing::PaginaContactos &p() const { return *dynamic_cast<billing::PaginaContactos *>(v->pagina(pc::Contacto)); }

    // Client 1 shown on the contacts page, with the contacts of `sql` added first.
    void abrirContactos(const QString &sql = {})
    {
        clientes(2);
        // The rows go in before the window opens, because the page fills its list when the client
        // is loaded; contacts added later would not be shown.
        if (!sql.isEmpty())
            datos(sql);
        abrir();
        v->SeleccionarPagina(pc::Contacto);
        QCoreApplication::processEvents();
    }
    // The numeric pad's "+": a new contact, the focus in the type box.
    void nuevo()
    {
        tecla(Qt::Key_Plus, Qt::KeypadModifier);
        // A failed ASSERT ends just this helper, not the test that called it, so later checks of
        // the same test may fail as a consequence.
        ASSERT_TRUE(p().FraDatosTele->isVisible());
        ASSERT_EQ(foco(), p().Combo1Tele);
    }
    // In the type box: `abajo` times Down (entries), or else the text typed over it.
    void tipo(int abajo, const QString &texto = {})
    {
        // Ctrl+A selects the entry shown, so the typed text replaces it. With no text and `abajo`
        // at 0 the box keeps the entry it has; from "Teléfono" one Down gives "FAX" and two give
        // "E-mail".
        if (!texto.isEmpty()) {
            tecla(Qt::Key_A, Qt::ControlModifier);
            escribir(texto);
        }
        for (int i = 0; i < abajo; ++i)
            tecla(Qt::Key_Down);
    }
    // From the type box: the number, Enter, the description.
    void textos(const QString &numero, const QString &descripcion)
    {
        // Works only with the focus in the type box: Tab goes from there to the number. In the
        // page's arrays index 0 is the number and index 2 the description.
        tecla(Qt::Key_Tab);
        ASSERT_EQ(foco(), p().TxtTelefono[0]);
        escribir(numero);
        tecla(Qt::Key_Return);
        ASSERT_EQ(foco(), p().TxtTelefono[2]);
        escribir(descripcion);
    }
    void clicEn(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void aceptar() { clicEn(p().CmdAceptarTele); }
    // One text for each row, as type|description|number. Rows are counted from 1, and subitem 1 is
    // the description and 2 the number.
    QStringList lista() const
    {
        QStringList r;
        for (int i = 1; i <= p().ListView1->rows(); ++i)
            r << QStringList{p().ListView1->rowText(i), p().ListView1->subItem(i, 1), p().ListView1->subItem(i, 2)}.join(u'|');
        return r;
    }
    // quote() shows the single blank stored for an empty text as ' ', apart from NULL. The last
    // two values are Extension and Prioridad, the latter being the e-mail tick.
    QString contactos() const
    {
        return sqlite(QStringLiteral("SELECT IdEmpresa, Tipo, quote(Descripcion), quote(Numero), Extension, Prioridad "
                                     "FROM CLITELEFONOS ORDER BY IdTelefono"));
    }
};

TEST_F(Contactos, AClientWithoutContactsHasNothingToEditOrDelete)
{
    // The contact belongs to client 2, so the table is not empty while the list of client 1 must
    // be.
    abrirContactos(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero) VALUES (2, 'T', 'Otro', '1')"));
    EXPECT_TRUE(p().ToolTelefonos->isVisible());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Contactos de Cliente 1"));
    EXPECT_EQ(p().Label5->text(), QStringLiteral("Relación de contactos"));
    EXPECT_EQ(p().ListView1->rows(), 0);
    EXPECT_FALSE(p().boton(QStringLiteral("MODIFICAR"))->isEnabled());
    EXPECT_FALSE(p().boton(QStringLiteral("ELIMINAR"))->isEnabled());
    EXPECT_TRUE(p().boton(QStringLiteral("AÑADIR"))->isEnabled());
    // Calls the handler directly, past the disabled button: without a contact the detail has to
    // stay closed.
    p().ToolTelefonos_ButtonClick(QStringLiteral("modificar"));
    EXPECT_FALSE(p().FraDatosTele->isVisible());
    // Separators are written as "|" and the other actions as key:tooltip, so one comparison covers
    // order, keys and tooltips.
    QStringList botones;
    for (QAction *a : p().ToolTelefonos->actions())
        botones << (a->isSeparator() ? QStringLiteral("|") : a->data().toString() + QLatin1Char(':') + a->toolTip());
    EXPECT_EQ(botones, (QStringList{"|", "AÑADIR:Nuevo telefono", "MODIFICAR:Modificar telefono",
                                    "ELIMINAR:Eliminar telefono", "|", "SALIR:Salir"}));

    // One contact added: the caption counts it and it can be edited and deleted.
    nuevo();
    textos(QStringLiteral("976 11 22 33"), QStringLiteral("Centralita"));
    aceptar();
    EXPECT_FALSE(p().FraDatosTele->isVisible());
    EXPECT_TRUE(p().ListView1->isEnabled());
    EXPECT_FALSE(p().CmdAceptarTele->isEnabled());
    EXPECT_EQ(p().Label5->text(), QStringLiteral("Relación de contactos (1)"));
    EXPECT_EQ(lista(), QStringList{QStringLiteral("Teléfono|Centralita|976 11 22 33")});
    EXPECT_TRUE(p().boton(QStringLiteral("MODIFICAR"))->isEnabled());
    EXPECT_TRUE(p().boton(QStringLiteral("ELIMINAR"))->isEnabled());
}

TEST_F(Contactos, TheNewContactIconOpensANewContactWhenClicked)
{
    abrirContactos();
    QWidget *icono = p().ToolTelefonos->widgetForAction(p().boton(QStringLiteral("AÑADIR")));
    ASSERT_NE(icono, nullptr);
    // The click goes where the pointer is, to the widget on top there.
    QWidget *ventana = icono->window();
    // The icon's centre in window coordinates, where childAt() finds the topmost widget. The click
    // goes to that widget instead of straight to the icon, so anything lying over the icon would
    // receive it and fail the test.
    const QPoint centro = icono->mapTo(ventana, icono->rect().center());
    QWidget *bajo = ventana->childAt(centro);
    EXPECT_EQ(bajo, icono);
    ASSERT_NE(bajo, nullptr);
    QTest::mouseClick(bajo, Qt::LeftButton, {}, bajo->mapFrom(ventana, centro));
    QCoreApplication::processEvents();
    EXPECT_TRUE(p().FraDatosTele->isVisible());
    EXPECT_EQ(foco(), p().Combo1Tele);
}

TEST_F(Contactos, EachTypeIsStoredAsTheFirstLetterOfItsText)
{
    abrirContactos();
    // The first two values are passed to tipo(): Downs to press, or a text to type. The typed
    // "Fax" and "e-mail" are listed as "FAX" and "E-mail", because the list shows the name of the
    // stored letter and not what was typed.
    const struct {
        int abajo;
        const char *texto, *tipo, *lista;
    } casos[] = {
        {0, "", "T", "Teléfono"}, {1, "", "F", "FAX"},   {0, "Fax", "F", "FAX"},
        {0, "FAX", "F", "FAX"},   {2, "", "E", "E-mail"}, {0, "e-mail", "E", "E-mail"},
    };
    for (const auto &c : casos) {
        // Emptied behind the page's back; the list is read again after the save, so it shows just
        // the contact of this case.
        sqlite(QStringLiteral("DELETE FROM CLITELEFONOS"));
        nuevo();
        tipo(c.abajo, QString::fromUtf8(c.texto));
        textos(QStringLiteral("+34 976"), QStringLiteral("Oficina"));
        aceptar();
        EXPECT_EQ(contactos(), QStringLiteral("1|%1|'Oficina'|'+34 976'|0|0").arg(QString::fromUtf8(c.tipo)))
            << c.abajo << c.texto;
        EXPECT_EQ(lista(), QStringList{QString::fromUtf8(c.lista) + QStringLiteral("|Oficina|+34 976")});
    }
}

TEST_F(Contactos, TheEmailTypeShowsItsTickWhichOtherTypesKeepAndStore)
{
    abrirContactos();
    nuevo();
    // A new contact starts as a telephone. The caption of the number, the mail button and the tick
    // all follow the type box, and are checked first here, then for an e-mail and then for a fax.
    EXPECT_EQ(p().LblTelefono[0]->text(), QStringLiteral("Número"));
    EXPECT_FALSE(p().Command1->isEnabled());
    EXPECT_FALSE(p().chkDireccionParaFacturas->isVisible());
    tipo(2);
    EXPECT_EQ(p().Combo1Tele->currentText(), QStringLiteral("E-mail"));
    EXPECT_EQ(p().LblTelefono[0]->text(), QStringLiteral("E-mail"));
    EXPECT_TRUE(p().Command1->isEnabled());
    ASSERT_TRUE(p().chkDireccionParaFacturas->isVisible());
    clicEn(p().chkDireccionParaFacturas);
    EXPECT_TRUE(p().chkDireccionParaFacturas->isChecked());
    // The click on the tick took the focus, and Up has to reach the type box.
    enfocar(p().Combo1Tele);
    tecla(Qt::Key_Up);
    EXPECT_EQ(p().Combo1Tele->currentText(), QStringLiteral("FAX"));
    EXPECT_EQ(p().LblTelefono[0]->text(), QStringLiteral("Número"));
    EXPECT_FALSE(p().Command1->isEnabled());
    EXPECT_FALSE(p().chkDireccionParaFacturas->isVisible());
    textos(QStringLiteral("976 44"), QString());
    aceptar();
    // The final 1 is the tick set while the type was E-mail: hiding it neither clears it nor keeps
    // it from being stored. The empty description is stored as one blank.
    EXPECT_EQ(contactos(), QStringLiteral("1|F|' '|'976 44'|0|1"));

    // "AÑADIR" keeps the tick: a telephone saved next is stored with it too.
    nuevo();
    // The type goes back to its first entry for a new contact, unlike the tick.
    EXPECT_EQ(p().Combo1Tele->currentText(), QStringLiteral("Teléfono"));
    EXPECT_TRUE(p().chkDireccionParaFacturas->isChecked());
    textos(QStringLiteral("600"), QString());
    aceptar();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Tipo, Prioridad FROM CLITELEFONOS ORDER BY IdTelefono DESC LIMIT 1")),
              QStringLiteral("T|1"));
}

TEST_F(Contactos, EditingShowsTheStoredContactAndTheTickOfAnEmail)
{
    abrirContactos();
    // The stored type and priority come first, then the type as listed, the tick before opening,
    // what the detail shows and what saving it unchanged leaves. For F with priority 1 the detail
    // opens without a tick, so accepting stores 0. For X the box and the tick keep their earlier
    // state, and accepting turns the contact into T with 1.
    const struct {
        const char *tipo, *prioridad, *lista;
        bool marcadaAntes;
        const char *combo;
        bool marcada;
        const char *guardada;
    } casos[] = {
        {"E", "1", "E-mail", false, "E-mail", true, "E|1"},
        {"E", "0", "E-mail", true, "E-mail", false, "E|0"},
        {"E", "NULL", "E-mail", true, "E-mail", false, "E|0"},
        {"F", "1", "FAX", false, "Fax", false, "F|0"},        // only an e-mail's priority is shown
        {"X", "0", "X", true, "Teléfono", true, "T|1"},       // an unknown type keeps what the box showed
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.prioridad);
        // Extension starts at 3 so that the check at the end can show that a save sets it to 0.
        sqlite(QStringLiteral("DELETE FROM CLITELEFONOS; INSERT INTO CLITELEFONOS (IdTelefono, IdEmpresa, Tipo, "
                              "Descripcion, Numero, Extension, Prioridad) VALUES (8, 1, '%1', 'Ana', 'ana@despacho.es', "
                              "3, %2)")
                   .arg(QString::fromUtf8(c.tipo), QString::fromUtf8(c.prioridad)));
        clic(1); // the client loaded again fills the page
        v->SeleccionarPagina(pc::Contacto);
        EXPECT_EQ(p().ListView1->rowText(1), QString::fromUtf8(c.lista));
        // Set after loading and before opening, so the result shows whether opening the contact
        // sets the tick or leaves it alone.
        p().chkDireccionParaFacturas->setChecked(c.marcadaAntes);
        enfocar(p().ListView1);
        tecla(Qt::Key_Return);
        ASSERT_TRUE(p().FraDatosTele->isVisible());
        EXPECT_FALSE(p().ListView1->isEnabled());
        EXPECT_FALSE(p().AltaTelefono());
        // An edit starts in the description, while a new contact starts in the type box.
        EXPECT_EQ(foco(), p().TxtTelefono[2]);
        EXPECT_EQ(p().TxtTelefono[2]->text(), QStringLiteral("Ana"));
        EXPECT_EQ(p().TxtTelefono[0]->text(), QStringLiteral("ana@despacho.es"));
        EXPECT_EQ(p().Combo1Tele->currentText(), QString::fromUtf8(c.combo));
        EXPECT_EQ(p().chkDireccionParaFacturas->isChecked(), c.marcada);
        aceptar();
        // The same IdTelefono, 8, shows that the row was updated and not replaced by a new one.
        EXPECT_EQ(sqlite(QStringLiteral("SELECT IdTelefono, Extension, Tipo, Prioridad FROM CLITELEFONOS")),
                  QStringLiteral("8|0|%1").arg(QString::fromUtf8(c.guardada)));
    }
}

TEST_F(Contactos, AContactWithOnlyOneTextIsStoredWithASingleBlankAndBothEmptyAreRefused)
{
    abrirContactos();
    // The text that is left empty, or holds blanks alone, is stored as one blank. The number with
    // blanks around it is stored trimmed, as '976 55'.
    const struct {
        const char *numero, *descripcion, *guardado;
    } casos[] = {
        {"", "Solo descripción", "' '|'Solo descripción'"},
        {"  976 55  ", "   ", "'976 55'|' '"},
    };
    for (const auto &c : casos) {
        sqlite(QStringLiteral("DELETE FROM CLITELEFONOS"));
        nuevo();
        textos(QString::fromUtf8(c.numero), QString::fromUtf8(c.descripcion));
        aceptar();
        EXPECT_EQ(sqlite(QStringLiteral("SELECT quote(Numero), quote(Descripcion) FROM CLITELEFONOS")),
                  QString::fromUtf8(c.guardado));
    }

    sqlite(QStringLiteral("DELETE FROM CLITELEFONOS"));
    nuevo();
    // Blanks alone count as empty in both fields, so the contact is refused.
    textos(QStringLiteral("  "), QStringLiteral(" "));
    test::messageBoxes().expect(kVacio);
    aceptar();
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
    EXPECT_EQ(caja.buttons, ui::vbOKOnly);
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_TRUE(p().FraDatosTele->isVisible());
    // The refusal leaves the typed blanks in the field: trimming applies to what is stored, not to
    // what is shown.
    EXPECT_EQ(p().TxtTelefono[0]->text(), QStringLiteral("  "));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM CLITELEFONOS")), QStringLiteral("0"));
}

TEST_F(Contactos, OverLongTextsAreRefusedNamingTheField)
{
    abrirContactos();
    // One character over the limit of fifty.
    const QString largo(51, u'x');
    // The message names the first field by its caption at that moment: "Número" for a telephone,
    // "E-mail" after two Downs.
    const struct {
        int abajo;
        QString numero, descripcion, mensaje;
    } casos[] = {
        {0, largo, QStringLiteral("Oficina"), QStringLiteral("El campo Número admite como máximo 50 caracteres")},
        {2, largo, QStringLiteral("Oficina"), QStringLiteral("El campo E-mail admite como máximo 50 caracteres")},
        {0, QStringLiteral("976"), largo, QStringLiteral("El campo Descripción admite como máximo 50 caracteres")},
    };
    for (const auto &c : casos) {
        nuevo();
        tipo(c.abajo);
        textos(c.numero, c.descripcion);
        test::messageBoxes().expect(c.mensaje);
        aceptar();
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
        EXPECT_TRUE(p().FraDatosTele->isVisible());
        EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM CLITELEFONOS")), QStringLiteral("0"));
        // A refused save leaves the detail open, so it is cancelled before the next case opens a
        // new contact.
        clicEn(p().CmdCancelarTele);
        EXPECT_FALSE(p().FraDatosTele->isVisible());
    }
}

TEST_F(Contactos, TheDeleteQuestionsCancelKeepsTheContact)
{
    abrirContactos(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero) VALUES "
                                  "(1, 'T', 'Uno', '1'), (1, 'F', 'Dos', '2')"));
    ASSERT_EQ(lista(), (QStringList{"Teléfono|Uno|1", "FAX|Dos|2"}));
    // Rows count from 1, so this is "Dos". It is not selected again for the second question: the
    // selection has to survive the cancelled one.
    p().ListView1->selectRow(2);
    test::messageBoxes().expect(kEliminar, ui::vbCancel);
    p().boton(QStringLiteral("ELIMINAR"))->trigger();
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Eliminar "));
    EXPECT_EQ(caja.buttons, ui::vbOKCancel);
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_EQ(lista(), (QStringList{"Teléfono|Uno|1", "FAX|Dos|2"}));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM CLITELEFONOS")), QStringLiteral("2"));

    test::messageBoxes().expect(kEliminar, ui::vbOK);
    p().boton(QStringLiteral("ELIMINAR"))->trigger();
    EXPECT_EQ(lista(), QStringList{QStringLiteral("Teléfono|Uno|1")});
    EXPECT_EQ(p().Label5->text(), QStringLiteral("Relación de contactos (1)"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM CLITELEFONOS")), QStringLiteral("Uno"));
}

TEST_F(Contactos, EnterAndDownMoveOnUpMovesBackButNotFromTheNumberAndTheLabelsShowTheField)
{
    abrirContactos();
    nuevo();
    QLabel *numero = p().LblTelefono[0];
    QLabel *descripcion = p().LblTelefono[2];
    tecla(Qt::Key_Tab);
    ASSERT_EQ(foco(), p().TxtTelefono[0]);
    // The label of the field with the focus is blue and goes back to black on a black-on-palette
    // background once the focus leaves.
    EXPECT_EQ(numero->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    escribir(QStringLiteral("976"));
    // Up does nothing in the number, while from the description it goes back to the number.
    tecla(Qt::Key_Up);
    EXPECT_EQ(foco(), p().TxtTelefono[0]);
    tecla(Qt::Key_Down);
    ASSERT_EQ(foco(), p().TxtTelefono[2]);
    EXPECT_EQ(numero->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(numero->palette().color(QPalette::Window), ui::vbColor(0x8000000F, numero->palette()));
    EXPECT_EQ(descripcion->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    tecla(Qt::Key_Up);
    ASSERT_EQ(foco(), p().TxtTelefono[0]);
    EXPECT_EQ(p().TxtTelefono[0]->selectedText(), QStringLiteral("976")); // entering selects the whole text
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), p().TxtTelefono[2]);
    tecla(Qt::Key_Return); // the tick is hidden for a telephone: on to "Aceptar"
    EXPECT_EQ(foco(), p().CmdAceptarTele);
    // Space presses the focused button, so the contact is saved without the mouse.
    tecla(Qt::Key_Space);
    EXPECT_EQ(contactos(), QStringLiteral("1|T|' '|'976'|0|0"));
}

TEST_F(Contactos, AcceptingAContactDeletedMeanwhileSaysSoAndWritesNothing)
{
    abrirContactos(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero) VALUES "
                                  "(1, 'T', 'Uno', '1'), (1, 'T', 'Dos', '2')"));
    // Enter in the list opens its first contact, "Uno", the one deleted below while its detail is
    // open.
    enfocar(p().ListView1);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(p().FraDatosTele->isVisible());
    // The focus is already in the description, so the typed text goes there without a click.
    escribir(QStringLiteral("Cambiado"));
    sqlite(QStringLiteral("DELETE FROM CLITELEFONOS WHERE Descripcion = 'Uno'"));
    test::messageBoxes().expect(QStringLiteral("El contacto ya no existe: no se ha grabado nada"));
    aceptar();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM CLITELEFONOS")), QStringLiteral("Dos"));
    // The list is read again and the detail closes, since there is no row left to save to. For a
    // contact that was changed instead, the detail stays open.
    EXPECT_EQ(lista(), QStringList{QStringLiteral("Teléfono|Dos|2")});
    EXPECT_FALSE(p().FraDatosTele->isVisible());
}

TEST_F(Contactos, ADoubleClickEditsAndAChangeOfPageClosesTheDetailWithoutSaving)
{
    abrirContactos(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero) VALUES (1, 'T', 'Uno', '1')"));
    dobleClic(p().ListView1, 1);
    ASSERT_TRUE(p().FraDatosTele->isVisible());
    // Typed but not accepted: leaving the page must drop it, as the stored description shows at
    // the end.
    escribir(QStringLiteral("Cambiado"));
    v->SeleccionarPagina(pc::Ficha);
    EXPECT_FALSE(p().ToolTelefonos->isVisible());
    v->SeleccionarPagina(pc::Contacto);
    EXPECT_FALSE(p().FraDatosTele->isVisible());
    EXPECT_TRUE(p().ListView1->isEnabled());
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion FROM CLITELEFONOS")), QStringLiteral("Uno"));
}

TEST_F(Contactos, SendingMailOpensOneMailtoAddressThatAddsNoFields)
{
    abrirContactos();
    nuevo();
    tipo(2);
    // The address carries what would be a query in a mailto URL: taken as it is, it would add a
    // blind copy and a subject. The contact is not saved first, so the mail uses the text in the
    // field.
    textos(QStringLiteral("a@b.es?bcc=x@y.es&subject=hola"), QString());
    clicEn(p().Command1);
    ASSERT_EQ(test::shell().opened.size(), 1u);
    const QUrl &url = test::shell().opened.front();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(url.hasQuery());
    // '?', '=' and '&' are percent-encoded, so the whole text stays in the path as one address.
    EXPECT_EQ(url.toEncoded(), QByteArray("mailto:a@b.es%3Fbcc%3Dx@y.es%26subject%3Dhola"));
}

} // namespace

namespace {

TEST_F(Contactos, AContactAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    abrirContactos(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero) VALUES "
                                  "(1, 'T', 'Uno', '1')"));
    enfocar(p().ListView1);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(p().FraDatosTele->isVisible());
    // Selected so that the typed text replaces "Uno" whole.
    p().TxtTelefono[2]->selectAll();
    escribir(QStringLiteral("Centralita"));
    // The other seat changes the number and this one the description: different columns, but the
    // save must still ask.
    sqlite(QStringLiteral("UPDATE CLITELEFONOS SET Numero = '976 11 22 33'"));
    // No: nothing written, the detail keeps what was typed.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    aceptar();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion || '|' || Numero FROM CLITELEFONOS")),
              QStringLiteral("Uno|976 11 22 33"));
    EXPECT_TRUE(p().FraDatosTele->isVisible());
    EXPECT_EQ(p().TxtTelefono[2]->text(), QStringLiteral("Centralita"));
    // Yes: the stored contact is shown again, which then saves.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    // Asks again because answering No left the version as it was when the contact was opened. Yes
    // gives up the typed description for the stored one.
    aceptar();
    EXPECT_TRUE(p().FraDatosTele->isVisible());
    EXPECT_EQ(p().TxtTelefono[0]->text(), QStringLiteral("976 11 22 33"));
    EXPECT_EQ(p().TxtTelefono[2]->text(), QStringLiteral("Uno"));
    p().TxtTelefono[2]->setText(QStringLiteral("Centralita"));
    // Goes through without a question: the detail now starts from the reloaded contact, so the
    // other seat's number and this seat's description are both in the row.
    aceptar();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Descripcion || '|' || Numero FROM CLITELEFONOS")),
              QStringLiteral("Centralita|976 11 22 33"));
}

} // namespace
