// The notes window driven by keys: its place and size, the minimum it snaps back to, text
// typed that survives a resize, saves that store one trailing blank however often they run,
// the question on leaving with Cancel keeping the window open, Ctrl+G and Ctrl+S.
#include "tests/billing/clients/windows/ventanaclientes.h"

#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/frmnotas.h"
#include "platform/ui/twips.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>

#include "billing/data/versionfila.h"

#include <gtest/gtest.h>

namespace {

// The Esc test uses this text for its three answers: Cancel, No and Yes.
const QString kPregunta = QStringLiteral("¿Guardar cambios en los datos?");

// Drives the notes window through its text box and reads the result from the database with a
// separate query, so a test checks what was stored and not just what the window shows.
class VentanaNotas : public test::VentanaClientes {
protected:
    // A QPointer turns null when the window object is destroyed. cerrada() relies on that to tell
    // a closed window from an open one.
    QPointer<billing::frmNotas> n;

    // The client window open, then the notes window for client `cliente`.
    void abrirNotas(qint32 cliente = 1)
    {
        clientes(2);
        abrir();
        // AbrirVentana gets the window's name but no client, so both globals must be set before
        // the call. The title "Notas de Cliente 1" depends on them.
        billing::IdClienteActual = cliente;
        billing::NombreClienteActual = QStringLiteral("Cliente %1").arg(cliente);
        ASSERT_TRUE(billing::AbrirVentana(QStringLiteral("frmNotas"), billing::Apertura::SinEsperar,
                                          billing::MDIForm1::actual()));
        n = qobject_cast<billing::frmNotas *>(billing::VentanaCargada(QStringLiteral("frmNotas")));
        ASSERT_NE(n, nullptr);
        QCoreApplication::processEvents();
        n->txt[0]->setFocus();
        QCoreApplication::processEvents();
    }
    // The form sits inside an MDI frame. Position and outer size belong to that frame, so tests
    // move and measure it rather than `n`.
    QMdiSubWindow *marco() const { return qobject_cast<QMdiSubWindow *>(n->parentWidget()); }
    // At 15 twips to the pixel the sizes used here convert without a remainder: 8535 is 569 pixels
    // and 6000 is 400, so they can be compared exactly.
    QSize exterior() const { return {ui::pixelsToTwipsX(marco()->width()), ui::pixelsToTwipsY(marco()->height())}; }
    void teclaNotas(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(n->txt[0], k, m);
        QCoreApplication::processEvents();
    }
    // Text goes in at the cursor. Tests that need it at the end press Ctrl+End first.
    void escribirNotas(const QString &t)
    {
        enfocar(n->txt[0]);
        escribir(t);
    }
    bool cerrada()
    {
        // processEvents() alone does not deliver a deleteLater() posted at this loop level, so the
        // deferred deletes are sent explicitly. Without this a closed window would still look
        // open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return n.isNull();
    }
    // Gives the row count, the notes joined by "/" and a closing "|" that makes trailing blanks
    // visible. "1:otrax |" is one row ending in a blank. "0:|" is no row at all, while a row with
    // a null or empty note gives "1:|".
    QString nota(qint32 cliente = 1) const
    {
        return sqlite(QStringLiteral("SELECT COUNT(*) || ':' || IFNULL(GROUP_CONCAT(Nota, '/'), '') || '|' "
                                     "FROM NOTASFACTURA WHERE IdCliente = %1")
                          .arg(cliente));
    }
};

TEST_F(VentanaNotas, OpensAtItsPlaceWithTheClientsNoteAndSnapsBackToItsMinimum)
{
    abrirNotas();
    EXPECT_EQ(n->windowTitle(), QStringLiteral("Notas de Cliente 1"));
    EXPECT_EQ(n->TabStrip1->count(), 1);
    EXPECT_EQ(n->TabStrip1->tabText(0), QStringLiteral("Factura"));
    EXPECT_TRUE(n->txt[0]->toPlainText().isEmpty());
    EXPECT_TRUE(n->NotaNueva);
    EXPECT_FALSE(n->boton(1)->isEnabled());
    EXPECT_EQ(n->boton(1)->toolTip(), QStringLiteral("Grabar  [F9]"));
    EXPECT_EQ(n->boton(3)->toolTip(), QStringLiteral("Salir   ( Ctrl+S )"));
    // 8535 × 5585 at (900, 900): lower than the minimum, so 6000 high.
    EXPECT_EQ(marco()->pos(), QPoint(ui::twipsToPixelsX(900), ui::twipsToPixelsY(900)));
    EXPECT_EQ(exterior(), QSize(8535, 6000));

    // expandedTo takes the larger value per side, so the frames become 6000 × 6000, 9000 × 6000
    // and 6000 × 9000. The layout figures below are those of the last size, so a case added at the
    // end changes them.
    for (const QSize &pedido : {QSize(4005, 3000), QSize(9000, 4005), QSize(5010, 9000)}) {
        marco()->resize(ui::twipsToPixelsX(pedido.width()), ui::twipsToPixelsY(pedido.height()));
        QCoreApplication::processEvents();
        EXPECT_EQ(exterior(), pedido.expandedTo(QSize(6000, 6000)));
    }
    // The layout of the last size (twips in whole pixels): the strip 200 narrower than the
    // window, its panel inside it, the text box inside the panel, the toolbar at the right.
    const auto px = [](int twips) { return ui::twipsToPixelsX(twips); };
    const QRect tab = n->TabStrip1->geometry();
    // Differences are taken in twips and converted once. 5800 twips is no whole number of pixels,
    // so subtracting sizes already converted could be one pixel off.
    EXPECT_EQ(tab.width(), px(6000 - 200));
    EXPECT_EQ(tab.height(), ui::twipsToPixelsY(9000 - 420 - 600));
    const QRect panel = n->picOptions[0]->geometry();
    EXPECT_EQ(panel.left(), px(120));
    EXPECT_EQ(panel.width(), px(6000 - 200 - 240));
    EXPECT_EQ(panel.height(), ui::twipsToPixelsY(9000 - 420 - 600 - 600));
    EXPECT_GE(panel.top(), tab.top() + ui::twipsToPixelsY(billing::ControlPestanas::AltoPestanas))
        << "below the row of tabs";
    EXPECT_EQ(n->txt[0]->width(), px(6000 - 200 - 240 - 600));
    EXPECT_EQ(n->txt[0]->height(), ui::twipsToPixelsY(9000 - 420 - 600 - 600 - 300));
    // The toolbar is placed by its right edge, at 5800 twips, whatever its own width is.
    EXPECT_EQ(n->Toolbar2->geometry().left(), px(6000 - 200) - n->Toolbar2->width());
}

TEST_F(VentanaNotas, TypedTextSurvivesAResizeAndTwoSavesStoreOneTrailingBlank)
{
    abrirNotas();
    escribirNotas(QStringLiteral("Recargo de envío   "));
    EXPECT_TRUE(n->NotaModificada);
    EXPECT_TRUE(n->boton(1)->isEnabled());
    marco()->resize(marco()->size() + QSize(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(n->txt[0]->toPlainText(), QStringLiteral("Recargo de envío   "));
    EXPECT_TRUE(n->NotaModificada);

    teclaNotas(Qt::Key_F9);
    // The three blanks typed are stored as one.
    EXPECT_EQ(nota(), QStringLiteral("1:Recargo de envío |"));
    EXPECT_FALSE(n->NotaModificada);
    EXPECT_FALSE(n->boton(1)->isEnabled());
    // F9 saves whatever the button says; what is loaded again keeps its one blank.
    teclaNotas(Qt::Key_F9);
    n->CargarLosDatosQueSean();
    EXPECT_EQ(n->txt[0]->toPlainText(), QStringLiteral("Recargo de envío "));
    // The box now ends in a blank already. A save that added one without trimming first would
    // store two.
    teclaNotas(Qt::Key_F9);
    EXPECT_EQ(nota(), QStringLiteral("1:Recargo de envío |"));

    // Ctrl+G only while the save button is enabled.
    sqlite(QStringLiteral("UPDATE NOTASFACTURA SET Nota = 'otra'"));
    teclaNotas(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(nota(), QStringLiteral("1:otra|"));
    teclaNotas(Qt::Key_End, Qt::ControlModifier);
    escribirNotas(QStringLiteral("x"));
    // The note another seat stored since it was read is not written over: No keeps the text
    // typed and its mark, Yes reads the stored note again.
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbNo);
    teclaNotas(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(nota(), QStringLiteral("1:otra|"));
    EXPECT_EQ(n->txt[0]->toPlainText(), QStringLiteral("Recargo de envío x"));
    EXPECT_TRUE(n->NotaModificada);
    EXPECT_TRUE(n->boton(1)->isEnabled());
    test::messageBoxes().expect(billing::TextoRegistroCambiado(), ui::vbYes);
    teclaNotas(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(n->txt[0]->toPlainText(), QStringLiteral("otra"));
    EXPECT_FALSE(n->NotaModificada);
    teclaNotas(Qt::Key_End, Qt::ControlModifier);
    escribirNotas(QStringLiteral("x"));
    // Reading the note again also renewed what the save compares against, so this one goes through
    // without a question.
    teclaNotas(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(nota(), QStringLiteral("1:otrax |"));
    // Ctrl+G is also the control character with code 7, which must not end up in the text.
    EXPECT_FALSE(n->txt[0]->toPlainText().contains(u'\a'));
}

TEST_F(VentanaNotas, EscAsksAndCancelKeepsTheWindowWithItsTextWhileNoAndYesClose)
{
    abrirNotas(2);
    escribirNotas(QStringLiteral("Sin guardar"));
    test::messageBoxes().expect(kPregunta, ui::vbCancel);
    teclaNotas(Qt::Key_Escape);
    const ui::MessageBoxRequest &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.title, QStringLiteral("Confirmación de cambio"));
    EXPECT_EQ(caja.buttons, ui::vbYesNoCancel);
    EXPECT_EQ(caja.icon, ui::vbQuestion);
    // cerrada() first runs any pending deletion, so a close that was merely queued would show
    // here. The lines below use `n` and need it alive.
    ASSERT_FALSE(cerrada());
    EXPECT_EQ(n->txt[0]->toPlainText(), QStringLiteral("Sin guardar"));
    EXPECT_TRUE(n->NotaModificada);

    test::messageBoxes().expect(kPregunta, ui::vbNo);
    // Leaving by the toolbar asks the same question as Esc.
    n->Toolbar2_ButtonClick(3);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(nota(2), QStringLiteral("0:|"));

    // Opened directly, since abrirNotas() would add the clients and open the client window a
    // second time. The globals still name client 2.
    billing::AbrirVentana(QStringLiteral("frmNotas"), billing::Apertura::SinEsperar, billing::MDIForm1::actual());
    n = qobject_cast<billing::frmNotas *>(billing::VentanaCargada(QStringLiteral("frmNotas")));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->txt[0]->toPlainText().isEmpty());
    escribirNotas(QStringLiteral("Guardada"));
    test::messageBoxes().expect(kPregunta, ui::vbYes);
    teclaNotas(Qt::Key_Escape);
    EXPECT_TRUE(cerrada());
    EXPECT_EQ(nota(2), QStringLiteral("1:Guardada |"));
}

TEST_F(VentanaNotas, CtrlSClosesAtOnceDroppingTheText)
{
    // The row must exist before the window opens, since that decides NotaNueva.
    datos(QStringLiteral("INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (1, 'Guardada ')"));
    abrirNotas();
    EXPECT_EQ(n->txt[0]->toPlainText(), QStringLiteral("Guardada "));
    EXPECT_FALSE(n->NotaNueva);
    escribirNotas(QStringLiteral("perdida"));
    // In this window Ctrl+S leaves and does not save. Unlike Esc and the toolbar's exit button, it
    // asks nothing.
    teclaNotas(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(cerrada());
    EXPECT_TRUE(test::messageBoxes().shown().empty());
    EXPECT_EQ(nota(), QStringLiteral("1:Guardada |"));
}

} // namespace
