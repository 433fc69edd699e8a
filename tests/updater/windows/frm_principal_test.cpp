/*
 * Tests the main window at three distances: in this process through frm_Principal and its service,
 * as a separate program started in a temporary folder, and as a complete update against a local
 * HTTP server. The last runs in a child process with a network of its own, which prints its
 * results as two lines for the parent test to compare. Ending the program is recorded by
 * test::exits() in the first kind, so the test itself goes on.
 */
#include "tests/support/child.h"
#include "tests/support/espaciored.h"
#include "tests/support/httpfixture.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/updater/productoprueba.h"
#include "tests/updater/tosvariprueba.h"
#include "updater/valoresactualizacion.h"
#include "updater/windows/frm_principal.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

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

    // close() returns false because the window refuses the close event; what the user's close does
    // instead is ask for the program's end with code 0 and raise CancelarProceso.
    EXPECT_FALSE(w.close()) << "closing never hides the window";
    EXPECT_EQ(test::exits().codes, std::vector<int>{0});
    EXPECT_TRUE(CancelarProceso);

    CancelarProceso = false;
    // An ordinary key must leave the count at one, so the second exit below is due to Esc alone.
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
    // The change of state reaches the window through the event loop, so hiding can only be checked
    // once the events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    w.Servicio().IconoPulsado(PulsacionIcono::Derecha);
    EXPECT_FALSE(w.isVisible());
    w.Servicio().IconoPulsado(PulsacionIcono::Izquierda);
    EXPECT_TRUE(w.isVisible());
    // Being visible is not enough: a window still flagged as minimised would come back as an icon.
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
}

TEST_F(Principal, AResidentStartNeverShowsTheWindow)
{
    frm_Principal w;
    // The "|LIVE" after the product code asks for the resident mode. The events are run before the
    // check, so a show that was merely delayed would be noticed.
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
    // The other process shares no memory with the test, so the folder reaches it through its
    // environment.
    env.insert(QStringLiteral("ZVK_PROGRAM_DIR"), dir_.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::suiteDir() + QStringLiteral("/tosvari"), {QStringLiteral("ZVKFACTURACION")});
    ASSERT_TRUE(p.waitForStarted());
    // The program writes in its own time, so the log and the settings file are polled for up to 10
    // seconds each.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dir_.read(QStringLiteral("Tosvari.log")).contains("ficheros ZBL antiguos"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir_.file(QStringLiteral("UPDATE.INI"))); }, 10000));
    EXPECT_EQ(p.state(), QProcess::Running) << "the program lives until it is ended";
    // The program does not end by itself. Waiting after the request keeps the QProcess from being
    // destroyed while its process still runs.
    p.terminate();
    p.waitForFinished(5000);
}

} // namespace

// The program itself on the update server's port 8082, in a network namespace of its own:
// started as the billing program starts it, with the message boxes answered from
// ZVK_MSGBOX_ANSWERS, it finds the empty download folder, downloads and installs the modules.
// Prints "instalados" once both modules are in place.
ZVK_TEST_CHILD(tosvariEnEspacio)
{
    test::TempProgramDir programa;
    const QString descarga = programa.file(QStringLiteral("descarga/"));
    QDir().mkpath(descarga);
    test::ProductoPrueba producto;
    const QByteArray abc = test::bytesAleatorios(5000, 21);
    const QByteArray grande = test::bytesAleatorios(300 * 1024, 22);
    producto.publicar(QStringLiteral("ABC.DLL"), abc);
    producto.publicar(QStringLiteral("GRANDE.EXE"), grande);
    // Written after both modules are published, so that the list can name the two of them.
    producto.escribirLista();
    test::HttpFixture http(producto.raizHttp());
    // Must match the user and password given to escribirAjustes below, since the program logs in
    // with those.
    http.setCredentials(QStringLiteral("DESPACHO"), QStringLiteral("clave"));
    // A fixed port could clash with another server on the machine; in a network namespace of its
    // own it is free.
    http.usePort(8082);
    QString error;
    if (!http.start(&error)) {
        std::printf("no server: %s\n", qPrintable(error));
        return 1;
    }
    test::escribirAjustes(QStringLiteral("ZVKFACTURACION"), QStringLiteral("127.0.0.1"), QStringLiteral("DESPACHO"),
                          QStringLiteral("clave"), descarga);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZVK_MSGBOX_ANSWERS"), QStringLiteral("si,aceptar"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(test::suiteDir() + QStringLiteral("/tosvari"), {QStringLiteral("ZVKFACTURACION")});
    const bool listo = QTest::qWaitFor(
        [&] {
            // Both files are opened again at each poll and compared in full, so one that is
            // missing or half written does not count as installed.
            QFile a(descarga + QStringLiteral("ABC.DLL")), g(descarga + QStringLiteral("GRANDE.EXE"));
            return a.open(QIODevice::ReadOnly) && g.open(QIODevice::ReadOnly) && a.readAll() == abc && g.readAll() == grande;
        },
        30000);
    // A completed run ends by noting the day.
    const bool anotada = QTest::qWaitFor([&] { return programa.read(QStringLiteral("UPDATE.INI")).contains("Ultima="); }, 10000);
    // Ends the program only after the wait for "Ultima=", which gives the run time to note the
    // day.
    p.terminate();
    p.waitForFinished(5000);
    std::printf("%s\n", listo ? "instalados" : "faltan");
    std::printf("%s\n", anotada ? "ultima" : "sin ultima");
    // Zero says only that the run was carried out; whether it succeeded is in the two printed
    // lines. One is kept for a server that did not start.
    return 0;
}

namespace {

TEST(TosvariEnEspacio, ARunFromTheBillingProgramInstallsTheModules)
{
    QByteArray salida;
    QString motivo;
    // The limit of 90 seconds leaves room for the child's own waits, 30 + 10 + 5 = 45 seconds at
    // most. An empty result means the child could not be run this way, and the test is skipped
    // with the reason.
    const auto fin = test::runChildInNetworkNamespace(QStringLiteral("tosvariEnEspacio"), {}, &salida, &motivo, 90000);
    if (!fin)
        GTEST_SKIP() << motivo.toStdString();
    ASSERT_EQ(*fin, 0) << salida.toStdString();
    EXPECT_EQ(salida.trimmed(), QByteArray("instalados\nultima"));
}

} // namespace
