/*
 * Makes the TLS test certificates by running the openssl program five times in one temporary
 * folder. Later steps read files that earlier ones left there, so the order matters; the first
 * failure skips the rest and leaves hechos false. The accessors of the class only build paths into
 * that folder, so callers check hechos before using them.
 */
#include "tests/support/certificados.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace test {

namespace {

bool openssl(const QStringList &args, const QString &carpeta)
{
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // False also when the program could not be started or ran for more than 30 seconds.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

Certificados::Certificados()
{
    const QString d = carpeta_.path();
    QFile ext(d + QStringLiteral("/servidor.ext"));
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
              "extendedKeyUsage=serverAuth\n");
    ext.close();
    // -nodes leaves the keys unencrypted, so nothing stops to ask for a passphrase.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    hechos = openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                         + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj",
                                       "/CN=ZVK pruebas CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                       "keyUsage=critical,keyCertSign,cRLSign"},
                     d)
        && openssl(QStringList{QStringLiteral("req")} + ec
                       + QStringList{"-keyout", "servidor.key", "-out", "servidor.csr", "-subj", "/CN=localhost"},
                   d)
        && openssl({"x509", "-req", "-in", "servidor.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                    "servidor.pem", "-days", "30", "-extfile", "servidor.ext"},
                   d)
        && openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                       + QStringList{"-keyout", "propio.key", "-out", "propio.pem", "-days", "30", "-subj",
                                     "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"},
                   d)
        && openssl({"x509", "-in", "propio.pem", "-outform", "DER", "-out", "propio.cer"}, d);
}

const Certificados &certificados()
{
    // Made at the first call; the folder goes when the program ends.
    static const Certificados c;
    return c;
}

} // namespace test
