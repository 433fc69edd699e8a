/*
 * Checks and encodes the pieces of an address and drives one libcurl transfer on the calling
 * thread. The transfer loop alternates libcurl's work, a bounded wait and the caller's events,
 * asking for a cancel in between, and the outcome is then read from the multi handle's messages.
 */
#include "platform/net/curltransfer.h"

#include <QStringList>
#include <QUrl>

namespace net {

namespace {
// Longest wait for the transfer between two runs of the events.
constexpr int kPausaMs = 100;
} // namespace

bool esServidorValido(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\?#@%\"<>`{}|^").contains(c))
            return false;
    return true;
}

QString servidorEnDireccion(const QString &host)
{
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + host + QLatin1Char(']');
    return host;
}

QString rutaCodificada(const QString &path)
{
    QStringList segmentos;
    for (const QString &s : path.split(QLatin1Char('/'))) {
        // toPercentEncoding leaves dots as they are, so these two are spelled out by hand:
        // "a/../b" becomes "a/%2E%2E/b".
        if (s == QLatin1String(".") || s == QLatin1String(".."))
            segmentos << QString(s).replace(QLatin1Char('.'), QStringLiteral("%2E"));
        else
            segmentos << QString::fromLatin1(QUrl::toPercentEncoding(s));
    }
    return segmentos.join(QLatin1Char('/'));
}

ResultadoTransferencia realizarTransferencia(CURLM *multi, CURL *easy, const std::function<bool()> &cancelar,
                                             const std::function<void()> &eventos)
{
    ResultadoTransferencia r;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return r;
    auto pideCancelar = [&] {
        if (!r.cancelada && cancelar && cancelar())
            r.cancelada = true;
        return r.cancelada;
    };
    int enMarcha = 1;
    while (enMarcha) {
        // A transfer that ends in this very run is not asked about a cancel, so it counts as
        // finished.
        if (curl_multi_perform(multi, &enMarcha) != CURLM_OK || !enMarcha || pideCancelar())
            break;
        curl_multi_poll(multi, nullptr, 0, kPausaMs, nullptr);
        if (eventos)
            eventos();
        if (pideCancelar())
            break;
    }
    int quedan = 0;
    // Read before the handle is removed, since removal drops its message; when `cancelar` stopped
    // the loop there is none and `terminada` stays false.
    while (CURLMsg *m = curl_multi_info_read(multi, &quedan))
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy) {
            r.codigo = m->data.result;
            r.terminada = true;
        }
    curl_multi_remove_handle(multi, easy);
    return r;
}

} // namespace net
