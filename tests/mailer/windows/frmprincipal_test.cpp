// Corvessa's main window, started in-process in temporary program folders and driven with
// the mouse and keys: start-up in both modes and its failures, the temporary database, the
// list with its tabs, search, sorting and labels, the action labels and the popup menu.
#include "common/windows/panelxp.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/modulocorreo.h"
#include "mailer/registroacciones.h"
#include "mailer/valorescorvessa.h"
#include "mailer/windows/bandacabecera.h"
#include "mailer/windows/etiquetasaccion.h"
#include "mailer/windows/frmprincipal.h"
#include "mailer/windows/listacorreo.h"
#include "mailer/windows/registrocorreo.h"
#include "tests/support/modal.h"
#include "platform/ui/twips.h"
#include "tests/support/instalacioncorreo.h"
#include "tests/support/scripted.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mailer;

namespace {

// The year is part of the folder and the month is read from the file name:
// 000123_20240210_000004_P.PDF lies here beside the January documents but shows under the February
// tab.
const QString kCarpeta = QStringLiteral("Datos/FacturasPorEmail/2024/");

class Principal : public test::ScriptedTest {
protected:
    // With the clock held at 15 January 2024, the year tabs run from 2024 back to 2020 and the
    // first month tab is the current one. On the real date the January documents of facturas()
    // would drop out of the opening view.
    void SetUp() override
    {
        test::clock().current = QDateTime(QDate(2024, 1, 15), QTime(9, 30));
    }
    void facturas()
    {
        db::Database bd = inst.baseFacturacion();
        inst.cliente(bd, 123, QStringLiteral("Norte"), {{QStringLiteral("a@norte.es"), 1}});
        // An address made only of blanks, which the list has to show as an empty cell.
        inst.cliente(bd, 124, QStringLiteral("Este"), {{QStringLiteral("   "), 0}});
        inst.cliente(bd, 125, QStringLiteral("Oeste"), {{QStringLiteral("o@oeste.es"), 0}});
        inst.documento(kCarpeta + QStringLiteral("000124_20240131_000002_P.PDF"), 9000);
        inst.documento(kCarpeta + QStringLiteral("000123_20240110_000001_P.PDF"), 3000);
        // The ENVIADO in the name is what sets this document apart: its row gets icon 2 where a
        // plain name gets icon 1.
        inst.documento(kCarpeta + QStringLiteral("000125_20240120_000003_P.ENVIADO.PDF"), 6000);
        inst.documento(kCarpeta + QStringLiteral("000123_20240210_000004_P.PDF"), 1000);
    }
    // First-column texts from top to bottom as the list holds them, so one comparison checks both
    // the content and the order. Rows count from 1, and an empty list gives an empty result.
    QStringList textos() const
    {
        QStringList r;
        for (int i = 1; i <= ventana->Lv()->filas(); ++i)
            r << ventana->Lv()->texto(i);
        return r;
    }
    // The window is stored before Form_Load runs, so the pointer is set even when loading fails. A
    // failed ASSERT leaves only this helper, not the test that called it, which goes on with a
    // window that did not load.
    void cargar()
    {
        ventana = std::make_unique<frmPrincipal>();
        ASSERT_TRUE(ventana->Form_Load());
    }
    // Columns count from 1 here, as in the list's own calls, while the header's sections count
    // from 0. The click goes to the viewport, which is where a header takes its mouse events, 5
    // pixels inside the section so that it stays clear of the border with the one before.
    void clicEnCabecera(int columna)
    {
        QHeaderView *h = ventana->Lv()->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(columna - 1) + 5, h->height() / 2));
    }

    // Declared before the window, and so destroyed after it: members go in reverse order, and the
    // window must be gone before its program folder is.
    test::InstalacionCorreo inst;
    std::unique_ptr<frmPrincipal> ventana;
};

