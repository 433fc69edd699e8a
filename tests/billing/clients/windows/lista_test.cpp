// The client list pane in the real window: the search by keys, the modes, moving between
// clients, the question on unsaved changes, the sort, the popup menu and the splitter.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using test::VentanaClientes;

// Adds to the base window nine clients, eight active and one with a Cese date, so the expected
// counts are 8 for the active list and 9 for all.
class ListaClientes : public VentanaClientes {
protected:
    void SetUp() override
    {
        VentanaClientes::SetUp();
        // "12" occurs in the numbers 12, 120, 1200 and 12345, in the name of 7 and in the group of
        // 8. Client 102 has both digits but not side by side, and 9 matches by name but has
        // ceased. Changing a row changes the expected lists of several tests.
        datos(QStringLiteral(
            "INSERT INTO CLIENTES (IdCliente, nombre, Grupo, Cese) VALUES "
            "(12, 'Pepe Martín', NULL, NULL), (120, 'ANA', ' ', NULL), (1200, 'Ñandú SL', NULL, NULL), "
            "(12345, 'Luis', NULL, NULL), (102, 'Otro', 'NORTE', NULL), (7, 'Taller 12 SL', NULL, NULL), "
            "(8, 'Berta', 'zona 12', NULL), (9, 'Cerrado 12', NULL, '2020-05-01'), (10, 'pepa', NULL, NULL);"));
    }
    // Clearing first removes the previous search. The text is then typed key by key, so "12"
    // passes through the results for "1".
    void buscar(const QString &texto)
    {
        v->TxtBuscaClientes->clear();
        enfocar(v->TxtBuscaClientes);
        escribir(texto);
    }
};

TEST_F(ListaClientes, EachKeystrokeSearchesAndShowsTheFirstMatch)
{
    abrir();
    EXPECT_EQ(v->lblpicclientes->text(), QStringLiteral("Lista de clientes en alta (8)"));
    // Rows are expected in number order. Three blanks match all eight active clients, "PEP" finds
    // both "pepa" and "Pepe Martín", and "zona" finds client 8 by its group. "ñandú" has to match
    // "Ñandú SL", a case fold that SQLite's built-in LIKE does not do for letters outside ASCII.
    const struct {
        const char *texto;
        QStringList filas;
    } casos[] = {
        {"12", {"000007", "000008", "000012", "000120", "001200", "012345"}},
        {"   ", {"000007", "000008", "000010", "000012", "000102", "000120", "001200", "012345"}},
        {"PEP", {"000010", "000012"}},
        {"ana", {"000120"}},
        {"ñandú", {"001200"}},
        {"zona", {"000008"}},
    };
    for (const auto &c : casos) {
        buscar(QString::fromUtf8(c.texto));
        EXPECT_EQ(filas(), c.filas) << c.texto;
        // Rows count from 1, so this is the first match.
        EXPECT_EQ(v->lvClientes->selectedRow(), 1) << c.texto;
        // The record's number is padded to six digits, 7 becoming "000007", to compare it with the
        // first row: list, selection and record must agree.
        EXPECT_EQ(QStringLiteral("%1").arg(v->IdClienteFicha(), 6, 10, QLatin1Char('0')), c.filas.front()) << c.texto;
        EXPECT_EQ(v->lblpicclientes->text(), QStringLiteral("Lista de clientes en alta (%1)").arg(c.filas.size()));
    }
    // Nothing found: the count 0 and the new-client state.
    buscar(QStringLiteral("nadie"));
    EXPECT_EQ(v->lvClientes->rows(), 0);
    EXPECT_EQ(v->lblpicclientes->text(), QStringLiteral("Lista de clientes en alta (0)"));
    EXPECT_EQ(v->IdClienteFicha(), 0);
    EXPECT_FALSE(v->StabClientes->isTabEnabled(0));
    // "+" alone is taken out at once.
    buscar(QStringLiteral("+"));
    EXPECT_EQ(v->TxtBuscaClientes->text(), QString());
    EXPECT_EQ(v->lvClientes->rows(), 8);
}

