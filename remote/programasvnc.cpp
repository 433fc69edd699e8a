#include "remote/programasvnc.h"

#include "platform/fs/paths.h"
#include "platform/shell/shell.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcVnc, "zvk.nubrisca.vnc")

namespace nubrisca {

ProgramasVnc::ProgramasVnc(QString servidor, QString visor)
    : programaServidor_(std::move(servidor)), programaVisor_(std::move(visor))
{
}

QStringList ProgramasVnc::ArgumentosServidor(quint16 puerto)
{
    QStringList args;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty())
        args << QStringLiteral("-display") << display;
    args << QStringLiteral("-localhost") << QStringLiteral("-rfbport") << QString::number(puerto)
         << QStringLiteral("-nopw") << QStringLiteral("-forever") << QStringLiteral("-quiet");
    return args;
}

QStringList ProgramasVnc::ArgumentosVisor(quint16 puerto)
{
    // "::" names a port; a single ":" would name a display.
    return {QStringLiteral("127.0.0.1::") + QString::number(puerto)};
}

QString ProgramasVnc::Programa(const QString &ajuste)
{
    const QString nombre = ajuste.trimmed();
    if (nombre.isEmpty())
        return {};
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\'))) {
        const QFileInfo f(fs::fromWindowsPath(nombre));
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(nombre);
}

bool ProgramasVnc::IniciarServidor(quint16 puerto)
{
    const QString programa = Programa(programaServidor_);
    if (programa.isEmpty()) {
        qCWarning(lcVnc) << "remote-desktop server not found:" << programaServidor_;
        return false;
    }
    return servidor_.start(programa, ArgumentosServidor(puerto));
}

void ProgramasVnc::CerrarServidor() { servidor_.stop(); }

bool ProgramasVnc::IniciarVisor(quint16 puerto)
{
    const QString programa = Programa(programaVisor_);
    if (programa.isEmpty()) {
        qCWarning(lcVnc) << "remote-desktop viewer not found:" << programaVisor_;
        return false;
    }
    return shell::startProgram(programa, ArgumentosVisor(puerto));
}

} // namespace nubrisca
