/*
 * Looks up the data folder, asks for a folder, writes the update log, creates folder paths and
 * pings the server. The log functions share one static LogAbierto: the outermost SesionLog opens
 * its descriptor, and EscribirLogActualizacion writes to it while it is open and otherwise opens
 * and closes the file for its one line. The other functions keep no state between calls.
 */
#include "updater/funciones.h"

#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/net/cping.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace updater {

QString ObtenerRutaFicheros()
{
    return LeerIni(fs::programFile(QStringLiteral("ZVK.INI")), QStringLiteral("clsEmpleado"),
                   QStringLiteral("RutaFicheros"), QString());
}

QString SeleccionarCarpeta(QWidget *owner)
{
    const std::optional<QString> elegida = ui::dialogs().browseFolder(QStringLiteral("C:\\"), QString(), owner);
    if (!elegida || text::trim(*elegida).isEmpty())
        return {};
    QString ruta = *elegida;
    if (!ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    return ruta;
}

QString ArchivoLog() { return fs::programFile(QStringLiteral("Tosvari.log")); }

namespace {

// The open log of the sessions that live, and the line start of the last second written.
struct LogAbierto {
    int sesiones = 0;
    int fd = -1;
    qint64 segundo = -1; // local seconds since the Julian epoch
    QByteArray inicio;
};

LogAbierto &logAbierto()
{
    static LogAbierto log;
    return log;
}

int abrirLog()
{
    // O_APPEND puts each write at the current end of the file, also when another process has added
    // lines; O_CLOEXEC keeps the descriptor out of programs executed meanwhile.
    return ::open(QFile::encodeName(ArchivoLog()).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

// "dd/mm/yyyy|hh:mm:ss|", written anew only when the second changes.
const QByteArray &inicioDeLinea(LogAbierto &log, const QDateTime &ahora)
{
    // Day and time make one number that changes with the second: 01:02:03 adds 3723 to the day
    // number times 86400. Equal numbers mean equal text, so the kept line start can serve again.
    const qint64 segundo = ahora.date().toJulianDay() * 86400 + ahora.time().msecsSinceStartOfDay() / 1000;
    if (segundo != log.segundo) {
        log.segundo = segundo;
        log.inicio = (text::formatDate(ahora, u"dd/mm/yyyy") + QLatin1Char('|') + text::formatDate(ahora, text::kLongTime)
                      + QLatin1Char('|'))
                         .toUtf8();
    }
    return log.inicio;
}

bool esControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// write may take only part of the bytes, so the rest is sent until none is left. An interrupted
// call is repeated; any other failure drops the rest without telling the caller.
void escribirTodo(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype falta = bytes.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        falta -= n;
    }
}

} // namespace

void EscribirLogActualizacion(const QString &texto)
{
    LogAbierto &log = logAbierto();
    QString limpio = texto;
    if (std::any_of(texto.cbegin(), texto.cend(), esControl))
        std::replace_if(limpio.begin(), limpio.end(), esControl, QLatin1Char(' '));
    const QByteArray linea = inicioDeLinea(log, ui::now()) + limpio.toUtf8() + "\r\n";
    // With no open descriptor, for want of a session or because the session's own open failed, the
    // file is opened anew for this line.
    if (log.fd >= 0) {
        escribirTodo(log.fd, linea);
        return;
    }
    const int fd = abrirLog();
    if (fd < 0)
        return;
    escribirTodo(fd, linea);
    ::close(fd);
}

SesionLog::SesionLog()
{
    LogAbierto &log = logAbierto();
    if (log.sesiones++ == 0)
        log.fd = abrirLog();
}

SesionLog::~SesionLog()
{
    LogAbierto &log = logAbierto();
    // The count falls even when the file could not be opened; fd goes back to -1 so that later
    // lines open the file themselves.
    if (--log.sesiones == 0 && log.fd >= 0) {
        ::close(log.fd);
        log.fd = -1;
    }
}

bool CrearRutaCompleta(const QString &ruta)
{
    if (ruta.isEmpty())
        return false;
    const QString camino = fs::fromWindowsPath(ruta);
    QString acumulada;
    qsizetype desde = 0;
    // For "a/b/c" the loop makes "a/" and "a/b/", and the call after it makes "a/b/c". A leading
    // "/" gives an empty segment and thus the root, which is there already.
    for (;;) {
        const qsizetype barra = camino.indexOf(QLatin1Char('/'), desde);
        if (barra < 0)
            break;
        const QString segmento = camino.mid(desde, barra - desde);
        acumulada += segmento + QLatin1Char('/');
        if (!segmento.contains(QLatin1Char(':'))) {
            const QString carpeta = fs::resolvePath(acumulada);
            if (!QFileInfo(carpeta).isDir() && !QDir().mkdir(carpeta))
                return false;
        }
        desde = barra + 1;
    }
    acumulada += camino.mid(desde);
    // The whole path once more, existing or not: this is what gives the result.
    return QDir().mkdir(fs::resolvePath(acumulada));
}

bool ServidorAccesible(const QString &servidor)
{
    net::cPing ping;
    ping.setIPDestino(text::trim(servidor));
    ping.setLongitudDatos(200);
    ping.Ping();
    return ping.Estado() == 0;
}

} // namespace updater