TEST_F(ListaClientes, TheListAlwaysMatchesTheTextTheBoxHolds)
{
    abrir();
    {
        // With signals blocked the text changes without starting a refill, so the box says "12"
        // while the list still holds all rows. The block ends with the braces, before the queued
        // change is posted.
        const QSignalBlocker bloqueo(v->TxtBuscaClientes);
        v->TxtBuscaClientes->setText(QStringLiteral("12"));
    }
    // A change of the text that waits for the event loop while a fill runs: the fill lets no
    // event in, so the change refills after it, and the list ends with the box's text.
    QMetaObject::invokeMethod(
        v->TxtBuscaClientes, [this] { v->TxtBuscaClientes->setText(QStringLiteral("pepa")); }, Qt::QueuedConnection);
    // The fill takes its flag by reference and may clear it, so it needs a variable and not a
    // literal.
    bool soloEnAlta = true;
    v->CargarLvClientesIzquierda(soloEnAlta);
    // Six rows are the matches for "12". One row would mean that the queued "pepa" had run inside
    // the fill.
    EXPECT_EQ(v->lvClientes->rows(), 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(v->TxtBuscaClientes->text(), QStringLiteral("pepa"));
    EXPECT_EQ(filas(), QStringList{QStringLiteral("000010")});
    EXPECT_EQ(v->IdClienteFicha(), 10);
}

TEST_F(ListaClientes, CeasedClientsShowInRedAmongAllAndNotAmongTheActive)
{
    abrir();
    EXPECT_FALSE(filas().contains(QStringLiteral("000009")));
    billing::MDIForm1::actual()->entrada(QStringLiteral("Mnu_ver_todos_los_Clientes"))->trigger();
    EXPECT_FALSE(billing::VerSoloClientesEnAlta);
    EXPECT_EQ(v->lblpicclientes->text(), QStringLiteral("Lista de clientes  (9)"));
    // In number order the ceased client 9 comes third, after 7 and 8.
    ASSERT_EQ(v->lvClientes->rowText(3), QStringLiteral("000009"));
    EXPECT_EQ(v->lvClientes->row(3)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(v->lvClientes->row(3)->foreground(1).color(), QColor(255, 0, 0));
    // The name column ends in a blank here, as it does for "Taller 12 SL " in the sort test.
    // Neither client has a group.
    EXPECT_EQ(v->lvClientes->subItem(3, 1), QStringLiteral("Cerrado 12 "));
    EXPECT_NE(v->lvClientes->row(1)->foreground(0).color(), QColor(255, 0, 0));
    // The mode in force has its own menu entry disabled and the other one enabled.
    EXPECT_FALSE(billing::MDIForm1::actual()->entrada(QStringLiteral("Mnu_ver_todos_los_Clientes"))->isEnabled());
    EXPECT_TRUE(billing::MDIForm1::actual()->entrada(QStringLiteral("Mnu_clientes_en_Alta"))->isEnabled());
}

TEST_F(ListaClientes, AStoredNTurnsTheListToAllClientsAndClearsTheFlag)
{
    // The setting is stored before the window opens so that the first fill already follows it.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("SoloClientesEnAlta"), QStringLiteral("N"));
    abrir();
    EXPECT_EQ(v->lvClientes->rows(), 9);
    EXPECT_FALSE(billing::VerSoloClientesEnAlta);
    bool soloEnAlta = true;
    v->CargarLvClientesIzquierda(soloEnAlta);
    // The caller passed true and gets false back, so after the call the variable tells which list
    // was really loaded.
    EXPECT_FALSE(soloEnAlta);
}

TEST_F(ListaClientes, ACharacterTypedInTheListStartsASearch)
{
    abrir();
    enfocar(v->lvClientes);
    escribir(QStringLiteral("p"));
    EXPECT_EQ(foco(), v->TxtBuscaClientes);
    EXPECT_EQ(v->TxtBuscaClientes->text(), QStringLiteral("p"));
    // The cursor stands after the character that was passed on, so the next key continues the word
    // instead of going in front of it.
    EXPECT_EQ(v->TxtBuscaClientes->cursorPosition(), 1);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("000010"), QStringLiteral("000012")}));
    // Enter, Up and Down go back to the list; "+" typed in the list does nothing.
    tecla(Qt::Key_Down);
    EXPECT_EQ(foco(), v->lvClientes);
    escribir(QStringLiteral("+"));
    EXPECT_EQ(foco(), v->lvClientes);
    EXPECT_EQ(v->TxtBuscaClientes->text(), QStringLiteral("p"));
}

