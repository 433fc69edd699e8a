/*
 * Runs FTP transfers one at a time over an easy and a multi handle kept between calls, so that
 * libcurl can reuse the logged-in connection. Descargar and Conectar both go through transferir,
 * which sets the options anew, points destino_ at the buffer to fill and lets
 * realizarTransferencia work while alEscribir appends the blocks. While enCurso_ is set, a nested
 * transfer is refused and Cerrar only asks for a stop. A cancel or a changed TLS setting discards
 * the handles; an ordinary transfer error keeps them.
 */
#include "platform/net/sesionftp.h"

#include "platform/net/curltransfer.h"
#include "platform/net/verificaciontls.h"

#include <QCoreApplication>

namespace net {

SesionFTP::SesionFTP()
    : eventos_([] {
          if (QCoreApplication::instance())
              QCoreApplication::processEvents();
      })
{
}

SesionFTP::~SesionFTP() { Cerrar(); }

void SesionFTP::Cerrar()
{
    if (enCurso_) { // from an event of the running transfer: it stops at its next look
        cancelado_ = true;
        return;
    }
    if (easy_)
        curl_easy_cleanup(static_cast<CURL *>(easy_));
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM *>(multi_));
    // With both null a second Cerrar does nothing, Abierta answers false and the next transfer
    // creates new handles.
    easy_ = nullptr;
    multi_ = nullptr;
}

void SesionFTP::setTlsObligatorio(bool obligatorio)
{
    // The kept connection was made under the old setting and must not serve the new one. During a
    // transfer this call cancels it.
    if (obligatorio != tlsObligatorio_)
        Cerrar();
    tlsObligatorio_ = obligatorio;
}

void SesionFTP::setCertificado(const QString &archivo)
{
    if (archivo != certificado_)
        Cerrar();
    certificado_ = archivo;
}

size_t SesionFTP::alEscribir(char *datos, size_t tam, size_t n, void *yo)
{
    auto *s = static_cast<SesionFTP *>(yo);
    s->destino_->append(datos, static_cast<qsizetype>(tam * n));
    if (s->eventos_)
        s->eventos_();
    // The events just run may have called Cerrar, which sets the flag; the cancel function is then
    // not asked.
    if (!s->cancelado_ && s->cancelar_ && s->cancelar_())
        s->cancelado_ = true;
    return s->cancelado_ ? 0 : tam * n;
}

bool SesionFTP::Descargar(const QString &servidor, const QString &usuario, const QString &password, const QString &ruta,
                          QByteArray *contenido, QString *error)
{
    return transferir(servidor, usuario, password, ruta, contenido, false, error);
}

bool SesionFTP::Conectar(const QString &servidor, const QString &usuario, const QString &password, QString *error)
{
    // transferir clears and fills a buffer without testing for null, so a login needs one too.
    QByteArray nada;
    return transferir(servidor, usuario, password, QString(), &nada, true, error);
}

bool SesionFTP::transferir(const QString &servidor, const QString &usuario, const QString &password, const QString &ruta,
                           QByteArray *contenido, bool soloConectar, QString *error)
{
    auto fallar = [error](const QString &motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    // Tested before anything is touched: going on would reset the cancel flag and the options of
    // the transfer that is running.
    if (enCurso_)
        return fallar(QStringLiteral("otra transferencia en curso"));
    cancelado_ = false;
    contenido->clear();
    if (!esServidorValido(servidor) || puerto_ < 1 || puerto_ > 65535)
        return fallar(QStringLiteral("servidor o puerto no válidos"));
    if (!easy_) {
        easy_ = curl_easy_init();
        multi_ = curl_multi_init();
        if (!easy_ || !multi_) {
            // Frees whichever handle was created, so that the `!easy_` test above starts afresh
            // next time.
            Cerrar();
            return fallar(QStringLiteral("no se puede iniciar la conexión"));
        }
    }
    CURL *e = static_cast<CURL *>(easy_);
    const QByteArray url = (QStringLiteral("ftp://") + servidorEnDireccion(servidor) + QLatin1Char(':')
                            + QString::number(puerto_) + QLatin1Char('/') + rutaCodificada(ruta))
                               .toUtf8();
    const QByteArray u = usuario.toUtf8();
    const QByteArray p = password.toUtf8();
    char mensaje[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_USERNAME, u.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, p.constData());
    // libcurl reads this option as a long from a variable argument list, hence the cast.
    curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(tlsObligatorio_ ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    QString motivo;
    // This return comes before `mensaje` is given to the handle, so the kept handle is not left
    // pointing at a dead buffer.
    if (!verificarCertificado(e, certificado_, &motivo))
        return fallar(motivo);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, mensaje);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &SesionFTP::alEscribir);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    // Written in both cases because the handle remembers its options: after a Conectar, a
    // Descargar would otherwise fetch nothing.
    curl_easy_setopt(e, CURLOPT_NOBODY, soloConectar ? 1L : 0L);
    destino_ = contenido;
    enCurso_ = true;
    // The flag is part of the question so that a Cerrar made from an event stops the loop, even
    // with no cancel function set.
    const ResultadoTransferencia r = realizarTransferencia(
        static_cast<CURLM *>(multi_), e, [this] { return cancelado_ || (cancelar_ && cancelar_()); }, eventos_);
    enCurso_ = false;
    destino_ = nullptr;
    // The buffer lives here only; the handle must not keep a pointer to it.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, nullptr);
    if (r.cancelada)
        cancelado_ = true;
    if (cancelado_) {
        // A transfer cut short leaves the control connection in no known state.
        Cerrar();
        return fallar(QStringLiteral("descarga cancelada"));
    }
    if (!r.terminada)
        return fallar(QStringLiteral("la descarga no ha terminado"));
    if (r.codigo != CURLE_OK) {
        // The handle is still open here, as only a cancel closes it, so it can be asked about the
        // certificate.
        const QString certificado = motivoRechazoCertificado(e, r.codigo, mensaje, servidor);
        return fallar(!certificado.isEmpty() ? certificado
                                             : QString::fromUtf8(mensaje[0] ? mensaje : curl_easy_strerror(r.codigo)));
    }
    return true;
}

} // namespace net
