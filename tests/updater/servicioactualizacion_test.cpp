/*
 * Drives the update service through its life with a scripted clock, fake timers, a fake window and
 * a fake icon. A test loads the service with a command line at a chosen moment, advances time, and
 * then reads what the fakes recorded. Searches and downloads do no real work: they are counted,
 * and may run a callback while the service still considers itself busy, which is how overlapping
 * requests, closing and cancelling are tried. Moments of searches are compared exactly, so the
 * tests depend on when the timers were started.
 */
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/updater/falsos.h"
#include "tests/updater/temporizadoresfalsos.h"
#include "updater/funciones.h"
#include "updater/servicioactualizacion.h"
#include "updater/valoresactualizacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace updater;

namespace {

// The work the service starts, as the test scripts it.
class TrabajosFalsos final : public TrabajosActualizacion {
public:
    std::vector<QDateTime> busquedas;
    int descargas = 0;
    // Runs inside the job, after it has been recorded, so whatever it calls reaches the service
    // while that job is still in progress.
    std::function<void()> durante;
    void BusquedaDeActualizaciones() override
    {
        busquedas.push_back(test::clock().current);
        if (durante)
            durante();
    }
    void DescargaDeActualizaciones() override
    {
        ++descargas;
        if (durante)
            durante();
    }
};

// Each test gets a service that is built but not loaded. Those that need start-up behaviour call
// cargar, which replaces it with a new one.
class Servicio : public test::ScriptedTest {
protected:
    void SetUp() override
    {
        servicio_ = std::make_unique<ServicioActualizacion>(ventana_, bandeja_);
        servicio_->setTrabajos(&trabajos_);
    }
    void TearDown() override
    {
        // The service holds references to the fakes and a pointer to the jobs, so it goes first,
        // before the base class clears up.
        servicio_.reset();
        test::ScriptedTest::TearDown();
    }
    // The window is made and loaded at `cuando`: its timers count from then.
    void cargar(const QDateTime &cuando, const QString &linea)
    {
        // The earlier service is dropped before the clock jumps. The new one needs its jobs set
        // again, and before Cargar, which starts the schedule.
        servicio_.reset();
        test::clock().current = cuando;
        servicio_ = std::make_unique<ServicioActualizacion>(ventana_, bandeja_);
        servicio_->setTrabajos(&trabajos_);
        servicio_->Cargar(linea);
    }
    void avanzar(qint64 ms) { temporizadores_->avanzar(ms); }
    // Declared ahead of servicio_, so the fake timers are in place before any service is made and
    // outlive it.
    test::TemporizadoresInstalados temporizadores_;
    static QDateTime el(int dia, int h, int m, int s) { return QDateTime(QDate(2026, 3, dia), QTime(h, m, s)); }

