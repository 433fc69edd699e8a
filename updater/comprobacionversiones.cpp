#include "updater/comprobacionversiones.h"

#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "updater/digestomodulo.h"
#include "updater/funciones.h"
#include "updater/listaversiones.h"
#include "updater/valoresactualizacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace updater {

const QColor ComprobacionVersiones::kColorPendientes(242, 39, 11);
const QColor ComprobacionVersiones::kColorAlDia(0, 192, 0);

namespace {

const QString kCr = QStringLiteral("\r");
const QString kTituloComprobacion = QStringLiteral("Comprobación de actualizaciones");
// A version list is a few hundred kilobytes; nothing larger is read.
constexpr qint64 kLargoMaximoLista = 64LL * 1024 * 1024;

// Names of the folder that are never obsolete.
bool esNombreDeVersiones(const QString &nombre)
{
    static const QStringList nombres{QStringLiteral("VERSIONES.DAT"), QStringLiteral("VERSIONES.SRV"),
                                     QStringLiteral("VERSIONES.MD6"), QStringLiteral("VERSIONES.MD5"),
                                     QStringLiteral("VERSIONES.TXT")};
    return nombres.contains(text::upper(nombre));
}

// Creates "prueba.dat" with the date and time in the folder and deletes it again.
bool carpetaEscribible(const QString &carpeta)
{
    QFile prueba(QDir(carpeta).filePath(QStringLiteral("prueba.dat")));
    if (!prueba.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool escrito = prueba.write(text::formatDate(ui::now(), u"dd/mm/yyyy hh:mm:ss").toUtf8()) > 0;
    prueba.close();
    prueba.remove();
    return escrito;
}

} // namespace

QString ConLineasDescartadas(const QString &texto, int descartadas)
{
    if (descartadas <= 0)
        return texto;
    return texto + kCr
        + (descartadas == 1 ? QStringLiteral("Se ha descartado 1 línea no válida de la lista de versiones (el registro "
                                             "de actualizaciones la detalla).")
                            : QStringLiteral("Se han descartado %1 líneas no válidas de la lista de versiones (el "
                                             "registro de actualizaciones las detalla).")
                                  .arg(descartadas));
}

ComprobacionVersiones::ComprobacionVersiones(ServicioActualizacion &servicio, EstadoActualizacion &estado,
                                             DescargaActualizaciones &descarga)
    : servicio_(servicio), ventana_(servicio.Ventana()), estado_(estado), descarga_(descarga)
{
}

void ComprobacionVersiones::finB()
{
    ListaModulos &lista = estado_.Lista;
    CancelarProceso = false;
    PunteroNormal();
    ventana_.MostrarCancelar(false);
    ventana_.MostrarBarra(false);
    ventana_.EstablecerEstado(2, QString());
    ventana_.EstablecerEstado(3, QString());
    if (lista.Cantidad() > 0)
        lista.Seleccionar(0);
    ventana_.EstablecerEstado(3, QString::number(lista.Cantidad()) + QStringLiteral(" registros."));
    ventana_.VaciarDetalle();
}

void ComprobacionVersiones::ComprobarVersiones()
{
    ListaModulos &lista = estado_.Lista;
    const bool residente = servicio_.ModoResidente();
    ventana_.MostrarCancelar(true);
    CancelarProceso = false;
    PunteroEspera();
    PermitirEventos();
    lista.Vaciar();
    estado_.LineasDescartadas = 0;
    int pendientes = 0;

    const QString nombreLista = fs::findEntry(fs::programDir(), QStringLiteral("versiones.md6"));
    QFile fichero(QDir(fs::programDir()).filePath(nombreLista));
    if (nombreLista.isEmpty() || !QFileInfo(fichero.fileName()).isFile() || !fichero.open(QIODevice::ReadOnly)) {
        PunteroNormal();
        if (!residente)
            ui::MsgBox(QStringLiteral("Fichero de versiones MD5 no localizado."), ui::vbExclamation, QStringLiteral(" Aviso"));
        finB();
        return;
    }
    EscribirLogActualizacion(QStringLiteral("cargamos el fichero versiones.md6 en el listview"));
    const ListaVersiones versiones = ListaVersiones::Leer(fichero.read(kLargoMaximoLista));
    fichero.close();
    if (!versiones.CabeceraValida()) {
        ui::MsgBox(QStringLiteral("El fichero de versiones está corrupto o no se ha podido descargar correctamente del "
                                  "servidor. Revise su conexión a internet"),
                   ui::vbInformation, QStringLiteral("Aviso"));
        finB();
        return;
    }
    for (const QString &descartada : versiones.Descartadas())
        EscribirLogActualizacion(descartada);
    estado_.LineasDescartadas = int(versiones.Descartadas().size());
    for (const EntradaVersion &e : versiones.Entradas()) {
        if (CancelarProceso)
            break;
        lista.Anadir(FilaModulo::DeLista(e));
        ++pendientes;
    }
    PermitirEventos();

    // The download folder must be writable, or made.
    const QString carpeta = RutaDescarga;
    if (!carpetaEscribible(carpeta) && !QDir().mkdir(carpeta)) {
        ui::MsgBox(QStringLiteral("No se puede acceder a la ruta de descarga. Compruebe que tiene permisos de acceso a "
                                  "la ruta especificada."),
                   ui::vbInformation, QStringLiteral("Aviso"));
        ventana_.MostrarCancelar(false);
        PunteroNormal();
        return;
    }

    const QFileInfoList ficheros =
        QDir(carpeta).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (ficheros.isEmpty()) {
        ventana_.HabilitarDescargarModulos(true);
        PunteroNormal();
        if (residente) {
            ventana_.MostrarAviso(kColorPendientes, QStringLiteral("Existen módulos pendientes de actualizar"), true);
            servicio_.IconoEnBarraDeTareas(kIconoPendientes, QString(), false, 0);
        } else if (ui::MsgBox(ConLineasDescartadas(QStringLiteral("No existe ningún módulo en la carpeta de descarga. Se "
                                                                  "procederá con la descarga completa de la aplicación ")
                                                       + kCr + QStringLiteral("¿Desea descargarlos ahora?"),
                                                   estado_.LineasDescartadas),
                              ui::vbYesNo + ui::vbInformation, kTituloComprobacion)
                   == ui::vbYes) {
            descarga_.DescargaDeActualizaciones();
        }
        finB();
        return;
    }

    ventana_.MostrarBarra(true);
    ventana_.MaximoBarra(ficheros.size() + 1);
    ventana_.ValorBarra(1);
    ventana_.EstablecerEstado(2, QString());
    EscribirLogActualizacion(QStringLiteral("Hacemos el chequeo de ficheros contra la ruta local de actualizaciones"));
    const bool conObsoletos = !residente && text::upper(CodigoProducto) != QLatin1String("ZVKFACTURACION");
    int contados = 0;
    for (const QFileInfo &info : ficheros) {
        if (CancelarProceso)
            break;
        const QString nombre = info.fileName();
        ventana_.EstablecerEstado(3, QStringLiteral("Comprobando versión del módulo ") + nombre);
        ventana_.ValorBarra(++contados);
        const int fila = lista.Buscar(nombre);
        if (!SoloDesactualizados)
            PermitirEventos();
        if (fila >= 0) {
            lista.Seleccionar(fila);
            QString error;
            const std::optional<QString> digest = DigestoModulo(info.filePath(), &error);
            if (!digest) {
                EscribirLogActualizacion(QStringLiteral("No se puede calcular la huella de ") + nombre + QStringLiteral(": ")
                                         + error);
                if (!residente)
                    ui::MsgBox(error, ui::vbCritical, QStringLiteral("Aviso"));
            }
            const QString local = digest.value_or(QString());
            const QString deLista = lista.Fila(fila).tag;
            EscribirLogActualizacion(nombre + QLatin1Char('\t') + local + QLatin1Char(' ') + deLista);
            if (digest && local == deLista) {
                lista.PonerIcono(fila, kModuloActualizado);
                lista.Marcar(fila, false);
                --pendientes;
                if (SoloDesactualizados)
                    lista.Quitar(fila);
            } else {
                lista.PonerIcono(fila, kModuloDesactualizado);
                lista.Marcar(fila, true);
            }
        } else if (conObsoletos && !esNombreDeVersiones(nombre)) {
            lista.Anadir(FilaModulo::DeFichero(nombre, info.size(), info.lastModified()));
        }
        descarga_.InformaAlDetalle();
        PermitirEventos();
    }
    PermitirEventos();
    ventana_.MostrarBarra(false);
    ventana_.EstablecerEstado(2, QString());
    ventana_.EstablecerEstado(3, QString());
    if (CancelarProceso) {
        finB();
        return;
    }

    ventana_.HabilitarDescargarModulos(true);
    ventana_.VaciarDetalle();
    ventana_.MostrarCancelar(false);
    PunteroNormal();
    const QString existen = QStringLiteral("Existen ") + QString::number(pendientes)
        + QStringLiteral(" módulos pendientes de actualizar");
    if (lista.Cantidad() > 0 && pendientes > 0) {
        ventana_.HabilitarDescargarModulos(true);
        if (residente) {
            ventana_.MostrarAviso(kColorPendientes, existen, true);
            servicio_.IconoEnBarraDeTareas(kIconoPendientes, QString(), false, 0);
        } else if (ui::MsgBox(ConLineasDescartadas(existen + kCr + QStringLiteral("¿Desea descargarlos ahora?"),
                                                   estado_.LineasDescartadas),
                              ui::vbYesNo + ui::vbInformation, kTituloComprobacion)
                   == ui::vbYes) {
            descarga_.DescargaDeActualizaciones();
        }
    } else {
        ventana_.HabilitarDescargarModulos(false);
        if (residente) {
            if (ventana_.EsVisible())
                ventana_.MostrarAviso(kColorAlDia, QStringLiteral("Su aplicación está al día"), false);
        } else {
            ui::MsgBox(ConLineasDescartadas(QStringLiteral("Su aplicación está al día."), estado_.LineasDescartadas),
                       ui::vbInformation, QStringLiteral("Servicio de actualizaciones"));
        }
    }
    CancelarProceso = false;
    PunteroNormal();
    ventana_.MostrarCancelar(false);
    if (lista.Cantidad() > 0)
        lista.Seleccionar(0);
    ventana_.EstablecerEstado(3, QString::number(lista.Cantidad()) + QStringLiteral(" registros"));
    ventana_.VaciarDetalle();
    ventana_.MostrarCancelar(false);
}

} // namespace updater
