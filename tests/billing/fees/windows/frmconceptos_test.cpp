// The billing concepts window driven with keys and clicks over a real SQLite file: its empty
// state, the search, the red marks of unused concepts, the refused codes, the deletion, the
// sort and its opening from the main window's registry.
#include "billing/fees/windows/frmconceptos.h"

#include "billing/data/programvalues.h"
#include "billing/data/versionfila.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// Without this overload GoogleTest would not show a failed QString comparison as readable text.
// The definition must stay identical to the one in the other test source, as inline functions of
// one name require.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using billing::BdPrincipal;
using billing::frmConceptos;

// The window gives this one message both for a code in use and for one it cannot take as a number,
// such as "abc" or 40000.
const QString kYaExiste = QStringLiteral("El concepto introducido ya existe.");
const QColor kRojo(255, 0, 0);

// Works the concepts window with real key and mouse events and checks both the widgets and the
// file, the latter through a separate sqlite3 process. HONORARIOS is created too because the red
// marks depend on whether a fee uses the concept. Concepts and fees are inserted before the window
// is built, since the list is not filled again until something asks for it.
class Conceptos : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(dir, {"CONCEPTOS", "HONORARIOS"});
        ruta = billing::RutaBaseDatos;
    }
    void TearDown() override
    {
        // Closed before the base class finishes, so the shared connection does not reach the next
        // test with this test's file.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
    static void concepto(int codigo, const char *texto)
    {
        // The short text is a single space, which is also what the window stores when that box is
        // left empty.
        BdPrincipal.execute(QStringLiteral("INSERT INTO CONCEPTOS (IdConcepto, Texto, TextoCorto) VALUES (?, ?, ' ')"),
                            {codigo, texto});
    }
    static void honorario(int cliente, int codigo)
    {
        BdPrincipal.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido, "
                                           "CLAVE) VALUES (?, ?, 'M', 10, 0, '')"),
                            {cliente, codigo});
    }
    // Six-digit codes, one of them and one text holding a 5.
    static void seis()
    {
        // Inserted so that table order, code order and text order all differ; a list in the wrong
        // order cannot pass by chance.
        concepto(3, "Contabilidad");
        concepto(15, "Nóminas");
        concepto(7, "Modelo 115");
        concepto(20, "Renta");
        concepto(105, "Sociedades");
        concepto(8, "Alquileres");
    }
    static void mostrar(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static QStringList codigos(const frmConceptos &w)
    {
        QStringList r;
        for (int i = 1; i <= w.ListView1->rows(); ++i)
            r << w.ListView1->rowText(i);
        return r;
    }
    // Enabled states: Modificar, Eliminar, Grabar, the detail tab.
    static QString estado(const frmConceptos &w)
    {
        // One digit for each state in that order. "1101" means Modificar and Eliminar enabled,
        // Grabar disabled and the detail tab open to the user.
        QString s;
        for (int i : {1, 2, 3})
            s += w.PanelXP1->LblMenu(i)->isEnabled() ? u'1' : u'0';
        return s + (w.SSTab1->isTabEnabled(1) ? u'1' : u'0');
    }
    static void clic(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void clicCabecera(frmConceptos &w, int seccion)
    {
        // The header is a scroll area, so the click goes to its viewport. The point lies five
        // pixels inside the section and is taken from its current position, so it holds at any
        // column width.
        QHeaderView *h = w.ListView1->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(seccion) + 5, h->height() / 2));
    }
    // Types the text, letters with accents too.
    static void escribir(QWidget *campo, const QString &texto)
    {
        for (QChar c : texto) {
            // A letter beyond ASCII is sent as a key event with its own text: "ó" goes as the key
            // code of its capital, U+00D3, and the text "ó", so the box receives the lower-case
            // letter.
            if (c.unicode() < 128)
                QTest::keyClick(campo, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, campo, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        }
    }
    static void teclear(QWidget *campo, const QString &texto)
    {
        // Adds to what the box already holds; reemplazar() is the one that starts over.
        campo->setFocus();
        escribir(campo, texto);
    }
    static void reemplazar(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus();
        campo->selectAll();
        escribir(campo, texto);
    }
    QString sqlite(const QString &select) const
    {
        // Any statement can be passed, not just a query: a later test uses it to update a row as
        // another seat would.
        return QString::fromUtf8(test::runTool(QStringLiteral("sqlite3"), {ruta, select})).trimmed();
    }
    QString tabla() const
    {
        // The order of rowid keeps a concept in its place when its code changes, so a renumbered
        // row can be told from a deleted and added one.
        return sqlite(QStringLiteral("SELECT IdConcepto || '|' || Texto FROM CONCEPTOS ORDER BY rowid"));
    }

    test::TempProgramDir dir;
    QString ruta;
};

