#pragma once
// Certificates for the tests' TLS servers, made once per test process with openssl: a CA
// with a server certificate it signs, and a self-signed server certificate (a server with a
// certificate of its own). Both certificates name localhost and 127.0.0.1.
//
//   const test::Certificados &c = test::certificados();
//   if (!c.hechos) ...           // openssl failed
//   ... --cert c.servidor() --key c.claveServidor() ... trusting c.ca() ...
//   ... --cert c.autofirmado() --key c.claveAutofirmado() ... trusting c.autofirmado() ...
#include <QString>
#include <QTemporaryDir>

namespace test {

class Certificados {
public:
    Certificados();

    bool hechos = false;
    QString ca() const { return file("ca.pem"); }
    QString servidor() const { return file("servidor.pem"); }
    QString claveServidor() const { return file("servidor.key"); }
    QString autofirmado() const { return file("propio.pem"); }
    QString claveAutofirmado() const { return file("propio.key"); }
    // The self-signed certificate in DER, as a Windows system exports it.
    QString autofirmadoDer() const { return file("propio.cer"); }

private:
    QString file(const char *nombre) const { return carpeta_.filePath(QString::fromUtf8(nombre)); }
    QTemporaryDir carpeta_;
};

const Certificados &certificados();

} // namespace test
