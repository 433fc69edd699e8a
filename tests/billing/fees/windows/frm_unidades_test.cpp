// The unit register driven with keys and clicks over a real SQLite file: every client's rows
// listed with their count and filter, a new row saved with F9, and the import from a file
// chosen in the dialog (cancelled, missing, imported with the lines left out listed), checked
// with sqlite3; and its opening from the main window's registry, a new window each time.
#include "billing/fees/windows/frm_unidades.h"

#include "billing/data/programvalues.h"
#include "billing/data/versionfila.h"
#include "billing/fees/windows/modelounidades.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/text/codepage.h"
#include "platform/ui/twips.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/scriptedpickers.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup when a QString comparison fails, so it has to
// stand in the global namespace with QString and not in the unnamed one below. It is inline
// because another test source defines the same function.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using billing::BdPrincipal;
using billing::Frm_Unidades;
using billing::ModeloUnidades;

// Drives the register through its widgets while the stored rows are read by a separate sqlite3
// process, so a check does not depend on what the window believes it saved. Rows a test needs at
// opening go in through datos() before the window is built, mostrar() then activates the window,
// and answers to dialogs and message boxes are queued ahead of the key or click that raises them.
class Registro : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        test::crearBaseDatosFacturacion(dir, {"UNIDADES", "CLAVES"});
        // Kept so that the sqlite3 program opens the same file as BdPrincipal.
        ruta = billing::RutaBaseDatos;
    }
    void TearDown() override
    {
        // BdPrincipal outlives the fixture, so it is closed here and the next test starts without
        // this test's file open.
        BdPrincipal.close();
        test::ScriptedTest::TearDown();
    }
    static void datos(const QString &sql) { BdPrincipal.executeScript(sql); }
    static void mostrar(QWidget &w)
    {
        // Focus checks and key handling need an active window: hasFocus() stays false for a box in
        // a window that is not active.
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static QStringList lista(const Frm_Unidades &w)
    {
        QStringList r;
        // List rows count from 1. An empty field still leaves its separator, so a row without a
        // company reads "IVA|202401||3".
        for (int i = 1; i <= w.ListView1->rows(); ++i)
            r << w.ListView1->rowText(i) + u'|' + w.ListView1->subItem(i, 1) + u'|' + w.ListView1->subItem(i, 2) + u'|'
                    + w.ListView1->subItem(i, 3);
        return r;
    }
    static void escribir(QWidget *campo, const QString &texto)
    {
        // Each character is narrowed to a char, so this suits plain ASCII text; accented letters
        // need a key event that carries their text.
        for (QChar c : texto)
            QTest::keyClick(campo, char(c.unicode()));
    }
    static void reemplazar(QLineEdit *campo, const QString &texto)
    {
        // With everything selected, the first key typed replaces the old content instead of adding
        // to it.
        campo->setFocus();
        campo->selectAll();
        escribir(campo, texto);
    }
    QString filas() const
    {
        // ORDER BY ID fixes the order of the rows for the comparison, and trimmed() drops the
        // newline that sqlite3 prints last.
        return QString::fromUtf8(test::runTool(QStringLiteral("sqlite3"),
                                               {ruta, QStringLiteral("SELECT CLAVE || '|' || PERIODOYYYYMM || '|' || "
                                                                     "EMPRESAZVK || '|' || UNIDADES FROM UNIDADES "
                                                                     "ORDER BY ID")}))
            .trimmed();
    }
    void importar(Frm_Unidades &w, std::optional<QString> fichero)
    {
        // The answer must be queued first, because the click opens the dialog before it returns.
        // An empty optional plays the user cancelling.
        test::dialogs().openFiles.push_back(std::move(fichero));
        QTest::mouseClick(w.LblMenuImportar, Qt::LeftButton);
    }

    test::TempProgramDir dir;
    QString ruta;
};

