// The window registry: shared and new instances, modal and modeless openings in the frame.
#include "billing/shell/windows/registroventanas.h"

#include "billing/data/programvalues.h"
#include "billing/shell/windows/frm_buscador.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using billing::Apertura;

// Checks the window registry against a real QMdiArea acting as the program's frame. A test
// registers a factory under a window's name, opens that name through AbrirVentana and then looks
// at the returned flag, at VentanaCargada and at the child windows of the frame. The factories
// count their calls in creadas, which tells a reused window from a newly made one. A modal opening
// blocks until its window closes, so the handler that will close it is queued with whenModal
// beforehand. The last two tests cover procedures run by name and the reset of the program.
class Registro : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        // The frame is built and shown before the registry learns of it, since modeless windows
        // open inside it and the tests ask about their visibility.
        marco = std::make_unique<QMdiArea>();
        marco->resize(800, 600);
        marco->show();
        billing::EstablecerMarco(marco.get());
    }
    void TearDown() override
    {
        // The registry lets go of the frame first; in the other order it would hold a pointer to a
        // destroyed QMdiArea.
        billing::EstablecerMarco(nullptr);
        marco.reset();
        test::ScriptedTest::TearDown();
    }
    int subventanas() const
    {
        // Two passes are needed: the general one leaves deferred deletions pending when no event
        // loop is running, and the second names them explicitly. Without it a closed child window
        // could still be counted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(marco->subWindowList().size());
    }
    std::unique_ptr<QMdiArea> marco;
    int creadas = 0;
};

TEST_F(Registro, UnknownWindowsAndEmptyFactoriesShowNothing)
{
    // A name nobody registered is reported as unknown, and opening it returns false instead of
    // failing harder.
    EXPECT_FALSE(billing::VentanaRegistrada(QStringLiteral("FrmRemesas")));
    EXPECT_FALSE(billing::AbrirVentana(QStringLiteral("FrmRemesas"), Apertura::Modal, nullptr));
    // A factory may return null. The name still counts as registered, but the opening fails and no
    // instance is remembered as loaded.
    billing::RegistrarVentana(QStringLiteral("frm_AvisoTarea"), [](QWidget *) { return nullptr; });
    EXPECT_TRUE(billing::VentanaRegistrada(QStringLiteral("frm_AvisoTarea")));
    EXPECT_FALSE(billing::AbrirVentana(QStringLiteral("frm_AvisoTarea"), Apertura::Modal, nullptr));
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("frm_AvisoTarea")), nullptr);
}

TEST_F(Registro, ModalSharedInstanceIsPreparedShownAndReused)
{
    billing::RegistrarVentana(QStringLiteral("FrmListaFacturas"), [this](QWidget *padre) {
        ++creadas;
        return new QDialog(padre);
    });
    QWidget *preparada = nullptr;
    bool modalAlMostrarse = false;
    // The handler runs inside AbrirVentana, when the dialog is already up. Finding preparada and
    // Option9 set at that moment proves that the preparation step ran before the dialog was shown.
    test::whenModal([&](QWidget *w) {
        modalAlMostrarse = w == preparada && w->property("Option9").toBool();
        static_cast<QDialog *>(w)->accept();
    });
    EXPECT_TRUE(billing::AbrirVentana(QStringLiteral("FrmListaFacturas"), Apertura::Modal,
                                      nullptr, [&](QWidget *w) {
                                          preparada = w;
                                          w->setProperty("Option9", true);
                                      }));
    EXPECT_TRUE(modalAlMostrarse);
    // Accepting a QDialog without WA_DeleteOnClose merely hides it, so the registry still has the
    // same instance to offer.
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmListaFacturas")), preparada);

    // The second opening ends with reject instead of accept and passes no preparation step;
    // creadas staying at 1 shows the hidden dialog was shown again.
    test::whenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    billing::AbrirVentana(QStringLiteral("FrmListaFacturas"), Apertura::Modal, nullptr);
    EXPECT_EQ(creadas, 1);
}

