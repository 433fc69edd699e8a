/*
 * Lets the test executable start itself again as a helper process. Functions register by name
 * during static initialisation; startChild puts the flag, the name and the arguments on the
 * command line, and in the new process runChildIfAsked looks the name up and calls the function.
 */
#include "tests/support/child.h"

#include <QCoreApplication>
#include <map>
#include <string>

namespace test {
namespace {

const QString kChildFlag = QStringLiteral("--zvk-test-child");

std::map<std::string, ChildMain> &registry()
{
    // Local to the function because registrations in other source files may run before this file's
    // own statics exist.
    static std::map<std::string, ChildMain> children;
    return children;
}

} // namespace

ChildRegistration::ChildRegistration(const char *name, ChildMain main)
{
    registry()[name] = main;
}

std::unique_ptr<QProcess> startChild(const QString &name, const QStringList &args)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationFilePath(), QStringList{kChildFlag, name} + args);
    return process;
}

QStringList childCommandLine(const QString &name, const QStringList &args)
{
    return QStringList{QCoreApplication::applicationFilePath(), kChildFlag, name} + args;
}

int runChild(const QString &name, const QStringList &args, QByteArray *output, int timeoutMs)
{
    const auto process = startChild(name, args);
    const bool ended = process->waitForFinished(timeoutMs);
    if (!ended) {
        process->kill();
        process->waitForFinished(1000);
    }
    if (output)
        *output = process->readAll();
    if (!ended || process->exitStatus() != QProcess::NormalExit)
        return -1;
    return process->exitCode();
}

bool runChildIfAsked(const QStringList &arguments, int *exitCode)
{
    // The order is program, flag, name, arguments: {exe, flag, "a", "x"} calls a with {"x"}, and
    // an unregistered name gives 127.
    if (arguments.size() < 3 || arguments[1] != kChildFlag)
        return false;
    const auto it = registry().find(arguments[2].toStdString());
    *exitCode = it == registry().end() ? 127 : it->second(arguments.mid(3));
    return true;
}

} // namespace test
