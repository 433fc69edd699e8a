#include "platform/fs/paths.h"

#include "platform/fs/systemerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace fs {

QString findEntry(const QString &dir, const QString &name)
{
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (QFileInfo::exists(d.filePath(name)))
        return name;
    // The folder's names read as they are, without a file information of each: programs
    // look names up in folders of thousands of documents. Of several spellings the first in
    // code order.
    DIR *folder = ::opendir(QFile::encodeName(d.path()).constData());
    if (!folder)
        return {};
    QString found;
    while (const dirent *e = ::readdir(folder)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        const QString entry = QFile::decodeName(e->d_name);
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isNull() || entry < found))
            found = entry;
    }
    ::closedir(folder);
    return found;
}

QString resolvePath(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(QLatin1Char('/'));
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool exists = true;
    for (const QString &part : parts) {
        QString chosen = part;
        if (exists && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString found = findEntry(current.isEmpty() ? QStringLiteral(".") : current, part);
            if (found.isEmpty())
                exists = false;
            else
                chosen = found;
        }
        if (current.isEmpty())
            current = chosen;
        else if (current.endsWith(QLatin1Char('/')))
            current += chosen;
        else
            current += QLatin1Char('/') + chosen;
    }
    return current;
}

QString realFilePath(const QString &path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty())
        return real;
    // Not there yet: follow the links that lead to the missing name (as the system does when
    // it creates the file), then place that name in its real folder.
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

static bool matchFrom(const QString &p, qsizetype pi, const QString &n, qsizetype ni)
{
    // Iterative matcher with one back-track point for the last '*'.
    qsizetype starP = -1, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p.at(pi) == QLatin1Char('*')) {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size()
                   && (p.at(pi) == QLatin1Char('?')
                       || p.at(pi).toCaseFolded() == n.at(ni).toCaseFolded())) {
            ++pi;
            ++ni;
        } else if (starP >= 0) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p.at(pi) == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}

bool wildcardMatch(const QString &pattern, const QString &name)
{
    return matchFrom(pattern, 0, name, 0);
}

QStringList findFiles(const QString &dir, const QString &pattern, bool includeHidden)
{
    QStringList out;
    const QDir::Filters filters = includeHidden ? QDir::Files | QDir::Hidden : QDir::Files;
    const QStringList entries = QDir(dir).entryList(filters, QDir::Name);
    for (const QString &e : entries) {
        if (wildcardMatch(pattern, e))
            out << e;
    }
    return out;
}

QString fromWindowsPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    // The system's reason of the step that failed: a short write (a full disk) sets no error
    // of the file's own.
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        errno = 0;
        ok = file.write(data) == data.size();
    }
    if (ok) {
        errno = 0;
        ok = file.commit();
    }
    if (!ok && error) {
        const int motivo = errno;
        *error = motivo != 0 ? systemErrorText(motivo) : file.errorString();
    }
    return ok;
}

} // namespace fs