// Billing mode follows from the billing database that facturas() creates; nothing else selects it.
// The document type box then holds a single entry and stays hidden.
TEST_F(Principal, BillingModeStartsShowingTheMonthOfTheClock)
{
    facturas();
    // Only the server name is stored, so the port 25 checked at the end has to come from the
    // default.
    inst.grabar(QStringLiteral("servidor"), QStringLiteral("Servidor"), QStringLiteral("smtp.despacho.es"));
    cargar();
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Envío de documentos por e-mail"));
    EXPECT_FALSE(ventana->Combo1()->isVisible());
    EXPECT_EQ(ventana->Combo1()->currentText(), QStringLiteral("FACTURAS"));
    EXPECT_EQ(ventana->Combo1()->count(), 1);

    QStringList anios, meses;
    for (int i = 0; i < ventana->TabAnos()->count(); ++i)
        anios << ventana->TabAnos()->tabText(i);
    for (int i = 0; i < ventana->TabMeses()->count(); ++i)
        meses << ventana->TabMeses()->tabText(i);
    EXPECT_EQ(anios, (QStringList{"2024", "2023", "2022", "2021", "2020"}));
    EXPECT_EQ(ventana->TabAnos()->currentIndex(), 0);
    EXPECT_EQ(meses.size(), 13);
    EXPECT_EQ(meses.last(), QStringLiteral("TODOS"));
    EXPECT_EQ(ventana->TabMeses()->currentIndex(), 0) << "January";

    ListaCorreo *lv = ventana->Lv();
    QStringList titulos;
    for (int c = 0; c < lv->columnCount(); ++c)
        titulos << lv->headerItem()->text(c);
    EXPECT_EQ(titulos, (QStringList{"Destinatario", "Email", "Periodo", "Documento", "Tamaño", "YYYYMMDD"}));
    EXPECT_TRUE(lv->isColumnHidden(5));
    // The period as wide as its value needs, no wider than its design.
    EXPECT_LE(lv->columnWidthTwips(3), 2011 - 2011 % 15);
    // Both limits are on the Periodo column, which is 3 for columnWidthTwips and 2 for the header.
    // The upper one is 2011 twips cut down to whole pixels of 15 twips, that is 2010; the lower
    // one is the drawn width of a full date.
    EXPECT_GT(lv->header()->sectionSize(2), lv->fontMetrics().horizontalAdvance(QStringLiteral("31/01/2024")));
    EXPECT_EQ(lv->fila(1)->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(lv->fila(1)->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The February document of customer 123 is left out, so that customer has one row and not two.
    EXPECT_EQ(textos(), (QStringList{"00123 NORTE", "00124 ESTE", "00125 OESTE"}));
    EXPECT_EQ(lv->subItem(1, 1), QStringLiteral("a@norte.es"));
    EXPECT_EQ(lv->subItem(2, 1), QString()) << "an address of blanks is empty";
    // 9000 bytes are 8.79 times 1024, and the list drops the fraction.
    EXPECT_EQ(lv->subItem(2, 4), QStringLiteral("8 KB"));
    EXPECT_EQ(lv->subItem(1, 5), QStringLiteral("20240110"));
    EXPECT_EQ(lv->icono(3), 2);
    EXPECT_EQ(lv->icono(1), 1);
    EXPECT_FALSE(lv->fila(1)->icon(0).isNull());
    // The tag of a row carries the full path of its document, which the visible columns do not
    // show.
    EXPECT_EQ(lv->tag(1), inst.dir.file(kCarpeta + QStringLiteral("000123_20240110_000001_P.PDF")));
    // Selected and checked are separate states: a fill selects row 1 but ticks nothing, so the
    // count of chosen documents starts at 0.
    EXPECT_EQ(lv->filaSeleccionada(), 1) << "the first row is selected after a fill";
    EXPECT_FALSE(lv->marcada(1));
    EXPECT_EQ(ventana->lblCuenta()->text(), QStringLiteral("Nº de documentos:  3"));
    EXPECT_EQ(ventana->lblFacSel()->text(), QStringLiteral("Documentos seleccionadas: 0"));
    EXPECT_EQ(ventana->lblDetalle()->text(), QStringLiteral("Documentos"));
    EXPECT_EQ(ventana->focusWidget(), ventana->txtBusqueda());

    // The temporary database and the settings of the sending run.
    EXPECT_TRUE(QFileInfo::exists(inst.dir.file(QStringLiteral("TEMPORAL.MDB"))));
    EXPECT_EQ(Valores.Correo.CorreoServidor, QStringLiteral("smtp.despacho.es"));
    EXPECT_EQ(Valores.Correo.CorreoPuerto, 25);
}

// A payroll database in place of the billing one turns the window to payroll. The types are
// compared as a whole list, so their order counts too.
TEST_F(Principal, PayrollModeOffersItsSixTypesAndShowsNominas)
{
    db::Database bd = inst.baseNomina();
    inst.empleado(bd, 7, QStringLiteral("Ana"));
    // The name gives the row its data: 0000007 is matched to the employee Ana and 2401 is shown as
    // the period just as written. It agrees with the month of the fixed clock, so the row is there
    // at start-up.
    inst.documento(QStringLiteral("Nomina/publicar/NOMINAS/0000007_2401XM_12345678Z.PDF"));
    cargar();
    QStringList tipos;
    for (int i = 0; i < ventana->Combo1()->count(); ++i)
        tipos << ventana->Combo1()->itemText(i);
    EXPECT_EQ(tipos, TiposNomina());
    EXPECT_EQ(ventana->Combo1()->currentText(), QStringLiteral("NOMINAS"));
    EXPECT_FALSE(ventana->Combo1()->isVisible());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("0000007 ANA")});
    EXPECT_EQ(ventana->Lv()->subItem(1, 2), QStringLiteral("2401"));
}

