// The splash window: closed by its timer, a click or a key that types; the data folder.
#include "billing/shell/arranque.h"
#include "tests/billing/shell/windows/programa.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using billing::frmSplash;

// Checks how the splash window closes and what its loading leaves in the program-wide values. The
// duration is static, so each test that needs its own sets it before building a splash; the
// fixture puts it back to 1 before every test. Building the window already reads the database path
// from the settings, and exec() then waits for the timer or for input. With a duration of 0 exec()
// returns without showing anything.
class Splash : public test::Programa {};

TEST_F(Splash, ClosesByItselfOnceItsTimeIsUp)
{
    frmSplash::EstablecerDuracion(150);
    frmSplash splash;
    EXPECT_EQ(splash.lblProductName->text(), QStringLiteral("ZVK Brenovia"));
    EXPECT_TRUE(splash.lblVersion->text().startsWith(QStringLiteral("Versión ")));
    EXPECT_EQ(splash.Label2->text(), QStringLiteral("Haga clic o pulse cualquier tecla para continuar"));
    QElapsedTimer reloj;
    reloj.start();
    splash.exec();
    // Ten milliseconds of slack for the 150 asked for: Qt's default coarse timers may be off by 5
    // %, here 7.5 ms.
    EXPECT_GE(reloj.elapsed(), 140);
    EXPECT_FALSE(splash.Timer1->isActive()) << "the timer fires once";
}

TEST_F(Splash, KeysThatTypeAndClicksOutsideTheHintClose)
{
    // A whole minute, so that within a case only the simulated input can close the splash, not the
    // timer.
    frmSplash::EstablecerDuracion(60000);
    struct Caso {
        const char *que;
        std::function<void(frmSplash *)> hacer;
        bool cierra;
    } casos[] = {
        {"Enter", [](frmSplash *s) { QTest::keyClick(s, Qt::Key_Return); }, true},
        {"a letter", [](frmSplash *s) { QTest::keyClick(s, Qt::Key_K); }, true},
        {"Esc", [](frmSplash *s) { QTest::keyClick(s, Qt::Key_Escape); }, true},
        {"an arrow", [](frmSplash *s) { QTest::keyClick(s, Qt::Key_Left); }, false},
        {"F1", [](frmSplash *s) { QTest::keyClick(s, Qt::Key_F1); }, false},
        {"the hint", [](frmSplash *s) { QTest::mouseClick(s->Label2, Qt::LeftButton); }, false},
        {"the logo", [](frmSplash *s) { QTest::mouseClick(s->imgLogo, Qt::LeftButton); }, true},
        {"the version", [](frmSplash *s) { QTest::mouseClick(s->lblVersion, Qt::LeftButton); }, true},
        {"the background", [](frmSplash *s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(4, 4)); }, true},
    };
    for (const Caso &c : casos) {
        frmSplash splash;
        bool abierta = false;
        // Visibility is read right after the input, still inside exec(). A splash that stayed open
        // is ended with done(0), or exec() would wait out the minute.
        test::whenModal(QStringLiteral("frmSplash"), [&](QWidget *) {
            c.hacer(&splash);
            abierta = splash.isVisible();
            if (abierta)
                splash.done(0);
        });
        splash.exec();
        // For F1 the splash stays open, so abierta is true and !abierta matches cierra = false;
        // for Enter both sides are true.
        EXPECT_EQ(!abierta, c.cierra) << c.que;
    }
}

TEST_F(Splash, ItsLoadReadsTheDatabasePathAndItsFolder)
{
    // Backslashes become slashes, and the folder is the text before the last slash:
    // C:/Clientes.mdb gives C: without a slash. A bare file name has none to cut at, so the folder
    // equals the name itself.
    struct Caso {
        const char *baseDatos, *ruta, *carpeta;
    } casos[] = {
        {"C:\\Datos\\Clientes.mdb", "C:/Datos/Clientes.mdb", "C:/Datos"},
        {"C:\\Clientes.mdb", "C:/Clientes.mdb", "C:"},
        {"/srv/datos/Tarvelo.mdb", "/srv/datos/Tarvelo.mdb", "/srv/datos"},
        {"Clientes.mdb", "Clientes.mdb", "Clientes.mdb"},
    };
    for (const Caso &c : casos) {
        ajuste(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QString::fromUtf8(c.baseDatos));
        // Building the splash is enough to read the setting; exec() is not called here.
        frmSplash splash;
        EXPECT_EQ(billing::RutaBaseDatos, QString::fromUtf8(c.ruta));
        EXPECT_EQ(billing::CarpetaDatos, QString::fromUtf8(c.carpeta)) << c.baseDatos;
    }
    // With an empty path the data folder falls back to the program's own folder.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QString());
    frmSplash splash;
    EXPECT_TRUE(billing::RutaBaseDatos.isEmpty());
    EXPECT_EQ(billing::CarpetaDatos, dir.path());
}

TEST_F(Splash, WithNoDurationThereIsNoSplashButItsLoadRuns)
{
    frmSplash::EstablecerDuracion(0);
    ajuste(QStringLiteral("Facturación"), QStringLiteral("BaseDatos"), QStringLiteral("C:\\Datos\\Clientes.mdb"));
    frmSplash splash;
    // Counts Show events and returns false so that they still reach the splash; a window shown and
    // hidden again at once would be noticed too.
    struct Vistas : QObject {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            n += e->type() == QEvent::Show ? 1 : 0;
            return false;
        }
    } vistas;
    splash.installEventFilter(&vistas);
    // Returns Accepted straight away, as if the splash had run its course.
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
    EXPECT_EQ(vistas.n, 0);
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_EQ(billing::RutaBaseDatos, QStringLiteral("C:/Datos/Clientes.mdb"));
}

} // namespace