TEST_F(Registro, EveryRowIsListedWithItsCountAndTheFilter)
{
    // The three rows cover a count with decimals, a month that the filter must drop and an empty
    // company.
    datos(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) VALUES "
                         "('ACTAUT', '202401', '000012', 2.5), ('NOM', '202312', '999999', 1), "
                         "('IVA', '202401', '', 3);"));
    Frm_Unidades w;
    mostrar(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Unidades"));
    EXPECT_EQ(w.PicCabeza1->titulo(), QStringLiteral("Unidades"));
    EXPECT_EQ(w.PicCabeza1->subtitulo(), QStringLiteral("Registro de unidades para computo de honorarios"));
    EXPECT_EQ(w.PanelXP1->LblMenu(5)->text(), QStringLiteral("Importar"));
    // It opens at its minimum height, which holds the left panel with its extra action, and as
    // wide as its four columns need beside that panel.
    EXPECT_EQ(w.minimumSize(), QSize(ui::twipsToPixelsX(8940), ui::twipsToPixelsY(1005 + 4860 + 120)));
    EXPECT_EQ(w.height(), w.minimumHeight());
    // The sum is 11515 twips, more than the 8940 of the minimum width, so the window opens wider
    // than its minimum.
    EXPECT_EQ(w.width(), ui::twipsToPixelsX(3465 + 300 + 250 + 1500 + 1800 + 2400 + 1500 + 300));
    EXPECT_EQ(lista(w), QStringList({"ACTAUT|202401|000012|2,5", "NOM|202312|999999|1", "IVA|202401||3"}));
    EXPECT_EQ(w.lbl_info->text(), QStringLiteral("3 registros en la lista."));
    // "2024" is found in the month 202401 of the first and third rows; 202312 does not contain it.
    // The count below follows the filtered list, 2 and not 3.
    reemplazar(w.TxtBusqueda, QStringLiteral("2024"));
    EXPECT_EQ(lista(w), QStringList({"ACTAUT|202401|000012|2,5", "IVA|202401||3"}));
    EXPECT_EQ(w.lblFiltro->text(), QStringLiteral("Fitrado por:\n2024"));
    EXPECT_EQ(w.lbl_info->text(), QStringLiteral("2 registros en la lista."));
}

TEST_F(Registro, ANewRowStartsEmptyAndF9SavesIt)
{
    Frm_Unidades w;
    mostrar(w);
    // With no rows there is no detail to show, so the tab is disabled; the keypad plus must still
    // be able to open it for a new row.
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
    QTest::keyClick(w.ListView1, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    const auto &t = w.Modelo().txtUnidades;
    for (QLineEdit *caja : t)
        EXPECT_EQ(caja->text(), QString());
    EXPECT_TRUE(t[ModeloUnidades::kClave]->hasFocus());
    // Entry 3 of the panel saves. It stays disabled until something in the detail changes.
    EXPECT_FALSE(w.PanelXP1->LblMenu(3)->isEnabled());
    // The picker's key is kept whole, longer than what can be typed.
    auto pickers = test::installScriptedPickers();
    pickers->choose(QStringLiteral("ACTAUTONOM"), QStringLiteral("Autónomos"));
    QTest::mouseClick(w.Modelo().botonClave, Qt::LeftButton);
    EXPECT_EQ(pickers->asked.back().titulo, QStringLiteral("Lista de claves"));
    EXPECT_EQ(t[ModeloUnidades::kClave]->text(), QStringLiteral("ACTAUTONOM"));
    // A key filled in by the picker counts as an edit just as typing does, so saving is enabled
    // already.
    ASSERT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled());
    reemplazar(t[ModeloUnidades::kPeriodo], QStringLiteral("202401"));
    reemplazar(t[ModeloUnidades::kEnlace], QStringLiteral("000042"));
    reemplazar(t[ModeloUnidades::kUnidades], QStringLiteral("7"));
    ASSERT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled());
    // F9 in the last box saves, returns to the list and fills it again, which the count of 1
    // confirms.
    QTest::keyClick(t[ModeloUnidades::kUnidades], Qt::Key_F9);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(filas(), QStringLiteral("ACTAUTONOM|202401|000042|7"));
    EXPECT_EQ(w.lbl_info->text(), QStringLiteral("1 registros en la lista."));
}

