/*
 * Names, renames and clears the temporaries that a billing run writes before its commit.
 * FicherosProceso gives each file a name with the run's mark, Preparar turns these into plain
 * ".TMP" names, and the destructor deletes whatever is still listed. The mark is also a file kept
 * locked in the data folder while the run lives. The two cleaning functions try that lock to tell
 * what a dead run left from what a living one is using.
 */
#include "billing/billing-run/ficherosproceso.h"

#include "billing/billing-run/nombresfactura.h"
#include "platform/fs/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace billing {

namespace {

// A run's mark: 32 hexadecimal digits, in its temporaries' names and in the name of the file
// it holds locked in the data folder while it lives.
const QRegularExpression kTemporalDeMarca(QStringLiteral("^(.+)\\.([0-9a-f]{32})\\.TMP$"),
                                          QRegularExpression::CaseInsensitiveOption);

QString ficheroDeMarca(const QString &carpetaDatos, const QString &marca)
{
    return QDir(carpetaDatos).filePath(QStringLiteral(".facturacion-") + marca);
}

// Does not wait: false means that the lock is held through another descriptor or could not be set.
// Since it belongs to the descriptor, a run in this same process is seen as living too.
bool bloquear(int fd)
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Whether the run of that mark no longer lives: its file is gone, or held by no one (then
// it goes too).
bool marcaMuerta(const QString &carpetaDatos, const QString &marca)
{
    const QString ruta = ficheroDeMarca(carpetaDatos, marca);
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CLOEXEC);
    // Only a missing file proves the run over. One that cannot be opened for another reason, such
    // as its permissions, counts as living, and its temporaries stay.
    if (fd < 0)
        return errno == ENOENT;
    const bool muerta = bloquear(fd);
    if (muerta)
        QFile::remove(ruta);
    ::close(fd);
    return muerta;
}

} // namespace

struct FicherosProceso::Marca {
    QString texto;
    QString ruta;
    int fd = -1;
    ~Marca()
    {
        if (fd >= 0) {
            // Removed before the descriptor is closed, so the name is gone by the time the lock is
            // released.
            QFile::remove(ruta);
            ::close(fd);
        }
    }
};

FicherosProceso::FicherosProceso(const QString &carpetaDatos) : marca_(std::make_unique<Marca>())
{
    // Id128 gives 32 hexadecimal digits without braces or dashes, the form the cleaning patterns
    // look for.
    marca_->texto = QUuid::createUuid().toString(QUuid::Id128);
    marca_->ruta = ficheroDeMarca(carpetaDatos, marca_->texto);
    // Without its file held (a folder that cannot be written), a later run takes the files
    // for a killed run's only once this one is over: they are deleted by then anyway.
    marca_->fd = ::open(QFile::encodeName(marca_->ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (marca_->fd >= 0 && !bloquear(marca_->fd)) {
        ::close(marca_->fd);
        marca_->fd = -1;
    }
}

// After Soltar the list is empty and this deletes nothing; on any other way out the files still
// listed go.
FicherosProceso::~FicherosProceso() { Descartar(); }

QString FicherosProceso::actual(const QString &definitivo) const
{
    // For "Fac000042.PDF" this is "Fac000042.PDF.TMP" once prepared, and before that the same name
    // with the mark between "PDF" and ".TMP".
    return preparados_ ? definitivo + kSufijoTemporal
                       : definitivo + QLatin1Char('.') + marca_->texto + kSufijoTemporal;
}

QString FicherosProceso::Temporal(const QString &definitivo)
{
    definitivos_.push_back(definitivo);
    return actual(definitivo);
}

void FicherosProceso::Olvidar(const QString &definitivo)
{
    std::erase(definitivos_, definitivo);
    QFile::remove(actual(definitivo));
}

void FicherosProceso::Preparar()
{
    if (preparados_)
        return;
    for (const QString &definitivo : definitivos_) {
        // actual() still gives the marked name here, because preparados_ changes only after the
        // whole list has been renamed.
        const QString motivo = Renombrar(actual(definitivo), definitivo + kSufijoTemporal);
        if (!motivo.isEmpty())
            throw std::runtime_error((definitivo + QStringLiteral(": ") + motivo).toStdString());
    }
    preparados_ = true;
}

void FicherosProceso::Descartar()
{
    for (const QString &definitivo : definitivos_) {
        QFile::remove(definitivo + QLatin1Char('.') + marca_->texto + kSufijoTemporal);
        // Before Preparar has finished, a plain ".TMP" of this name may be one that a saved run
        // still owes, so it is left alone.
        if (preparados_)
            QFile::remove(definitivo + kSufijoTemporal);
    }
    definitivos_.clear();
}

QString Renombrar(const QString &temporal, const QString &definitivo)
{
    // rename() replaces an existing target, which QFile::rename refuses to do. Both names must lie
    // on the same file system.
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(definitivo).constData()) == 0)
        return {};
    return fs::systemErrorText(errno);
}

void BorrarTemporalesDeProceso(const QString &carpeta, const QStringList &debidos, const QString &carpetaDatos)
{
    const QDir dir(carpeta);
    QStringList guardados;
    // Both sides of the comparison are made absolute, so that a relative `carpeta` still matches
    // the paths owed.
    for (const QString &d : debidos)
        guardados << QFileInfo(d).absoluteFilePath();
    for (const QString &nombre : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!nombre.endsWith(kSufijoTemporal, Qt::CaseInsensitive)
            || guardados.contains(QFileInfo(dir.absoluteFilePath(nombre)).absoluteFilePath()))
            continue;
        QString definitivo = nombre.chopped(kSufijoTemporal.size());
        // A run's own temporary: only when that run no longer lives.
        if (const QRegularExpressionMatch m = kTemporalDeMarca.match(nombre); m.hasMatch()) {
            // Without a data folder the mark cannot be checked, so marked temporaries stay. The
            // pattern accepts capitals but mark files are named in lower case, hence toLower.
            if (carpetaDatos.isEmpty() || !marcaMuerta(carpetaDatos, m.captured(2).toLower()))
                continue;
            definitivo = m.captured(1);
        }
        // What is left of the name must be that of an invoice file, or the file stays. A copy
        // needs at least six digits: "Fac000042.PDF" matches this pattern, "Fac42.PDF" does not.
        static const QRegularExpression copia(QStringLiteral("^Fac\\d{6,}\\.PDF$"));
        static const QRegularExpression eFactura(QStringLiteral("^\\d{8,}\\.xml$"));
        if (copia.match(definitivo).hasMatch() || eFactura.match(definitivo).hasMatch()
            || LeerNombreFacturaEmail(definitivo) || LeerNombreImagenFactura(definitivo))
            QFile::remove(dir.filePath(nombre));
    }
}

void BorrarMarcasMuertas(const QString &carpetaDatos)
{
    static const QRegularExpression nombre(QStringLiteral("^\\.facturacion-([0-9a-f]{32})$"));
    // marcaMuerta is called for its effect: it deletes a mark that no one holds and leaves that of
    // a living run.
    for (const QString &f : QDir(carpetaDatos).entryList(QDir::Files | QDir::Hidden))
        if (const QRegularExpressionMatch m = nombre.match(f); m.hasMatch())
            marcaMuerta(carpetaDatos, m.captured(1));
}

} // namespace billing
