/*
 * Opens documents, programs, addresses and mail through the system, and answers questions about
 * disks and folders. Names are first turned into real paths, relative to the program folder when
 * opening a document. Opening reports its outcome as a number, whereas the disk check throws when
 * the disk cannot be examined.
 */
#include "billing/data/shellservices.h"

#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <cerrno>
#include <system_error>

namespace billing {

namespace {
// A refusal by the system is reported as a missing association, whatever its cause.
int resultado(bool ok) { return ok ? kAbiertoCorrectamente : kErrorSinAsociacion; }

// An address such as "https://…" or "mailto:…"; a drive letter ("C:") is no scheme.
bool esDireccion(const QString &texto)
{
    const QUrl url(texto, QUrl::StrictMode);
    // The scheme must be longer than one character, so "C:" is taken as a drive; file URLs are
    // left out as well.
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

// An executable file that really is a program (a binary or a script), not a document that
// merely carries the execute bit, as files on shared or Windows disks often do.
bool esPrograma(const QFileInfo &info)
{
    // Folders usually carry the execute bit too, so only regular files go on.
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Four bytes suffice for either signature; an empty or unreadable file counts as a document.
    const QByteArray cabecera = f.read(4);
    return cabecera.startsWith("\x7f" "ELF") || cabecera.startsWith("#!");
}

QString ficheroDelPrograma(const QString &fichero)
{
    return QDir::isAbsolutePath(fichero) ? fs::resolvePath(fichero) : fs::programFile(fichero);
}
} // namespace

int AbrirDocumento(const QString &fichero, const QString &parametros, const QString &modo)
{
    Q_UNUSED(modo);
    const QString nombre = fichero.trimmed();
    if (nombre.isEmpty())
        return kErrorFicheroNoEncontrado;
    // Addresses are recognised before any path is built, as they would otherwise be looked up as
    // files in the program folder.
    if (esDireccion(nombre))
        return resultado(shell::openUrl(QUrl(nombre, QUrl::StrictMode)));

    QString ruta = ficheroDelPrograma(nombre);
    // The name as given has priority; only when it is absent is ".exe" dropped, so "X.exe" falls
    // back to "X".
    if (!QFileInfo::exists(ruta) && nombre.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        ruta = ficheroDelPrograma(nombre.chopped(4));
    const QFileInfo info(ruta);
    if (!info.exists())
        return kErrorFicheroNoEncontrado;
    // `parametros` is split into a list and handed over as separate arguments, so a quoted "a b"
    // arrives as one.
    if (esPrograma(info))
        return resultado(shell::startProgram(info.absoluteFilePath(),
                                             QProcess::splitCommand(parametros), fs::programDir()));
    return resultado(shell::openDocument(info.absoluteFilePath()));
}

int AbrirCorreo(QWidget *ventana, const QString &direccion)
{
    Q_UNUSED(ventana);
    // "@" is kept as it is; "?subject=x" turns into "%3Fsubject%3Dx" and cannot start a header
    // field.
    const QByteArray codificada = QUrl::toPercentEncoding(direccion, "@");
    return resultado(shell::openUrl(QUrl::fromEncoded("mailto:" + codificada, QUrl::StrictMode)));
}

bool ComprobarDisco(const QString &unidad, const QString &etiqueta)
{
    const QString u = unidad.trimmed();
    // A single letter, or a letter and a colon, means a drive, even with a path behind it. "datos"
    // is a path because its second character is no colon.
    const bool esLetra = !u.isEmpty() && u.at(0).isLetter()
        && (u.size() == 1 || u.at(1) == QLatin1Char(':'));
    if (esLetra) {
        const QChar letra = u.at(0).toUpper();
        if (letra == QLatin1Char('A') || letra == QLatin1Char('B')) {
            // No disk drive answers to these letters: the disk is never ready.
            while (ui::MsgBox(QStringLiteral("Por favor, introduzca un disco en la unidad ")
                                  + u.at(0),
                              ui::vbRetryCancel | ui::vbExclamation)
                   == ui::vbRetry) {
            }
            return false;
        }
        throw std::system_error(ENXIO, std::generic_category(),
                                "El dispositivo no está disponible");
    }
    const QStorageInfo disco(fs::resolvePath(u));
    // An empty `unidad` is refused here. The error code differs from the one for drive letters, so
    // a caller can tell the two apart.
    if (u.isEmpty() || !disco.isValid() || !disco.isReady())
        throw std::system_error(ENOENT, std::generic_category(), "Disco no preparado");
    return disco.name().compare(etiqueta, Qt::CaseInsensitive) == 0;
}

bool ExisteCarpeta(const QString &ruta)
{
    // An empty path is answered before it is resolved, so it never stands for some default folder.
    if (ruta.isEmpty())
        return false;
    return QFileInfo::exists(fs::resolvePath(ruta));
}

QString ElegirCarpeta(QWidget *ventana, const QString &titulo)
{
    const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString carpeta = ui::dialogs().browseFolder(titulo, escritorio, ventana).value_or(QString());
    // The path ends at the first null character, if there is one.
    if (const qsizetype nul = carpeta.indexOf(QChar(0)); nul >= 0)
        carpeta.truncate(nul);
    // The length test keeps the root "/" from being chopped to nothing.
    while (carpeta.size() > 1 && carpeta.endsWith(QLatin1Char('/')))
        carpeta.chop(1);
    return carpeta;
}

} // namespace billing
