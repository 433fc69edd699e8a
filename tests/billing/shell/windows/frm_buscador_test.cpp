// The generic table editor window driven with keys and clicks over a real database:
// employees kept, the view-only invoice choice, the refusals and the kinds of fields.
#include "billing/shell/windows/frm_buscador.h"
#include "billing/shell/windows/registroshell.h"

#include "billing/data/programvalues.h"
#include "billing/data/versionfila.h"
#include "billing/shell/windows/registroventanas.h"
#include "control/windows/velnod.h"
#include "tests/support/dbtables.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using billing::BdPrincipal;
using billing::frm_buscador;

// Ordered by name, the seeded rows list as Bea Gil (7), Carmen Sanz (3), Zoe Ruiz (9). The leading
// IdEmpleado column serves as the row key and gets no list column of its own.
const QString kEmpleados = QStringLiteral("Select * from empleados order by empleado;");

// Gives each test a new Tarvelo.mdb with three employees behind the global BdPrincipal, and works
// the shared frm_buscador through open(). The same window serves one opening after another, so
// several tests open it twice to see that nothing unwanted carries over.
class Editor : public test::ScriptedTest {
protected:
    // Where the editor writes its choice.
    billing::EleccionBuscador eleccion;

    void SetUp() override
    {
        BdPrincipal = db::Database::create(dir.file(QStringLiteral("Tarvelo.mdb")));
        test::createTable(BdPrincipal, QStringLiteral("EMPLEADOS"),
            QStringLiteral("IdEmpleado COUNTER, Empleado TEXT(100), Email TEXT(255)"));
        // The keys do not match the row positions: key 7 stands in row 1 and key 3 in row 2, so
        // code that confused a row number with a key would show up.
        for (auto [id, name] : {std::pair{3, "Carmen Sanz"}, std::pair{7, "Bea Gil"}, std::pair{9, "Zoe Ruiz"}})
            BdPrincipal.execute(QStringLiteral("INSERT INTO EMPLEADOS VALUES (?, ?, ?)"),
                                {id, name, QStringLiteral("%1@despacho.es").arg(id)});
        // Starts with a leftover text, so that the tests which close the window without choosing
        // can see it being cleared.
        eleccion = {QStringLiteral("elección anterior"), 0};
    }
    void TearDown() override
    {
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }

    // Shows the shared editor on `select` and lets `drive` work it; a window still open
    // afterwards is closed by its close box.
    void open(const QString &select, bool viewOnly, const std::function<void(frm_buscador &)> &drive)
    {
        frm_buscador &b = frm_buscador::instancia();
        // Solover is called only to switch view-only on. A later ordinary opening relies on the
        // window having dropped the mode by itself, which the invoice test checks.
        if (viewOnly)
            b.Solover(true);
        // The statement and the place for the result have to be set before the modal call, which
        // does not return until the window is closed.
        b.setTag(select);
        b.setEleccion(&eleccion);
        bool shown = false;
        // Armed before MostrarModal because the callback runs inside that blocking call. Capturing
        // by reference works since open() is still on the stack at that time.
        test::whenModal([&](QWidget *) {
            shown = true;
            b.activateWindow();
            // Focus checks such as Text1->hasFocus() hold only in an active window, so activation
            // is awaited before anything is driven.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&b));
            drive(b);
            // A failed ASSERT inside drive returns from the lambda early and leaves the window up;
            // without this close the modal call would then go on waiting.
            if (b.isVisible())
                b.close();
        });
        billing::MostrarModal(&b);
        // If the window had not come up, none of the checks in drive would have run and the test
        // would pass for nothing.
        EXPECT_TRUE(shown);
    }

    // List rows count from 1 and carry their record's key as tag, so 0 means that no row has the
    // key. With the seeded list, key 3 gives row 2. Passing 0 on to selectRow() leaves nothing
    // selected.
    static int rowWithKey(const frm_buscador &b, qint64 key)
    {
        for (int i = 1; i <= b.lv_datos->rows(); ++i)
            if (b.lv_datos->tag(i).toLongLong() == key)
                return i;
        return 0;
    }

