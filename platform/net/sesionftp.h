#pragma once
// An FTP session with the update server, kept open between files so that one login serves
// several transfers:
//
//   net::SesionFTP ftp;
//   ftp.setCancelar([] { return CancelarProceso; });
//   QByteArray datos;
//   if (ftp.Descargar(host, user, password, "zvkfacturacion/versiones.md6", &datos)) ...
//   ftp.Cerrar();                 // the next transfer logs in anew
//
// Passive mode on the default port (21); paths are relative to the folder the login
// starts in; the connection is upgraded to TLS when the server offers it, and with
// setTlsObligatorio(true) nothing goes (the login neither) unless it is; the certificate is
// checked against the system's store and the certificate file given
// (platform/net/verificaciontls.h). The transfer runs on the calling thread with the events
// alive, as in jrDownload.
#include <QByteArray>
#include <QString>

#include <functional>

namespace net {

class SesionFTP {
public:
    SesionFTP();
    ~SesionFTP();
    SesionFTP(const SesionFTP &) = delete;
    SesionFTP &operator=(const SesionFTP &) = delete;

    long Puerto() const { return puerto_; }
    void setPuerto(long port) { puerto_ = port; }
    void setCancelar(std::function<bool()> f) { cancelar_ = std::move(f); }
    void setEventos(std::function<void()> f) { eventos_ = std::move(f); }
    // FTP over TLS only, and the certificate file trusted beside the system's store. A
    // change closes the kept connection.
    void setTlsObligatorio(bool obligatorio);
    void setCertificado(const QString &archivo);

    // A connection (or its handle) is kept.
    bool Abierta() const { return easy_ != nullptr; }
    // Closes the connection and forgets it.
    void Cerrar();

    // Fetches the file `ruta` into *contenido; true when it arrived whole. On failure
    // *error says why (never with a credential) and Cancelado() tells a cancel.
    bool Descargar(const QString &servidor, const QString &usuario, const QString &password, const QString &ruta,
                   QByteArray *contenido, QString *error = nullptr);
    bool Cancelado() const { return cancelado_; }

    // Logs in and transfers nothing: true when the server accepted the login.
    bool Conectar(const QString &servidor, const QString &usuario, const QString &password, QString *error = nullptr);

private:
    bool transferir(const QString &servidor, const QString &usuario, const QString &password, const QString &ruta,
                    QByteArray *contenido, bool soloConectar, QString *error);
    static size_t alEscribir(char *datos, size_t tam, size_t n, void *yo);

    long puerto_ = 21;
    bool tlsObligatorio_ = false;
    QString certificado_;
    std::function<bool()> cancelar_;
    std::function<void()> eventos_;
    void *easy_ = nullptr;
    void *multi_ = nullptr;
    QByteArray *destino_ = nullptr;
    bool cancelado_ = false;
    bool enCurso_ = false;
};

} // namespace net