// The installation is left with no database of either kind. cargar() is not used because it
// asserts that loading succeeds. The exit is recorded rather than carried out, which is why the
// test can go on to check that no window was shown and no temporary database was left behind.
TEST_F(Principal, NothingConfiguredShowsBothMessagesAndEnds)
{
    test::messageBoxes().expect(QStringLiteral("No se ha podido localizar la aplicación de origen"));
    test::messageBoxes().expect(QStringLiteral("Ruta de la BBDD no configurada"));
    frmPrincipal v;
    EXPECT_FALSE(v.Form_Load());
    EXPECT_TRUE(test::exits().exited());
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(QFileInfo::exists(inst.dir.file(QStringLiteral("TEMPORAL.MDB"))));
}

TEST_F(Principal, AnExistingTemporaryDatabaseIsLeftUntouched)
{
    facturas();
    // Lower case on purpose: the window creates TEMPORAL.MDB when there is none, and on a file
    // system that tells case apart a plain lookup would miss this file and make a second one.
    const QString temporal = inst.dir.file(QStringLiteral("temporal.mdb"));
    {
        // The inner block ends the life of this database object before the file's bytes are read
        // for the later comparison.
        db::Database t = db::Database::create(temporal);
        CrearTablaInforme(temporal, QStringLiteral("INFORMETMP2008"), QStringLiteral("INFORMETMP2008"));
        t.execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1) VALUES ('de Brenovia')"));
    }
    const QByteArray antes = inst.dir.read(QStringLiteral("temporal.mdb"));
    cargar();
    EXPECT_EQ(inst.dir.read(QStringLiteral("temporal.mdb")), antes);
    EXPECT_FALSE(QFileInfo::exists(inst.dir.file(QStringLiteral("TEMPORAL.MDB"))) && !QFileInfo(temporal).exists());
    // The listing must hold exactly one name, still in lower case; a second file differing only in
    // case would appear as another entry.
    EXPECT_EQ(QDir(inst.dir.path()).entryList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB")}, QDir::Files),
              QStringList{QStringLiteral("temporal.mdb")});
}

// Follows one window through search, month and year. The rows expected at each step come from the
// four documents of facturas(), and the two labels have to keep up with the list.
TEST_F(Principal, TabsAndSearchRefillTheList)
{
    facturas();
    cargar();
    // Typed in lower case, yet it finds OESTE and the label repeats it in capitals. ESTE does not
    // match, since it lacks the leading O.
    QTest::keyClicks(ventana->txtBusqueda(), QStringLiteral("oes"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("00125 OESTE")});
    EXPECT_EQ(ventana->lblDetalle()->text(), QStringLiteral("Documentos    Filtrado por: OES"));
    ventana->TabMeses()->setCurrentIndex(1);
    EXPECT_EQ(ventana->txtBusqueda()->text(), QString()) << "a tab empties the search";
    EXPECT_EQ(textos(), QStringList{QStringLiteral("00123 NORTE")});
    ventana->TabMeses()->setCurrentIndex(12);
    EXPECT_EQ(ventana->Lv()->filas(), 4);
    ventana->TabAnos()->setCurrentIndex(1);
    EXPECT_EQ(ventana->Lv()->filas(), 0);
    EXPECT_EQ(ventana->lblCuenta()->text(), QStringLiteral("Nº de documentos:  0"));
    // Rows count from 1, so 0 means that no row is selected.
    EXPECT_EQ(ventana->Lv()->filaSeleccionada(), 0);
}

