/*
 * Compares the modules of the version list with the files of the download folder and offers the
 * download of what differs. ComprobarVersiones runs the steps in order: load the list into the
 * shared EstadoActualizacion, check the folder, read its files, compare, conclude. Each listed
 * module counts as pending from the start, and a file with the same digest takes one off, so
 * modules without a file stay pending. Events run between modules and CancelarProceso is checked
 * there, which lets the user stop the comparison. Resident mode mostly uses notices and the
 * taskbar icon where interactive mode asks with message boxes.
 */
#include "updater/comprobacionversiones.h"

#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/spacedevents.h"
#include "updater/digestomodulo.h"
#include "updater/funciones.h"
#include "updater/listaversiones.h"
#include "updater/valoresactualizacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace updater {

// A file of the download folder.
struct FicheroCarpeta {
    // The name is spelled as on disk; the path below is the folder and that name joined.
    QString nombre;
    QString ruta;
};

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
    // The name is put in capitals before the lookup, so "versiones.md6" and "Versiones.MD6" are
    // both recognised. New names must be added here in capitals.
    static const QStringList nombres{QStringLiteral("VERSIONES.DAT"), QStringLiteral("VERSIONES.SRV"),
                                     QStringLiteral("VERSIONES.MD6"), QStringLiteral("VERSIONES.MD5"),
                                     QStringLiteral("VERSIONES.TXT")};
    return nombres.contains(text::upper(nombre));
}

// Creates "prueba.dat" with the date and time in the folder and deletes it again.
bool carpetaEscribible(const QString &carpeta)
{
    // A real write shows more than the permission bits would, for instance on a full disk or a
    // read-only mount. A folder that does not exist also fails at the open, which is how
    // PrepararCarpeta comes to create it. The name "prueba.dat" is taken by this test: a file so
    // called is overwritten and removed.
    QFile prueba(QDir(carpeta).filePath(QStringLiteral("prueba.dat")));
    if (!prueba.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool escrito = prueba.write(text::formatDate(ui::now(), u"dd/mm/yyyy hh:mm:ss").toUtf8()) > 0;
    prueba.close();
    prueba.remove();
    return escrito;
}

// The files of `carpeta` as QDir lists them with QDir::Files (hidden ones left out, links to
// files in), ordered by name without regard to case; through readdir, which gives the type
// of most entries without a stat of each.
std::vector<FicheroCarpeta> ficherosDe(const QString &carpeta)
{
    std::vector<FicheroCarpeta> ficheros;
    const QDir dir(carpeta);
    const QByteArray ruta = QFile::encodeName(dir.path());
    DIR *d = ::opendir(ruta.constData());
    // A folder that cannot be opened gives the same empty result as one without files.
    if (!d)
        return ficheros;
    // The lower-case name is worked out once per file and kept beside the real one, so the sort
    // does not convert names at each comparison.
    std::vector<std::pair<QString, QString>> nombres; // in lower case, as they are
    while (const dirent *e = ::readdir(d)) {
        // The leading dot leaves out hidden files and also the entries "." and "..".
        if (e->d_name[0] == '.')
            continue;
        bool esFichero = e->d_type == DT_REG;
        // Some file systems do not report the type, and a link reports itself and not its target.
        // With flags 0 fstatat follows the link, so a link to a file counts, while a broken link
        // or one to a folder is left out.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat datos {};
            esFichero = ::fstatat(::dirfd(d), e->d_name, &datos, 0) == 0 && S_ISREG(datos.st_mode);
        }
        if (esFichero) {
            const QString nombre = QFile::decodeName(e->d_name);
            nombres.emplace_back(nombre.toLower(), nombre);
        }
    }
    ::closedir(d);
    // Pairs compare by the lower-case name first and by the real name on a tie: "a.dll" comes
    // before "B.dll", and "A.DLL" before "a.dll". The order is thus the same on every run,
    // whatever readdir returns.
    std::sort(nombres.begin(), nombres.end());
    ficheros.reserve(nombres.size());
    for (auto &[minusculas, nombre] : nombres)
        ficheros.push_back({nombre, dir.filePath(nombre)});
    return ficheros;
}

} // namespace

// Adds the notice about rejected list lines to a message. With 0 the text comes back unchanged, 1
// has its own singular sentence, and 3 gives "Se han descartado 3 líneas" on a new line.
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

