/*
 * Runs at most one child process at a time and ends it together with this object. start() stores
 * the process in process_ only once it is known to have started, and running(), processId() and
 * stop() work from that pointer.
 */
#include "platform/shell/childprogram.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace shell {

ChildProgram::ChildProgram() = default;

ChildProgram::~ChildProgram() { stop(); }

bool ChildProgram::start(const QString &program, const QStringList &arguments, const QString &workingDir)
{
    // A running child is not replaced; one that has ended by itself is, by the assignment below.
    if (running())
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    if (!workingDir.isEmpty())
        process->setWorkingDirectory(workingDir);
    // The child writes to this process's own output and error streams, so nothing has to be read
    // from it here.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs in the child before exec: it is told to end when this process dies.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(QIODevice::NotOpen);
    // On a failed start process_ is left as it was.
    if (!process->waitForStarted(5000)) {
        process->kill();
        process->waitForFinished(1000);
        return false;
    }
    process_ = std::move(process);
    return true;
}

bool ChildProgram::running() const { return process_ && process_->state() != QProcess::NotRunning; }

void ChildProgram::stop(int graceMs)
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // Asks first with SIGTERM, and kills the child only if it is still there after graceMs
        // milliseconds.
        process_->terminate();
        if (!process_->waitForFinished(graceMs)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
}

qint64 ChildProgram::processId() const { return running() ? process_->processId() : 0; }

} // namespace shell