// The direction belongs to the list and not to a column: the first click sorts ascending and each
// later one reverses it, whichever header is clicked. The four clicks here give ascending,
// descending, ascending, descending.
TEST_F(Principal, SortingReversesAtEveryClickAndHoldsThroughRefills)
{
    facturas();
    cargar();
    clicEnCabecera(3); // Periodo
    // By date the rows are 10, 20 and 31 January, which puts customer 125 ahead of 124 and so
    // differs from the order at start-up.
    EXPECT_EQ(textos(), (QStringList{"00123 NORTE", "00125 OESTE", "00124 ESTE"}));
    clicEnCabecera(3);
    EXPECT_EQ(textos(), (QStringList{"00124 ESTE", "00125 OESTE", "00123 NORTE"}));
    // Going to another tab and back forces two refills; setting the index a tab bar already has
    // would signal no change.
    ventana->TabMeses()->setCurrentIndex(12);
    ventana->TabMeses()->setCurrentIndex(0);
    EXPECT_EQ(textos(), (QStringList{"00124 ESTE", "00125 OESTE", "00123 NORTE"})) << "a refill keeps the order";
    EXPECT_EQ(ventana->Lv()->filaSeleccionada(), 1);
    clicEnCabecera(1); // another column of a sorted list reverses the order too
    EXPECT_EQ(ventana->Lv()->orden(), Qt::AscendingOrder);
    EXPECT_EQ(textos(), (QStringList{"00123 NORTE", "00124 ESTE", "00125 OESTE"}));
    clicEnCabecera(2);
    EXPECT_EQ(ventana->Lv()->orden(), Qt::DescendingOrder);
    EXPECT_EQ(textos(), (QStringList{"00125 OESTE", "00123 NORTE", "00124 ESTE"}));
}

// The flag is global and nothing in the loop but the first line clears it, so each round resets
// it; otherwise the first Escape would make the later rounds pass by itself.
TEST_F(Principal, EscapeSetsTheStopFlagWhereverTheFocusIs)
{
    facturas();
    cargar();
    for (QWidget *w : std::initializer_list<QWidget *>{ventana->txtBusqueda(), ventana->Lv(), ventana.get()}) {
        Valores.CancelarEnvio = false;
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(Valores.CancelarEnvio) << w->objectName().toStdString();
    }
    Valores.CancelarEnvio = false;
    // A widget with no parent, outside the main window, to show that the key is not caught for the
    // whole application.
    QWidget otra;
    QTest::keyClick(&otra, Qt::Key_Escape);
    EXPECT_FALSE(Valores.CancelarEnvio) << "keys of other windows do not count";
}

// Ticks a row once by mouse and once by keyboard, since each route has to refresh the label. The
// label's wording differs between the two, and also from the one at start-up, and it is compared
// in full.
TEST_F(Principal, CheckedCountsShowAfterClicksAndKeys)
{
    facturas();
    cargar();
    ListaCorreo *lv = ventana->Lv();
    const QRect fila = lv->visualItemRect(lv->fila(2));
    // The check box sits at the left of the row.
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, QPoint(fila.left() + 10, fila.center().y()));
    EXPECT_TRUE(lv->marcada(2));
    EXPECT_EQ(ventana->lblFacSel()->text(), QStringLiteral("documentos selecionados: 1"));
    lv->setFocus();
    // Space acts on the current row. Left on row 2 it would take away the tick just made, and the
    // count would fall to 0 instead of rising to 2.
    lv->seleccionar(1);
    QTest::keyClick(lv, Qt::Key_Space);
    EXPECT_EQ(ventana->lblFacSel()->text(), QStringLiteral("Facturas seleccionadas: 2"));
    EXPECT_EQ(ventana->ContarSeleccionados(), 2);
}

