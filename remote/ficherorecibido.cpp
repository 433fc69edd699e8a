#include "remote/ficherorecibido.h"

#include "platform/fs/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace nubrisca {

namespace {
constexpr int kIntentos = 9999;
constexpr qsizetype kNombreMaximoSistema = 255; // bytes of a name on the file systems of Linux

// Moves `desde` to `hasta` unless `hasta` exists, in one step: 0, or the errno.
int moverSinReemplazar(const QByteArray &desde, const QByteArray &hasta)
{
    if (::renameat2(AT_FDCWD, desde.constData(), AT_FDCWD, hasta.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a new link fails just as well on a taken name.
    if (::link(desde.constData(), hasta.constData()) != 0)
        return errno;
    ::unlink(desde.constData());
    return 0;
}
} // namespace

FicheroRecibido::FicheroRecibido() = default;

FicheroRecibido::~FicheroRecibido() = default;

bool FicheroRecibido::Abrir(const QString &carpeta)
{
    Descartar();
    error_.clear();
    carpeta_ = carpeta;
    auto temporal = std::make_unique<QTemporaryFile>(QDir(carpeta).filePath(QStringLiteral(".nubrisca-XXXXXX")));
    if (!temporal->open()) {
        error_ = temporal->errorString();
        return false;
    }
    temporal_ = std::move(temporal);
    return true;
}

bool FicheroRecibido::Escribir(const QByteArray &bytes)
{
    if (!temporal_)
        return false;
    if (temporal_->write(bytes) == bytes.size())
        return true;
    error_ = temporal_->errorString();
    Descartar();
    return false;
}

QString FicheroRecibido::Guardar(const QString &nombre)
{
    if (!temporal_)
        return {};
    if (!temporal_->flush()) {
        error_ = temporal_->errorString();
        Descartar();
        return {};
    }
    const QByteArray desde = QFile::encodeName(temporal_->fileName());
    for (int n = 0; n <= kIntentos; ++n) {
        const QString candidato = Candidato(nombre, n);
        if (!fs::findEntry(carpeta_, candidato).isEmpty())
            continue;
        const int fallo = moverSinReemplazar(desde, QFile::encodeName(QDir(carpeta_).filePath(candidato)));
        if (fallo == EEXIST)
            continue; // taken meanwhile, or spelled alike in another case
        if (fallo != 0) {
            error_ = qt_error_string(fallo);
            Descartar();
            return {};
        }
        temporal_->setAutoRemove(false);
        temporal_.reset();
        return candidato;
    }
    error_ = QStringLiteral("no queda ningún nombre libre");
    Descartar();
    return {};
}

void FicheroRecibido::Descartar() { temporal_.reset(); }

QString FicheroRecibido::Candidato(const QString &nombre, int n)
{
    if (n == 0)
        return nombre;
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    QString base = punto > 0 ? nombre.left(punto) : nombre;
    const QString extension = punto > 0 ? nombre.mid(punto) : QString();
    const QString numero = QStringLiteral(" (%1)").arg(n);
    // A long name gives up letters of its base so that the number fits.
    while (!base.isEmpty() && (base + numero + extension).toUtf8().size() > kNombreMaximoSistema)
        base.chop(1);
    return base + numero + extension;
}

} // namespace nubrisca