TEST_F(Conceptos, AnEmptyTableCountsNoneAndNuevoProposesCodeOne)
{
    frmConceptos w;
    mostrar(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Conceptos "));
    EXPECT_EQ(w.PicCabeza1->titulo(), QStringLiteral("Conceptos"));
    EXPECT_EQ(w.PicCabeza1->subtitulo(), QStringLiteral("Mantenimiento de conceptos"));
    EXPECT_EQ(w.SSTab1->tabText(0), QStringLiteral("  Lista    "));
    EXPECT_EQ(w.SSTab1->tabText(1), QStringLiteral("  Detalle    "));
    EXPECT_EQ(w.ListView1->heading(1), QStringLiteral("Código"));
    EXPECT_EQ(w.ListView1->heading(2), QStringLiteral("Concepto"));
    EXPECT_EQ(w.ListView1->heading(3), QStringLiteral("Texto corto"));
    EXPECT_EQ(w.lbl_info->text(), QStringLiteral("0 conceptos en la lista."));
    // With no concepts there is nothing to modify, delete or open, and nothing has been edited.
    EXPECT_EQ(estado(w), QStringLiteral("0000"));
    // It opens at its minimum size: the design's, higher where the detail's help text wraps into
    // more lines than the design gave it at the font in use.
    EXPECT_EQ(w.size(), w.minimumSize()) << "opens at its minimum size";
    EXPECT_EQ(w.minimumWidth(), ui::twipsToPixelsX(8940));
    // A lower bound and not an exact height, because the wrapped help text depends on the font of
    // the machine. The next check makes sure that the text still fits.
    EXPECT_GE(w.minimumHeight(), ui::twipsToPixelsY(5115));
    EXPECT_LE(w.Label4->geometry().bottom(), w.Label4->parentWidget()->height());

    // The keypad plus starts a new concept even though the detail tab is disabled. The proposed
    // code is already in place, so the focus goes to the text.
    QTest::keyClick(w.ListView1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.txt[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(w.txt[1]->hasFocus());
    // The proposed code does not count as an edit; the first letter of the text does.
    EXPECT_FALSE(w.PanelXP1->LblMenu(3)->isEnabled());
    escribir(w.txt[1], QStringLiteral("Asesoría"));
    ASSERT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled());
    QTest::keyClick(w.txt[1], Qt::Key_F9);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    // The last separator protects the space of the short text, which sqlite() would otherwise trim
    // from the end of the output.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdConcepto || '|' || Texto || '|' || TextoCorto || '|' FROM CONCEPTOS")),
              QStringLiteral("1|Asesoría| |"));
    EXPECT_EQ(w.lbl_info->text(), QStringLiteral("1 conceptos en la lista."));
    EXPECT_EQ(estado(w), QStringLiteral("1101"));
}

TEST_F(Conceptos, ASearchForFiveFindsSixDigitCodesAndTexts)
{
    seis();
    frmConceptos w;
    mostrar(w);
    EXPECT_EQ(codigos(w), QStringList({"000003", "000015", "000007", "000020", "000105", "000008"}))
        << "the table's order";
    // Concepts 15 and 105 match by their code and 7 by its text, "Modelo 115".
    teclear(w.TxtBusqueda, QStringLiteral("5"));
    EXPECT_EQ(codigos(w), QStringList({"000015", "000007", "000105"}));
    EXPECT_EQ(w.PanelXP2->lblFiltro->text(), QStringLiteral("Fitrado por:\n5"));
    EXPECT_EQ(w.lbl_info->text(), QStringLiteral("3 conceptos en la lista."));
    // The spaces around the search are dropped and case is ignored, so " nóm " finds "Nóminas" and
    // the label shows NÓM.
    reemplazar(w.TxtBusqueda, QStringLiteral(" nóm "));
    EXPECT_EQ(codigos(w), QStringList({"000015"}));
    EXPECT_EQ(w.PanelXP2->lblFiltro->text(), QStringLiteral("Fitrado por:\nNÓM"));
    w.TxtBusqueda->clear();
    EXPECT_EQ(w.PanelXP2->lblFiltro->text(), QString());

    // "+" belongs to "Nuevo": typed into the empty box it leaves the box empty.
    w.TxtBusqueda->setFocus();
    QTest::keyClick(w.TxtBusqueda, Qt::Key_Plus);
    EXPECT_EQ(w.TxtBusqueda->text(), QString());
    EXPECT_EQ(w.ListView1->rows(), 6);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);

    w.ListView1->setFocus();
    // A letter typed on the list moves to the search box and is kept as its first character. "r"
    // is then found in "Renta" and "Alquileres".
    QTest::keyClick(w.ListView1, Qt::Key_R);
    EXPECT_TRUE(w.TxtBusqueda->hasFocus());
    EXPECT_EQ(w.TxtBusqueda->text(), QStringLiteral("r"));
    EXPECT_EQ(codigos(w), QStringList({"000020", "000008"}));
}

