#include "tests/updater/windows/ventanaprueba.h"
#include "updater/windows/frmmensaje.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace updater;

namespace {

class Aviso : public test::ScriptedTest {
protected:
    // A notice whose download only records that it ran.
    QPointer<FrmMensaje> aviso(bool invitacion, std::function<void()> durante = {})
    {
        auto *m = new FrmMensaje(QColor(242, 39, 11), QStringLiteral("Existen 3 módulos pendientes de actualizar"), invitacion,
                                 [this, durante] {
                                     ++descargas_;
                                     if (durante)
                                         durante();
                                 });
        m->show();
        return m;
    }
    // Lets the deferred deletions run.
    static void asentar()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    test::VentanaPrueba t; // fake timers, a program folder
    int descargas_ = 0;
};

TEST_F(Aviso, ItsLookAndPlace)
{
    QPointer<FrmMensaje> m = aviso(true);
    EXPECT_TRUE(m->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(m->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(m->palette().color(QPalette::Window), QColor(242, 39, 11));
    EXPECT_EQ(m->Label1()->text(), QStringLiteral("ZVK Update"));
    EXPECT_EQ(m->Label2()->text(), QStringLiteral("Existen 3 módulos pendientes de actualizar"));
    EXPECT_EQ(m->Label3()->text(), QStringLiteral("Haga click para actualizar"));
    EXPECT_TRUE(m->Label3()->isVisible());
    EXPECT_EQ(m->Label2()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(m->Label1()->font().bold());
    EXPECT_EQ(m->Label1()->font().pointSize(), 14);
    const QRect pantalla = m->screen()->geometry();
    EXPECT_EQ(m->geometry().bottomRight(), pantalla.bottomRight());
    delete m.data();
}

TEST_F(Aviso, WithoutTheInvitationAClickOnlyCloses)
{
    QPointer<FrmMensaje> m = aviso(false);
    EXPECT_FALSE(m->Label3()->isVisible());
    QTest::mouseClick(m->Label2(), Qt::LeftButton);
    asentar();
    EXPECT_TRUE(m.isNull());
    EXPECT_EQ(descargas_, 0);
}

TEST_F(Aviso, WithTheInvitationAClickDownloadsAndCloses)
{
    QPointer<FrmMensaje> m = aviso(true);
    QTest::mouseClick(m->Label1(), Qt::LeftButton);
    asentar();
    EXPECT_EQ(descargas_, 1);
    EXPECT_TRUE(m.isNull());

    // Not clicked: gone after five seconds, nothing downloaded.
    QPointer<FrmMensaje> n = aviso(true);
    t.temporizadores->avanzar(4999);
    EXPECT_TRUE(n && n->isVisible());
    t.temporizadores->avanzar(1);
    asentar();
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(descargas_, 1);
}

TEST_F(Aviso, ItsTimerDuringTheDownloadLeavesItAliveUntilTheClickEnds)
{
    QPointer<FrmMensaje> m;
    bool vivaDurante = false;
    m = aviso(true, [&] {
        // Six seconds of download: the notice's time runs out meanwhile.
        t.temporizadores->avanzar(6000);
        asentar();
        vivaDurante = !m.isNull();
    });
    QTest::mouseClick(m->Label3(), Qt::LeftButton);
    EXPECT_TRUE(vivaDurante);
    asentar();
    EXPECT_TRUE(m.isNull());
    EXPECT_EQ(descargas_, 1);
}

TEST_F(Aviso, OneNoticeAtATimeAtTheCornerWhileTheWindowIsHidden)
{
    frm_Principal &w = t.abrir(QStringLiteral("ZVKFACTURACION|LIVE"));
    EXPECT_FALSE(w.isVisible());
    w.MostrarAviso(QColor(225, 231, 22), QStringLiteral("Hace mas de 10 días que no se ha conectado con el servidor\r\n"
                                                       "Verifique la configuración e intentelo mas tarde"),
                   false);
    QPointer<FrmMensaje> primero = w.Mensaje();
    ASSERT_TRUE(primero);
    EXPECT_TRUE(primero->isVisible());
    EXPECT_EQ(primero->geometry().bottomRight(), primero->screen()->geometry().bottomRight());
    EXPECT_EQ(primero->Label2()->text(), QStringLiteral("Hace mas de 10 días que no se ha conectado con el servidor\n"
                                                        "Verifique la configuración e intentelo mas tarde"));
    w.MostrarAviso(QColor(0, 192, 0), QStringLiteral("Su aplicación está al día"), false);
    asentar();
    EXPECT_TRUE(primero.isNull());
    ASSERT_TRUE(w.Mensaje());
    EXPECT_EQ(w.Mensaje()->palette().color(QPalette::Window), QColor(0, 192, 0));
    EXPECT_FALSE(w.isVisible());
}

} // namespace