TEST_F(ListaClientes, AHeadingClickSortsAndTheSortStaysForLaterFills)
{
    abrir();
    // The click lands 5 pixels inside the heading of the name column.
    QTest::mouseClick(v->lvClientes->header()->viewport(), Qt::LeftButton, {},
                      QPoint(v->lvClientes->header()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(v->lvClientes->subItem(1, 1), QStringLiteral("Taller 12 SL ")); // names, descending
    buscar(QStringLiteral("12"));
    // Names in descending order: Taller, Pepe, Ñandú, Luis, Berta, ANA. Ñ sorts between L and P as
    // in the alphabet. By character code it would come first.
    EXPECT_EQ(filas(), (QStringList{"000007", "000012", "001200", "012345", "000008", "000120"}));
    EXPECT_EQ(v->lvClientes->selectedRow(), 1);
    EXPECT_EQ(v->IdClienteFicha(), 7);
    QTest::mouseClick(v->lvClientes->header()->viewport(), Qt::LeftButton, {},
                      QPoint(v->lvClientes->header()->sectionViewportPosition(0) + 5, 5));
    // Sorting by number reorders the rows found and leaves the search for "12" in place.
    EXPECT_EQ(filas(), (QStringList{"000007", "000008", "000012", "000120", "001200", "012345"}));
}

TEST_F(VentanaClientes, NextAndPreviousWalkTheListOnTheRecordPageOnly)
{
    clientes(5);
    abrir();
    // Each case gives the starting row, the buttons pressed, the row reached and whether SIGUIENTE
    // is enabled afterwards. From 3, two steps reach 5, the last row, and the button goes off.
    // From 1, ANTERIOR stays on 1.
    const struct {
        int desde;
        std::vector<const char *> pulsados;
        int llega;
        bool siguiente;
    } casos[] = {
        {3, {"SIGUIENTE", "SIGUIENTE"}, 5, false},
        {5, {"ANTERIOR"}, 4, false},
        {1, {"ANTERIOR"}, 1, true},
        {2, {"ANTERIOR"}, 1, true},
        {1, {"SIGUIENTE"}, 2, true},
    };
    for (const auto &c : casos) {
        // clientes(5) numbers its clients 1 to 5 in list order, so one figure serves as both row
        // and client number.
        clic(c.desde);
        for (const char *b : c.pulsados)
            v->Toolbar1_ButtonClick(QString::fromUtf8(b));
        EXPECT_EQ(v->lvClientes->selectedRow(), c.llega) << c.desde;
        EXPECT_EQ(v->IdClienteFicha(), c.llega) << c.desde;
        EXPECT_EQ(v->boton(QStringLiteral("SIGUIENTE"))->isEnabled(), c.siguiente) << c.desde;
        EXPECT_EQ(foco(), v->lvClientes);
    }
    // Page Down and Up on the record page move too, and put the focus on the name.
    clic(1);
    // The focus starts on another field, so finding it on txt[1] afterwards shows that the move
    // put it there.
    enfocar(ficha().txt[2]);
    tecla(Qt::Key_PageDown);
    EXPECT_EQ(v->IdClienteFicha(), 2);
    EXPECT_EQ(foco(), ficha().txt[1]);
    tecla(Qt::Key_PageUp);
    EXPECT_EQ(v->IdClienteFicha(), 1);
    // On another page they do nothing.
    v->SeleccionarPagina(billing::paginas_clientes::Facturas);
    v->Toolbar1_ButtonClick(QStringLiteral("SIGUIENTE"));
    EXPECT_EQ(v->IdClienteFicha(), 1);
    EXPECT_EQ(v->PaginaActual(), billing::paginas_clientes::Facturas);
}

TEST_F(VentanaClientes, ChoosingAnotherClientAsksAboutUnsavedChanges)
{
    clientes(3);
    abrir();
    // The order matters: No leaves "Cliente 1" stored, so the second round starts from the same
    // name before Yes stores "Cambiado". The record moves on to client 3 with either answer.
    const struct {
        ui::MsgBoxResult respuesta;
        const char *guardado;
    } casos[] = {{ui::vbNo, "Cliente 1"}, {ui::vbYes, "Cambiado"}};
    for (const auto &c : casos) {
        clic(1);
        enfocar(ficha().txt[1]);
        escribir(QStringLiteral("Cambiado"));
        test::messageBoxes().expect(QStringLiteral("¿Desea guardar los cambios?"), c.respuesta);
        clic(3);
        const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
        EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
        EXPECT_EQ(caja.buttons, ui::vbYesNo);
        EXPECT_EQ(caja.icon, ui::vbQuestion);
        EXPECT_EQ(sqlite(QStringLiteral("SELECT nombre FROM CLIENTES WHERE IdCliente = 1")),
                  QString::fromUtf8(c.guardado));
        EXPECT_EQ(v->IdClienteFicha(), 3);
        EXPECT_FALSE(grabarActivo());
    }
}

TEST_F(VentanaClientes, ANewClientIsSelectedAndScrolledIntoViewAtTheRefill)
{
    clientes(60);
    abrir();
    pulsar("AÑADIR");
    escribir(QStringLiteral("Nuevo"));
    tecla(Qt::Key_F9);
    EXPECT_EQ(v->lvClientes->rows(), 61);
    EXPECT_EQ(v->lvClientes->selectedRow(), 61);
    EXPECT_EQ(v->IdClienteFicha(), 61);
    // The refill has used up the request to select the new client, so a later fill is not bound to
    // it.
    EXPECT_EQ(v->IdClienteSeleccionar, 0);
    // Row 61 is the last one. Its centre lies inside the viewport only if the list has scrolled
    // far enough.
    const QRect fila = v->lvClientes->visualItemRect(v->lvClientes->row(61));
    EXPECT_TRUE(v->lvClientes->viewport()->rect().contains(fila.center()));
}

TEST_F(VentanaClientes, TheRightButtonPopsTheMainWindowsClientMenuBelowThePointer)
{
    clientes(3);
    abrir();
    const QRect r = v->lvClientes->visualItemRect(v->lvClientes->row(2));
    QTest::mouseClick(v->lvClientes->viewport(), Qt::RightButton, {}, r.center());
    QMenu *menu = billing::MDIForm1::actual()->menu(QStringLiteral("Mnu_clientes"));
    ASSERT_TRUE(menu->isVisible());
    // Form coordinates: the list's place in its pane plus the pointer, plus the heading's height.
    const QPoint puntero = v->lvClientes->viewport()->mapTo(v->lvClientes, r.center());
    // The list starts 240 twips down its pane and the heading takes another 240, so the menu opens
    // 480 twips below the pointer's height within the list.
    const QPoint esperado = v->mapToGlobal(QPoint(ui::twipsToPixelsX(ui::pixelsToTwipsX(puntero.x())),
                                                  ui::twipsToPixelsY(240 + ui::pixelsToTwipsY(puntero.y()) + 240)));
    // Converting between twips and pixels rounds, hence the tolerance of 2 pixels over both axes
    // together.
    EXPECT_LE((menu->pos() - esperado).manhattanLength(), 2);
    // An open popup holds the mouse and keyboard, so it is closed before the test ends.
    menu->hide();
}

TEST_F(VentanaClientes, TheSplitterWidensThePaneAboveItsLimitAndTheWidthIsStored)
{
    clientes(2);
    abrir();
    billing::ModeloTwips &g = v->Twips();
    ASSERT_EQ(g[v->picclientes].Width(), 3360);
    ASSERT_EQ(g[v->StabClientes].Left(), 3510);
    // Dragged by pixels of 15 twips; a pane of 1800 twips or less is refused.
    const struct {
        int pixeles;
        int ancho;
    } casos[] = {{-104, 3360}, {-110, 3360}, {-100, 1860}, {40, 2460}, {100, 3960}};
    for (const auto &c : casos) {
        // Taken at its left edge, the pointer's x at the release is the change of width.
        const QPoint centro(0, 20);
        QTest::mousePress(v->imgSplitter, Qt::LeftButton, {}, centro);
        EXPECT_TRUE(v->picSplitter->isVisible());
        // The move is built by hand so that it carries the left button as held down, and sendEvent
        // delivers it at once.
        QMouseEvent mover(QEvent::MouseMove, QPointF(centro + QPoint(c.pixeles, 0)),
                          v->imgSplitter->mapToGlobal(QPointF(centro + QPoint(c.pixeles, 0))), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->imgSplitter, &mover);
        // During the drag just the marker bar follows the pointer. The splitter itself stays until
        // the release.
        EXPECT_EQ(g[v->picSplitter].Left(), g[v->imgSplitter].Left() + ui::pixelsToTwipsX(centro.x() + c.pixeles));
        QTest::mouseRelease(v->imgSplitter, Qt::LeftButton, {}, centro + QPoint(c.pixeles, 0));
        EXPECT_FALSE(v->picSplitter->isVisible());
        const int esperado = c.ancho;
        EXPECT_EQ(g[v->picclientes].Width(), esperado) << c.pixeles;
        EXPECT_EQ(g[v->lvClientes].Width(), esperado);
        EXPECT_EQ(g[v->TxtBuscaClientes].Width(), esperado - 840);
        EXPECT_EQ(g[v->StabClientes].Left(), g[v->imgSplitter].Left() + 150);
        // The second column takes what is left after 300 twips and the first column.
        EXPECT_EQ(v->lvClientes->columnWidthTwips(2), esperado - 300 - v->lvClientes->columnWidthTwips(1));
        // Checked after refused drags too: the stored value is the width in force, not the one
        // asked for.
        EXPECT_EQ(leer(QStringLiteral("Facturación"), QStringLiteral("AnchoListaClientes")),
                  QString::number(g[v->imgSplitter].Left()));
    }
    ASSERT_EQ(g[v->imgSplitter].Left(), 3960);
    reabrir();
    EXPECT_EQ(v->Twips()[v->picclientes].Width(), 3960);
    EXPECT_EQ(v->Twips()[v->StabClientes].Left(), 4110);
}

TEST_F(VentanaClientes, AStoredListWidthThatIsNoPositiveWholeNumberCountsAsMissing)
{
    abrir();
    // The last value is the valid one. It shows that the setting is read at all, so the 3360 of
    // the others is a real fallback.
    for (const char *guardado : {"abc", "-5", "0", "", "12.5", "2400"}) {
        reabrir([&] {
            ajuste(QStringLiteral("Facturación"), QStringLiteral("AnchoListaClientes"), QString::fromUtf8(guardado));
        });
        EXPECT_EQ(v->Twips()[v->picclientes].Width(), QByteArray(guardado) == "2400" ? 2400 : 3360) << guardado;
    }
}

} // namespace
