/*
 * Downloads one HTTP or HTTPS resource into a byte array held by the object. Descargar builds the
 * address, sets up fresh libcurl handles in t_, lets realizarTransferencia drive them and turns
 * the outcome into an error text. Meanwhile libcurl calls back with header lines, which reset the
 * body at a new answer, and with body blocks, which are appended, reported and checked for a
 * cancel. t_ exists only while Descargar is at work, so it also stops a nested call made from an
 * event.
 */
#include "platform/net/jrdownload.h"

#include "platform/net/curltransfer.h"
#include "platform/net/verificaciontls.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>

namespace net {

namespace {
constexpr const char *kAgente = "ZVK UPDATE";
} // namespace

struct jrDownload::Transferencia {
    CURL *easy = nullptr;
    CURLM *multi = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    // Stays -1 while no length is known, which turns off both the cut in alEscribir and the final
    // length check.
    qint64 esperado = -1;
    qint64 recibidos = 0;
    qint64 velocidad = 0;
    bool respuestaNueva = true;
    bool cerrarPedido = false;
    bool enCurso = false;
    QElapsedTimer reloj;
};

jrDownload::jrDownload()
    : eventos_([] {
          if (QCoreApplication::instance())
              QCoreApplication::processEvents();
      })
{
}

jrDownload::~jrDownload() { CierraConexiones(); }

QString jrDownload::Direccion() const
{
    if (!esServidorValido(servidor_) || puerto_ < 1 || puerto_ > 65535)
        return {};
    return (seguro_ ? QStringLiteral("https://") : QStringLiteral("http://")) + servidorEnDireccion(servidor_)
        + QLatin1Char(':') + QString::number(puerto_)
        + QLatin1Char('/') + rutaCodificada(url_);
}

void jrDownload::fallar(const QString &motivo)
{
    // The first reason is kept; a later call cannot replace it.
    huboError_ = true;
    if (descripcionError_.isEmpty())
        descripcionError_ = motivo;
}

bool jrDownload::cancelado()
{
    // Once true it stays true until the next Descargar, so the caller's function is not asked
    // again. A CierraConexiones made from an event counts as a cancel as well.
    if (!cancelado_ && ((cancelar_ && cancelar_()) || (t_ && t_->cerrarPedido)))
        cancelado_ = true;
    return cancelado_;
}

void jrDownload::informar()
{
    if (progreso_)
        progreso_(t_->esperado, t_->recibidos, t_->velocidad);
    if (eventos_)
        eventos_();
}

size_t jrDownload::alRecibirCabecera(char *datos, size_t tam, size_t n, void *yo)
{
    auto *d = static_cast<jrDownload *>(yo);
    // The data has no closing zero, so its length is tested before its first five bytes are
    // compared.
    const size_t total = tam * n;
    // Each answer (an authentication round has two) starts with its status line; only the
    // last one's body is the content.
    if (total >= 5 && qstrncmp(datos, "HTTP/", 5) == 0) {
        d->contenido_.clear();
        d->t_->respuestaNueva = true;
    }
    return total;
}

size_t jrDownload::alEscribir(char *datos, size_t tam, size_t n, void *yo)
{
    auto *d = static_cast<jrDownload *>(yo);
    Transferencia &t = *d->t_;
    const size_t total = tam * n;
    // The length belongs to the answer whose body is starting, so it is read at that body's first
    // block and the counters begin again.
    if (t.respuestaNueva) {
        curl_off_t largo = -1;
        if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo) != CURLE_OK)
            largo = -1;
        t.esperado = largo;
        t.recibidos = 0;
        if (largo > 0)
            d->contenido_.reserve(largo);
        t.respuestaNueva = false;
    }
    qint64 tomar = static_cast<qint64>(total);
    // Keeps only what still fits the announced length: with 100 expected and 90 stored, a block of
    // 30 adds 10, while `recibidos` counts all 30.
    if (t.esperado >= 0)
        tomar = qBound<qint64>(0, t.esperado - d->contenido_.size(), tomar);
    d->contenido_.append(datos, tomar);
    t.recibidos += static_cast<qint64>(total);
    const qint64 ms = t.reloj.elapsed();
    // An average since the start, connecting included: 500000 bytes after 250 ms give 2000000 per
    // second. At 0 ms the old figure stays, which avoids a division by zero.
    if (ms > 0)
        t.velocidad = std::llround(static_cast<double>(t.recibidos) / (static_cast<double>(ms) / 1000.0));
    d->informar();
    // A count other than the block's size makes libcurl abort with a write error; Descargar
    // reports it as a cancel because it looks at `cancelado_` first.
    return d->cancelado() ? 0 : total;
}

