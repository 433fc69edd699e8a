#include "updater/digestomodulo.h"

#include "updater/md5_v2.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace updater {

namespace {

constexpr qint64 kEntero = 10000;
constexpr qint64 kRegistro = 1024;

QString errorDelSistema(int numero)
{
    return QString::number(numero) + QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(numero));
}

} // namespace

std::optional<std::array<qint64, 3>> RegistrosMuestreados(qint64 bytes)
{
    if (bytes <= kEntero)
        return std::nullopt;
    const qint64 kb = bytes / kRegistro;
    // kb / 2 to the nearest whole number, halves to the even neighbour.
    qint64 medio = kb / 2;
    if (kb % 2 == 1 && medio % 2 == 1)
        ++medio;
    return std::array<qint64, 3>{2, medio, kb};
}

std::optional<QString> DigestoModulo(const QString &ruta, QString *error)
{
    QFile f(ruta);
    errno = 0;
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = errorDelSistema(errno ? errno : ENOENT);
        return std::nullopt;
    }
    const qint64 largo = f.size();
    QByteArray muestra;
    if (const auto registros = RegistrosMuestreados(largo)) {
        for (const qint64 r : *registros) {
            if (!f.seek((r - 1) * kRegistro)) {
                if (error)
                    *error = errorDelSistema(errno ? errno : EIO);
                return std::nullopt;
            }
            muestra += f.read(kRegistro);
        }
    } else {
        muestra = f.read(kEntero);
    }
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = errorDelSistema(errno ? errno : EIO);
        return std::nullopt;
    }
    return MD5_v2().MD5(muestra);
}

} // namespace updater