TEST_F(Principal, TheWindowSnapsToItsSmallestSizeAndTheListFollowsItsWidth)
{
    facturas();
    cargar();
    // The design size can be below the minimum, 11640 against 11760 twips in width, and then the
    // minimum wins; expandedTo takes the larger value in each direction.
    EXPECT_EQ(ventana->size(), QSize(ui::twipsToPixelsX(11640), ui::twipsToPixelsY(8070)).expandedTo(ventana->minimumSize()));
    ventana->resize(300, 200);
    // Lets pending resize events be handled before the size and the layout are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana->size(), QSize(ui::twipsToPixelsX(11760), ui::twipsToPixelsY(8265)));
    ventana->resize(1200, 800);
    QCoreApplication::processEvents();
    ListaCorreo *lv = ventana->Lv();
    EXPECT_EQ(lv->width(), ventana->GRADIENTE()->width() - ui::twipsToPixelsX(100));
    EXPECT_EQ(ventana->TabMeses()->width(), ventana->GRADIENTE()->width());
    // At 15 twips a pixel, 1200 less 229 less 23 leaves 948 pixels for the banner; the month tabs,
    // the list and the search box take their widths from it.
    EXPECT_EQ(ventana->GRADIENTE()->width(), 1200 - ui::twipsToPixelsX(3435) - ui::twipsToPixelsX(350));
    EXPECT_EQ(ventana->txtBusqueda()->width(), lv->width());
    const int resto = ui::pixelsToTwipsX(lv->width()) - lv->columnWidthTwips(3) - lv->columnWidthTwips(4)
        - lv->columnWidthTwips(5) - 330;
    // What the period, document and size columns leave over, less 330 twips, is split in half
    // between recipient and address. The tolerance of 15 twips is one pixel, lost when halves are
    // rounded.
    EXPECT_NEAR(lv->columnWidthTwips(1), resto / 2, 15);
    EXPECT_EQ(lv->columnWidthTwips(1), lv->columnWidthTwips(2));
    EXPECT_EQ(ventana->PicCabeza()->logo()->x(), 1200 - ui::twipsToPixelsX(1200));
}

