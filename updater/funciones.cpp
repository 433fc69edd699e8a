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

void EscribirLogActualizacion(const QString &texto)
{
    const QDateTime ahora = ui::now();
    QString linea = text::formatDate(ahora, u"dd/mm/yyyy") + QLatin1Char('|')
        + text::formatDate(ahora, text::kLongTime) + QLatin1Char('|');
    for (const QChar c : texto)
        linea += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char(' ') : c;
    linea += QStringLiteral("\r\n");
    QFile log(ArchivoLog());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QByteArray bytes = linea.toUtf8();
    log.write(bytes);
    log.close();
}

bool CrearRutaCompleta(const QString &ruta)
{
    if (ruta.isEmpty())
        return false;
    const QString camino = fs::fromWindowsPath(ruta);
    QString acumulada;
    qsizetype desde = 0;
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
