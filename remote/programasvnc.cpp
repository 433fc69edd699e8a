/*
 * Finds, starts and stops the two remote-desktop programs. IniciarServidor() resolves the program,
 * writes a new password into a temporary folder and gives the child the file's path; password and
 * folder become members once the start succeeds. CerrarServidor(), which the destructor also runs,
 * stops the child and drops both. IniciarVisor() keeps no state and hands its password over in the
 * environment.
 */
#include "remote/programasvnc.h"

#include "platform/fs/paths.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sodium.h>

Q_LOGGING_CATEGORY(lcVnc, "zvk.nubrisca.vnc")

namespace nubrisca {

ProgramasVnc::ProgramasVnc(QString servidor, QString visor)
    : programaServidor_(std::move(servidor)), programaVisor_(std::move(visor))
{
}

ProgramasVnc::~ProgramasVnc() { CerrarServidor(); }

QString ProgramasVnc::NuevaClave()
{
    static const char kSignos[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (sodium_init() < 0)
        return {};
    QString clave;
    // sizeof counts the closing null, hence the minus one: the draw goes from 0 to 61.
    // randombytes_uniform() gives each of the 62 signs the same chance, which the plain remainder
    // of a random byte would not.
    for (int i = 0; i < 8; ++i)
        clave += QLatin1Char(kSignos[randombytes_uniform(sizeof kSignos - 1)]);
    return clave;
}

QStringList ProgramasVnc::ArgumentosServidor(quint16 puerto, const QString &ficheroClave)
{
    QStringList args;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty())
        args << QStringLiteral("-display") << display;
    args << QStringLiteral("-localhost") << QStringLiteral("-rfbport") << QString::number(puerto)
         << QStringLiteral("-passwdfile") << QStringLiteral("rm:") + ficheroClave << QStringLiteral("-forever")
         << QStringLiteral("-quiet");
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
    // A separator of either kind makes the setting a path, which is not looked up on PATH; a file
    // without execute permission counts as no program.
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
    // A second start is refused, so clave_ keeps matching the server already running.
    if (servidor_.running())
        return false;
    // A folder of this user alone holds the password until the server has read it; in the
    // runtime folder of the session, so that even a crash leaves nothing past the logout.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    auto carpeta = std::make_unique<QTemporaryDir>(base + QStringLiteral("/nubrisca-XXXXXX"));
    const QString clave = NuevaClave();
    QFile fichero(carpeta->filePath(QStringLiteral("clave")));
    // NewOnly refuses a file that already exists, and the permissions are given as it is created,
    // not afterwards. The write must report nine bytes: the eight signs and the line break.
    if (!carpeta->isValid() || clave.isEmpty()
        || !fichero.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || fichero.write(clave.toLatin1() + '\n') != clave.size() + 1 || !fichero.flush()) {
        qCWarning(lcVnc) << "remote-desktop password not written:" << fichero.errorString();
        return false;
    }
    fichero.close();
    // On failure the local `carpeta` goes out of scope and deletes the folder with the password in
    // it.
    if (!servidor_.start(programa, ArgumentosServidor(puerto, fichero.fileName())))
        return false;
    clave_ = clave;
    carpetaClave_ = std::move(carpeta);
    return true;
}

// A server that ended by itself leaves clave_ set, so the running check decides.
QString ProgramasVnc::ClaveServidor() const { return servidor_.running() ? clave_ : QString(); }

void ProgramasVnc::CerrarServidor()
{
    servidor_.stop();
    clave_.clear();
    carpetaClave_.reset();
}

bool ProgramasVnc::IniciarVisor(quint16 puerto, const QString &clave)
{
    const QString programa = Programa(programaVisor_);
    if (programa.isEmpty()) {
        qCWarning(lcVnc) << "remote-desktop viewer not found:" << programaVisor_;
        return false;
    }
    if (clave.isEmpty())
        return shell::startProgram(programa, ArgumentosVisor(puerto));
    // The command line of a process is normally visible to the other users of the computer; its
    // environment is not.
    return shell::startProgramWithEnvironment(programa, ArgumentosVisor(puerto),
                                              {QStringLiteral("VNC_PASSWORD=") + clave});
}

} // namespace nubrisca
