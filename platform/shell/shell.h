#pragma once
#include "platform/ui/service.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace shell {

// Opening documents and starting programs. Nothing here waits for what it starts.
class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a document, folder or address with its default program.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts `program` with `arguments` passed as they are (no shell, no splitting).
    // An empty `workingDir` starts it in the current folder.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDir) = 0;
    // Starts `program` as startProgram does, in the current folder, with `environment`
    // ("NAME=value" entries) added to this program's own: how a program is handed a secret,
    // which its arguments would show to every user. A service that cannot do it starts nothing.
    virtual bool startProgramWithEnvironment(const QString &program, const QStringList &arguments,
                                             const QStringList &environment)
    {
        Q_UNUSED(program);
        Q_UNUSED(arguments);
        Q_UNUSED(environment);
        return false;
    }
};

inline ShellService &service() { return ui::Service<ShellService>::get(); }

// A file or folder opened with its default program. False as well for a file for whose type
// the desktop has no program (opening it would fail without a word).
bool openDocument(const QString &path);
// Whether the desktop has a default program for the file's type (xdg-mime's answer); true
// when that cannot be told.
bool hasDefaultProgram(const QString &path);
inline bool openFolder(const QString &path) { return openDocument(path); }
inline bool openUrl(const QUrl &url) { return service().openUrl(url); }
inline bool startProgram(const QString &program, const QStringList &arguments = {},
                         const QString &workingDir = {})
{
    return service().startProgram(program, arguments, workingDir);
}
inline bool startProgramWithEnvironment(const QString &program, const QStringList &arguments,
                                        const QStringList &environment)
{
    return service().startProgramWithEnvironment(program, arguments, environment);
}

} // namespace shell

template <>
shell::ShellService &ui::Service<shell::ShellService>::fallback();
