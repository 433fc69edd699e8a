#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

// A temporary configuration folder for one test: XDG_CONFIG_HOME points at it while it
// lives (autostart entries, the installation key).
class TempConfigHome {
public:
    TempConfigHome();
    ~TempConfigHome();
    TempConfigHome(const TempConfigHome &) = delete;
    TempConfigHome &operator=(const TempConfigHome &) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

} // namespace test