TEST_F(Registro, TheImportTellsWhatItDidAndWhatItLeftOut)
{
    datos(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) VALUES "
                         "('ACTEMP', '202401', '000042', 3);"));
    Frm_Unidades w;
    mostrar(w);
    // Cancelling the dialog is reported with a message, and the test expects it before anything
    // else is imported.
    test::messageBoxes().expect(QStringLiteral("Cancelado por el usuario"));
    importar(w, std::nullopt);
    ASSERT_FALSE(test::dialogs().asked.empty());
    EXPECT_EQ(test::dialogs().asked.back().title, QStringLiteral("Seleccione el fichero a importar"));
    EXPECT_EQ(test::dialogs().asked.back().detail, QStringLiteral("|*.csv (*.csv)"));
    test::messageBoxes().expect(QStringLiteral("No se localizó el fichero"));
    importar(w, dir.path() + QStringLiteral("/no_existe.csv"));
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Aviso"));

    const QString fichero = dir.path() + QStringLiteral("/unidades.csv");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four lines for four outcomes: the heading fails because UNIDADES is no number, actemp
    // matches the stored ACTEMP in another case and replaces its 3 with 7, AÑO is new, and the
    // last line has three fields instead of four. The Ñ is written as one Windows-1252 byte, so
    // the import has to decode that code page.
    f.write(text::encode(QStringLiteral("CLAVE;PERIODO;ENLACE;UNIDADES\r\nactemp;202401;000042;7\r\nAÑO;202402;000042;2,5\r\n"
                                        "ACT;202402;000042\r\n"),
                         text::CodePage::Windows1252));
    // Closing flushes the buffered bytes; the import opens the file by its path and could
    // otherwise find it empty.
    f.close();
    test::messageBoxes().expect(QStringLiteral("Proceso concluido\nLíneas importadas: 2\nLíneas descartadas: 2"));
    importar(w, fichero);
    // Line numbers count from 1 and include the heading, so the line with missing fields is number
    // 4.
    EXPECT_EQ(test::messageBoxes().shown().back().detail,
              QStringLiteral("Línea 1: unidades no válidas\nLínea 4: faltan campos"));
    // ACTEMP appears once, so the import updated the count instead of adding a second row. The 2,5
    // of the file is stored as 2.5 and listed with a comma again.
    EXPECT_EQ(filas(), QStringLiteral("ACTEMP|202401|000042|7\nAÑO|202402|000042|2.5"));
    EXPECT_EQ(lista(w), QStringList({"ACTEMP|202401|000042|7", "AÑO|202402|000042|2,5"}));
}

TEST_F(Registro, EachCommandOpensANewWindow)
{
    // AbrirVentana finds the window by its name, so the registration has to come first.
    billing::RegistrarDatosFacturacion();
    ASSERT_TRUE(billing::AbrirVentana(QStringLiteral("Frm_Unidades"), billing::Apertura::NuevaSinEsperar, nullptr));
    ASSERT_TRUE(billing::AbrirVentana(QStringLiteral("Frm_Unidades"), billing::Apertura::NuevaSinEsperar, nullptr));
    int abiertas = 0;
    // topLevelWidgets() returns a list of its own, so closing windows with Escape during the loop
    // does not disturb it. Hidden windows are not counted.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *u = qobject_cast<Frm_Unidades *>(w); u && u->isVisible()) {
            ++abiertas;
            QTest::keyClick(u->ListView1, Qt::Key_Escape);
        }
    EXPECT_EQ(abiertas, 2);
    // No event loop runs here, so deletions left for later by the closed windows are carried out
    // by hand before looking again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Frm_Unidades *>(w) && w->isVisible());
}

} // namespace

namespace {

// The same conflict is answered twice. After No the typed 5 stays and the next F9 must ask again;
// after Yes the stored 3 replaces it. In neither case does the 5 reach the table.
TEST_F(Registro, ARowAnotherSeatChangedSinceItWasOpenedIsNotWrittenOver)
{
    datos(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) VALUES "
                         "('NOM', '202401', '000012', 2);"));
    Frm_Unidades w;
    mostrar(w);
    w.ListView1->selectRow(1);
    // Return opens the selected row in the detail while it still holds 2; that is the state a
    // later save is compared with.
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    const auto &t = w.Modelo().txtUnidades;
    reemplazar(t[ModeloUnidades::kUnidades], QStringLiteral("5"));
    // A second process plays the other seat. It changes the row behind the window, after the 5 was
    // typed and before it is saved.
    test::runTool(QStringLiteral("sqlite3"), {ruta, QStringLiteral("UPDATE UNIDADES SET UNIDADES = 3")});
    // No: nothing written, the detail keeps what was typed and its mark.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    QTest::keyClick(t[ModeloUnidades::kUnidades], Qt::Key_F9);
    EXPECT_EQ(filas(), QStringLiteral("NOM|202401|000012|3"));
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(t[ModeloUnidades::kUnidades]->text(), QStringLiteral("5"));
    // Saving stays enabled because the edit is still pending, so the user can try again.
    EXPECT_TRUE(w.PanelXP1->LblMenu(3)->isEnabled());
    // Yes: the stored row is shown again.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    // Declining did not take the other seat's row as the new starting point, so the same F9 meets
    // the same conflict.
    QTest::keyClick(t[ModeloUnidades::kUnidades], Qt::Key_F9);
    EXPECT_EQ(t[ModeloUnidades::kUnidades]->text(), QStringLiteral("3"));
    // Yes reloads the row and writes nothing: the 3 is the other seat's value.
    EXPECT_EQ(filas(), QStringLiteral("NOM|202401|000012|3"));
}

} // namespace
