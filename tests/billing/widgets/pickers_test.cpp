/*
 * Runs the code pickers against a small database and works their window with keys and the mouse,
 * as a user would. Each test first leaves a callback for the modal window, then calls a picker,
 * which returns once the callback has closed the window; the code and text handed back are
 * compared last. The final test replaces the window with scripted answers. The fixture opens the
 * shared database before each test and closes it afterwards.
 */
#include "billing/widgets/codepickers.h"
#include "billing/widgets/frmselector.h"
#include "billing/data/programvalues.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/scriptedpickers.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using billing::BdPrincipal;
using billing::frmSelector;

namespace {

// Keys go wherever the window has its focus.
QWidget *foco(QWidget *ventana)
{
    // The focus is looked up again for each key, because a key may move it: the first letter typed
    // in the list carries on in the search box.
    QWidget *f = ventana->focusWidget();
    return f ? f : ventana;
}
void pulsar(QWidget *ventana, Qt::Key tecla) { QTest::keyClick(foco(ventana), tecla); }
void escribir(QWidget *ventana, const char *texto)
{
    for (const char *c = texto; *c; ++c)
        QTest::keyClick(foco(ventana), *c);
}
// The window must be a frmSelector, since the result of the cast is dereferenced at once.
frmSelector &selector(QWidget *w) { return *qobject_cast<frmSelector *>(w); }
QStringList codigos(const billing::ListView *l)
{
    // Rows count from 1 up to and including rows(). rowText gives the first column; in subItem the
    // second column is number 1, while heading calls it 2.
    QStringList c;
    for (int r = 1; r <= l->rows(); ++r)
        c << l->rowText(r);
    return c;
}
// Closes the window if a failed check left it open.
void cerrarSiAbierta(QWidget *w)
{
    // A window left open would keep the picker call waiting, and the test would hang instead of
    // reporting the failed check.
    if (w->isVisible())
        selector(w).reject();
}

class Pickers : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;

    void SetUp() override
    {
        BdPrincipal = db::Database::create(dir.file(QStringLiteral("Tarvelo.mdb")));
        // The rows hold the awkward cases: a name with a leading space, a code longer than six
        // digits, a client without a name, a numeric key among the letter ones, and CONCEPTOS with
        // no rows.
        BdPrincipal.executeScript(QStringLiteral(
            "CREATE TABLE CLIENTES (IdCliente INTEGER PRIMARY KEY AUTOINCREMENT, "
            "  nombre TEXT(50) COLLATE NOCASE);"
            "INSERT INTO CLIENTES VALUES (7, 'Luis Ruiz'), (12, ' Pepe Martín'), "
            "  (31, 'Sopena Gil'), (1234567, 'Ana Pelayo'), (40, NULL);"
            "CREATE TABLE CLAVES (ID INTEGER PRIMARY KEY AUTOINCREMENT, CLAVE TEXT(10) COLLATE "
            "  NOCASE, DESCRIPCION TEXT(255) COLLATE NOCASE);"
            "INSERT INTO CLAVES (CLAVE, DESCRIPCION) VALUES ('ACTAUT', 'Actas'), ('12', 'Doce');"
            "CREATE TABLE DEVENGOS (IdDevengo INTEGER PRIMARY KEY AUTOINCREMENT, Clave TEXT(2) "
            "  COLLATE NOCASE, Texto TEXT(30) COLLATE NOCASE);"
            "INSERT INTO DEVENGOS (Clave, Texto) VALUES ('M', 'Mensual'), ('1', 'Enero'), "
            "  ('12', 'Diciembre');"
            "CREATE TABLE CONCEPTOS (ID INTEGER PRIMARY KEY AUTOINCREMENT, IdConcepto LONG, "
            "  Texto TEXT(50) COLLATE NOCASE);"));
    }
    void TearDown() override
    {
        // The connection is shared and outlives the fixture, while the folder that holds its file
        // goes with the fixture.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
};

TEST_F(Pickers, ClientIsChosenByKeysAlone)
{
    // The callback is set before the picker is called, because that call does not return until the
    // window closes.
    test::whenModal([](QWidget *w) {
        frmSelector &s = selector(w);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("  Selección de registros"));
        EXPECT_EQ(s.lblTitulo->text(), QStringLiteral("Lista de clientes"));
        EXPECT_EQ(s.Lv->heading(2), QStringLiteral("Cliente"));
        // Codes are padded to six digits and 1234567 stays as it is. Client 40, whose name is
        // NULL, is listed too.
        EXPECT_EQ(codigos(s.Lv), (QStringList{QStringLiteral("000007"), QStringLiteral("000012"),
                                              QStringLiteral("000031"), QStringLiteral("000040"),
                                              QStringLiteral("1234567")}));
        EXPECT_EQ(s.Lv->subItem(2, 1), QStringLiteral("PEPE MARTÍN"));
        EXPECT_EQ(foco(w), s.Lv);

        escribir(w, "pe"); // the first key moves to the search box
        EXPECT_EQ(s.TxtBusqueda->text(), QStringLiteral("pe"));
        // The text is found anywhere in the name and in either case: PEPE, SOPENA and PELAYO all
        // contain it.
        EXPECT_EQ(codigos(s.Lv), (QStringList{QStringLiteral("000012"), QStringLiteral("000031"),
                                              QStringLiteral("1234567")}));
        EXPECT_EQ(s.Lv->selectedRow(), 1) << "the first row is selected after every filter";
        // Return in the search box only moves to the list; the second Return, given in the list,
        // accepts the row.
        pulsar(w, Qt::Key_Return);
        EXPECT_EQ(foco(w), s.Lv);
        // From row 1, two steps down and one up end on row 2, which is 000031 in the filtered
        // list.
        pulsar(w, Qt::Key_Down);
        pulsar(w, Qt::Key_Down);
        pulsar(w, Qt::Key_Up);
        pulsar(w, Qt::Key_Return);
        cerrarSiAbierta(w);
    });
    // The starting text shows that the picker really writes both results.
    QString codigo = QStringLiteral("antes"), nombre = QStringLiteral("antes");
    billing::SeleccionarCliente(codigo, nombre);
    EXPECT_EQ(codigo, QStringLiteral("000031"));
    EXPECT_EQ(nombre, QStringLiteral("SOPENA GIL"));
    EXPECT_EQ(frmSelector::instancia().CodigoSeleccionado(), QStringLiteral("000031"))
        << "the result outlives the window";
}