// Common ending of the checks that stop early and of the complete download offer. It clears
// CancelarProceso, so a caller that needs to know about a cancel must look before calling it. The
// rows stay in the list; the first is selected and the count shown.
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
    const SesionLog sesion; // a line per module
    const bool residente = servicio_.ModoResidente();
    ventana_.MostrarCancelar(true);
    CancelarProceso = false;
    PunteroEspera();
    PermitirEventos();
    // Filled by CargarLista and reduced by CompararModulos. With 12 listed modules and 9 files
    // whose digests match, 3 remain for Concluir.
    int pendientes = 0;
    // CargarLista and PrepararCarpeta tell the user and restore the window themselves when they
    // return false, so a plain return is enough here.
    if (!CargarLista(residente, pendientes))
        return;
    const QString carpeta = RutaDescarga;
    if (!PrepararCarpeta(carpeta))
        return;
    const std::vector<FicheroCarpeta> ficheros = ficherosDe(carpeta);
    // With no files there is nothing to compare and the whole list is pending, so the comparison
    // is skipped.
    if (ficheros.empty()) {
        OfrecerDescargaCompleta(residente);
        return;
    }
    CompararModulos(ficheros, residente, pendientes);
    // After a cancel the count covers just part of the files, so no conclusion is drawn from it.
    // The rows already compared keep their icons and marks.
    if (CancelarProceso) {
        finB();
        return;
    }
    Concluir(residente, pendientes);
}

bool ComprobacionVersiones::CargarLista(bool residente, int &pendientes)
{
    ListaModulos &lista = estado_.Lista;
    // The list and the count of rejected lines belong to the shared state and still hold the
    // previous check, so both start again here.
    lista.Vaciar();
    estado_.LineasDescartadas = 0;

    // The name is taken as it is spelled in the folder, since file names here depend on case. An
    // empty result means there is no list, and it is tested before the file is opened because the
    // path would then be the folder itself.
    const QString nombreLista = fs::findEntry(fs::programDir(), QStringLiteral("versiones.md6"));
    QFile fichero(QDir(fs::programDir()).filePath(nombreLista));
    if (nombreLista.isEmpty() || !QFileInfo(fichero.fileName()).isFile() || !fichero.open(QIODevice::ReadOnly)) {
        PunteroNormal();
        if (!residente)
            ui::MsgBox(QStringLiteral("Fichero de versiones MD5 no localizado."), ui::vbExclamation, QStringLiteral(" Aviso"));
        finB();
        return false;
    }
    EscribirLogActualizacion(QStringLiteral("cargamos el fichero versiones.md6 en el listview"));
    const ListaVersiones versiones = ListaVersiones::Leer(fichero.read(kLargoMaximoLista));
    fichero.close();
    // A bad header stops the check before any row is added. This message appears in resident mode
    // too, while a missing list is told to interactive users alone.
    if (!versiones.CabeceraValida()) {
        ui::MsgBox(QStringLiteral("El fichero de versiones está corrupto o no se ha podido descargar correctamente del "
                                  "servidor. Revise su conexión a internet"),
                   ui::vbInformation, QStringLiteral("Aviso"));
        finB();
        return false;
    }
    // The log receives each rejected line, while the count is kept for the messages that
    // ConLineasDescartadas completes later.
    for (const QString &descartada : versiones.Descartadas())
        EscribirLogActualizacion(descartada);
    estado_.LineasDescartadas = int(versiones.Descartadas().size());
    for (const EntradaVersion &e : versiones.Entradas()) {
        if (CancelarProceso)
            break;
        // A row and its pending count are added together; CompararModulos relies on this when it
        // takes one off for each match.
        lista.Anadir(FilaModulo::DeLista(e));
        ++pendientes;
    }
    PermitirEventos();
    return true;
}

// mkdir creates a single level and fails when the folder already exists. A missing "/srv/mod/" is
// made if "/srv" is there. An existing folder without write permission fails both tests and gives
// the message, as does a folder whose parent is missing. The loaded list stays on view after a
// failure.
bool ComprobacionVersiones::PrepararCarpeta(const QString &carpeta)
{
    // The download folder must be writable, or made.
    if (!carpetaEscribible(carpeta) && !QDir().mkdir(carpeta)) {
        ui::MsgBox(QStringLiteral("No se puede acceder a la ruta de descarga. Compruebe que tiene permisos de acceso a "
                                  "la ruta especificada."),
                   ui::vbInformation, QStringLiteral("Aviso"));
        ventana_.MostrarCancelar(false);
        PunteroNormal();
        return false;
    }
    return true;
}

// Resident mode does not ask: it shows the notice and changes the icon, leaving the download to
// the user. In interactive mode a yes runs the download before finB tidies the window, so finB
// also clears a cancel made during it.
void ComprobacionVersiones::OfrecerDescargaCompleta(bool residente)
{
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
}

