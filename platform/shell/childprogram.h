#pragma once
// An outside program that runs for as long as this program wants it, and never longer: it is
// started with an argument list (no shell), stopped on request, and ends with this program
// should that end without stopping it (the child is asked to end when its parent dies).
//
//   shell::ChildProgram servidor;
//   servidor.start(QStringLiteral("/usr/bin/x11vnc"), {QStringLiteral("-localhost")});
//   ...
//   servidor.stop(); // SIGTERM; SIGKILL when it has not ended within the grace time
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace shell {

class ChildProgram {
public:
    ChildProgram();
    // Stops the program when it still runs.
    ~ChildProgram();
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    // Starts `program` (a path, or a name looked up on PATH) with `arguments` as they are.
    // Its output goes where this program's goes. False when it cannot be started, or when
    // one started by this object still runs.
    bool start(const QString &program, const QStringList &arguments, const QString &workingDir = {});
    bool running() const;
    // Asks the program to end (SIGTERM) and waits up to `graceMs`; then ends it (SIGKILL).
    void stop(int graceMs = 3000);
    // Process id while it runs, 0 otherwise.
    qint64 processId() const;

private:
    std::unique_ptr<QProcess> process_;
};

} // namespace shell
