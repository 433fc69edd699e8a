/*
 * Swaps ZVK_PROGRAM_DIR for the life of an object, reads and writes files under its temporary
 * folder, and gives the folders fixed at compile time. A flag is kept with the old value, so that
 * a variable that was unset is removed again.
 */
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace test {

TempProgramDir::TempProgramDir()
    : previous_(qgetenv("ZVK_PROGRAM_DIR")), hadPrevious_(qEnvironmentVariableIsSet("ZVK_PROGRAM_DIR"))
{
    qputenv("ZVK_PROGRAM_DIR", dir_.path().toUtf8());
}

TempProgramDir::~TempProgramDir()
{
    if (hadPrevious_)
        qputenv("ZVK_PROGRAM_DIR", previous_);
    else
        qunsetenv("ZVK_PROGRAM_DIR");
}

QString TempProgramDir::write(const QString &name, const QByteArray &content) const
{
    const QString p = file(name);
    // QFile does not create folders: a name such as a/b.txt needs a made first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return p;
}

QByteArray TempProgramDir::read(const QString &name) const
{
    QFile f(file(name));
    // A file that cannot be opened reads like an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

#ifndef ZVK_SUITE_DIR
#define ZVK_SUITE_DIR ""
#endif
#ifndef ZVK_TEST_HELPERS_DIR
#define ZVK_TEST_HELPERS_DIR ""
#endif
#ifndef ZVK_SOURCE_DIR
#define ZVK_SOURCE_DIR ""
#endif

QString suiteDir() { return QString::fromUtf8(ZVK_SUITE_DIR); }
QString testHelpersDir() { return QString::fromUtf8(ZVK_TEST_HELPERS_DIR); }
QString sourceDir() { return QString::fromUtf8(ZVK_SOURCE_DIR); }

} // namespace test