void ComprobacionVersiones::CompararModulos(const std::vector<FicheroCarpeta> &ficheros, bool residente,
                                            int &pendientes)
{
    ListaModulos &lista = estado_.Lista;
    ventana_.MostrarBarra(true);
    ventana_.MaximoBarra(qint64(ficheros.size()) + 1);
    ventana_.ValorBarra(1);
    ventana_.EstablecerEstado(2, QString());
    EscribirLogActualizacion(QStringLiteral("Hacemos el chequeo de ficheros contra la ruta local de actualizaciones"));
    // Files that are not in the list are added as obsolete rows in interactive mode alone, and not
    // for this one product.
    const bool conObsoletos = !residente && text::upper(CodigoProducto) != QLatin1String("ZVKFACTURACION");
    int contados = 0;
    // The events between modules, often enough for the window and a cancel.
    ui::SpacedEvents permitirEventos;
    for (const FicheroCarpeta &fichero : ficheros) {
        if (CancelarProceso)
            break;
        const QString &nombre = fichero.nombre;
        ventana_.EstablecerEstado(3, QStringLiteral("Comprobando versión del módulo ") + nombre);
        ventana_.ValorBarra(++contados);
        // The row is looked up again for each file, because removing and adding rows during the
        // loop can shift the positions.
        const int fila = lista.Buscar(nombre);
        if (!SoloDesactualizados)
            permitirEventos();
        if (fila >= 0) {
            lista.Seleccionar(fila);
            QString error;
            // A file whose digest cannot be worked out is treated as outdated: it is logged,
            // marked for download and stays pending, and the loop goes on. In resident mode the
            // message box is left out so that nothing waits for an answer.
            const std::optional<QString> digest = DigestoModulo(fichero.ruta, &error);
            if (!digest) {
                EscribirLogActualizacion(QStringLiteral("No se puede calcular la huella de ") + nombre + QStringLiteral(": ")
                                         + error);
                if (!residente)
                    ui::MsgBox(error, ui::vbCritical, QStringLiteral("Aviso"));
            }
            const QString local = digest.value_or(QString());
            const QString deLista = lista.Fila(fila).tag;
            EscribirLogActualizacion(nombre + QLatin1Char('\t') + local + QLatin1Char(' ') + deLista);
            // Testing `digest` as well matters because a failure leaves `local` empty, and an
            // empty text must not match a list row that has an empty digest.
            if (digest && local == deLista) {
                lista.PonerIcono(fila, kModuloActualizado);
                lista.Marcar(fila, false);
                --pendientes;
                // Removing the row has to come last, since the calls above still use its position.
                if (SoloDesactualizados)
                    lista.Quitar(fila);
            } else {
                lista.PonerIcono(fila, kModuloDesactualizado);
                lista.Marcar(fila, true);
            }
        } else if (conObsoletos && !esNombreDeVersiones(nombre)) {
            // An obsolete file gets a row but does not change `pendientes`, so it does not cause a
            // download offer by itself.
            const QFileInfo info(fichero.ruta);
            lista.Anadir(FilaModulo::DeFichero(nombre, info.size(), info.lastModified()));
        }
        descarga_.InformaAlDetalle();
        permitirEventos();
    }
    PermitirEventos();
    ventana_.MostrarBarra(false);
    ventana_.EstablecerEstado(2, QString());
    ventana_.EstablecerEstado(3, QString());
}

// Ends a comparison that ran to its end. The last lines are shared by all outcomes and leave the
// window ready, with the first row selected and the count of rows shown.
void ComprobacionVersiones::Concluir(bool residente, int pendientes)
{
    ListaModulos &lista = estado_.Lista;
    ventana_.HabilitarDescargarModulos(true);
    ventana_.VaciarDetalle();
    ventana_.MostrarCancelar(false);
    PunteroNormal();
    const QString existen = QStringLiteral("Existen ") + QString::number(pendientes)
        + QStringLiteral(" módulos pendientes de actualizar");
    // The row count alone does not decide: with 0 pending and 2 obsolete rows the application is
    // reported as up to date.
    if (lista.Cantidad() > 0 && pendientes > 0) {
        ventana_.HabilitarDescargarModulos(true);
        if (residente) {
            ventana_.MostrarAviso(kColorPendientes, existen, true);
            servicio_.IconoEnBarraDeTareas(kIconoPendientes, QString(), false, 0);
        } else if (ui::MsgBox(ConLineasDescartadas(existen + kCr + QStringLiteral("¿Desea descargarlos ahora?"),
                                                   estado_.LineasDescartadas),
                              ui::vbYesNo + ui::vbInformation, kTituloComprobacion)
                   == ui::vbYes) {
            // The download runs inside this call, and the window is tidied when it returns.
            descarga_.DescargaDeActualizaciones();
        }
    } else {
        ventana_.HabilitarDescargarModulos(false);
        if (residente) {
            // A resident service with its window hidden says nothing when there is nothing to
            // download, so periodic checks do not disturb the user.
            if (ventana_.EsVisible())
                ventana_.MostrarAviso(kColorAlDia, QStringLiteral("Su aplicación está al día"), false);
        } else {
            ui::MsgBox(ConLineasDescartadas(QStringLiteral("Su aplicación está al día."), estado_.LineasDescartadas),
                       ui::vbInformation, QStringLiteral("Servicio de actualizaciones"));
        }
    }
    // Cleared again because the download above may have been cancelled, and the flag would then
    // reach the next piece of work.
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
