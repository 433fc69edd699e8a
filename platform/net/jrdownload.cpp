#include "platform/net/jrdownload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QUrl>

#include <cmath>
#include <curl/curl.h>

namespace net {

namespace {

constexpr const char *kAgente = "ZVK UPDATE";
// Longest wait for an event between two looks at the transfer.
constexpr int kPausaMs = 100;

// A host name or address as it may stand in an address: no separators, credentials, blanks
// or control characters.
bool hostValido(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\?#@%\"<>`{}|^").contains(c))
            return false;
    return true;
}

QString segmentoCodificado(const QString &segmento)
{
    // "." and ".." are written encoded so that they name files, not folders.
    if (segmento == QLatin1String(".") || segmento == QLatin1String(".."))
        return QString(segmento).replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(segmento));
}

} // namespace

struct jrDownload::Transferencia {
    CURL *easy = nullptr;
    CURLM *multi = nullptr;
    char error[CURL_ERROR_SIZE] = {};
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
    if (!hostValido(servidor_) || puerto_ < 1 || puerto_ > 65535)
        return {};
    QString host = servidor_;
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QStringList segmentos;
    for (const QString &s : url_.split(QLatin1Char('/')))
        segmentos << segmentoCodificado(s);
    return QStringLiteral("http://") + host + QLatin1Char(':') + QString::number(puerto_) + QLatin1Char('/')
        + segmentos.join(QLatin1Char('/'));
}

void jrDownload::fallar(const QString &motivo)
{
    huboError_ = true;
    if (descripcionError_.isEmpty())
        descripcionError_ = motivo;
}

bool jrDownload::cancelado()
{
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
    if (t.esperado >= 0)
        tomar = qBound<qint64>(0, t.esperado - d->contenido_.size(), tomar);
    d->contenido_.append(datos, tomar);
    t.recibidos += static_cast<qint64>(total);
    const qint64 ms = t.reloj.elapsed();
    if (ms > 0)
        t.velocidad = std::llround(static_cast<double>(t.recibidos) / (static_cast<double>(ms) / 1000.0));
    d->informar();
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

    const QString direccion = Direccion();
    if (direccion.isEmpty()) {
        fallar(QStringLiteral("servidor o puerto no válidos"));
        return;
    }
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
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_USERAGENT, kAgente);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t_->error);
    // As long as the system's own client waits for a server that does not answer.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
    if (!usuario_.isEmpty() || !password_.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
        curl_easy_setopt(e, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &jrDownload::alRecibirCabecera);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &jrDownload::alEscribir);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(t_->multi, e);

    t_->reloj.start();
    t_->enCurso = true;
    int enMarcha = 1;
    while (enMarcha) {
        if (curl_multi_perform(t_->multi, &enMarcha) != CURLM_OK)
            break;
        if (!enMarcha || cancelado())
            break;
        curl_multi_poll(t_->multi, nullptr, 0, kPausaMs, nullptr);
        // The window lives on while the server sends nothing.
        if (eventos_)
            eventos_();
        if (cancelado())
            break;
    }

    CURLcode resultado = CURLE_OK;
    bool terminada = false;
    int quedan = 0;
    while (CURLMsg *m = curl_multi_info_read(t_->multi, &quedan))
        if (m->msg == CURLMSG_DONE) {
            resultado = m->data.result;
            terminada = true;
        }
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &codigo_);
    t_->enCurso = false;

    if (cancelado_) {
        fallar(QStringLiteral("descarga cancelada"));
    } else if (!terminada) {
        fallar(QStringLiteral("la descarga no ha terminado"));
    } else if (resultado != CURLE_OK) {
        fallar(QString::fromUtf8(t_->error[0] ? t_->error : curl_easy_strerror(resultado)));
    } else if (codigo_ < 200 || codigo_ > 299) {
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
    if (t_->multi && t_->easy)
        curl_multi_remove_handle(t_->multi, t_->easy);
    if (t_->easy)
        curl_easy_cleanup(t_->easy);
    if (t_->multi)
        curl_multi_cleanup(t_->multi);
    delete t_;
    t_ = nullptr;
}

} // namespace net
