#include "mailer/renombrardocumento.h"

#include "platform/fs/paths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace mailer {

QString RenombrarDocumento(const QString &ruta, const QString &nueva, SiExiste siExiste, QString *error)
{
    // A file already there under another letter case is the same document name to the
    // programs that share the folder.
    const QString destino = fs::resolvePath(nueva);
    const QByteArray de = QFile::encodeName(ruta);
    const QByteArray a = QFile::encodeName(destino);
    int rc;
    if (siExiste == SiExiste::Sustituir) {
        rc = ::rename(de.constData(), a.constData());
    } else {
        rc = ::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, a.constData(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL) {
            // A file system without the no-replace rename: a hard link refuses an existing
            // name as well, and the old name goes only once the new one is there.
            rc = ::link(de.constData(), a.constData());
            if (rc == 0)
                ::unlink(de.constData());
        }
    }
    if (rc == 0) {
        // The folder's entry made durable. A folder that cannot be synced leaves the name
        // as the system holds it: the document is renamed all the same.
        const int carpeta = ::open(QFile::encodeName(QFileInfo(destino).absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (carpeta >= 0) {
            ::fsync(carpeta);
            ::close(carpeta);
        }
        return destino;
    }
    if (error) {
        *error = errno == EEXIST ? QStringLiteral("ya existe un documento con el nombre ") + QFileInfo(destino).fileName()
                                 : QString::fromLocal8Bit(std::strerror(errno));
    }
    return {};
}

} // namespace mailer
