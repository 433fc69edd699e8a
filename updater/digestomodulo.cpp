#include "updater/digestomodulo.h"

#include "updater/md5_v2.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Plain system calls: a check digests thousands of modules, a few records each.
    const auto fallo = [error](int numero) -> std::optional<QString> {
        if (error)
            *error = errorDelSistema(numero);
        return std::nullopt;
    };
    // Without blocking on a FIFO; only a regular file is a module.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fallo(errno);
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        ::close(fd);
        return fallo(ENOENT);
    }
    char muestra[kEntero];
    qsizetype leidos = 0;
    // Reads up to `largo` bytes from `desde`, fewer only at the end of the file.
    const auto leer = [&](qint64 desde, qsizetype largo) {
        largo = qBound<qint64>(0, datos.st_size - desde, largo);
        for (qsizetype hecho = 0; hecho < largo;) {
            const ssize_t n = ::pread(fd, muestra + leidos, size_t(largo - hecho), off_t(desde + hecho));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                break;
            hecho += n;
            leidos += n;
        }
        return true;
    };
    bool leido = true;
    if (const auto registros = RegistrosMuestreados(datos.st_size)) {
        for (const qint64 r : *registros)
            leido = leido && leer((r - 1) * kRegistro, kRegistro);
    } else {
        leido = leer(0, kEntero);
    }
    const int numero = errno;
    ::close(fd);
    if (!leido)
        return fallo(numero ? numero : EIO);
    return MD5_v2().MD5(QByteArray::fromRawData(muestra, leidos));
}

} // namespace updater
