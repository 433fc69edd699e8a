#pragma once
// One HTTP download of one file into memory, with progress reports and a cancel request.
//
//   net::jrDownload d;
//   d.setServidor(host);                       // name or address, no scheme, no port
//   d.setPuerto(8082);
//   d.setURL(QStringLiteral("ZVKFACTURACION/versiones.md6"));   // path on the server
//   d.setUsuario(user);
//   d.setPassword(password);
//   d.setProgreso([&](qint64 size, qint64 received, qint64 speed) { ... });
//   d.setCancelar([] { return CancelarProceso; });
//   d.Descargar();                             // returns when the transfer has ended
//   if (!d.HuboError()) write(d.ContenidoDescargado());
//
// The request is "GET /<path>" over HTTP/1.1 with the agent "ZVK UPDATE", each segment of
// the path percent-encoded, the credentials offered to whatever authentication the server
// asks for (never put into the address), and the proxy of the environment (http_proxy,
// https_proxy, no_proxy). With setSeguro(true) it goes over HTTPS only, the server's
// certificate verified against the system's store and the certificate file given
// (platform/net/verificaciontls.h); a refused certificate is a failure whose reason
// MotivoCertificado() tells. The transfer runs on the calling thread: after every block received, and at
// least every tenth of a second while nothing arrives, the progress function and then the
// event function run (by default the Qt event loop processes its pending events), so the
// window stays alive and a cancel request is seen within a tenth of a second.
//
// The download succeeds only with a 2xx answer whose body arrived whole (as long as its
// Content-Length, when it has one) and was not cancelled; everything else sets HuboError,
// and a cancel also sets Cancelado. A body longer than its Content-Length is cut to it.
#include <QByteArray>
#include <QString>

#include <functional>

namespace net {

class jrDownload {
public:
    // Expected size (-1 when the server announces none), bytes received, bytes per second.
    using FuncionProgreso = std::function<void(qint64 tamano, qint64 recibidos, qint64 velocidad)>;

    jrDownload();
    ~jrDownload();
    jrDownload(const jrDownload &) = delete;
    jrDownload &operator=(const jrDownload &) = delete;

    QString Servidor() const { return servidor_; }
    void setServidor(const QString &host) { servidor_ = host; }
    // Path of the file on the server, without the leading "/".
    QString URL() const { return url_; }
    void setURL(const QString &path) { url_ = path; }
    // TCP port, 1 to 65535.
    long Puerto() const { return puerto_; }
    void setPuerto(long port) { puerto_ = port; }
    QString Usuario() const { return usuario_; }
    void setUsuario(const QString &user) { usuario_ = user; }
    QString Password() const { return password_; }
    void setPassword(const QString &password) { password_ = password; }
    // HTTPS in place of HTTP, and the certificate file trusted beside the system's store.
    bool Seguro() const { return seguro_; }
    void setSeguro(bool seguro) { seguro_ = seguro; }
    void setCertificado(const QString &archivo) { certificado_ = archivo; }
    // Kept for the caller; no operation uses them.
    QString ServidorPublicacion() const { return servidorPublicacion_; }
    void setServidorPublicacion(const QString &s) { servidorPublicacion_ = s; }
    QString Fichero() const { return fichero_.trimmed(); }
    void setFichero(const QString &f) { fichero_ = f; }

    void setProgreso(FuncionProgreso f) { progreso_ = std::move(f); }
    // Asked after every block and every pause; true stops the transfer.
    void setCancelar(std::function<bool()> f) { cancelar_ = std::move(f); }
    void setEventos(std::function<void()> f) { eventos_ = std::move(f); }

    // One download with the current properties.
    void Descargar();
    // Releases the transfer's handles; Descargar does it on every way out.
    void CierraConexiones();

    // The body of the last download (what arrived, also after a failure).
    const QByteArray &ContenidoDescargado() const { return contenido_; }
    bool HuboError() const { return huboError_; }
    bool Cancelado() const { return cancelado_; }
    // The answer's HTTP status (0 when none came) and the failure in words, for the log;
    // neither ever holds a credential.
    long CodigoRespuesta() const { return codigo_; }
    QString DescripcionError() const { return descripcionError_; }
    // Why the server's certificate was refused, in Spanish; "" when it was not.
    QString MotivoCertificado() const { return motivoCertificado_; }
    // The address requested: "http://" (or "https://") host ":" port "/" path,
    // percent-encoded; "" when the host, port or path cannot make one.
    QString Direccion() const;

private:
    struct Transferencia;
    static size_t alEscribir(char *datos, size_t tam, size_t n, void *yo);
    static size_t alRecibirCabecera(char *datos, size_t tam, size_t n, void *yo);
    bool cancelado();
    void informar();
    void fallar(const QString &motivo);

    QString servidor_;
    QString url_;
    long puerto_ = 80;
    QString usuario_;
    QString password_;
    bool seguro_ = false;
    QString certificado_;
    QString servidorPublicacion_;
    QString fichero_;
    FuncionProgreso progreso_;
    std::function<bool()> cancelar_;
    std::function<void()> eventos_;

    QByteArray contenido_;
    bool huboError_ = false;
    bool cancelado_ = false;
    long codigo_ = 0;
    QString descripcionError_;
    QString motivoCertificado_;

    Transferencia *t_ = nullptr;
};

} // namespace net
