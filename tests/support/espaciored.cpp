/*
 * Runs a registered test child in a Linux namespace of its own, where the network or one folder
 * can change without touching the rest of the system. The public functions choose the unshare
 * flag, the shell commands that prepare the namespace and the environment; enEspacio tries that
 * preparation with a harmless program first, then runs the child. No value means that the machine
 * cannot do it, with the cause in reason; a number is the child's exit code, or -1 after a crash
 * or a timeout.
 */
#include "tests/support/espaciored.h"

#include "tests/support/child.h"

#include <QProcess>
#include <QStandardPaths>

namespace test {

namespace {

const QString kCarpeta = QStringLiteral("ZVK_CARPETA_SOLO_LECTURA");

// Runs `program` under unshare with `flag`, after `prepare` (shell code) in the namespace.
QProcess *iniciar(QProcess &p, const QString &flag, const QString &prepare, const QStringList &program)
{
    // sh takes the first word after the script as $0 and the rest as $@, so arguments with blanks
    // stay whole. exec replaces the shell, so a kill and the exit code belong to the program
    // itself; && keeps it from starting after a failed preparation.
    p.start(QStringLiteral("unshare"), QStringList{flag, QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                   prepare + QStringLiteral(" && exec \"$0\" \"$@\"")}
                                           + program);
    return &p;
}

std::optional<int> enEspacio(const QString &flag, const QString &prepare, const QProcessEnvironment &env,
                             const QString &name, const QStringList &args, QByteArray *output, QString *reason,
                             int timeoutMs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) {
        if (reason)
            *reason = QStringLiteral("unshare is not installed");
        return std::nullopt;
    }
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // This namespace ends with the probe, so the child's run prepares a fresh one. Without the
    // probe a refused namespace would look like a child that failed.
    iniciar(probe, flag, prepare, {QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        if (reason)
            *reason = QStringLiteral("namespaces (unshare %1) are refused here: %2")
                          .arg(flag, QString::fromUtf8(probe.readAll()).trimmed());
        return std::nullopt;
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    iniciar(p, flag, prepare, childCommandLine(name, args));
    const bool ended = p.waitForFinished(timeoutMs);
    if (!ended) {
        p.kill();
        p.waitForFinished(1000);
    }
    if (output)
        *output = p.readAllStandardOutput();
    if (!ended || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

} // namespace

std::optional<int> runChildInNetworkNamespace(const QString &name, const QStringList &args, QByteArray *output,
                                              QString *reason, int timeoutMs)
{
    return enEspacio(QStringLiteral("-n"), QStringLiteral("ip link set lo up"), QProcessEnvironment::systemEnvironment(),
                     name, args, output, reason, timeoutMs);
}

std::optional<int> runChildWithReadOnlyFolder(const QString &folder, const QString &name, const QStringList &args,
                                              QByteArray *output, QString *reason, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The shell expands the path from the environment inside double quotes, so blanks or shell
    // signs in it are not read as code.
    env.insert(kCarpeta, folder);
    // Private propagation keeps these mounts out of the parent namespace. The folder is bound onto
    // itself to become a mount of its own, so that the read-only remount leaves the rest writable.
    return enEspacio(QStringLiteral("-m"),
                     QStringLiteral("mount --make-rprivate / && mount --bind \"$%1\" \"$%1\" && "
                                    "mount -o remount,bind,ro \"$%1\"")
                         .arg(kCarpeta),
                     env, name, args, output, reason, timeoutMs);
}

std::optional<int> runChildWithSmallDisk(const QString &folder, int kilobytes, const QString &name,
                                         const QStringList &args, QByteArray *output, QString *reason, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCarpeta, folder);
    // The new disk starts empty and hides what the folder held; 64 kilobytes give size=64k.
    return enEspacio(QStringLiteral("-m"),
                     QStringLiteral("mount --make-rprivate / && mount -t tmpfs -o size=%2k zvk-disco \"$%1\"")
                         .arg(kCarpeta)
                         .arg(kilobytes),
                     env, name, args, output, reason, timeoutMs);
}

} // namespace test