TEST_F(Conceptos, UnusedConceptsAreRedUntilAFeeUsesThem)
{
    concepto(1, "Usado");
    concepto(2, "Sin usar");
    honorario(5, 1);
    frmConceptos w;
    mostrar(w);
    // Both the code and its text must be red. List rows count from 1 here, while the columns of
    // the row's item count from 0.
    const auto rojo = [&](int fila) {
        return w.ListView1->row(fila)->foreground(0).color() == kRojo
            && w.ListView1->row(fila)->foreground(1).color() == kRojo;
    };
    EXPECT_FALSE(rojo(1));
    EXPECT_TRUE(rojo(2));
    // The fee goes in behind the window's back. The colour is decided when the list is filled, so
    // it takes LlenarLista() to see it.
    honorario(6, 2);
    w.LlenarLista();
    EXPECT_FALSE(rojo(2)) << "shown normally at the next fill";
}

TEST_F(Conceptos, ADuplicateCodeIsRefusedOnNewAndOnAChangeAndNothingIsWritten)
{
    concepto(1, "Uno");
    concepto(2, "Dos");
    frmConceptos w;
    mostrar(w);

    clic(w.PanelXP1->LblMenu(0));
    // With 1 and 2 stored the window proposes 3; the test overwrites it with a code in use.
    ASSERT_EQ(w.txt[0]->text(), QStringLiteral("3"));
    reemplazar(w.txt[0], QStringLiteral("2"));
    teclear(w.txt[1], QStringLiteral("Otro"));
    test::messageBoxes().expect(kYaExiste);
    clic(w.PanelXP1->LblMenu(3));
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1) << "the window stays on the detail";

    // A stored concept's code changed to one in use.
    w.SSTab1->setCurrentIndex(0);
    // Row 1 is the concept with code 1, so giving it code 2 collides with the other row and not
    // with itself.
    w.ListView1->selectRow(1);
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    ASSERT_EQ(w.txt[1]->text(), QStringLiteral("Uno"));
    reemplazar(w.txt[0], QStringLiteral("2"));
    test::messageBoxes().expect(kYaExiste);
    QTest::keyClick(w.txt[0], Qt::Key_F9);
    EXPECT_EQ(tabla(), QStringLiteral("1|Uno\n2|Dos"));

    // Codes that are no whole number of 16 bits.
    for (const char *codigo : {"abc", "40000"}) {
        // "abc" is no number and 40000 is above 32767, the largest signed 16-bit value. Both must
        // be refused before they reach the table.
        reemplazar(w.txt[0], QString::fromUtf8(codigo));
        test::messageBoxes().expect(kYaExiste);
        QTest::keyClick(w.txt[0], Qt::Key_F9);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1) << codigo;
    }
    EXPECT_EQ(tabla(), QStringLiteral("1|Uno\n2|Dos"));

    // Its own code, and a free one, are taken.
    reemplazar(w.txt[0], QStringLiteral("9"));
    QTest::keyClick(w.txt[0], Qt::Key_F9);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    // The first row now has code 9 and keeps its text and place, so the save changed the stored
    // row instead of adding one.
    EXPECT_EQ(tabla(), QStringLiteral("9|Uno\n2|Dos"));
}

