#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

// A temporary program folder for one test: ZVK_PROGRAM_DIR points at it while it lives.
class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    TempProgramDir(const TempProgramDir &) = delete;
    TempProgramDir &operator=(const TempProgramDir &) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    // Writes a file (creating folders) and returns its path.
    QString write(const QString &name, const QByteArray &content) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// The program folder the build lays out (build/suite).
QString suiteDir();
// The folder of the test executables and helper programs (build/tests).
QString testHelpersDir();
// The source tree.
QString sourceDir();

} // namespace test