    test::TempProgramDir dir_;
    test::VentanaFalsa ventana_;
    test::BandejaFalsa bandeja_;
    TrabajosFalsos trabajos_;
    std::unique_ptr<ServicioActualizacion> servicio_;
};

TEST_F(Servicio, AnInteractiveStartShowsTheWindowCleansUpAndSearchesOnceAfter600ms)
{
    // Leftovers for the start-up clean-up: files beginning with ZLB in any case must go, while a
    // folder of that prefix and an ordinary module must stay.
    dir_.write(QStringLiteral("ZLBMODULO.DLL"), "viejo");
    dir_.write(QStringLiteral("zlbotro"), "viejo");
    QDir().mkdir(dir_.file(QStringLiteral("ZLBCARPETA")));
    dir_.write(QStringLiteral("MODULO.DLL"), "queda");
    cargar(el(2, 10, 0, 0), QStringLiteral("ZVKFACTURACION"));

    EXPECT_FALSE(servicio_->ModoResidente());
    EXPECT_EQ(CodigoProducto, QStringLiteral("ZVKFACTURACION"));
    // The whole list is compared, so both the order and the absence of other logged calls matter.
    // The download command starts disabled.
    EXPECT_EQ(ventana_.llamadas, (QStringList{QStringLiteral("MinimizarPaneles"), QStringLiteral("Mostrar"),
                                              QStringLiteral("HabilitarDescargarModulos 0")}));
    ASSERT_EQ(bandeja_.veces.size(), 1u);
    EXPECT_EQ(bandeja_.veces[0].que, QStringLiteral("Anadir"));
    EXPECT_EQ(bandeja_.veces[0].icono, kIconoPrograma);
    EXPECT_EQ(bandeja_.veces[0].ayuda, QStringLiteral("ZVK Update 2026"));
    EXPECT_FALSE(QFile::exists(dir_.file(QStringLiteral("ZLBMODULO.DLL"))));
    EXPECT_FALSE(QFile::exists(dir_.file(QStringLiteral("zlbotro"))));
    EXPECT_TRUE(QFileInfo(dir_.file(QStringLiteral("ZLBCARPETA"))).isDir());
    EXPECT_TRUE(QFile::exists(dir_.file(QStringLiteral("MODULO.DLL"))));
    EXPECT_TRUE(QFile::exists(dir_.file(QStringLiteral("UPDATE.INI"))));
    const QString log = QString::fromUtf8(dir_.read(QStringLiteral("Tosvari.log")));
    EXPECT_TRUE(log.startsWith(QStringLiteral("02/03/2026|10:00:00|Se van a eliminar posibles ficheros ZBL antiguos ...\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("|Eliminado el fichero ") + dir_.file(QStringLiteral("ZLBMODULO.DLL")) + QStringLiteral("\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("|Eliminado el fichero ") + dir_.file(QStringLiteral("zlbotro")) + QStringLiteral("\r\n")));

    // One millisecond short of the delay nothing may have run; the next one starts the search.
    avanzar(599);
    EXPECT_TRUE(trabajos_.busquedas.empty());
    avanzar(1);
    ASSERT_EQ(trabajos_.busquedas.size(), 1u);
    EXPECT_EQ(trabajos_.busquedas[0], el(2, 10, 0, 0).addMSecs(600));
    // Once; the daily timer acts only in resident mode.
    avanzar(24LL * 3600 * 1000);
    EXPECT_EQ(trabajos_.busquedas.size(), 1u);
}

TEST_F(Servicio, AResidentStartStaysHiddenAndSearchesOnceADay)
{
    cargar(el(2, 9, 0, 0), QStringLiteral("ZVKFACTURACION|LIVE"));
    EXPECT_TRUE(servicio_->ModoResidente());
    EXPECT_TRUE(ventana_.llamadas.contains(QStringLiteral("Minimizar")));
    EXPECT_FALSE(ventana_.llamadas.contains(QStringLiteral("Mostrar")));
    EXPECT_FALSE(ventana_.visible);
    EXPECT_TRUE(servicio_->BusquedaDiariaActiva());

    // The first search waits until more than two minutes after loading. At 09:02:00 the limit is
    // only just reached, and the next tick, six seconds later, starts it.
    avanzar(2 * 60 * 1000);
    EXPECT_TRUE(trabajos_.busquedas.empty()) << "not at 09:02:00";
    avanzar(6000);
    ASSERT_EQ(trabajos_.busquedas.size(), 1u);
    EXPECT_EQ(trabajos_.busquedas[0], el(2, 9, 2, 6));
    // The time kept is that of the search, not of the load, and the next day's limit is built on
    // it: 09:02:06 plus two minutes is 09:04:06.
    EXPECT_EQ(servicio_->HoraUltimoIntento(), QTime(9, 2, 6));
    EXPECT_EQ(servicio_->FechaUltimaBusqueda(), QDate(2026, 3, 2));

    // Nothing more that day; the next day on the first tick after 09:04:06.
    avanzar(24LL * 3600 * 1000 + 4 * 60 * 1000);
    ASSERT_EQ(trabajos_.busquedas.size(), 2u);
    EXPECT_EQ(trabajos_.busquedas[1], el(3, 9, 4, 12));
}

TEST_F(Servicio, ASearchBegunAfter2358IsRepeatedTheNextDay)
{
    // 23:56:54 plus two minutes is 23:58:54, so the first search runs on the tick at 23:59:00. Two
    // minutes after that wraps past midnight to 00:01:00, which day 3 passes at 00:01:06. From
    // there each day's search comes 2 minutes 6 seconds later by the clock than the last.
    cargar(el(2, 23, 56, 54), QStringLiteral("ZVKFACTURACION|LIVE"));
    avanzar(3LL * 24 * 3600 * 1000);
    ASSERT_EQ(trabajos_.busquedas.size(), 4u);
    EXPECT_EQ(trabajos_.busquedas[0], el(2, 23, 59, 0));
    EXPECT_EQ(trabajos_.busquedas[1], el(3, 0, 1, 6));
    EXPECT_EQ(trabajos_.busquedas[2], el(4, 0, 3, 12));
    EXPECT_EQ(trabajos_.busquedas[3], el(5, 0, 5, 18));
}

TEST_F(Servicio, TicksAndCommandsDuringWorkStartNothing)
{
    cargar(el(2, 9, 0, 0), QStringLiteral("ZVKFACTURACION|LIVE"));
    // Each search takes ten minutes, during which the daily timer ticks and the user asks
    // for another search and a download.
    trabajos_.durante = [&] {
        EXPECT_TRUE(servicio_->Trabajando());
        servicio_->BusquedaDeActualizaciones();
        servicio_->DescargaDeActualizaciones();
        // Moves time on from within the job, so timers fire in the middle of it; the service has
        // to ignore them as it does the two direct requests above.
        avanzar(10 * 60 * 1000);
    };
    avanzar(2LL * 24 * 3600 * 1000);
    ASSERT_EQ(trabajos_.busquedas.size(), 2u);
    EXPECT_EQ(trabajos_.descargas, 0);
    EXPECT_EQ(trabajos_.busquedas[0], el(2, 9, 2, 6));
    // The second day counts from the time the first search began, not from its end.
    EXPECT_EQ(trabajos_.busquedas[1], el(3, 9, 4, 12));
    EXPECT_FALSE(servicio_->Trabajando());

    // The commands work again when nothing runs; a download, too, keeps out a search.
    trabajos_.durante = [&] { servicio_->BusquedaDeActualizaciones(); };
    servicio_->DescargaDeActualizaciones();
    EXPECT_EQ(trabajos_.descargas, 1);
    EXPECT_EQ(trabajos_.busquedas.size(), 2u);
    // Cleared so that the last search runs without a nested request and the count rises by exactly
    // one.
    trabajos_.durante = nullptr;
    servicio_->BusquedaDeActualizaciones();
    EXPECT_EQ(trabajos_.busquedas.size(), 3u);
}

TEST_F(Servicio, ClicksOnTheIcon)
{
    cargar(el(2, 9, 0, 0), QStringLiteral("ZVKFACTURACION|LIVE"));
    // Drops the calls logged by the start, leaving those caused by the clicks.
    ventana_.llamadas.clear();
    servicio_->IconoPulsado(PulsacionIcono::Derecha);
    EXPECT_EQ(ventana_.llamadas, QStringList{QStringLiteral("TraerAlFrente")});
    EXPECT_FALSE(ventana_.visible);
    servicio_->IconoPulsado(PulsacionIcono::Izquierda);
    EXPECT_EQ(ventana_.llamadas.last(), QStringLiteral("Restaurar"));
    EXPECT_TRUE(ventana_.visible);
    // Hidden again by hand, so that the double click has to restore the window itself.
    ventana_.visible = false;
    servicio_->IconoPulsado(PulsacionIcono::Doble);
    EXPECT_EQ(ventana_.llamadas.last(), QStringLiteral("Restaurar"));
    EXPECT_TRUE(ventana_.visible);
}

TEST_F(Servicio, AClosedWindowDuringADownloadCancelsAndEnds)
{
    cargar(el(2, 9, 0, 0), QStringLiteral("ZVKFACTURACION"));
    bool vioCancelar = false;
    // Stands for a user closing the window halfway through a download. The animation is started
    // first because it marks a transfer as running. The flag is copied here, during the job, since
    // that is when the transfer must be able to see it.
    trabajos_.durante = [&] {
        servicio_->IniciarAnimacion();
        servicio_->SolicitudCierre();
        vioCancelar = CancelarProceso;
    };
    servicio_->DescargaDeActualizaciones();
    EXPECT_TRUE(vioCancelar);
    // Exits are recorded instead of ending the process, so the test can go on to check the code
    // and the icon's removal.
    EXPECT_EQ(test::exits().codes, std::vector<int>{0});
    EXPECT_EQ(bandeja_.veces.back().que, QStringLiteral("Quitar"));
}

TEST_F(Servicio, KeysCancelWorkOrEndTheProgram)
{
    cargar(el(2, 9, 0, 0), QStringLiteral("ZVKFACTURACION"));
    // The argument tells whether the key was Esc; other keys neither cancel nor exit.
    servicio_->TeclaPulsada(false);
    EXPECT_FALSE(test::exits().exited());
    EXPECT_FALSE(CancelarProceso);
    // The same key has two meanings, chosen by whether the animation runs: it cancels during a
    // transfer and ends the program otherwise.
    servicio_->IniciarAnimacion();
    servicio_->TeclaPulsada(true);
    EXPECT_TRUE(CancelarProceso);
    EXPECT_FALSE(test::exits().exited()) << "Esc during a transfer only cancels it";
    servicio_->PararAnimacion();
    // CancelarProceso is shared and stays set until someone clears it, so it is reset before the
    // second meaning is tried.
    CancelarProceso = false;
    servicio_->TeclaPulsada(true);
    EXPECT_TRUE(test::exits().exited());

    // Forgets the exit caused by Esc, so that the code found next comes from SalirDeLaAplicacion
    // alone.
    test::exits().codes.clear();
    servicio_->SalirDeLaAplicacion();
    EXPECT_EQ(test::exits().codes, std::vector<int>{0});
}

TEST_F(Servicio, TheAnimationCyclesFourFramesEvery100ms)
{
    cargar(el(2, 9, 0, 0), QStringLiteral("ZVKFACTURACION|LIVE"));
    bandeja_.veces.clear();
    servicio_->IniciarAnimacion();
    // Five ticks of 100 ms show frames 0 to 3 and then 0 again. The further second after stopping
    // must add none.
    avanzar(500);
    servicio_->PararAnimacion();
    avanzar(1000);
    std::vector<int> fotogramas;
    for (const auto &v : bandeja_.veces) {
        EXPECT_EQ(v.que, QStringLiteral("Cambiar"));
        EXPECT_EQ(v.icono, kIconoAnimacion);
        fotogramas.push_back(v.fotograma);
    }
    EXPECT_EQ(fotogramas, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(Servicio, TheTooltipHoldsTheYearAndAtMost63Characters)
{
    EXPECT_EQ(ServicioActualizacion::TextoAyuda(2011, QString()), QStringLiteral("ZVK Update 2011"));
    // A text of blanks counts as no text, so no empty second line is added.
    EXPECT_EQ(ServicioActualizacion::TextoAyuda(2011, QStringLiteral("   ")), QStringLiteral("ZVK Update 2011"));
    EXPECT_EQ(ServicioActualizacion::TextoAyuda(2011, QStringLiteral("3 pendientes")),
              QStringLiteral("ZVK Update 2011\r\n3 pendientes"));
    // The title takes 15 characters and the line break 2, which leaves 46 of the 100 x's within
    // the limit of 63.
    const QString larga = ServicioActualizacion::TextoAyuda(2011, QString(100, QLatin1Char('x')));
    EXPECT_EQ(larga.size(), 63);
    EXPECT_TRUE(larga.startsWith(QStringLiteral("ZVK Update 2011\r\nxxx")));
    test::clock().current = el(2, 9, 0, 0);
    // Here the year comes from the clock, and the icon is changed rather than added.
    servicio_->IconoEnBarraDeTareas(kIconoPendientes, QStringLiteral("hay módulos"));
    EXPECT_EQ(bandeja_.veces.back().que, QStringLiteral("Cambiar"));
    EXPECT_EQ(bandeja_.veces.back().icono, kIconoPendientes);
    EXPECT_EQ(bandeja_.veces.back().ayuda, QStringLiteral("ZVK Update 2026\r\nhay módulos"));
}

} // namespace