TEST_F(Principal, PanelsStackAndLabelsActThroughTheRegistry)
{
    facturas();
    // The registered action holds these locals by reference, so it may run only while this test
    // does.
    int vistas = 0;
    VentanaDocumentos *recibida = nullptr;
    // Both actions are registered before cargar(), because the labels and menu entries are
    // expected to be enabled already when the window has loaded.
    RegistrarAccion(QStringLiteral("VerDocumento"), [&](VentanaDocumentos &v) { ++vistas, recibida = &v; });
    RegistrarAccion(QStringLiteral("Seleccionar TODO"), [](VentanaDocumentos &v) {
        for (int i = 1; i <= v.filas(); ++i)
            v.marcar(i, true);
    });
    cargar();
    EtiquetasAccion &lbl = *ventana->lbl_cmd();
    // What each label must show: its index, its exact caption, trailing blanks included, and
    // whether it is active. Salir is active although the test registers no action for it.
    struct Etiqueta {
        int index;
        const char *caption;
        bool activa;
    };
    const Etiqueta etiquetas[] = {{0, "Enviar", false}, {1, "Eliminar ", false}, {2, "Ver ", true},
                                  {3, "Configurar mensaje", false}, {4, "Salir", true},
                                  {5, "Mensajes masivos a usuarios", false}, {6, "Seleccionar todo", true},
                                  {7, "Deseleccionar todo", false}, {8, "Invertir selección", false},
                                  {9, "Documentos con email", false}, {10, "Pendiente de envio", false},
                                  {11, "Configurar servidor", false}};
    ASSERT_EQ(lbl.count(), 12);
    for (const Etiqueta &e : etiquetas) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(lbl[e.index]->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(lbl[e.index]->isEnabled(), e.activa);
        // Indexes 6 to 10, the ones that deal with choosing documents, belong to the second panel
        // and all the others to the first.
        EXPECT_EQ(lbl[e.index]->parentWidget(), e.index >= 6 && e.index <= 10 ? ventana->P2() : ventana->P1());
    }
    // P1 from the top: Enviar, Eliminar, Ver, Configurar servidor, Configurar mensaje, Mensajes masivos, Salir.
    std::vector<int> orden{0, 1, 2, 11, 3, 5, 4};
    // Compares each label with the next one down, because index order is not screen order: 11
    // stands between 2 and 3.
    for (size_t i = 1; i < orden.size(); ++i)
        EXPECT_LT(lbl[orden[i - 1]]->y(), lbl[orden[i]]->y());

    QTest::mouseClick(lbl[2], Qt::LeftButton);
    EXPECT_EQ(vistas, 1);
    // The action is handed the window itself, seen through its VentanaDocumentos base.
    EXPECT_EQ(recibida, static_cast<VentanaDocumentos *>(ventana.get()));
    QTest::mouseClick(lbl[1], Qt::LeftButton); // not registered: nothing
    QTest::mouseClick(lbl[6], Qt::LeftButton);
    EXPECT_EQ(ventana->ContarSeleccionados(), 3);

    // Hover: the label under the mouse, underlined and bold; the one left, plain again.
    QTest::mouseMove(lbl[2]);
    EXPECT_TRUE(lbl[2]->font().underline() && lbl[2]->font().bold());
    QTest::mouseMove(lbl[6]);
    EXPECT_TRUE(lbl[6]->font().underline());
    EXPECT_FALSE(lbl[2]->font().underline() || lbl[2]->font().bold());

    // Collapsing P1 brings P2 and P3 up, 100 twips under the panel above.
    const int hueco = ui::twipsToPixelsY(100);
    ventana->P1()->Minimize();
    // In Qt, bottom() is the last row of pixels inside a rectangle: for y 10 and height 50 it is
    // 59. The added 1 gives the first free row, 60, from which the gap is measured.
    EXPECT_EQ(ventana->P2()->y(), ventana->P1()->geometry().bottom() + 1 + hueco);
    EXPECT_EQ(ventana->P3()->y(), ventana->P2()->geometry().bottom() + 1 + hueco);
    ventana->P2()->Minimize();
    EXPECT_EQ(ventana->P3()->y(), ventana->P2()->geometry().bottom() + 1 + hueco);

    // The popup menu at the pointer, with the registered entries enabled.
    QMenu *menu = ventana->MnuCabeza();
    QStringList entradas;
    // Each entry becomes one string with its object name, text and state, and a separator becomes
    // a dash, so a single comparison covers order, wording and which entries are enabled.
    for (QAction *a : menu->actions())
        entradas << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text()
                                                                  + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
    EXPECT_EQ(entradas, (QStringList{"MnuSelTodo=Seleccionar todo", "MnuSelNada=Deseleccionar todo (off)",
                                     "MenuSelInver=Invertir selección (off)", "-", "MnuEnviardoc=Enviar documento (off)",
                                     "MnuEliminarDoc=Eliminar documento (off)", "MnuVerDoc=Ver documento", "-",
                                     "MnuPendiente=Marcar como pendiente (off)", "MnuEnviada=Marcar como enviado (off)"}));
    bool abierto = false;
    // Queued before the click because an open menu may hold the call in its own event loop, and
    // then only a timer can look at it and close it. If the click returns at once, the wait
    // further down gives the timer its turn.
    QTimer::singleShot(0, [&] {
        abierto = menu->isVisible();
        menu->close();
    });
    const QRect f = ventana->Lv()->visualItemRect(ventana->Lv()->fila(1));
    QTest::mouseClick(ventana->Lv()->viewport(), Qt::RightButton, {}, f.center());
    QTest::qWait(20);
    EXPECT_TRUE(abierto);
    // Near the right edge of the row, away from the check box on the left, so the double click
    // does not fall on it.
    QTest::mouseDClick(ventana->Lv()->viewport(), Qt::LeftButton, {}, QPoint(f.right() - 5, f.center().y()));
    EXPECT_EQ(vistas, 2) << "a double click views the document";

    QTest::mouseClick(lbl[4], Qt::LeftButton);
    EXPECT_FALSE(ventana->isVisible()) << "Salir closes the window";
}

} // namespace

namespace {

// RegistrarCorreo() has to come before cargar(): these three labels stay disabled while their
// actions are not registered.
TEST_F(Principal, TheSettingsAndNoticeWindowsOpenModallyFromTheirLabels)
{
    facturas();
    mailer::RegistrarCorreo();
    cargar();
    struct Caso {
        int etiqueta;
        const char *ventana;
    };
    for (const Caso c : {Caso{11, "FrmServidor"}, Caso{3, "frmConfigMsgFactura"}, Caso{5, "frmConfiguracion"}}) {
        SCOPED_TRACE(c.ventana);
        QLabel *l = ventana->lbl_cmd()->etiqueta(c.etiqueta);
        EXPECT_TRUE(l->isEnabled());
        bool abierta = false;
        // Set up before the click, since a modal window keeps the click from returning until it is
        // closed. The flag becomes true only if a window of the expected name did open.
        test::whenModal(QString::fromUtf8(c.ventana), [&](QWidget *w) {
            abierta = w->isModal() || w->windowModality() != Qt::NonModal;
            w->close();
        });
        QTest::mouseClick(l, Qt::LeftButton);
        EXPECT_TRUE(abierta);
    }
    // None of the windows was edited, so closing them must raise no question.
    EXPECT_TRUE(test::messageBoxes().shown().empty());
}

} // namespace