    // Types character by character, accented letters as the keyboard sends them.
    static void type(QWidget *field, const QString &text)
    {
        // The field is not emptied first: the text goes in at the cursor, so a test that replaces
        // a value calls clear() before this.
        field->setFocus();
        for (QChar c : text) {
            // The char form of keyClick works out a key code from an ASCII character. A letter
            // such as é has none there, so it goes as a press and a release that carry the
            // character as their text.
            if (c.unicode() < 128) {
                QTest::keyClick(field, char(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    // Empties a field the way a user does: from its start, deleting to its end.
    static void clear(QWidget *field)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Delete);
    }

    // Reads the database and not the window, so a test sees what was really saved. The column name
    // is pasted into the statement because a placeholder can stand only for a value; the id is
    // bound.
    static QString stored(const char *column, qint64 id)
    {
        return BdPrincipal.scalar(QStringLiteral("SELECT %1 FROM EMPLEADOS WHERE IdEmpleado = ?").arg(QLatin1String(column)),
                                  {id}).toText();
    }

    // As a member of the fixture it exists before SetUp() creates the database file in it, and it
    // is destroyed after TearDown() has closed that file.
    test::TempProgramDir dir;
};

TEST_F(Editor, EmployeesAreAddedChangedByKeyAndDeleted)
{
    qint64 added = 0;
    open(kEmpleados, false, [&](frm_buscador &b) {
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Selección"));
        ASSERT_EQ(b.lv_datos->columns(), 2);
        EXPECT_EQ(b.lv_datos->heading(1), QStringLiteral("Empleado"));
        EXPECT_EQ(b.lv_datos->heading(2), QStringLiteral("Email"));
        EXPECT_EQ(b.lv_datos->rowText(1), QStringLiteral("Bea Gil"));
        EXPECT_EQ(b.lv_datos->selectedRow(), 1);
        EXPECT_FALSE(b.registroVisible());
        EXPECT_TRUE(b.Text1->hasFocus());
        // Three fields against two list columns: the record panel also shows the key. That field
        // is disabled because IdEmpleado is a counter, which the database fills in.
        ASSERT_EQ(b.Velnod1.size(), 3u);
        EXPECT_EQ(b.Velnod1[0]->property("Caption").toString(), QStringLiteral(" IdEmpleado"));
        EXPECT_EQ(b.Velnod1[2]->property("Caption").toString(), QStringLiteral(" Email"));
        EXPECT_FALSE(b.Velnod1[0]->isEnabled());
        EXPECT_TRUE(b.Velnod1[1]->isEnabled());

        // A new employee with a name longer than 39 characters.
        b.cmdAnadir->click();
        EXPECT_TRUE(b.registroVisible());
        type(b.Velnod1[1], QStringLiteral("Ana María de los Ángeles Ruiz de la Fuente y Gil"));
        type(b.Velnod1[2], QStringLiteral("ana@despacho.es"));
        b.cmdGuardar->click();
        EXPECT_FALSE(b.registroVisible());
        ASSERT_EQ(b.lv_datos->rows(), 4);
        // The window saves through this same BdPrincipal connection, so the last insert id is the
        // new employee's key. It must lie above 9, the highest key seeded.
        added = BdPrincipal.lastInsertId();
        EXPECT_GT(added, 9);
        EXPECT_EQ(b.lv_datos->rowText(rowWithKey(b, added)),
                  QStringLiteral("Ana María de los Ángeles Ruiz de la Fuente y Gil"));

        // The row of key 7, wherever it stands in the list.
        b.lv_datos->selectRow(rowWithKey(b, 7));
        b.cmdModificar->click();
        EXPECT_EQ(b.Velnod1[0]->property("Value").toString().trimmed(), QStringLiteral("7"));
        clear(b.Velnod1[1]);
        type(b.Velnod1[1], QStringLiteral("Beatriz Gil"));
        b.cmdGuardar->click();
        EXPECT_FALSE(b.registroVisible());

        b.lv_datos->selectRow(rowWithKey(b, 3));
        b.cmdEliminar->click();
        EXPECT_EQ(b.lv_datos->rows(), 3);
        EXPECT_EQ(rowWithKey(b, 3), 0);
        b.cmdCerrar->click();
    });
    EXPECT_EQ(eleccion.texto, QString());
    EXPECT_EQ(stored("Empleado", added), QStringLiteral("Ana María de los Ángeles Ruiz de la Fuente y Gil"));
    EXPECT_EQ(stored("Email", added), QStringLiteral("ana@despacho.es"));
    EXPECT_EQ(stored("Empleado", 7), QStringLiteral("Beatriz Gil"));
    // The address was not touched in the panel, so the save has to carry it through unchanged; the
    // row of key 9 shows that the update stayed within its own record.
    EXPECT_EQ(stored("Email", 7), QStringLiteral("7@despacho.es"));
    EXPECT_EQ(stored("Empleado", 9), QStringLiteral("Zoe Ruiz"));
    EXPECT_EQ(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM EMPLEADOS WHERE IdEmpleado = 3")).toInteger(), 0);
}

// Changes the name of an employee whose address does not fit its field. Saving must not write a
// shortened address back, and opening other records afterwards must not inherit the locked field.
TEST_F(Editor, StoredTextsLongerThanTheirFieldSurviveAChangeAndSave)
{
    // 243 letters and the 12 characters of @despacho.es make 255, the full width of the Email
    // column.
    const QString email = QString(243, QLatin1Char('a')) + QStringLiteral("@despacho.es");
    ASSERT_EQ(email.size(), 255);
    BdPrincipal.execute(QStringLiteral("UPDATE EMPLEADOS SET Email = ? WHERE IdEmpleado = 9"), {email});
    open(kEmpleados, false, [&](frm_buscador &b) {
        b.lv_datos->selectRow(rowWithKey(b, 9));
        b.cmdModificar->click();
        QTest::keyClick(b.Velnod1[1], Qt::Key_End);
        type(b.Velnod1[1], QStringLiteral(" Pérez"));
        b.cmdGuardar->click();
        EXPECT_FALSE(b.registroVisible());
        // subItem() counts the columns after the row's own text, so index 1 is the second list
        // column, Email.
        EXPECT_EQ(b.lv_datos->subItem(rowWithKey(b, 9), 1), email);
    });
    EXPECT_EQ(stored("Email", 9), email);
    EXPECT_EQ(stored("Empleado", 9), QStringLiteral("Zoe Ruiz Pérez"));

    // Such a field cannot be edited, so no key can cut the stored text; other records and
    // new ones get the field as usual.
    open(kEmpleados, false, [&](frm_buscador &b) {
        b.lv_datos->selectRow(rowWithKey(b, 9));
        b.cmdModificar->click();
        EXPECT_FALSE(b.Velnod1[2]->isEnabled());
        b.cmdCerrarRegistro->click();
        b.lv_datos->selectRow(rowWithKey(b, 7));
        b.cmdModificar->click();
        EXPECT_TRUE(b.Velnod1[2]->isEnabled());
        b.cmdCerrarRegistro->click();
        // Opening the long record once more leaves the address field disabled just before adding,
        // so the next check proves that a new record enables it again.
        b.lv_datos->selectRow(rowWithKey(b, 9));
        b.cmdModificar->click();
        b.cmdCerrarRegistro->click();
        b.cmdAnadir->click();
        EXPECT_TRUE(b.Velnod1[2]->isEnabled());
        // Enabling the fields for a new record must leave out the key, which still comes from the
        // counter.
        EXPECT_FALSE(b.Velnod1[0]->isEnabled());
    });
}

TEST_F(Editor, ARecordChangedByAnotherSeatSinceTheListWasReadIsNotWrittenOver)
{
    open(kEmpleados, false, [&](frm_buscador &b) {
        b.lv_datos->selectRow(rowWithKey(b, 7));
        b.cmdModificar->click();
        clear(b.Velnod1[1]);
        type(b.Velnod1[1], QStringLiteral("Beatriz Gil"));
        // The other seat is a separate sqlite3 process, so that command has to be available. It
        // changes Email while the panel is editing Empleado: the conflict must be noticed even
        // though the two seats touch different columns.
        test::runTool(QStringLiteral("sqlite3"),
                      {BdPrincipal.path(), QStringLiteral("UPDATE EMPLEADOS SET Email = 'nuevo@despacho.es' WHERE IdEmpleado = 7")});
        // No keeps the panel with what was typed; nothing is written.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
        // The answer is queued before the click because the message box opens and is answered
        // within it.
        b.cmdGuardar->click();
        EXPECT_TRUE(b.registroVisible());
        EXPECT_EQ(b.Velnod1[1]->property("Value").toString().trimmed(), QStringLiteral("Beatriz Gil"));
        EXPECT_EQ(stored("Empleado", 7), QStringLiteral("Bea Gil"));
        // Yes shows the record as stored now, which then saves.
        test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
        b.cmdGuardar->click();
        EXPECT_TRUE(b.registroVisible());
        EXPECT_EQ(b.Velnod1[2]->property("Value").toString().trimmed(), QStringLiteral("nuevo@despacho.es"));
        // Yes replaced the typed name with the stored one, so it is typed again. This save goes
        // through because the panel now starts from the record with the new address, and both
        // seats' changes end up stored.
        clear(b.Velnod1[1]);
        type(b.Velnod1[1], QStringLiteral("Beatriz Gil"));
        b.cmdGuardar->click();
        EXPECT_FALSE(b.registroVisible());
        b.cmdCerrar->click();
    });
    EXPECT_EQ(stored("Empleado", 7), QStringLiteral("Beatriz Gil"));
    EXPECT_EQ(stored("Email", 7), QStringLiteral("nuevo@despacho.es"));
}

TEST_F(Editor, ViewOnlyInvoiceChoiceReturnsTheChosenKeyForOneShowing)
{
    test::createTable(BdPrincipal, QStringLiteral("CLIENTES"),
        QStringLiteral("IdCliente LONG, Nombre TEXT(50)"));
    test::createTable(BdPrincipal, QStringLiteral("FACTURAS2026"),
        QStringLiteral("ID COUNTER, IdFactura LONG, Fecha DATE, IdCliente LONG"));
    // For i = 2 this gives CLIENTE B and invoice 102 of 2 March 2026. The invoice numbers are far
    // from the row numbers, so a returned 102 cannot be a row position.
    for (int i = 1; i <= 3; ++i) {
        BdPrincipal.execute(QStringLiteral("INSERT INTO CLIENTES VALUES (?, ?)"), {i, QStringLiteral("CLIENTE %1").arg(QChar(u'A' + i - 1))});
        BdPrincipal.execute(QStringLiteral("INSERT INTO FACTURAS2026 (IdFactura, Fecha, IdCliente) VALUES (?, ?, ?)"),
                            {100 + i, QDate(2026, 3, i), i});
    }
    // IdFactura is selected twice because the first column becomes the row key and is not listed;
    // the second copy is the one the user sees. Four selected columns therefore make three list
    // columns.
    const QString invoices = QStringLiteral(
        "SELECT F.IdFactura, F.IdFactura, F.Fecha, C.Nombre FROM FACTURAS2026 F "
        "INNER JOIN CLIENTES C ON C.IdCliente = F.IdCliente ORDER BY F.IdFactura");
    open(invoices, true, [&](frm_buscador &b) {
        EXPECT_TRUE(b.cmdAnadir->isHidden());
        EXPECT_TRUE(b.cmdModificar->isHidden());
        EXPECT_TRUE(b.cmdEliminar->isHidden());
        ASSERT_EQ(b.lv_datos->columns(), 3);
        EXPECT_EQ(b.lv_datos->subItem(2, 1), QStringLiteral("02/03/2026"));

        // Searching starts after the selected row and does not wrap.
        type(b.Text1, QStringLiteral("cliente c"));
        // The lower-case text finds CLIENTE C in the last column of row 3, so the search ignores
        // case and looks beyond the first column.
        QTest::keyClick(b.Text1, Qt::Key_Return);
        EXPECT_EQ(b.lv_datos->selectedRow(), 3);
        test::messageBoxes().expect(QStringLiteral("No se encontro cliente c en la lista."));
        // Row 3 is now selected and is the last one, so the same text has no rows left to be found
        // in and the selection stays where it was.
        b.cmdBuscar->click();
        EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("No se encontró en la lista"));
        EXPECT_EQ(b.lv_datos->selectedRow(), 3);

        // Rows start at 1, so 0 clears the selection; choosing is then refused and the window
        // stays open for another try.
        b.lv_datos->selectRow(0);
        test::messageBoxes().expect(QStringLiteral("No ha seleccionado ningún registro. Acción cancelada"));
        b.cmdSeleccionar->click();
        EXPECT_TRUE(b.isVisible());

        b.lv_datos->selectRow(2);
        b.cmdSeleccionar->click();
        EXPECT_FALSE(b.isVisible());
    });
    // The chosen key is handed back both as text and as a number.
    EXPECT_EQ(eleccion.texto, QStringLiteral("102"));
    EXPECT_EQ(eleccion.id, 102.0);

    // The next caller did not ask for view-only; closing by the close box chooses nothing.
    open(kEmpleados, false, [&](frm_buscador &b) {
        EXPECT_FALSE(b.cmdAnadir->isHidden());
        EXPECT_FALSE(b.cmdEliminar->isHidden());
    });
    EXPECT_EQ(eleccion.texto, QString());
    // Closing without a choice empties the text but leaves the number of the earlier choice, so a
    // caller has to look at texto, not id, to learn whether something was chosen.
    EXPECT_EQ(eleccion.id, 102.0);
}

TEST_F(Editor, RefusedWritesKeepThePanelOpenAndWriteNothing)
{
    test::createTable(BdPrincipal, QStringLiteral("UNIDADES"), QStringLiteral("Clave LONG, Unidad TEXT(30)"));
    open(QStringLiteral("SELECT * FROM UNIDADES"), false, [&](frm_buscador &b) {
        test::messageBoxes().expect(QStringLiteral("Primero debe de seleccionar el registro"));
        // The table is still empty, so there is no row to select and the change is refused before
        // the panel opens.
        b.cmdModificar->click();
        EXPECT_FALSE(b.registroVisible());

        // Without an auto-number the key is typed.
        b.cmdAnadir->click();
        // Clave is a LONG, so the word doce cannot be converted and the save stops with 3421. The
        // panel keeps Nóminas, and just the key has to be typed again.
        type(b.Velnod1[0], QStringLiteral("doce"));
        type(b.Velnod1[1], QStringLiteral("Nóminas"));
        test::messageBoxes().expect(QStringLiteral("Error de conversión de tipo de datos. [3421]"));
        b.cmdGuardar->click();
        EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
        EXPECT_TRUE(b.registroVisible());
        EXPECT_EQ(b.Velnod1[1]->property("Value").toString().trimmed(), QStringLiteral("Nóminas"));

        clear(b.Velnod1[0]);
        type(b.Velnod1[0], QStringLiteral("12"));
        b.cmdGuardar->click();
        ASSERT_EQ(b.lv_datos->rows(), 1);

        // No row is selected by hand here, so the list must have the added one selected after the
        // save. In this table without a counter the panel does open for a change, and the refusal
        // comes at the save.
        b.cmdModificar->click();
        test::messageBoxes().expect(QStringLiteral("Imposible editar el registro"));
        b.cmdGuardar->click();
        EXPECT_TRUE(b.registroVisible());
        b.cmdCerrarRegistro->click();
        EXPECT_FALSE(b.registroVisible());
    });
    EXPECT_EQ(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM UNIDADES")).toInteger(), 1);
    EXPECT_EQ(BdPrincipal.scalar(QStringLiteral("SELECT Unidad FROM UNIDADES WHERE Clave = 12")).toText(),
              QStringLiteral("Nóminas"));

    open(kEmpleados, false, [&](frm_buscador &b) {
        b.lv_datos->selectRow(rowWithKey(b, 7));
        b.cmdModificar->click();
        // The record disappears while its panel is open, so the save finds nothing to replace.
        // This gets a message of its own, without the yes or no offered for a record that was
        // merely changed.
        BdPrincipal.execute(QStringLiteral("DELETE FROM EMPLEADOS WHERE IdEmpleado = 7")); // another user
        clear(b.Velnod1[1]);
        type(b.Velnod1[1], QStringLiteral("Otra"));
        test::messageBoxes().expect(QStringLiteral("No se puede reemplazar,registro no encontrado"));
        b.cmdGuardar->click();
        EXPECT_TRUE(b.registroVisible());
    });
    // The refused change must not turn into an insert of the typed name.
    EXPECT_EQ(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM EMPLEADOS WHERE Empleado = 'Otra'")).toInteger(), 0);
}

TEST_F(Editor, YesNoDateAndColourColumnsGetTheirOwnFields)
{
    test::createTable(BdPrincipal, QStringLiteral("SERIES"),
        QStringLiteral("Id COUNTER, Serie TEXT(5), Activa LOGICAL, Alta DATE, Color LONG"));
    BdPrincipal.execute(QStringLiteral("INSERT INTO SERIES (Serie, Activa, Alta, Color) VALUES ('A', -1, '2011-03-15', 65280)"));
    open(QStringLiteral("SELECT * FROM SERIES"), false, [&](frm_buscador &b) {
        ASSERT_EQ(b.Velnod1.size(), 5u);
        EXPECT_EQ(b.Velnod1[2]->property("DataType").toInt(), velnod::dtBoolean);
        EXPECT_EQ(b.Velnod1[3]->property("DataType").toInt(), velnod::dtDate);
        EXPECT_EQ(b.Velnod1[4]->property("Length").toInt(), 10);
        EXPECT_EQ(b.lv_datos->subItem(1, 1), QStringLiteral("Verdadero"));
        EXPECT_EQ(b.lv_datos->subItem(1, 2), QStringLiteral("15/03/2011"));
        const QRect field = b.Velnod1[4]->geometry();
        // isVisibleTo() tells whether the button would show if Frame1 did, so the check works
        // before the record panel has been opened.
        EXPECT_TRUE(b.CMD_COLOR->isVisibleTo(b.Frame1));
        // QRect::right() is left + width - 1, so right() + 1 is the first pixel after the field
        // and the button touches it without overlap.
        EXPECT_EQ(b.CMD_COLOR->geometry().left(), field.right() + 1);
        EXPECT_EQ(b.CMD_COLOR->geometry().top(), field.top());

        b.cmdModificar->click();
        EXPECT_EQ(b.Velnod1[2]->property("Value"), QVariant(true));
        EXPECT_EQ(b.Velnod1[3]->property("Value"), QVariant(QDate(2011, 3, 15)));
        EXPECT_EQ(b.Velnod1[4]->property("BackColor").toUInt(), 65280u);
        // Queued before the click that opens the colour dialog. The stored number keeps blue in
        // the highest of its three bytes, so pure blue is 255 * 65536 = 16711680, while the
        // earlier 65280 is 255 * 256, pure green.
        test::dialogs().colors.push_back(QColor(0, 0, 255));
        b.CMD_COLOR->click();
        EXPECT_EQ(b.Velnod1[4]->property("Value").toString().trimmed(), QStringLiteral("16711680"));
        EXPECT_EQ(b.Velnod1[4]->property("BackColor").toUInt(), 16711680u);
        b.cmdGuardar->click();
        EXPECT_FALSE(b.registroVisible());

        // An impossible date is refused, not stored as empty.
        b.cmdAnadir->click();
        type(b.Velnod1[1], QStringLiteral("B"));
        // Typed as day, month and year without separators: 31 February 2011.
        type(b.Velnod1[3], QStringLiteral("31022011"));
        test::messageBoxes().expect(QStringLiteral("Error de conversión de tipo de datos. [3421]"));
        b.cmdGuardar->click();
        EXPECT_TRUE(b.registroVisible());
    });
    EXPECT_EQ(BdPrincipal.scalar(QStringLiteral("SELECT COUNT(*) FROM SERIES")).toInteger(), 1);
    // The one remaining row is the changed one. Its colour is new, while the yes/no value and the
    // date have gone through their own fields and come back the same.
    const db::Row row = BdPrincipal.query(QStringLiteral("SELECT * FROM SERIES")).first();
    EXPECT_EQ(row.integer("Color"), 16711680);
    EXPECT_TRUE(row.logical("Activa"));
    EXPECT_EQ(row.date("Alta"), QDate(2011, 3, 15));
    EXPECT_EQ(row.text("Serie"), QStringLiteral("A"));
}

TEST_F(Editor, OpensFromTheWindowRegistryWithTheStatementInItsTag)
{
    // The names have to be registered before AbrirVentana() can find a window by one.
    billing::RegistrarShell();
    bool shown = false;
    test::whenModal([&](QWidget *w) {
        shown = true;
        // The cast is unchecked and holds because the window was opened under the name
        // frm_buscador. All three rows are already listed here, so the statement reached the
        // window before it was shown.
        EXPECT_EQ(static_cast<frm_buscador *>(w)->lv_datos->rows(), 3);
        w->close();
    });
    // The caller sets Tag as a property by name, and so needs nothing more than a QWidget to pass
    // the statement.
    EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("frm_buscador"), billing::Apertura::Modal, nullptr,
                                      [](QWidget *w) { w->setProperty("Tag", kEmpleados); }));
    EXPECT_TRUE(shown);
}

TEST_F(Editor, TakesItsStatementThroughItsInterface)
{
    billing::RegistrarShell();
    // No list has -1 rows, so the final check for 3 also proves that the modal callback ran.
    int rows = -1;
    test::whenModal([&](QWidget *w) {
        rows = static_cast<frm_buscador *>(w)->lv_datos->rows();
        w->close();
    });
    // The same opening through the VentanaBuscador interface, where the compiler checks setTag();
    // a misspelt property name would go unnoticed until the test ran.
    EXPECT_TRUE(billing::AbrirVentanaComo<billing::VentanaBuscador>(
        QStringLiteral("frm_buscador"), billing::Apertura::Modal, nullptr,
        [](billing::VentanaBuscador &b) { b.setTag(kEmpleados); }));
    EXPECT_EQ(rows, 3);
    // The registry opens the shared instance and not a second window: the statement set through
    // the interface is found on instancia(), and it is still there after closing.
    EXPECT_EQ(frm_buscador::instancia().Tag(), kEmpleados);
}

} // namespace
