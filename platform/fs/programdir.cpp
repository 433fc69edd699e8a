/*
 * Finds the program folder anew on each call and builds file paths in it.
 */
#include "platform/fs/programdir.h"

#include "platform/fs/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace fs {

QString programDir()
{
    const QString over = qEnvironmentVariable("ZVK_PROGRAM_DIR");
    if (!over.isEmpty())
        return QDir::cleanPath(QDir(over).absolutePath());
    // applicationDirPath needs the application object, so the current folder serves before one
    // exists.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programFile(const QString &name)
{
    return resolvePath(programDir() + QLatin1Char('/') + name);
}

} // namespace fs
