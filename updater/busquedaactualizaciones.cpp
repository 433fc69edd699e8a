/*
 * Runs one search from the settings check to the comparison with the local files.
 * BusquedaDeActualizaciones refuses incomplete settings, has FASE1 fetch the version list, and
 * acts on its three-way result: compare, stop quietly, or report the failure. The global
 * CancelarProceso is shared with the download and comparison code, and is how a cancel is told
 * from an error. EstadoActualizacion carries on the route that worked, HTTP or FTP. Resident mode
 * replaces the message boxes here with silence or a reminder.
 */
#include "updater/busquedaactualizaciones.h"

#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "updater/direccionservidor.h"
#include "updater/funciones.h"
#include "updater/updateini.h"
#include "updater/valoresactualizacion.h"

#include <QDir>
#include <QFile>

namespace updater {

const QColor BusquedaActualizaciones::kColorRecordatorio(225, 231, 22);

namespace {

const QString kVersiones = QStringLiteral("versiones.md6");
// Days without reaching the server after which resident mode reminds the user.
constexpr qint64 kDiasSinConexion = 10;

bool vacio(const QString &s) { return text::trim(s).isEmpty(); }

void borrarListaAnterior()
{
    // The folder is searched again after each deletion, so several entries that match the name all
    // go. A failed deletion ends the loop, since the same entry would be found again without end.
    const QString carpeta = fs::programDir();
    for (QString nombre = fs::findEntry(carpeta, kVersiones); !nombre.isEmpty(); nombre = fs::findEntry(carpeta, kVersiones))
        if (!QFile::remove(QDir(carpeta).filePath(nombre)))
            break;
}

} // namespace

BusquedaActualizaciones::BusquedaActualizaciones(ServicioActualizacion &servicio, EstadoActualizacion &estado,
                                                 DescargaActualizaciones &descarga, ComprobacionVersiones &comprobacion)
    : servicio_(servicio), ventana_(servicio.Ventana()), estado_(estado), descarga_(descarga), comprobacion_(comprobacion)
{
}

void BusquedaActualizaciones::avisarFalloDeConexion()
{
    ui::MsgBox(QStringLiteral("No se pudo conectar con el servidor de actualizaciones.\r")
                   + QStringLiteral("Por favor revise su conexión a Internet o la configuración de la aplicación"),
               ui::vbExclamation, QStringLiteral(" Fallo en la conexión con el servidor"));
    ventana_.MostrarConfiguracion();
}

void BusquedaActualizaciones::BusquedaDeActualizaciones()
{
    // A cancel left over from earlier work would otherwise make a plain failure below look like a
    // cancelled search.
    CancelarProceso = false;
    EscribirLogActualizacion(QStringLiteral("Entramos en la busqueda de actualizaciones"));
    const bool residente = servicio_.ModoResidente();
    // Any one blank setting stops the search before the network is used; values made of blanks
    // count as empty.
    if (vacio(CodigoProducto) || vacio(RutaDescarga) || vacio(PasswordActualizacion) || vacio(UsuarioActualizacion)
        || vacio(ServidorURL)) {
        if (residente)
            return;
        // With both user and password missing the user gets a notice and the settings window stays
        // closed. If just one of them is missing, or another setting is, the connection warning
        // appears and the settings window opens.
        if (vacio(UsuarioActualizacion) && vacio(PasswordActualizacion)) {
            ui::MsgBox(QStringLiteral("No dispone de usuario y contraseña para descargarse la totalidad de los módulos "
                                      "del programa."),
                       ui::vbInformation, QStringLiteral("Aviso"));
            return;
        }
        avisarFalloDeConexion();
        return;
    }
    EscribirLogActualizacion(QStringLiteral("Se procede a la descarga de versiones.md5"));
    // The list must be in the program folder before ComprobarVersiones runs, because that method
    // reads it from there and receives nothing from this one.
    switch (FASE1_DescargaDelFicheroVERSIONES_MD5()) {
    case ResultadoLista::Obtenida:
        EscribirLogActualizacion(QStringLiteral("Descargado versiones.md5 se procede al chequeo contra el equipo local"));
        comprobacion_.ComprobarVersiones();
        return;
    case ResultadoLista::Cancelada:
        EscribirLogActualizacion(QStringLiteral("Descarga de versiones.md6 cancelada"));
        CancelarProceso = false;
        return;
    case ResultadoLista::Fallida:
        if (residente)
            recordarSiHaceMucho();
        else
            avisarFalloDeConexion();
        return;
    }
}

// The limit is strict. With "01/06/2009" stored, 11/06/2009 is 10 days later and shows nothing,
// while 12/06/2009 is 11 days later and brings the reminder. A missing or unreadable date gives 0
// days, and a date in the future a negative number, so neither reminds.
void BusquedaActualizaciones::recordarSiHaceMucho()
{
    const QDate hoy = ui::today();
    const QString texto = LeerIni(ArchivoUpdateIni(), QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), QString());
    // Only a dd/mm/yyyy date counts; anything else is taken as today.
    QDate ultima = QDate::fromString(text::trim(texto), QStringLiteral("dd/MM/yyyy"));
    if (!ultima.isValid())
        ultima = hoy;
    if (ultima.daysTo(hoy) > kDiasSinConexion)
        ventana_.MostrarAviso(kColorRecordatorio,
                              QStringLiteral("Hace mas de 10 días que no se ha conectado con el servidor\r\n"
                                             "Verifique la configuración e intentelo mas tarde"),
                              false);
}

