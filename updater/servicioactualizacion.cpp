/*
 * Turns timer ticks, clicks and commands into calls on the window, the tray icon and the work
 * object. Cargar comes first, since it reads the product code and the mode that later steps depend
 * on. Searches then start from a timer or a command and meet in BusquedaDeActualizaciones, where
 * the counter trabajando_ keeps a second one from starting. Work runs on this same thread and lets
 * events through, so keys and clicks can arrive in the middle of it and ask it to stop through the
 * shared flag CancelarProceso.
 */
#include "updater/servicioactualizacion.h"

#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/processexit.h"
#include "updater/funciones.h"
#include "updater/lineacomandos.h"
#include "updater/updateini.h"
#include "updater/valoresactualizacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

namespace updater {

namespace {

// The most a tooltip of the notification area holds.
constexpr int kLargoAyuda = 63;

// Marks work as running for its lifetime.
class EnMarcha {
public:
    // The count falls again on each way out of the scope, an exception included, so Trabajando()
    // cannot stay true after the work.
    explicit EnMarcha(int &contador) : contador_(contador) { ++contador_; }
    ~EnMarcha() { --contador_; }
    EnMarcha(const EnMarcha &) = delete;
    EnMarcha &operator=(const EnMarcha &) = delete;

private:
    int &contador_;
};

// Times of day are compared to the second.
QTime aSegundos(QTime t) { return QTime(t.hour(), t.minute(), t.second()); }

} // namespace

void PunteroNormal()
{
    // Qt keeps override cursors on a stack, so the loop below pops until none is left. Without a
    // GUI application there is no cursor to restore.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void PunteroEspera()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && !QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// Handlers run inside this call: a caller must expect CancelarProceso or the window to have
// changed when it returns.
void PermitirEventos()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

ServicioActualizacion::ServicioActualizacion(VentanaPrincipal &ventana, IconoBandeja &bandeja)
    : ventana_(ventana), bandeja_(bandeja)
{
    // Timers are created switched off. The daily one runs from here on, but its ticks do nothing
    // until Cargar has set resident mode.
    tArrancaApli_ = temporizadores().crear(kArranque, [this] { alArrancar(); });
    timer1_ = temporizadores().crear(kDiario, [this] { alVencerDiario(); });
    timer2_ = temporizadores().crear(kAnimacion, [this] { alAnimar(); });
    timer1_->setEnabled(true);
}

ServicioActualizacion::~ServicioActualizacion() = default;

void ServicioActualizacion::Cargar(const QString &lineaComandos)
{
    ventana_.MinimizarPaneles();
    // Counts the start as an attempt: a resident start at 10:00:00 makes its first search on the
    // first tick after 10:02:00.
    horaUltimoIntento_ = aSegundos(ui::now().time());
    const LineaComandos linea = LeerLineaComandos(lineaComandos);
    CodigoProducto = linea.CodigoProducto;
    residente_ = linea.Residente;
    // A resident start never shows the window: it starts minimised, that is hidden.
    if (residente_)
        ventana_.Minimizar();
    else
        ventana_.Mostrar();
    IconoEnBarraDeTareas(kIconoPrograma, QString(), true, 0);
    tArrancaApli_->setEnabled(false);
    ventana_.HabilitarDescargarModulos(false);
    eliminarDescargasAntiguas();
    // Needs CodigoProducto from the command line, because the download folder is stored under that
    // key.
    CargarConfiguracion();
    if (!residente_)
        tArrancaApli_->setEnabled(true);
}

void ServicioActualizacion::eliminarDescargasAntiguas()
{
    EscribirLogActualizacion(QStringLiteral("Se van a eliminar posibles ficheros ZBL antiguos ..."));
    const QString carpeta = fs::programDir();
    for (const QString &nombre : fs::findFiles(carpeta, QStringLiteral("ZLB*"))) {
        const QString ruta = QDir(carpeta).filePath(nombre);
        if (!QFileInfo(ruta).isFile())
            continue;
        if (QFile::remove(ruta))
            EscribirLogActualizacion(QStringLiteral("Eliminado el fichero ") + ruta);
        else
            EscribirLogActualizacion(QStringLiteral("No se ha podido eliminar el fichero ") + ruta);
    }
}

void ServicioActualizacion::BusquedaDeActualizaciones()
{
    if (Trabajando() || !trabajos_)
        return;
    const EnMarcha marcha(trabajando_);
    trabajos_->BusquedaDeActualizaciones();
}

void ServicioActualizacion::DescargaDeActualizaciones()
{
    if (Trabajando() || !trabajos_)
        return;
    const EnMarcha marcha(trabajando_);
    trabajos_->DescargaDeActualizaciones();
}

void ServicioActualizacion::alArrancar()
{
    // Timers repeat, so this one is switched off before the search, which may last longer than the
    // 600 ms interval.
    tArrancaApli_->setEnabled(false);
    BusquedaDeActualizaciones();
}

void ServicioActualizacion::alVencerDiario()
{
    if (!residente_ || Trabajando())
        return;
    const QDateTime ahora = ui::now();
    // An invalid date means no daily search yet. The <= also holds the search back when the clock
    // was set to an earlier day.
    if (fechaUltimaBusqueda_.isValid() && ahora.date() <= fechaUltimaBusqueda_)
        return;
    // Two minutes past the last attempt, as a time of day: past midnight it wraps, so a
    // search begun at 23:59 is repeated the next day from 00:01 on.
    if (aSegundos(ahora.time()) <= horaUltimoIntento_.addSecs(120))
        return;
    horaUltimoIntento_ = aSegundos(ahora.time());
    BusquedaDeActualizaciones();
    fechaUltimaBusqueda_ = ui::today();
}

void ServicioActualizacion::alAnimar()
{
    // The empty text leaves just the name and the year in the tooltip. Frames run from 0 to
    // kFotogramasAnimacion - 1, then start again.
    IconoEnBarraDeTareas(kIconoAnimacion, QString(), false, indiceIcono_);
    if (++indiceIcono_ >= kFotogramasAnimacion)
        indiceIcono_ = 0;
}

QString ServicioActualizacion::TextoAyuda(int anio, const QString &textoAdicional)
{
    QString ayuda = QStringLiteral("ZVK Update ") + QString::number(anio);
    if (!text::trim(textoAdicional).isEmpty())
        ayuda += QStringLiteral("\r\n") + textoAdicional;
    // With a four-digit year the first line takes 15 characters and the break 2, which leaves 46
    // for the additional text.
    return ayuda.left(kLargoAyuda);
}

void ServicioActualizacion::IconoEnBarraDeTareas(int icono, const QString &textoAdicional, bool anadir, int indice)
{
    const QString ayuda = TextoAyuda(ui::today().year(), textoAdicional);
    if (anadir)
        bandeja_.Anadir(icono, indice, ayuda);
    else
        bandeja_.Cambiar(icono, indice, ayuda);
}

void ServicioActualizacion::IniciarAnimacion() { timer2_->setEnabled(true); }
void ServicioActualizacion::PararAnimacion() { timer2_->setEnabled(false); }
bool ServicioActualizacion::Animando() const { return timer2_->isEnabled(); }
void ServicioActualizacion::ActivarBusquedaDiaria(bool activa) { timer1_->setEnabled(activa); }
bool ServicioActualizacion::BusquedaDiariaActiva() const { return timer1_->isEnabled(); }

void ServicioActualizacion::IconoPulsado(PulsacionIcono pulsacion)
{
    if (pulsacion == PulsacionIcono::Derecha)
        ventana_.TraerAlFrente();
    else
        ventana_.Restaurar();
}

void ServicioActualizacion::Cancelar()
{
    CancelarProceso = true;
    PunteroNormal();
}

void ServicioActualizacion::TeclaPulsada(bool escape)
{
    // The animation stands for running work here, so Esc during work cancels it and does not close
    // the program.
    if (Animando())
        CancelarProceso = true;
    else if (escape)
        SolicitudCierre();
}

void ServicioActualizacion::SolicitudCierre()
{
    CancelarProceso = true;
    PunteroNormal();
    SalirDeLaAplicacion();
}

void ServicioActualizacion::SalirDeLaAplicacion()
{
    // Raised before leaving, so that work still on the call stack finds the request should control
    // return to it.
    CancelarProceso = true;
    PunteroNormal();
    bandeja_.Quitar();
    ui::exitProcess(0);
}

} // namespace updater
