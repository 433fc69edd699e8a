#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "updater/valoresactualizacion.h"
#include "updater/windows/frm_principal.h"

#include <QCloseEvent>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace updater;

namespace {

class Principal : public test::ScriptedTest {
protected:
    test::TempProgramDir dir_;
};

TEST_F(Principal, TheWindowEndsTheProgramOnCloseAndEsc)
{
    frm_Principal w;
    w.Servicio().Cargar(QStringLiteral("ZVKFACTURACION"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Servicio de actualización"));
    EXPECT_TRUE(w.isVisible());

    EXPECT_FALSE(w.close()) << "closing never hides the window";
    EXPECT_EQ(test::exits().codes, std::vector<int>{0});
    EXPECT_TRUE(CancelarProceso);

    CancelarProceso = false;
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_EQ(test::exits().codes.size(), 1u);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(test::exits().codes.size(), 2u);

    w.EstablecerEstado(3, QStringLiteral(" Verificando ficheros existentes"));
    EXPECT_EQ(w.Estado(3), QStringLiteral(" Verificando ficheros existentes"));
}

TEST_F(Principal, MinimisingHidesAndALeftClickBringsItBack)
{
    frm_Principal w;
    w.Servicio().Cargar(QStringLiteral("ZVKFACTURACION"));
    w.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    w.Servicio().IconoPulsado(PulsacionIcono::Derecha);
    EXPECT_FALSE(w.isVisible());
    w.Servicio().IconoPulsado(PulsacionIcono::Izquierda);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
}

TEST_F(Principal, AResidentStartNeverShowsTheWindow)
{
    frm_Principal w;
    w.Servicio().Cargar(QStringLiteral("ZVKFACTURACION|LIVE"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Servicio().ModoResidente());
}

// The program itself: its arguments joined make the command line; a first start writes the
// settings file and the log in the program folder.
TEST_F(Principal, TheProgramStartsFromItsArguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZVK_PROGRAM_DIR"), dir_.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::suiteDir() + QStringLiteral("/tosvari"), {QStringLiteral("ZVKFACTURACION")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dir_.read(QStringLiteral("Tosvari.log")).contains("ficheros ZBL antiguos"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir_.file(QStringLiteral("UPDATE.INI"))); }, 10000));
    EXPECT_EQ(p.state(), QProcess::Running) << "the program lives until it is ended";
    p.terminate();
    p.waitForFinished(5000);
}

} // namespace