BusquedaActualizaciones::ResultadoLista BusquedaActualizaciones::FASE1_DescargaDelFicheroVERSIONES_MD5()
{
    servicio_.IniciarAnimacion();
    PunteroEspera();
    ventana_.EstablecerEstado(3, QStringLiteral(" Descargando VERSIONES.MD6 del servidor ..."));
    // Deleting first keeps an older list from passing for the one being fetched now.
    borrarListaAnterior();

    // The echo test is only logged: it changes nothing of what follows.
    const QString ping = LeerIni(ArchivoUpdateIni(), QStringLiteral("SERVIDOR"), QStringLiteral("PING"), QStringLiteral("1"));
    const bool accesible = ServidorAccesible(LeerDireccion(ServidorURL).host);
    EscribirLogActualizacion(QStringLiteral("Eco al servidor (PING=") + ping + QStringLiteral("): ")
                             + (accesible ? QStringLiteral("responde") : QStringLiteral("no responde")));

    const QString destino = fs::programDir() + QLatin1Char('/');
    ResultadoLista resultado = ResultadoLista::Obtenida;
    // Both download calls return false for a cancel as well as for an error, so CancelarProceso is
    // checked after each. A cancel during HTTP therefore does not start the FTP attempt.
    if (descarga_.DescargarFichero(kVersiones, destino)) {
        estado_.ModoFTP = false;
    } else if (CancelarProceso) {
        resultado = ResultadoLista::Cancelada;
    } else {
        // Any session still open is closed first, so the fall-back begins with a new connection.
        estado_.FTP.Cerrar();
        if (descarga_.DescargarFicheroFTP(kVersiones, destino))
            estado_.ModoFTP = true;
        else if (CancelarProceso)
            resultado = ResultadoLista::Cancelada;
        else
            resultado = ResultadoLista::Fallida;
    }
    PunteroNormal();
    if (resultado == ResultadoLista::Obtenida) {
        ventana_.EstablecerEstado(3, QStringLiteral(" Verificando ficheros existentes"));
    } else {
        // Nothing half-fetched stays behind.
        borrarListaAnterior();
        ventana_.EstablecerEstado(3, resultado == ResultadoLista::Fallida ? QStringLiteral(" Error en conexión a servidor")
                                                                         : QString());
        // A failure of both routes puts the mode back to HTTP; a cancel leaves the mode of the
        // previous search.
        if (resultado == ResultadoLista::Fallida)
            estado_.ModoFTP = false;
    }
    // All three outcomes pass through here, so the animation and the taskbar icon are put back
    // whatever happened. A return added higher up would skip this.
    servicio_.PararAnimacion();
    servicio_.IconoEnBarraDeTareas(kIconoPrograma, QString(), false, 0);
    return resultado;
}

} // namespace updater
