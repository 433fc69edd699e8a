/*
 * Fetches the marked modules from the update server and installs them. DescargaDeActualizaciones
 * walks the module list; for each row to update, a transfer over HTTP or FTP leaves a compressed
 * copy in the program folder, and instalar unpacks, checks and renames it into RutaDescarga. A
 * failed transfer ends the whole run through finConFallo, while a failed installation is noted and
 * the loop goes on. CancelarProceso is shared by the loop and both transfers, which poll it
 * through a callback, so it has to be cleared when a run starts and ends.
 */
#include "updater/descargaactualizaciones.h"

#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/net/jrdownload.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/zip/zip.h"
#include "updater/digestomodulo.h"
#include "updater/direccionservidor.h"
#include "updater/funciones.h"
#include "updater/updateini.h"
#include "updater/valoresactualizacion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

namespace updater {

namespace {

const QString kCr = QStringLiteral("\r");

QString carpetaPrograma() { return fs::programDir() + QLatin1Char('/'); }

// The file `nombre` of `carpeta` under the spelling it has there, or under `nombre`.
QString ficheroEn(const QString &carpeta, const QString &nombre)
{
    const QString existente = fs::findEntry(carpeta, nombre);
    return QDir(carpeta).filePath(existente.isEmpty() ? nombre : existente);
}

// Writes a received file, replacing any copy of that name in another spelling.
bool grabarRecibido(const QString &carpeta, const QString &nombre, const QByteArray &datos)
{
    const QString destino = QDir(carpeta).filePath(nombre);
    const QString anterior = ficheroEn(carpeta, nombre);
    // With nothing to replace, ficheroEn returns the same path as destino and nothing is removed.
    // When versiones.md5 arrives and VERSIONES.MD5 is there, the old file goes, since a
    // case-sensitive file system would otherwise keep both.
    if (anterior != destino)
        QFile::remove(anterior);
    return fs::writeFileAtomically(destino, datos);
}

} // namespace

DescargaActualizaciones::DescargaActualizaciones(ServicioActualizacion &servicio, EstadoActualizacion &estado)
    : servicio_(servicio), ventana_(servicio.Ventana()), estado_(estado)
{
}

void DescargaActualizaciones::DescargaDeActualizaciones()
{
    const SesionLog sesion; // lines per module
    ListaModulos &lista = estado_.Lista;
    servicio_.ActivarBusquedaDiaria(false);
    servicio_.IniciarAnimacion();
    if (estado_.ModoFTP)
        estado_.FTP.Cerrar();
    ventana_.MostrarBarra(true);
    ventana_.EstablecerEstado(2, QString());
    // Cleared before the loop, or a cancel left from earlier would stop this run at its first row.
    CancelarProceso = false;
    PunteroEspera();
    ventana_.MostrarCancelar(true);

    QStringList noInstalados;
    const int filas = lista.Cantidad();
    // The live count is checked besides the initial one because events are let through during the
    // run: a list that has become shorter is not read past its end.
    for (int i = 0; i < filas && i < lista.Cantidad() && !CancelarProceso; ++i) {
        // A copy, not a reference: the row's tag is overwritten with "OK" further down, and the
        // list may change while events run, but the name, length and digest used for this module
        // must stay the same.
        const FilaModulo fila = lista.Fila(i);
        if (!fila.marcada || fila.icono == kModuloObsoleto)
            continue;
        // InformaAlDetalle reads the selected row, so the selection has to move first.
        lista.Seleccionar(i);
        InformaAlDetalle();
        ventana_.EstablecerEstado(3, QStringLiteral(" Descargando módulo ") + fila.modulo + QStringLiteral(" del servidor ..."));
        const QString comprimido = QStringLiteral("ZLB") + fila.modulo;
        const bool recibido = estado_.ModoFTP ? DescargarFicheroFTP(comprimido, carpetaPrograma())
                                              : DescargarFichero(comprimido, carpetaPrograma());
        // A cancelled transfer also reports failure. It leaves by the common end below, without
        // the connection message; a real failure abandons the remaining rows, and modules already
        // installed stay installed.
        if (!recibido) {
            if (CancelarProceso)
                break;
            finConFallo();
            return;
        }
        // A cancel that arrives once the file is complete skips the installation, yet the
        // compressed copy is still deleted before the loop ends.
        if (!CancelarProceso) {
            PermitirEventos();
            QString motivo;
            if (instalar(fila, &motivo)) {
                // Until here the tag held the digest that instalar compared. Unmarking the row
                // keeps a later run over the same list from fetching it again; a module that
                // failed to install stays marked.
                lista.PonerIcono(i, kModuloActualizado);
                lista.PonerTag(i, QStringLiteral("OK"));
                lista.Marcar(i, false);
                EscribirLogActualizacion(QStringLiteral("Instalado el módulo ") + fila.modulo);
            } else {
                EscribirLogActualizacion(QStringLiteral("No se ha instalado el módulo ") + fila.modulo + QStringLiteral(": ")
                                         + motivo);
                noInstalados << fila.modulo;
            }
        }
        QFile::remove(QDir(carpetaPrograma()).filePath(comprimido));
    }

    ventana_.MostrarBarra(false);
    ventana_.EstablecerEstado(2, QString());
    ventana_.EstablecerEstado(3, QString());
    // Kept in a local because the flag is reset at once: the transfer functions poll the same
    // flag, and one left set would cancel the next transfer.
    const bool cancelado = CancelarProceso;
    CancelarProceso = false;
    PunteroNormal();
    ventana_.MostrarCancelar(false);
    if (cancelado) {
        servicio_.PararAnimacion();
        servicio_.IconoEnBarraDeTareas(kIconoPrograma, QString(), false, 0);
        return;
    }
    if (!servicio_.ModoResidente()) {
        if (noInstalados.isEmpty())
            ui::MsgBox(ConLineasDescartadas(QStringLiteral("La descarga de los módulos seleccionados se ha completado con "
                                                           "éxito"),
                                            estado_.LineasDescartadas),
                       ui::vbInformation, QStringLiteral(" Descarga de archivos"));
        else
            ui::MsgBox(ConLineasDescartadas(QStringLiteral("No se han podido instalar los módulos: ")
                                                + noInstalados.join(QStringLiteral(", ")),
                                            estado_.LineasDescartadas),
                       ui::vbExclamation, QStringLiteral(" Descarga de archivos"));
    }
    servicio_.PararAnimacion();
    servicio_.IconoEnBarraDeTareas(kIconoPrograma, QString(), false, 0);
    // Reached when the run was neither cancelled nor cut short by a failed transfer; modules
    // listed in noInstalados do not prevent the date from being saved.
    GrabarUpdateIni(QStringLiteral("Actualizacion"), QStringLiteral("Ultima"), text::formatDate(ui::today(), text::kShortDate));
    servicio_.ActivarBusquedaDiaria(true);
}

// The end of a run whose transfer failed. It undoes the waiting state of the window and, in
// resident mode, stops there without a box; interactively it explains the failure and then opens
// the configuration. The caller must return right after it.
void DescargaActualizaciones::finConFallo()
{
    servicio_.PararAnimacion();
    servicio_.IconoEnBarraDeTareas(kIconoPrograma, QString(), false, 0);
    CancelarProceso = false;
    PunteroNormal();
    ventana_.MostrarCancelar(false);
    ventana_.EstablecerEstado(3, QString());
    ventana_.MostrarBarra(false);
    ventana_.EstablecerEstado(2, QString());
    if (servicio_.ModoResidente())
        return;
    ui::MsgBox(QStringLiteral("No se pudo conectar con el servidor de actualizaciones.") + kCr
                   + QStringLiteral("Por favor revise su conexión a Internet o la configuración de la aplicación"),
               ui::vbExclamation, QStringLiteral(" Fallo en la conexión con el servidor"));
    ventana_.MostrarConfiguracion();
}

// The installed module is not touched before the final rename, so a return at an earlier check
// leaves it as it was, and the destructor of the temporary file deletes the unpacked copy.
bool DescargaActualizaciones::instalar(const FilaModulo &fila, QString *motivo)
{
    const QString carpeta = RutaDescarga;
    QFile origen(QDir(carpetaPrograma()).filePath(QStringLiteral("ZLB") + fila.modulo));
    if (!origen.open(QIODevice::ReadOnly)) {
        *motivo = QStringLiteral("no se puede leer la copia descargada: ") + origen.errorString();
        return false;
    }
    // Unpacked beside the installed module, hidden from the comparison until renamed.
    QTemporaryFile nuevo(QDir(carpeta).filePath(QStringLiteral(".tosvari-XXXXXX")));
    if (!nuevo.open()) {
        *motivo = QStringLiteral("no se puede escribir en la carpeta de descarga: ") + nuevo.errorString();
        return false;
    }
    QString error;
    // The flush matters because DigestoModulo opens the file again by name and would not see bytes
    // still held in this object's buffer.
    if (!zip::uncompress(origen, nuevo, &error) || !nuevo.flush()) {
        *motivo = QStringLiteral("la copia descargada no se puede descomprimir: ") + error;
        return false;
    }
    // Length and digest complement each other: above 10000 bytes the digest samples three records
    // of 1024 bytes. For 3000000 bytes, kb is 2929 and the records are 2, 1464 and 2929, so the
    // length is compared separately.
    if (nuevo.size() != fila.bytes) {
        *motivo = QStringLiteral("el módulo descomprimido tiene %1 bytes y la lista dice %2").arg(nuevo.size()).arg(fila.bytes);
        return false;
    }
    const std::optional<QString> digest = DigestoModulo(nuevo.fileName(), &error);
    if (!digest || *digest != fila.tag) {
        *motivo = QStringLiteral("la huella del módulo descomprimido no es la de la lista");
        return false;
    }
    const QString destino = ficheroEn(carpeta, fila.modulo);
    // QTemporaryFile creates its file for the owner alone. A new module gets read and write for
    // the owner and read for the rest; a replaced one hands on its own permissions, including an
    // execute bit.
    QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
        | QFile::ReadGroup | QFile::ReadOther;
    if (QFile::exists(destino))
        permisos = QFile::permissions(destino);
    nuevo.setPermissions(permisos);
    nuevo.close();
    // std::rename replaces an existing file in one step, which QFile::rename refuses to do. It
    // works within one file system, hence the temporary file in the destination folder.
    if (std::rename(QFile::encodeName(nuevo.fileName()).constData(), QFile::encodeName(destino).constData()) != 0) {
        *motivo = QStringLiteral("no se puede sustituir ") + destino;
        return false;
    }
    // Turned off after the rename, so that the failed returns above still delete the temporary
    // file.
    nuevo.setAutoRemove(false);
    return true;
}

bool DescargaActualizaciones::DescargarFichero(const QString &fichero, const QString &rutaDestino)
{
    PermitirEventos();
    net::jrDownload descarga;
    PunteroEspera();
    // Upper case serves the comparison alone; the path keeps the spelling received. With product
    // ABC, versiones.md5 is requested as ABC/versiones.md5 and ZLBtosvari as ABC/ZLIB/ZLBtosvari.
    const QString nombre = text::upper(fichero);
    const QString ruta = nombre == QLatin1String("VERSIONES.MD5") || nombre == QLatin1String("VERSIONES.MD6")
        ? CodigoProducto + QLatin1Char('/') + fichero
        : CodigoProducto + QStringLiteral("/ZLIB/") + fichero;
    const DireccionServidor servidor = LeerDireccion(ServidorURL);
    if (!servidor.valida) {
        EscribirLogActualizacion(QStringLiteral("La dirección del servidor de actualizaciones no es válida: ") + ServidorURL);
        PunteroNormal();
        return false;
    }
    descarga.setServidor(servidor.host);
    descarga.setPuerto(servidor.PuertoO(estado_.PuertoHttp));
    descarga.setSeguro(servidor.Segura());
    descarga.setCertificado(CertificadoServidor);
    descarga.setURL(ruta);
    descarga.setUsuario(UsuarioActualizacion);
    descarga.setPassword(PasswordActualizacion);
    descarga.setProgreso([this](qint64 t, qint64 r, qint64 v) { Progreso(t, r, v); });
    descarga.setCancelar([] { return CancelarProceso; });
    descarga.Descargar();
    bool hecho = false;
    if (descarga.HuboError()) {
        EscribirLogActualizacion(QStringLiteral("No se ha podido descargar el fichero ") + ruta + QStringLiteral(": ")
                                 + descarga.DescripcionError());
    } else if (grabarRecibido(rutaDestino, fichero, descarga.ContenidoDescargado())) {
        EscribirLogActualizacion(QStringLiteral("Descargado con exito el fichero ") + rutaDestino + fichero);
        hecho = true;
    } else {
        EscribirLogActualizacion(QStringLiteral("No se ha podido escribir el fichero ") + rutaDestino + fichero);
    }
    PunteroNormal();
    return hecho;
}

bool DescargaActualizaciones::DescargarFicheroFTP(const QString &fichero, const QString &rutaDestino)
{
    const std::optional<DireccionServidor> ftp = DireccionRespaldoFTP(ServidorURL, ServidorFTP);
    if (!ftp) {
        // No usable fallback address has two causes, told apart in the log: with an https server a
        // plain FTP fallback is refused, otherwise the address itself is invalid. ServidorURL is
        // the one named when ServidorFTP is empty.
        EscribirLogActualizacion(LeerDireccion(ServidorURL).Segura()
                                     ? QStringLiteral("Sin respaldo FTP: con un servidor https solo se usa FTP sobre TLS "
                                                      "(ftps://)")
                                     : QStringLiteral("La dirección del respaldo FTP no es válida: ")
                                         + (ServidorFTP.isEmpty() ? ServidorURL : ServidorFTP));
        return false;
    }
    ventana_.EstablecerEstado(2, QStringLiteral("Servidor FTP"));
    // The whole remote path is lowered, product included: ZLBTosvari of product ABC is asked for
    // as abc/zlib/zlbtosvari. The local file keeps the spelling of fichero.
    const QString remoto = (text::upper(fichero).startsWith(QLatin1String("ZLB"))
                                ? CodigoProducto + QStringLiteral("/ZLIB/") + fichero
                                : CodigoProducto + QLatin1Char('/') + fichero)
                               .toLower();
    estado_.FTP.setPuerto(ftp->PuertoO(estado_.PuertoFtp));
    estado_.FTP.setTlsObligatorio(ftp->Segura());
    estado_.FTP.setCertificado(CertificadoServidor);
    // The session object outlives this call, so the callback captures nothing and reads the shared
    // flag.
    estado_.FTP.setCancelar([] { return CancelarProceso; });
    QByteArray datos;
    QString error;
    if (!estado_.FTP.Descargar(ftp->host, UsuarioActualizacion, PasswordActualizacion, remoto, &datos, &error)) {
        EscribirLogActualizacion(QStringLiteral("No se ha podido descargar por FTP el fichero ") + remoto
                                 + QStringLiteral(": ") + error);
        return false;
    }
    if (!grabarRecibido(rutaDestino, fichero, datos)) {
        EscribirLogActualizacion(QStringLiteral("No se ha podido escribir el fichero ") + rutaDestino + fichero);
        return false;
    }
    EscribirLogActualizacion(QStringLiteral("Descargado con exito por FTP el fichero ") + rutaDestino + fichero);
    return true;
}

void DescargaActualizaciones::Progreso(qint64 tamano, qint64 recibidos, qint64 velocidad)
{
    if (estado_.ModoFTP) {
        ventana_.ValorBarra(0);
        ventana_.EstablecerEstado(2, QStringLiteral("Servidor FTP"));
        return;
    }
    // Bytes per second to KB/s with one decimal: 1536 is shown as 1.5.
    ventana_.EstablecerEstado(2, text::formatNumber(static_cast<double>(velocidad) / 1024.0, u"0.0")
                                     + QStringLiteral(" KB/s"));
    // A negative size means the total is not known, and the bar is left as it is. The extra 1
    // keeps the maximum above zero for an empty file.
    if (tamano >= 0) {
        ventana_.MaximoBarra(tamano + 1);
        ventana_.ValorBarra(recibidos);
    }
}

void DescargaActualizaciones::InformaAlDetalle()
{
    const ListaModulos &lista = estado_.Lista;
    const int fila = lista.Seleccionada();
    // Without rows or a selection the labels keep their previous text.
    if (lista.Cantidad() == 0 || fila < 0)
        return;
    const FilaModulo &f = lista.Fila(fila);
    ventana_.MostrarDetalle(f.modulo, f.fecha, f.tamano);
}

void DescargaActualizaciones::EliminacionDeFicherosChequeados()
{
    if (estado_.Lista.Cantidad() > 0)
        ui::MsgBox(QStringLiteral("Función deshabilitada temporalmente"), ui::vbInformation, QStringLiteral("Aviso"));
}

} // namespace updater