void jrDownload::Descargar()
{
    if (t_) // asked again from an event of the running transfer
        return;
    contenido_.clear();
    huboError_ = false;
    cancelado_ = false;
    codigo_ = 0;
    descripcionError_.clear();
    motivoCertificado_.clear();

    const QString direccion = Direccion();
    if (direccion.isEmpty()) {
        fallar(QStringLiteral("servidor o puerto no válidos"));
        return;
    }
    // From here on, leaving must go through CierraConexiones; with t_ still set, the next
    // Descargar would return at once.
    t_ = new Transferencia;
    t_->easy = curl_easy_init();
    t_->multi = curl_multi_init();
    if (!t_->easy || !t_->multi) {
        fallar(QStringLiteral("no se puede iniciar la conexión"));
        CierraConexiones();
        return;
    }
    CURL *e = t_->easy;
    const QByteArray url = direccion.toUtf8();
    const QByteArray usuario = usuario_.toUtf8();
    const QByteArray password = password_.toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, seguro_ ? "https" : "http");
    if (seguro_) {
        QString motivo;
        if (!verificarCertificado(e, certificado_, &motivo)) {
            motivoCertificado_ = motivo;
            fallar(motivo);
            CierraConexiones();
            return;
        }
    }
    curl_easy_setopt(e, CURLOPT_USERAGENT, kAgente);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t_->error);
    // As long as the system's own client waits for a server that does not answer.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
    // Less than one byte per second for 60 seconds ends the transfer with a timeout, so a stalled
    // server cannot hold the caller for ever.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
    if (!usuario_.isEmpty() || !password_.isEmpty()) {
        // libcurl first learns which methods the server offers and then picks one, which is why
        // one download can bring several answers.
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
        curl_easy_setopt(e, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &jrDownload::alRecibirCabecera);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &jrDownload::alEscribir);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    t_->reloj.start();
    // Set before any event can run: a CierraConexiones called from one must find it true, or it
    // would free the handles libcurl is using.
    t_->enCurso = true;
    const ResultadoTransferencia r = realizarTransferencia(t_->multi, e, [this] { return cancelado(); }, eventos_);
    const CURLcode resultado = r.codigo;
    const bool terminada = r.terminada;
    // Read while the handle still exists; CierraConexiones below frees it.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &codigo_);
    t_->enCurso = false;

    // The order matters: a cancel also shows up as an unfinished transfer or a write error, and
    // the HTTP status means something only once libcurl itself reports success.
    if (cancelado_) {
        fallar(QStringLiteral("descarga cancelada"));
    } else if (!terminada) {
        fallar(QStringLiteral("la descarga no ha terminado"));
    } else if (resultado != CURLE_OK) {
        if (seguro_)
            motivoCertificado_ = motivoRechazoCertificado(e, resultado, t_->error, servidor_);
        fallar(!motivoCertificado_.isEmpty() ? motivoCertificado_
                                             : QString::fromUtf8(t_->error[0] ? t_->error : curl_easy_strerror(resultado)));
    } else if (codigo_ < 200 || codigo_ > 299) {
        // Redirects are not followed, so a 302 ends here as a failure too.
        fallar(QStringLiteral("respuesta HTTP %1").arg(codigo_));
    } else if (t_->esperado >= 0 && contenido_.size() < t_->esperado) {
        fallar(QStringLiteral("llegaron %1 de %2 bytes").arg(contenido_.size()).arg(t_->esperado));
    }
    CierraConexiones();
}

void jrDownload::CierraConexiones()
{
    if (!t_)
        return;
    if (t_->enCurso) { // from an event of the transfer: it stops at its next look
        t_->cerrarPedido = true;
        return;
    }
    // The easy handle is already out of the multi handle by now, as libcurl wants before a
    // cleanup, and it goes before t_ because its error buffer lives there.
    if (t_->easy)
        curl_easy_cleanup(t_->easy);
    if (t_->multi)
        curl_multi_cleanup(t_->multi);
    delete t_;
    t_ = nullptr;
}

} // namespace net
