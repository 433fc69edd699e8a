/*
 * Maps an errno value to the Spanish sentence shown to the user, joining codes that mean the same
 * to a user, such as EACCES and EPERM. The caller passes the number itself, so it must save errno
 * before another call changes it.
 */
#include "platform/fs/systemerror.h"

#include <cerrno>
#include <cstring>

namespace fs {

QString systemErrorText(int errnum)
{
    switch (errnum) {
    case ENOSPC: return QStringLiteral("No queda espacio en el disco");
    case EDQUOT: return QStringLiteral("Se ha agotado la cuota de disco del usuario");
    case EACCES:
    case EPERM: return QStringLiteral("Permiso denegado");
    case EROFS: return QStringLiteral("El disco es de solo lectura");
    case ENOENT: return QStringLiteral("No se encuentra el fichero o la carpeta");
    case ENOTDIR: return QStringLiteral("Una parte de la ruta no es una carpeta");
    case EISDIR: return QStringLiteral("Es una carpeta");
    case EEXIST: return QStringLiteral("El fichero ya existe");
    case ENAMETOOLONG: return QStringLiteral("El nombre del fichero es demasiado largo");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("El fichero está en uso");
    case EMFILE:
    case ENFILE: return QStringLiteral("Hay demasiados ficheros abiertos");
    case EIO: return QStringLiteral("Error de lectura o escritura en el disco");
    case EXDEV: return QStringLiteral("El origen y el destino están en discos distintos");
    case EFBIG: return QStringLiteral("El fichero es demasiado grande");
    default:
        // strerror may reuse its buffer on the next call; fromLocal8Bit copies the text at once.
        // The number fills %1 first and brings no % sign that the second arg could replace.
        return QStringLiteral("Error del sistema %1: %2").arg(errnum).arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
}

} // namespace fs
