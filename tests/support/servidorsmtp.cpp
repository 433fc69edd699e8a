/*
 * Runs a Python SMTP server as a child process and reads back the mail it stored. start() turns
 * the options into the script's arguments and hands them to a LocalServer; mensajes() then looks
 * in carpeta_, the folder passed as --dir, for .eml files, each with a .json of the same base name
 * holding its envelope. Until start() creates the LocalServer, port() gives 0 and salida() an
 * empty string.
 */
#include "tests/support/servidorsmtp.h"

#include "tests/support/certificados.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace test {

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

QString script(const char *nombre)
{
    return sourceDir() + QStringLiteral("/tests/support/") + QString::fromUtf8(nombre);
}

} // namespace

ServidorSmtp::ServidorSmtp() : ServidorSmtp(Opciones()) {}
ServidorSmtp::ServidorSmtp(Opciones opciones) : opciones_(std::move(opciones)) {}

ServidorSmtp::~ServidorSmtp() = default;

QString ServidorSmtp::caFile() { return certificados().hechos ? certificados().ca() : QString(); }

QString ServidorSmtp::certificadoPropio()
{
    return certificados().hechos ? certificados().autofirmado() : QString();
}

bool ServidorSmtp::start(QString *error)
{
    // The port goes in as the text {port}; the number is given apart, through usePort().
    QStringList args{script("smtpserver.py"), QStringLiteral("--port"), QStringLiteral("{port}"),
                     QStringLiteral("--dir"), carpeta_.path()};
    if (!opciones_.usuario.isEmpty())
        args << QStringLiteral("--user") << opciones_.usuario << QStringLiteral("--password") << opciones_.clave;
    if (opciones_.tls != Tls::Ninguno) {
        // An empty caFile() means the certificates were not made. It is checked only when TLS is
        // asked for, so a plain server starts without them.
        if (caFile().isEmpty()) {
            if (error)
                *error = QStringLiteral("openssl could not make the test certificates");
            return false;
        }
        // Certificate and key are chosen by the same flag because they must be a pair.
        args << QStringLiteral("--tls") << (opciones_.tls == Tls::StartTls ? QStringLiteral("starttls") : QStringLiteral("implicit"))
             << QStringLiteral("--cert")
             << (opciones_.propio ? certificados().autofirmado() : certificados().servidor()) << QStringLiteral("--key")
             << (opciones_.propio ? certificados().claveAutofirmado() : certificados().claveServidor());
    }
    if (opciones_.limite > 0)
        args << QStringLiteral("--limit") << QString::number(opciones_.limite);
    if (!opciones_.respuestaDatos.isEmpty())
        args << QStringLiteral("--data-reply") << opciones_.respuestaDatos;
    if (opciones_.cortarEnDatos)
        args << QStringLiteral("--drop-data");
    // One --refuse for each recipient: two recipients add four arguments.
    for (const QString &r : opciones_.rechazar)
        args << QStringLiteral("--refuse") << r;
    // A second start() destroys the earlier LocalServer but keeps the same carpeta_.
    servidor_ = std::make_unique<LocalServer>(kPython, args);
    servidor_->usePort(opciones_.puerto);
    return servidor_->start(15000, error);
}

quint16 ServidorSmtp::port() const { return servidor_ ? servidor_->port() : 0; }

QString ServidorSmtp::salida() { return servidor_ ? servidor_->output() : QString(); }

std::vector<ServidorSmtp::Mensaje> ServidorSmtp::mensajes() const
{
    std::vector<Mensaje> r;
    const QDir d(carpeta_.path());
    // Sorted by name as text, where 10.eml comes before 9.eml, so the names must sort in order of
    // arrival.
    for (const QString &eml : d.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        Mensaje m;
        QFile datos(d.filePath(eml));
        datos.open(QIODevice::ReadOnly);
        m.datos = datos.readAll();
        QFile sobre(d.filePath(QFileInfo(eml).completeBaseName() + QStringLiteral(".json")));
        sobre.open(QIODevice::ReadOnly);
        // An envelope that cannot be read or parsed gives an empty object, hence an empty sender,
        // no recipients and both flags false.
        const QJsonObject s = QJsonDocument::fromJson(sobre.readAll()).object();
        m.from = s.value(QLatin1String("from")).toString();
        for (const QJsonValue &v : s.value(QLatin1String("to")).toArray())
            m.to << v.toString();
        m.tls = s.value(QLatin1String("tls")).toBool();
        m.auth = s.value(QLatin1String("auth")).toBool();

        QProcess lector;
        // One Python process for each message on each call, waited for in turn, so a caller with
        // several checks does better to keep the returned vector.
        lector.start(kPython, {script("leercorreo.py"), d.filePath(eml)});
        lector.waitForFinished(15000);
        const QJsonObject o = QJsonDocument::fromJson(lector.readAllStandardOutput()).object();
        m.cabeceras = o.value(QLatin1String("headers")).toObject();
        m.cuerpo = o.value(QLatin1String("body")).toString();
        m.codificacion = o.value(QLatin1String("encoding")).toString();
        m.defectos = o.value(QLatin1String("defects")).toInt();
        for (const QJsonValue &v : o.value(QLatin1String("attachments")).toArray()) {
            const QJsonObject a = v.toObject();
            // The values follow the order of Adjunto's fields. All five are strings, so a swap
            // would still compile.
            m.adjuntos.push_back({a.value(QLatin1String("filename")).toString(), a.value(QLatin1String("type")).toString(),
                                  a.value(QLatin1String("md5")).toString(), a.value(QLatin1String("name2047")).toString(),
                                  a.value(QLatin1String("filename2047")).toString()});
        }
        r.push_back(std::move(m));
    }
    return r;
}

} // namespace test
