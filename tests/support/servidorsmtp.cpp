#include "tests/support/servidorsmtp.h"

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

bool openssl(const QStringList &args, const QString &carpeta)
{
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The CA and the server's certificate for localhost and 127.0.0.1, made once.
struct Certificados {
    QTemporaryDir carpeta;
    bool hechos = false;
    Certificados()
    {
        const QString d = carpeta.path();
        QFile ext(d + QStringLiteral("/servidor.ext"));
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n");
        ext.close();
        const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        hechos = openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                             + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj",
                                           "/CN=ZVK pruebas CA", "-addext", "basicConstraints=critical,CA:TRUE",
                                           "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                         d)
            && openssl(QStringList{QStringLiteral("req")} + ec
                           + QStringList{"-keyout", "servidor.key", "-out", "servidor.csr", "-subj", "/CN=localhost"},
                       d)
            && openssl({"x509", "-req", "-in", "servidor.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                        "-out", "servidor.pem", "-days", "30", "-extfile", "servidor.ext"},
                       d);
    }
    QString file(const char *nombre) const { return carpeta.filePath(QString::fromUtf8(nombre)); }
};

const Certificados &certificados()
{
    static const Certificados c;
    return c;
}

} // namespace

ServidorSmtp::ServidorSmtp() : ServidorSmtp(Opciones()) {}
ServidorSmtp::ServidorSmtp(Opciones opciones) : opciones_(std::move(opciones)) {}

ServidorSmtp::~ServidorSmtp() = default;

QString ServidorSmtp::caFile() { return certificados().hechos ? certificados().file("ca.pem") : QString(); }

bool ServidorSmtp::start(QString *error)
{
    QStringList args{script("smtpserver.py"), QStringLiteral("--port"), QStringLiteral("{port}"),
                     QStringLiteral("--dir"), carpeta_.path()};
    if (!opciones_.usuario.isEmpty())
        args << QStringLiteral("--user") << opciones_.usuario << QStringLiteral("--password") << opciones_.clave;
    if (opciones_.tls != Tls::Ninguno) {
        if (caFile().isEmpty()) {
            if (error)
                *error = QStringLiteral("openssl could not make the test certificates");
            return false;
        }
        args << QStringLiteral("--tls") << (opciones_.tls == Tls::StartTls ? QStringLiteral("starttls") : QStringLiteral("implicit"))
             << QStringLiteral("--cert") << certificados().file("servidor.pem") << QStringLiteral("--key")
             << certificados().file("servidor.key");
    }
    for (const QString &r : opciones_.rechazar)
        args << QStringLiteral("--refuse") << r;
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
    for (const QString &eml : d.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        Mensaje m;
        QFile datos(d.filePath(eml));
        datos.open(QIODevice::ReadOnly);
        m.datos = datos.readAll();
        QFile sobre(d.filePath(QFileInfo(eml).completeBaseName() + QStringLiteral(".json")));
        sobre.open(QIODevice::ReadOnly);
        const QJsonObject s = QJsonDocument::fromJson(sobre.readAll()).object();
        m.from = s.value(QLatin1String("from")).toString();
        for (const QJsonValue &v : s.value(QLatin1String("to")).toArray())
            m.to << v.toString();
        m.tls = s.value(QLatin1String("tls")).toBool();
        m.auth = s.value(QLatin1String("auth")).toBool();

        QProcess lector;
        lector.start(kPython, {script("leercorreo.py"), d.filePath(eml)});
        lector.waitForFinished(15000);
        const QJsonObject o = QJsonDocument::fromJson(lector.readAllStandardOutput()).object();
        m.cabeceras = o.value(QLatin1String("headers")).toObject();
        m.cuerpo = o.value(QLatin1String("body")).toString();
        m.codificacion = o.value(QLatin1String("encoding")).toString();
        m.defectos = o.value(QLatin1String("defects")).toInt();
        for (const QJsonValue &v : o.value(QLatin1String("attachments")).toArray()) {
            const QJsonObject a = v.toObject();
            m.adjuntos.push_back({a.value(QLatin1String("filename")).toString(), a.value(QLatin1String("type")).toString(),
                                  a.value(QLatin1String("md5")).toString()});
        }
        r.push_back(std::move(m));
    }
    return r;
}

} // namespace test
