#include "billing/shell/copiaseguridad.h"

#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/data/shellservices.h"
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/db/databasecopy.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/zip/zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QTemporaryFile>

#include <stdexcept>

namespace billing {

namespace {

const QString kAviso = QStringLiteral("Aviso");

// A step of the backup that failed; the text says which and why.
class FalloCopia : public std::runtime_error {
public:
    explicit FalloCopia(const QString &texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString &texto() const { return texto_; }

private:
    QString texto_;
};

QString conSeparador(QString carpeta)
{
    if (!carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');
    return carpeta;
}

bool mismaCarpeta(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool esBaseDeDatos(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

// The names of `carpeta` that a group copies.
QStringList ficherosDelGrupo(const QString &carpeta, const QString &patron)
{
    // The installation key of the service passwords never leaves its folder.
    if (mismaCarpeta(carpeta, credentials::keyFolder()))
        return {};
    QStringList nombres;
    const QString filtro = patron.isEmpty() ? QStringLiteral("*") : patron;
    for (const QString &n : fs::findFiles(carpeta, filtro, false)) {
        if (!n.toUpper().contains(QLatin1String(".EXE")))
            nombres << n;
    }
    return nombres;
}

void comprimir(const QString &origen, const QString &destino)
{
    QString error;
    if (!esBaseDeDatos(origen)) {
        if (!zip::compressFile(origen, destino, &error))
            throw FalloCopia(error);
        return;
    }
    // A database may be in use: compress a snapshot of what is committed.
    QTemporaryFile instantanea(QFileInfo(destino).absolutePath() + QStringLiteral("/.copia-XXXXXX"));
    if (!instantanea.open())
        throw FalloCopia(QStringLiteral("No se pudo crear un fichero temporal en %1: %2")
                             .arg(QFileInfo(destino).absolutePath(), instantanea.errorString()));
    instantanea.close();
    try {
        db::Database fuente = db::Database::open(origen, db::OpenMode::ReadOnly);
        db::copyDatabase(fuente, instantanea.fileName());
    } catch (const db::Error &e) {
        throw FalloCopia(QStringLiteral("No se pudo copiar la base de datos %1: %2").arg(origen, e.message()));
    }
    if (!zip::compressFile(instantanea.fileName(), destino, &error))
        throw FalloCopia(error);
}

void anadirLinea(QFile &catalogo, const QString &linea)
{
    const QByteArray bytes = (linea + QStringLiteral("\r\n")).toUtf8();
    if (catalogo.write(bytes) != bytes.size())
        throw FalloCopia(QStringLiteral("No se pudo escribir el catálogo %1: %2")
                             .arg(catalogo.fileName(), catalogo.errorString()));
}

// Appends `nombres` to the catalogue `ruta`, after `origen` as its first line when it is new
// or empty.
void escribirCatalogo(const QString &ruta, const QString &origen, const QStringList &nombres)
{
    QFile lista(ruta);
    if (!lista.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FalloCopia(QStringLiteral("No se pudo escribir el catálogo %1: %2").arg(ruta, lista.errorString()));
    if (lista.size() == 0)
        anadirLinea(lista, origen);
    for (const QString &n : nombres)
        anadirLinea(lista, n);
    lista.close();
}

// Creates the folders of the relative path `nombre` inside `carpeta`, one at a time: a
// `carpeta` that has gone is not made again.
void crearSubcarpetas(const QString &carpeta, const QString &nombre)
{
    QString ruta = carpeta;
    const QStringList partes = nombre.split(QLatin1Char('/'));
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        ruta = conSeparador(ruta) + partes[i];
        if (!QFileInfo(ruta).isDir() && !QDir().mkdir(ruta))
            throw FalloCopia(QStringLiteral("No se pudo crear la carpeta %1").arg(ruta));
    }
}

// The files of the invoice archive under `carpetaDatos`, as paths relative to it, sorted;
// nothing below `excluida` (a backup folder made inside the archive).
QStringList ficherosDelArchivo(const QString &carpetaDatos, const QString &excluida)
{
    static const QRegularExpression carpetas(QStringLiteral("^((E-)?Facturas[0-9]{4}|FacturasPorEmail)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QDir datos(carpetaDatos);
    const QString real = QFileInfo(excluida).canonicalFilePath();
    const QString fuera = real.isEmpty() ? QString() : conSeparador(real);
    QStringList rutas;
    for (const QFileInfo &carpeta : datos.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!carpetas.match(carpeta.fileName()).hasMatch())
            continue;
        QDirIterator it(carpeta.filePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f = it.nextFileInfo();
            if (fuera.isEmpty() || !f.canonicalFilePath().startsWith(fuera))
                rutas << datos.relativeFilePath(f.filePath());
        }
    }
    rutas.sort();
    return rutas;
}

// A server database goes into the backup as a dump of pg_dump (its custom format, which
// pg_restore reads), "<base de datos>.dump", listed in the catalogue after the address.
void volcarServidor(const QString &direccion, const QString &catalogo, const QString &carpetaCopia)
{
    const QString nombre = QUrl(direccion).path().mid(1) + QStringLiteral(".dump");
    QProcess volcado;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    const QString clave = db::serverPassword(direccion);
    if (!clave.isEmpty())
        entorno.insert(QStringLiteral("PGPASSWORD"), clave);
    volcado.setProcessEnvironment(entorno);
    volcado.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                              QStringLiteral("--file=") + carpetaCopia + nombre,
                                              QStringLiteral("--dbname=") + direccion});
    if (!volcado.waitForFinished(-1) || volcado.exitStatus() != QProcess::NormalExit || volcado.exitCode() != 0) {
        QFile::remove(carpetaCopia + nombre);
        throw FalloCopia(QStringLiteral("No se pudo copiar la base de datos %1: %2")
                             .arg(direccion, volcado.error() == QProcess::FailedToStart
                                                 ? QStringLiteral("no está instalado pg_dump (paquete postgresql-client)")
                                                 : QString::fromLocal8Bit(volcado.readAllStandardError()).trimmed()));
    }
    escribirCatalogo(carpetaCopia + catalogo + QStringLiteral(".lbk"), direccion, {nombre});
}

// Opens the main database again, whatever happened to the copy.
void reabrirBaseDatos()
{
    try {
        AbrirBaseDatos(RutaBaseDatos);
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, kAviso);
    }
}

} // namespace

CopiaSeguridad::CopiaSeguridad(QWidget *ventana, ProgresoCopia *progreso)
    : ventana_(ventana), progreso_(progreso)
{
}

int CopiaSeguridad::CopiarFicheros(const QString &patron, const QString &catalogo,
                                   const QString &carpetaCopia, QString &origen)
{
    if (origen.isEmpty()) {
        origen = ElegirCarpeta(ventana_, QStringLiteral("Indique la ruta origen de los ficheros (carpeta Z):"));
        if (origen.isEmpty()) {
            ui::MsgBox(QStringLiteral("No se ha localizado una ruta para inciar la copia, se aborta el proceso"),
                       ui::vbInformation, kAviso, ventana_);
            return -1;
        }
    }
    origen = conSeparador(origen);

    const QStringList nombres = ficherosDelGrupo(origen, patron);
    escribirCatalogo(carpetaCopia + catalogo + QStringLiteral(".lbk"), origen, nombres);
    comprimirGrupo(origen, nombres, carpetaCopia);
    return int(nombres.size());
}

int CopiaSeguridad::CopiarArchivoFacturas(const QString &carpetaDatos, const QString &catalogo,
                                          const QString &carpetaCopia)
{
    const QString origen = conSeparador(carpetaDatos);
    const QStringList nombres = ficherosDelArchivo(origen, carpetaCopia);
    escribirCatalogo(carpetaCopia + catalogo + QStringLiteral(".lbk"), origen, nombres);
    comprimirGrupo(origen, nombres, carpetaCopia);
    return int(nombres.size());
}

void CopiaSeguridad::comprimirGrupo(const QString &origen, const QStringList &nombres, const QString &carpetaCopia)
{
    if (progreso_)
        progreso_->grupoIniciado(int(nombres.size()));
    for (const QString &n : nombres) {
        const QString destino = carpetaCopia + n + QStringLiteral(".LBF");
        if (progreso_)
            progreso_->ficheroIniciado(destino);
        crearSubcarpetas(carpetaCopia, n);
        comprimir(origen + n, destino);
    }
    if (progreso_)
        progreso_->grupoTerminado();
}

void CopiaSeguridad::copiarGrupos(const QString &carpetaCopia, const QString &base)
{
    QString carpetaPrograma = fs::programDir();
    for (const QString &patron : {QStringLiteral("9F*.RPT"), QStringLiteral("*.INI"), QStringLiteral("*.MDB")})
        CopiarFicheros(patron, base, carpetaCopia, carpetaPrograma);

    // A database path changed in the settings takes effect at the next start: until then the
    // file in use is the one that holds the day's work, and the one copied.
    const QString enUso = BdPrincipal.isOpen() ? BdPrincipal.path() : QString();
    BdPrincipal.close();
    int copiados = -1;
    try {
        QString ruta = fs::fromWindowsPath(
            LeerIni(ArchivoIni(), kFacturacion,
                    QStringLiteral("BaseDatos"), QString()));
        if (!ruta.isEmpty() && !enUso.isEmpty())
            ruta = enUso;
        if (db::isServerAddress(ruta)) {
            volcarServidor(ruta, base + QStringLiteral("MDB"), carpetaCopia);
            copiados = 1;
            carpetaDatos_ = CarpetaDatos; // the archive stays in this workstation's folder
            ruta.clear();
        }
        const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
        const QString nombre = NombreFicheroDeRuta(ruta);
        QString carpeta = barra >= 0 ? ruta.left(barra + 1) : ruta;
        if (QDir::isAbsolutePath(carpeta))
            carpeta = fs::resolvePath(carpeta);
        if (!ruta.isEmpty() || copiados < 0) {
            copiados = CopiarFicheros(nombre, base + QStringLiteral("MDB"), carpetaCopia, carpeta);
            if (copiados >= 0)
                carpetaDatos_ = carpeta;
        }
    } catch (...) {
        reabrirBaseDatos();
        throw;
    }
    reabrirBaseDatos();
    // A backup without the main database is not reported as complete.
    if (copiados <= 0)
        sinBaseDatos_ = true;
    // The archive sits beside the database it belongs to, where a restore puts it again.
    if (!carpetaDatos_.isEmpty())
        archivados_ = CopiarArchivoFacturas(carpetaDatos_, base + QStringLiteral("FACTURAS"), carpetaCopia);
}

QString CopiaSeguridad::Iniciar()
{
    sinBaseDatos_ = false;
    archivados_ = -1;
    carpetaDatos_.clear();
    QString destino = ElegirCarpeta(ventana_, QStringLiteral("Indique dónde desea crear la copia:"));
    if (destino.isEmpty())
        return {};
    destino = conSeparador(destino);
    const QDateTime inicio = ui::now();
    const QString base = QStringLiteral("VUVODA_") + inicio.toString(QStringLiteral("ddMMyyyy"))
        + QLatin1Char('_') + inicio.toString(QStringLiteral("HHmmss"));
    const QString carpetaCopia = destino + base + QLatin1Char('/');

    try {
        if (!QDir().mkdir(carpetaCopia))
            throw FalloCopia(QFileInfo::exists(carpetaCopia)
                                 ? QStringLiteral("Ya existe la carpeta %1").arg(carpetaCopia)
                                 : QStringLiteral("No se pudo crear la carpeta %1").arg(carpetaCopia));
        QFile::remove(carpetaCopia + base + QStringLiteral(".lbk"));
        copiarGrupos(carpetaCopia, base);

        const QString recuperador = fs::findEntry(fs::programDir(), QStringLiteral("Fenwaldo.exe"));
        if (!recuperador.isEmpty()) {
            QFile herramienta(fs::programDir() + QLatin1Char('/') + recuperador);
            if (!herramienta.copy(carpetaCopia + QStringLiteral("Restaurar.exe")))
                throw FalloCopia(QStringLiteral("No se pudo copiar el recuperador: %1").arg(herramienta.errorString()));
        }
    } catch (const FalloCopia &e) {
        ui::MsgBox(QStringLiteral("No se ha podido completar la copia de seguridad.\n") + e.texto()
                       + QStringLiteral("\nLa carpeta ") + carpetaCopia
                       + QStringLiteral(" no contiene una copia completa."),
                   ui::vbCritical, kAviso, ventana_);
        return {};
    }

    QString detalle = QStringLiteral("La copia está ubicada en la carpeta ") + carpetaCopia + QLatin1Char('\n');
    if (archivados_ < 0)
        detalle += QStringLiteral("No se ha copiado el archivo de facturas.");
    else if (archivados_ == 0)
        detalle += QStringLiteral("No se ha encontrado ningún fichero del archivo de facturas en la carpeta ")
            + conSeparador(carpetaDatos_) + QLatin1Char('.');
    else if (archivados_ == 1)
        detalle += QStringLiteral("Se ha copiado 1 fichero del archivo de facturas.");
    else
        detalle += QStringLiteral("Se han copiado %1 ficheros del archivo de facturas.").arg(archivados_);
    detalle += QStringLiteral("\nLas instrucciones para recuperar la copia están en el capítulo "
                              "«Copia de seguridad» del manual.");
    if (sinBaseDatos_) {
        ui::MsgBox(QStringLiteral("Proceso finalizado sin copiar la base de datos principal.\n") + detalle,
                   ui::vbExclamation, QStringLiteral("Copia generada"), ventana_);
        return {};
    }
    ui::MsgBox(QStringLiteral("Proceso finalizado con éxito\n") + detalle, ui::vbInformation,
               QStringLiteral("Copia generada"), ventana_);
    return carpetaCopia;
}

} // namespace billing