TEST_F(Conceptos, AFailingDatabaseIsShownAsSuchNotAsACodeThatExists)
{
    concepto(1, "Uno");
    // The trigger makes an insert fail with a known text. It is created after concept 1 is stored,
    // because it would have stopped that insert as well.
    BdPrincipal.execute(QStringLiteral("CREATE TRIGGER sin_altas BEFORE INSERT ON CONCEPTOS "
                                       "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    frmConceptos w;
    mostrar(w);
    clic(w.PanelXP1->LblMenu(0));
    teclear(w.txt[1], QStringLiteral("Otro"));
    // The whole wording of the database error is not fixed here, so the box is just answered and
    // its text is searched afterwards.
    test::messageBoxes().answer(ui::vbOK);
    QTest::keyClick(w.txt[1], Qt::Key_F9);
    ASSERT_EQ(test::messageBoxes().shown().size(), 1u);
    const ui::MessageBoxRequest &m = test::messageBoxes().shown().back();
    EXPECT_TRUE(m.text.contains(QStringLiteral("disco lleno"))) << m.text.toStdString();
    // The critical icon sets this apart from a refused code, which is shown with the information
    // icon.
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_EQ(m.title, QStringLiteral("Aviso"));
    EXPECT_EQ(w.SSTab1->currentIndex(), 1) << "the window stays on the detail";
    EXPECT_EQ(tabla(), QStringLiteral("1|Uno"));
}

TEST_F(Conceptos, DeletingAUsedConceptLeavesItsFeesTheirCode)
{
    concepto(4, "Nóminas");
    concepto(5, "Renta");
    honorario(7, 4);
    frmConceptos w;
    mostrar(w);
    // The search leaves the concept as the single row, which the deletion then acts on.
    w.TxtBusqueda->setText(QStringLiteral("nóm"));
    ASSERT_EQ(codigos(w), QStringList({"000004"}));
    // The refusal comes first, to prove that nothing is deleted before the answer.
    test::messageBoxes().expect(QStringLiteral("Va a eliminar el concepto seleccionado "), ui::vbNo);
    clic(w.PanelXP1->LblMenu(2));
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Borrar concepto "));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbInformation);
    EXPECT_EQ(test::messageBoxes().shown().back().buttons, ui::vbYesNo);
    EXPECT_EQ(tabla(), QStringLiteral("4|Nóminas\n5|Renta"));
    EXPECT_EQ(w.TxtBusqueda->text(), QString()) << "the search is cleared either way";

    // The cleared search lists both concepts again, so row 1 is selected anew; it is concept 4,
    // first in the table.
    w.ListView1->selectRow(1);
    test::messageBoxes().expect(QStringLiteral("Va a eliminar el concepto seleccionado "), ui::vbYes);
    clic(w.PanelXP1->LblMenu(2));
    EXPECT_EQ(tabla(), QStringLiteral("5|Renta"));
    // The deletion does not cascade: the fee of client 7 still holds code 4, although no concept
    // has that code any more.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT IdCliente || '|' || IdConcepto FROM HONORARIOS")), QStringLiteral("7|4"));
    EXPECT_EQ(codigos(w), QStringList({"000005"}));

    // A concept deleted from another window: no question, nothing deleted.
    BdPrincipal.execute(QStringLiteral("DELETE FROM CONCEPTOS"));
    // The list still shows concept 5, which is no longer stored. The window has to notice this
    // before asking, so the number of boxes stays at the two already shown, and the list is filled
    // again and ends empty.
    clic(w.PanelXP1->LblMenu(2));
    EXPECT_EQ(test::messageBoxes().shown().size(), 2u);
    EXPECT_EQ(w.ListView1->rows(), 0);
}

TEST_F(Conceptos, TwoClicksOnOneHeadReverseTheOrder)
{
    seis();
    frmConceptos w;
    mostrar(w);
    // Column 1 sorts by text: Alquileres, Contabilidad, Modelo 115, Nóminas, Renta, Sociedades.
    // That gives codes 8, 3, 7, 15, 20 and 105.
    clicCabecera(w, 1);
    EXPECT_EQ(codigos(w), QStringList({"000008", "000003", "000007", "000015", "000020", "000105"}));
    clicCabecera(w, 1);
    EXPECT_EQ(codigos(w), QStringList({"000105", "000020", "000015", "000007", "000003", "000008"}));
    // After the descending order, a click on the code column goes back to ascending, now by code.
    clicCabecera(w, 0);
    EXPECT_EQ(codigos(w), QStringList({"000003", "000007", "000008", "000015", "000020", "000105"}))
        << "a later click reverses again";
}

TEST_F(Conceptos, LeavingTheDetailDropsChangesWithoutAQuestionAndEscCloses)
{
    seis();
    frmConceptos w;
    mostrar(w);
    w.ListView1->selectRow(2);
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    // The detail shows the plain number 15, where the list pads it to 000015.
    ASSERT_EQ(w.txt[0]->text(), QStringLiteral("15"));
    EXPECT_FALSE(w.PanelXP1->LblMenu(3)->isEnabled()) << "loading is not an edit";
    reemplazar(w.txt[1], QStringLiteral("cambiado"));
    // Clicks the tab itself, as a user leaving the detail would, with an edit still unsaved.
    QTest::mouseClick(w.SSTab1->tabBar(), Qt::LeftButton, {}, w.SSTab1->tabBar()->tabRect(0).center());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.ListView1->selectedRow(), 2) << "the position is selected again";
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Texto FROM CONCEPTOS WHERE IdConcepto = 15")), QStringLiteral("Nóminas"));

    QTest::keyClick(w.ListView1, Qt::Key_Insert);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0) << "Insert is no key of this window";
    // F3 has no check of its own; the window must still close with Escape afterwards and no
    // message may have appeared.
    QTest::keyClick(w.ListView1, Qt::Key_F3);
    QTest::keyClick(w.ListView1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Neither dropping the edit nor closing the window asked anything.
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

TEST_F(Conceptos, EachCommandOpensAnotherWindow)
{
    billing::RegistrarDatosFacturacion();
    // Confirms that the name is known, so a failure below points to the opening and not to the
    // registration.
    ASSERT_TRUE(billing::VentanaRegistrada(QStringLiteral("frmConceptos")));
    ASSERT_TRUE(billing::AbrirVentana(QStringLiteral("frmConceptos"), billing::Apertura::NuevaSinEsperar, nullptr));
    ASSERT_TRUE(billing::AbrirVentana(QStringLiteral("frmConceptos"), billing::Apertura::NuevaSinEsperar, nullptr));
    QList<frmConceptos *> abiertas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<frmConceptos *>(w); c && c->isVisible())
            abiertas << c;
    // The windows are gathered first and closed afterwards, so both are known to have been open
    // together.
    ASSERT_EQ(abiertas.size(), 2);
    // Opening must not leave an override cursor behind, since it would apply to the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back";
    for (frmConceptos *c : abiertas)
        c->close();
    // Carries out deletions the closed windows left for the event loop, which does not run here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

TEST_F(Conceptos, AConceptAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    concepto(1, "Uno");
    frmConceptos w;
    mostrar(w);
    w.ListView1->selectRow(1);
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    ASSERT_EQ(w.txt[1]->text(), QStringLiteral("Uno"));
    reemplazar(w.txt[1], QStringLiteral("Asesoría"));
    // The other seat changes the short text while this window edits the long one. It is a conflict
    // all the same: the comparison covers more than the edited field.
    sqlite(QStringLiteral("UPDATE CONCEPTOS SET TextoCorto = 'Ases.' WHERE IdConcepto = 1"));
    // No: nothing written, the detail keeps what was typed and its mark.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    QTest::keyClick(w.txt[1], Qt::Key_F9);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Texto || '|' || TextoCorto FROM CONCEPTOS")), QStringLiteral("Uno|Ases."));
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.txt[1]->text(), QStringLiteral("Asesoría"));
    // The third digit of estado() is the state of Grabar.
    EXPECT_EQ(estado(w).mid(2, 1), QStringLiteral("1")) << "Grabar stays enabled";
    // Yes: the stored concept is shown again, which then saves.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    // The typed text is dropped and both fields show the stored values, including the other seat's
    // "Ases.".
    QTest::keyClick(w.txt[1], Qt::Key_F9);
    EXPECT_EQ(w.txt[1]->text(), QStringLiteral("Uno"));
    EXPECT_EQ(w.txt[2]->text(), QStringLiteral("Ases."));
    // The reloaded concept is the new starting point, so the same edit now saves without a
    // question.
    reemplazar(w.txt[1], QStringLiteral("Asesoría"));
    QTest::keyClick(w.txt[1], Qt::Key_F9);
    // Both changes survive: the text from this window and the short text from the other seat.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Texto || '|' || TextoCorto FROM CONCEPTOS")), QStringLiteral("Asesoría|Ases."));
}

} // namespace
