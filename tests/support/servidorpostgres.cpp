/*
 * Gives tests a throwaway PostgreSQL cluster and databases of their own inside it. delPrograma()
 * derives a folder from the program's path, reuses a cluster that already answers there or makes
 * one with initdb and pg_ctl, and at exit stops it only if it was started here. BasePostgres
 * creates a database when built and drops it when destroyed, optionally copying a template that
 * plantilla() prepares once per cluster. Connections use a Unix socket in the cluster's folder,
 * and file locks make processes take turns at starting, stopping and template building.
 */
#include "tests/support/servidorpostgres.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <libpq-fe.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace test {

namespace {

// The server refuses to run as root: then it runs as this user.
const char *const kUsuarioServidor = "postgres";

QString carpetaBinarios()
{
    QStringList versiones = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compares as numbers, highest first: 16 comes before 9, which a text sort would reverse. A
    // name that is not a whole number, such as 9.6, converts to 0 and goes last.
    std::sort(versiones.begin(), versiones.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versiones) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            return bin;
    }
    return {};
}

// Runs a tool of the server as its user; its output on failure.
bool ejecutarHerramienta(const QString &herramienta, const QStringList &argumentos, QString *error)
{
    const QString bin = carpetaBinarios();
    if (bin.isEmpty()) {
        *error = QStringLiteral("PostgreSQL no está instalado (falta /usr/lib/postgresql/*/bin/initdb)");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args;
    if (::geteuid() == 0) {
        // The -- ends runuser's own options, so that -D and the like reach the tool.
        args << QStringLiteral("-u") << QString::fromLatin1(kUsuarioServidor) << QStringLiteral("--")
             << bin + QLatin1Char('/') + herramienta << argumentos;
        p.start(QStringLiteral("runuser"), args);
    } else {
        p.start(bin + QLatin1Char('/') + herramienta, argumentos);
    }
    if (!p.waitForStarted() || !p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        *error = herramienta + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

QString direccionEn(const QString &carpeta, const QString &nombre)
{
    // With no host before the slash and a host parameter starting with /, libpq uses the socket in
    // that folder. Both arguments are replaced in one pass, so a %20 in the encoded folder is not
    // taken for a placeholder.
    return QStringLiteral("postgresql://zvk@/%1?host=%2")
        .arg(nombre, QString::fromUtf8(QUrl::toPercentEncoding(carpeta, "/")));
}

bool enMarcha(const QString &carpeta)
{
    const QByteArray conninfo = direccionEn(carpeta, QStringLiteral("postgres")).toUtf8();
    // A socket file left by a crashed server passes the first test but not the ping.
    return QFileInfo::exists(carpeta + QStringLiteral("/.s.PGSQL.5432"))
           && PQping(conninfo.constData()) == PQPING_OK;
}

// Holds an exclusive lock on "<carpeta>.lock" while the cluster is started or stopped.
struct Cerrojo {
    int fd;
    // Waits until the current holder closes its file. O_CLOEXEC keeps a server started meanwhile
    // from inheriting the descriptor, which would hold the lock after close(). Each open locks
    // separately, even within one process, so nesting two on the same folder would wait forever.
    explicit Cerrojo(const QString &carpeta)
        : fd(::open(QFile::encodeName(carpeta + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd >= 0)
            ::flock(fd, LOCK_EX);
    }
    ~Cerrojo()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

void ejecutarEn(const QString &carpeta, const QString &base, const QString &sql)
{
    const QByteArray conninfo = direccionEn(carpeta, base).toUtf8();
    PGconn *c = PQconnectdb(conninfo.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("no connection to the test cluster: " + why);
    }
    // Pass one statement at a time: PQexec runs several as one implicit transaction, in which
    // CREATE DATABASE is refused.
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string why = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (!ok)
        throw std::runtime_error(sql.toStdString() + ": " + why);
}

bool existeBase(const QString &carpeta, const QString &nombre)
{
    const QByteArray conninfo = direccionEn(carpeta, QStringLiteral("postgres")).toUtf8();
    PGconn *c = PQconnectdb(conninfo.constData());
    const QByteArray n = nombre.toUtf8();
    const char *valores[] = {n.constData()};
    PGresult *r = PQexecParams(c, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, valores, nullptr,
                               nullptr, 0);
    // Catches a failed connection too: libpq then gives a null result, whose status reads as a
    // fatal error, so the function throws instead of answering false.
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    const bool existe = ok && PQntuples(r) == 1;
    const std::string why = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (!ok)
        throw std::runtime_error("the test cluster does not answer: " + why);
    return existe;
}

} // namespace

QString ServidorPostgres::carpetaDe(const QString &programa)
{
    // The same path gives the same folder on every run. Twelve hex digits keep the socket path,
    // whose length the system limits, short: under /tmp it comes to 38 characters.
    const QByteArray hash = QCryptographicHash::hash(QFileInfo(programa).absoluteFilePath().toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(12);
    return QDir::tempPath() + QStringLiteral("/zvk-pg-") + QString::fromLatin1(hash);
}

bool ServidorPostgres::arrancar(const QString &carpeta, QString *error)
{
    Cerrojo cerrojo(carpeta);
    // Checked under the lock, because another process may have started the cluster while this one
    // waited.
    if (enMarcha(carpeta))
        return true;
    const QString datos = carpeta + QStringLiteral("/datos");
    if (QFileInfo::exists(datos)) // left by a run that ended without stopping it
        QDir(carpeta).removeRecursively();
    if (!QDir().mkpath(carpeta)) {
        *error = QStringLiteral("no se puede crear ") + carpeta;
        return false;
    }
    if (::geteuid() == 0) {
        const passwd *pw = ::getpwnam(kUsuarioServidor);
        if (!pw || ::chown(QFile::encodeName(carpeta).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *error = QStringLiteral("no existe el usuario del servidor \"postgres\" (scripts/setup lo crea)");
            return false;
        }
    }
    ::chmod(QFile::encodeName(carpeta).constData(), 0700);
    // trust asks for no password, so access depends on reaching the socket in the 0700 folder.
    // --no-locale makes text sort by byte value on any machine.
    if (!ejecutarHerramienta(QStringLiteral("initdb"),
                             {QStringLiteral("-D"), datos, QStringLiteral("-U"), QStringLiteral("zvk"),
                              QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                              QStringLiteral("--no-locale"), QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")},
                             error))
        return false;
    // An empty listen_addresses opens no TCP port, so clusters in different folders do not clash
    // over 5432. The settings turned off give up crash recovery for speed, which works because
    // arrancar() discards leftover data instead of reopening it.
    const QString opciones = QStringLiteral(
        "-c listen_addresses= -c unix_socket_directories=%1 -c fsync=off -c synchronous_commit=off "
        "-c full_page_writes=off -c max_connections=200 -c shared_buffers=32MB")
                                 .arg(carpeta);
    // -w returns once the server accepts connections, so callers can connect at once; -l sends the
    // server's output to registro instead of the pipe that ejecutarHerramienta() reads.
    return ejecutarHerramienta(QStringLiteral("pg_ctl"),
                               {QStringLiteral("-D"), datos, QStringLiteral("-l"), carpeta + QStringLiteral("/registro"),
                                QStringLiteral("-o"), opciones, QStringLiteral("-w"), QStringLiteral("-t"),
                                QStringLiteral("60"), QStringLiteral("start")},
                               error);
}

void ServidorPostgres::parar(const QString &carpeta)
{
    Cerrojo cerrojo(carpeta);
    QString error;
    // An immediate stop skips the closing checkpoint, which would be wasted on files deleted next.
    if (QFileInfo::exists(carpeta + QStringLiteral("/datos/postmaster.pid")))
        ejecutarHerramienta(QStringLiteral("pg_ctl"),
                            {QStringLiteral("-D"), carpeta + QStringLiteral("/datos"), QStringLiteral("-m"),
                             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                            &error);
    QDir(carpeta).removeRecursively();
    QFile::remove(carpeta + QStringLiteral(".lock"));
}

ServidorPostgres::ServidorPostgres(QString carpeta, bool propio) : carpeta_(std::move(carpeta)), propio_(propio) {}

ServidorPostgres::~ServidorPostgres()
{
    if (propio_)
        parar(carpeta_);
}

ServidorPostgres &ServidorPostgres::delPrograma()
{
    // If the lambda throws, the static stays unset and the next call tries again.
    static ServidorPostgres *servidor = [] {
        const QString carpeta = carpetaDe(QCoreApplication::applicationFilePath());
        const bool propio = !enMarcha(carpeta);
        QString error;
        if (propio && !arrancar(carpeta, &error))
            throw std::runtime_error("the test cluster does not start: " + error.toStdString());
        return new ServidorPostgres(carpeta, propio);
    }();
    // Stopped when the program ends, if it was started here.
    static struct Parada {
        ~Parada() { delete servidor; }
    } parada;
    return *servidor;
}

QString ServidorPostgres::direccion(const QString &nombre) const
{
    return direccionEn(carpeta_, nombre);
}

QString ServidorPostgres::crearBase(const QString &plantilla)
{
    static std::atomic<int> numero{0};
    // The process id separates programs sharing the cluster and the atomic counter separates
    // threads: process 1234 makes zvk_1234_1, then zvk_1234_2.
    const QString nombre = QStringLiteral("zvk_%1_%2").arg(::getpid()).arg(++numero);
    ejecutar(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1%2")
                                             .arg(nombre, plantilla.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + plantilla));
    return nombre;
}

void ServidorPostgres::borrarBase(const QString &nombre)
{
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    ejecutar(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
}

// nombre enters the SQL unquoted but is looked up exactly as given, so it must be a plain
// lower-case identifier.
QString ServidorPostgres::plantilla(const QString &nombre, const std::function<void(const QString &)> &hacer)
{
    // The programs of one cluster take turns; the one that makes it publishes it whole, by
    // its name, once it is made.
    Cerrojo cerrojo(carpeta_ + QStringLiteral("/") + nombre);
    if (existeBase(carpeta_, nombre))
        return nombre;
    const QString obra = nombre + QStringLiteral("_obra");
    // Clears what an earlier attempt left if hacer threw or the process died before the rename.
    borrarBase(obra);
    ejecutar(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(obra));
    hacer(direccion(obra));
    // A database with open sessions cannot be renamed, so any that remain are ended, waiting up to
    // 10000 ms for each.
    ejecutar(QStringLiteral("postgres"),
             QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '%1'").arg(obra));
    ejecutar(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(obra, nombre));
    return nombre;
}

void ServidorPostgres::ejecutar(const QString &nombre, const QString &sql)
{
    ejecutarEn(carpeta_, nombre, sql);
}

BasePostgres::BasePostgres(const QString &plantilla) : nombre_(ServidorPostgres::delPrograma().crearBase(plantilla)) {}

BasePostgres::~BasePostgres()
{
    // An exception leaving a destructor would end the program, so a failed drop is ignored.
    try {
        ServidorPostgres::delPrograma().borrarBase(nombre_);
    } catch (...) {
    }
}

QString BasePostgres::direccion() const
{
    return ServidorPostgres::delPrograma().direccion(nombre_);
}

} // namespace test