TEST_F(Registro, AWindowThatUnloadsOnCloseStartsAfreshAndAPlainWidgetRunsModalToo)
{
    billing::RegistrarVentana(QStringLiteral("FrmRemesas"), [this](QWidget *) {
        ++creadas;
        auto *w = new QWidget;
        // With this attribute close() also schedules the deletion of the widget, which is how a
        // window unloads itself here.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    for (int i = 0; i < 2; ++i) {
        bool modal = false;
        test::whenModal([&](QWidget *w) {
            // A plain QWidget has no exec() of its own, so the registry has to make it modal and
            // wait for it to close.
            modal = w->isModal();
            w->close();
        });
        billing::AbrirVentana(QStringLiteral("FrmRemesas"), Apertura::Modal, nullptr);
        EXPECT_TRUE(modal);
        // The deletion is delivered before the next round; otherwise the second opening could
        // still meet the old window and creadas would not reach 2.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(creadas, 2);
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmRemesas")), nullptr);
}

TEST_F(Registro, ModelessSharedInstanceLivesInTheFrameAndComesBack)
{
    billing::RegistrarVentana(QStringLiteral("FrmFacturasEmitidas"), [this](QWidget *) {
        ++creadas;
        return new QWidget;
    });
    ASSERT_TRUE(billing::AbrirVentana(QStringLiteral("FrmFacturasEmitidas"), Apertura::SinEsperar,
                                      nullptr));
    QWidget *w = billing::VentanaCargada(QStringLiteral("FrmFacturasEmitidas"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(subventanas(), 1);
    // Minimised on purpose: opening the shared window again must restore and activate its child
    // window, not add a second one.
    marco->subWindowList().first()->showMinimized();
    billing::AbrirVentana(QStringLiteral("FrmFacturasEmitidas"), Apertura::SinEsperar, nullptr);
    EXPECT_EQ(subventanas(), 1);
    EXPECT_FALSE(marco->subWindowList().first()->isMinimized());
    EXPECT_EQ(marco->activeSubWindow(), marco->subWindowList().first());
    EXPECT_EQ(creadas, 1);

    // Closing the window from inside takes its child window of the frame along.
    w->close();
    // The count also delivers the pending deletions, so it has to come before the question whether
    // the window is still loaded.
    EXPECT_EQ(subventanas(), 0);
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmFacturasEmitidas")), nullptr);
    // After the close the same name calls the factory again, which takes creadas from 1 to 2.
    billing::AbrirVentana(QStringLiteral("FrmFacturasEmitidas"), Apertura::SinEsperar, nullptr);
    EXPECT_EQ(creadas, 2);
    EXPECT_EQ(subventanas(), 1);
}

TEST_F(Registro, NewInstancesOpenSideBySide)
{
    billing::RegistrarVentana(QStringLiteral("frmConceptos"), [this](QWidget *) {
        ++creadas;
        return new QWidget;
    });
    // This kind of opening ignores instances already open: two calls give two factory runs and two
    // child windows.
    billing::AbrirVentana(QStringLiteral("frmConceptos"), Apertura::NuevaSinEsperar, nullptr);
    billing::AbrirVentana(QStringLiteral("frmConceptos"), Apertura::NuevaSinEsperar, nullptr);
    EXPECT_EQ(creadas, 2);
    EXPECT_EQ(subventanas(), 2);
    // No wait cursor may be left behind once the openings have returned.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Closing a child window of the frame destroys the window in it.
    QPointer<QWidget> dentro = marco->subWindowList().first()->widget();
    marco->subWindowList().first()->close();
    // The deletion happens while counting, so the QPointer is examined after this line and not
    // before.
    EXPECT_EQ(subventanas(), 1);
    EXPECT_TRUE(dentro.isNull());
}

TEST_F(Registro, ProceduresRunByName)
{
    int veces = 0;
    // Running an unregistered name returns false, and veces is still 0 when the procedure is
    // registered next.
    EXPECT_FALSE(billing::EjecutarProcedimiento(QStringLiteral("mnu_mover_albaranes_pdtes")));
    billing::RegistrarProcedimiento(QStringLiteral("mnu_mover_albaranes_pdtes"), [&] { ++veces; });
    EXPECT_TRUE(billing::ProcedimientoRegistrado(QStringLiteral("mnu_mover_albaranes_pdtes")));
    EXPECT_TRUE(billing::EjecutarProcedimiento(QStringLiteral("mnu_mover_albaranes_pdtes")));
    EXPECT_EQ(veces, 1);
}

// What the next test, like a program that has just started, finds after the program's reset.
TEST_F(Registro, TheProgramsResetForgetsRegistrationsInstancesTheFrameAndTheSharedEditor)
{
    billing::RegistrarVentana(QStringLiteral("FrmRemesas"), [](QWidget *padre) { return new QDialog(padre); });
    billing::RegistrarProcedimiento(QStringLiteral("mnu_mover_albaranes_pdtes"), [] {});
    // Loads the window without opening it. With a null parent the test owns it, so it outlives the
    // reset and a null VentanaCargada means forgotten, not destroyed.
    const std::unique_ptr<QWidget> cargada(billing::CargarVentana(QStringLiteral("FrmRemesas"), nullptr));
    ASSERT_NE(cargada, nullptr);
    // A QPointer turns null when its object is destroyed, so it can tell that the reset really
    // deletes the shared editor.
    const QPointer<billing::frm_buscador> editor = &billing::frm_buscador::instancia();
    billing::ReiniciarPrograma();
    EXPECT_FALSE(billing::VentanaRegistrada(QStringLiteral("FrmRemesas")));
    EXPECT_FALSE(billing::ProcedimientoRegistrado(QStringLiteral("mnu_mover_albaranes_pdtes")));
    EXPECT_EQ(billing::VentanaCargada(QStringLiteral("FrmRemesas")), nullptr);
    // The fixture's QMdiArea still exists here; it is the registry's reference to it that the
    // reset clears.
    EXPECT_EQ(billing::Marco(), nullptr);
    EXPECT_TRUE(editor.isNull()) << "the shared editor is made afresh";
}

} // namespace