TEST_F(Pickers, EscapeCloseButtonAndCloseBoxChooseNothing)
{
    const std::function<void(QWidget *)> formas[] = {
        [](QWidget *w) { pulsar(w, Qt::Key_Escape); },
        [](QWidget *w) { QTest::mouseClick(selector(w).CmdSalir, Qt::LeftButton); },
        [](QWidget *w) { w->close(); },
    };
    for (const auto &cerrar : formas) {
        test::whenModal([&cerrar](QWidget *w) {
            // The selection is moved first, so that leaving the window is seen to discard a row
            // that was selected.
            pulsar(w, Qt::Key_Down);
            cerrar(w);
            cerrarSiAbierta(w);
        });
        // Both strings start filled: a cancelled picker must empty them, not leave them as they
        // were.
        QString codigo = QStringLiteral("x"), nombre = QStringLiteral("x");
        billing::SeleccionarCliente(codigo, nombre);
        EXPECT_EQ(codigo, QString());
        EXPECT_EQ(nombre, QString());
        EXPECT_EQ(frmSelector::instancia().CodigoSeleccionado(), QString());
    }
}

TEST_F(Pickers, KeysAndAccrualCodesAreShownAsStored)
{
    test::whenModal([](QWidget *w) {
        // A key that is a number is padded like a client code, so '12' becomes 000012 and comes
        // before ACTAUT, although it was inserted after it.
        EXPECT_EQ(codigos(selector(w).Lv), (QStringList{QStringLiteral("000012"), QStringLiteral("ACTAUT")}));
        // No row is chosen by hand; the button takes the first one, which is already selected.
        QTest::mouseClick(selector(w).CmdAplicar, Qt::LeftButton);
        cerrarSiAbierta(w);
    });
    QString codigo, descripcion;
    billing::SeleccionarClave(codigo, descripcion);
    EXPECT_EQ(codigo, QStringLiteral("000012"));
    EXPECT_EQ(descripcion, QStringLiteral("DOCE"));

    test::whenModal([](QWidget *w) {
        frmSelector &s = selector(w);
        EXPECT_EQ(s.Lv->heading(1), QStringLiteral("Clave"));
        // Accrual codes are neither padded nor sorted: 12 stays 12, and the rows come in the order
        // they were inserted.
        EXPECT_EQ(codigos(s.Lv), (QStringList{QStringLiteral("M"), QStringLiteral("1"), QStringLiteral("12")}));
        const QPoint fila1 = s.Lv->visualItemRect(s.Lv->row(1)).center();
        QTest::mouseClick(s.Lv->viewport(), Qt::LeftButton, {}, fila1);
        // The double click accepts the row, as Return does in the list.
        QTest::mouseDClick(s.Lv->viewport(), Qt::LeftButton, {}, fila1);
        cerrarSiAbierta(w);
    });
    billing::SeleccionarDevengo(codigo, descripcion);
    EXPECT_EQ(codigo, QStringLiteral("M"));
    EXPECT_EQ(descripcion, QStringLiteral("MENSUAL"));
}

