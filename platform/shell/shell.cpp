/*
 * Opens files and addresses with the desktop's default program and starts detached programs
 * through Qt. The free functions go through the ShellService that service() returns, and QtShell
 * is the one supplied by fallback(). For a local file, openUrl first consults hasDefaultProgram,
 * which runs xdg-mime and can block the caller for up to about eight seconds.
 */
#include "platform/shell/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace shell {

namespace {
class QtShell final : public ShellService {
public:
    bool openUrl(const QUrl &url) override
    {
        // Folders and remote addresses skip the query; only an existing file is looked up by type.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() && !hasDefaultProgram(url.toLocalFile()))
            return false;
        return QDesktopServices::openUrl(url);
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDir) override
    {
        return QProcess::startDetached(program, arguments, workingDir);
    }
    bool startProgramWithEnvironment(const QString &program, const QStringList &arguments,
                                     const QStringList &environment) override
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            // The split is at the first '=', so A=b=c sets A to b=c; an entry without '=' or with
            // an empty name is skipped.
            if (eq > 0)
                env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        p.setProcessEnvironment(env);
        return p.startDetached();
    }
};
} // namespace

bool hasDefaultProgram(const QString &path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    if (type.isEmpty())
        return true;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForStarted(2000))
        return true;
    if (!query.waitForFinished(5000)) {
        // Killed and waited for here, so that the QProcess is not destroyed while its child still
        // runs.
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    // Only a query that succeeds with blank output means that no program is set.
    return query.exitCode() != 0 || !query.readAllStandardOutput().trimmed().isEmpty();
}

bool openDocument(const QString &path)
{
    return service().openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace shell

template <>
shell::ShellService &ui::Service<shell::ShellService>::fallback()
{
    static shell::QtShell s;
    return s;
}
