/*
 * Runs a program to its end in a blocking call and reports failures through ADD_FAILURE, which
 * marks the test as failed but lets it go on.
 */
#include "tests/support/tool.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace test {

QByteArray runTool(const QString &program, const QStringList &arguments, const QByteArray &input,
                   int timeoutMs)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted()) {
        ADD_FAILURE() << program.toStdString() << " cannot be started: " << p.errorString().toStdString();
        return {};
    }
    p.write(input);
    // Gives the tool its end of input; one that reads until then would otherwise wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end in time";
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

} // namespace test