TEST_F(Pickers, EmptyCatalogueAndSearchWithoutMatchReturnNothing)
{
    test::whenModal([](QWidget *w) {
        frmSelector &s = selector(w);
        EXPECT_EQ(s.Lv->columns(), 2);
        EXPECT_EQ(s.Lv->rows(), 0);
        // With no row to accept, Return must not produce a code.
        pulsar(w, Qt::Key_Return);
        cerrarSiAbierta(w);
    });
    QString codigo = QStringLiteral("x"), descripcion = QStringLiteral("x");
    billing::SeleccionarConcepto(codigo, descripcion);
    EXPECT_EQ(codigo, QString());
    EXPECT_EQ(descripcion, QString());

    test::whenModal([](QWidget *w) {
        frmSelector &s = selector(w);
        escribir(w, "zz");
        EXPECT_EQ(s.Lv->rows(), 0);
        // None of these keys may close the window or leave the search box while the list is empty.
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down})
            pulsar(w, k);
        EXPECT_EQ(foco(w), s.TxtBusqueda) << "nothing to move to";
        EXPECT_TRUE(w->isVisible());
        s.TxtBusqueda->clear();
        EXPECT_EQ(s.Lv->rows(), 5) << "an empty search shows every row again";
        // The same search without a match, this time accepted with the button: the code comes back
        // empty.
        escribir(w, "zz");
        QTest::mouseClick(s.CmdAplicar, Qt::LeftButton);
        cerrarSiAbierta(w);
    });
    billing::SeleccionarCliente(codigo, descripcion);
    EXPECT_EQ(codigo, QString());
}

TEST_F(Pickers, TypingInTheListReplacesTheSearchAndHeadingsSort)
{
    test::whenModal([](QWidget *w) {
        frmSelector &s = selector(w);
        escribir(w, "pe");
        pulsar(w, Qt::Key_Down); // back to the list
        pulsar(w, Qt::Key_Backspace);
        QTest::keyClick(foco(w), '+');
        EXPECT_EQ(foco(w), s.Lv) << "backspace and + do nothing in the list";
        escribir(w, "3");
        // The key replaces the old search instead of adding to it; otherwise the box would read
        // "pe3".
        EXPECT_EQ(s.TxtBusqueda->text(), QStringLiteral("3"));
        EXPECT_EQ(s.TxtBusqueda->cursorPosition(), 1);
        // The search covers the code as well as the name: no name here contains a 3, but both
        // codes do.
        EXPECT_EQ(codigos(s.Lv), (QStringList{QStringLiteral("000031"), QStringLiteral("1234567")}));
        s.TxtBusqueda->clear();

        QHeaderView *h = s.Lv->header();
        const auto clic = [h](int seccion) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(seccion) + 5, h->height() / 2));
        };
        clic(0);
        EXPECT_EQ(s.Lv->rowText(1), QStringLiteral("000007"));
        clic(1); // already sorted: the order turns and the key becomes the name
        QStringList nombres;
        for (int r = 1; r <= s.Lv->rows(); ++r)
            nombres << s.Lv->subItem(r, 1);
        // Descending by name, so the client without a name comes last.
        EXPECT_EQ(nombres, (QStringList{QStringLiteral("SOPENA GIL"), QStringLiteral("PEPE MARTÍN"),
                                        QStringLiteral("LUIS RUIZ"), QStringLiteral("ANA PELAYO"),
                                        QString()}));
        // In ascending order ANA PELAYO, which also contains an "a", would come first.
        escribir(w, "a"); // the filter keeps the order
        EXPECT_EQ(s.Lv->subItem(1, 1), QStringLiteral("SOPENA GIL"));
        pulsar(w, Qt::Key_Escape);
        cerrarSiAbierta(w);
    });
    QString codigo, nombre;
    billing::SeleccionarCliente(codigo, nombre);
    EXPECT_EQ(codigo, QString());
}

TEST_F(Pickers, DamagedCatalogueIsReportedAndNothingIsChosen)
{
    // Without its table the catalogue query fails. The answer to the message box is queued before
    // the call, since the box appears inside it.
    BdPrincipal.execute(QStringLiteral("DROP TABLE CLAVES"));
    test::messageBoxes().answer(ui::vbOK);
    QString codigo = QStringLiteral("x"), descripcion;
    billing::SeleccionarClave(codigo, descripcion);
    EXPECT_EQ(codigo, QString());
    EXPECT_TRUE(test::messageBoxes().shown().back().text.contains(QLatin1String("[")));
}

TEST_F(Pickers, ScriptedPickersAnswerInOrderAndRecordWhatWasAsked)
{
    // The answers are used up in the order they are queued: the first picker gets the client, the
    // second gets the cancellation.
    test::ScriptedPickers *pickers = test::installScriptedPickers();
    pickers->choose(QStringLiteral("000007"), QStringLiteral("LUIS RUIZ"));
    pickers->cancel();
    QString codigo, nombre;
    billing::SeleccionarCliente(codigo, nombre);
    EXPECT_EQ(codigo, QStringLiteral("000007"));
    EXPECT_EQ(nombre, QStringLiteral("LUIS RUIZ"));
    billing::SeleccionarObligacion(codigo, nombre);
    EXPECT_EQ(codigo, QString());
    // A cancelled question is recorded as well, so the second entry can be examined.
    ASSERT_EQ(pickers->asked.size(), 2u);
    EXPECT_EQ(pickers->asked[1].titulo, QStringLiteral("Lista de obligaciones"));
    EXPECT_EQ(pickers->asked[1].anchos, QStringLiteral("769|6915"));
}

} // namespace
