#pragma once
// A real SMTP server for a test: tests/support/smtpserver.py (aiosmtpd) on 127.0.0.1, on a
// free port or a fixed one, with a login, STARTTLS or TLS from the first byte under a
// certificate of a CA made with openssl for the tests (or a self-signed one of its own),
// recipients it refuses, a size limit, a reply of its choosing to the message or a
// connection it drops there, and every message it receives kept as a file and read back
// with Python's email package.
//
//   test::ServidorSmtp smtp({.tls = test::ServidorSmtp::Tls::StartTls});
//   ASSERT_TRUE(smtp.start(&error)) << error;
//   ... send to 127.0.0.1:smtp.port(), trusting test::ServidorSmtp::caFile() ...
//   const auto m = smtp.mensajes();   // m[0].to, m[0].cabecera("Subject"), m[0].cuerpo ...
#include "tests/support/localserver.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace test {

class ServidorSmtp {
public:
    enum class Tls { Ninguno, StartTls, Implicito };
    struct Opciones {
        Tls tls = Tls::Ninguno;
        QString usuario = QStringLiteral("envios@despacho.es");
        QString clave = QStringLiteral("Clave-SMTP-7");
        quint16 puerto = 0; // 0: a free port
        QStringList rechazar; // recipients refused with 550
        bool propio = false;  // a self-signed certificate (certificadoPropio) in place of the CA's
        int limite = 0;       // the largest message it takes, in bytes (0: any)
        QString respuestaDatos; // its reply to a whole message in place of "250 OK"
        bool cortarEnDatos = false; // drops the connection once the message has come
    };
    struct Adjunto {
        QString nombre, tipo, md5;
        // The plain "name" and "filename" parameters as a reader of encoded words only takes
        // them ("" when there is none).
        QString name2047, filename2047;
    };
    struct Mensaje {
        QString from;
        QStringList to;
        bool tls = false, auth = false;
        QByteArray datos; // as received
        QJsonObject cabeceras; // decoded by Python's email
        QString cuerpo;        // the plain-text part, decoded
        QString codificacion;  // its Content-Transfer-Encoding
        std::vector<Adjunto> adjuntos;
        int defectos = 0;
        QString cabecera(const char *nombre) const { return cabeceras.value(QLatin1String(nombre)).toString(); }
        bool tiene(const char *nombre) const { return cabeceras.contains(QLatin1String(nombre)); }
    };

    ServidorSmtp();
    explicit ServidorSmtp(Opciones opciones);
    ~ServidorSmtp();

    bool start(QString *error = nullptr);
    quint16 port() const;
    const Opciones &opciones() const { return opciones_; }
    // What the server printed (its log), for checks that nothing secret reaches it.
    QString salida();

    // The messages received so far, in order.
    std::vector<Mensaje> mensajes() const;

    // The CA that signs the servers' certificates, made once per test process.
    static QString caFile();
    // The self-signed certificate of a server with Opciones::propio.
    static QString certificadoPropio();

private:
    Opciones opciones_;
    QTemporaryDir carpeta_;
    std::unique_ptr<LocalServer> servidor_;
};

} // namespace test
