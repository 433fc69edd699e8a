#pragma once
// What the libcurl clients of this folder share: the server and path of an address, and
// one transfer run on the calling thread with the event loop alive.
//
//   const ResultadoTransferencia r = realizarTransferencia(multi, easy, cancelar, eventos);
//
// The transfer runs until it ends or `cancelar` answers true; between two looks at it, at
// most a tenth of a second apart, `eventos` runs (the window repaints, a cancel button
// works). The clients' own callbacks may run events per block as well.
#include <QString>

#include <curl/curl.h>

#include <functional>

namespace net {

// Whether `host` (a name or address, no scheme, no port) can stand as the server of an
// address: not empty, no separators, credentials, blanks or control characters.
bool esServidorValido(const QString &host);
// The server as it stands in an address (an IPv6 address in brackets).
QString servidorEnDireccion(const QString &host);
// `path` with each "/"-separated segment percent-encoded; "." and ".." are encoded too, so
// they name files, not folders.
QString rutaCodificada(const QString &path);

struct ResultadoTransferencia {
    CURLcode codigo = CURLE_OK;
    bool terminada = false; // libcurl finished the transfer (with `codigo`)
    bool cancelada = false; // `cancelar` stopped it first
};

// Runs `easy` inside `multi` (whose connections stay open for the next transfer) to its
// end; `easy` is taken out of `multi` again before returning.
ResultadoTransferencia realizarTransferencia(CURLM *multi, CURL *easy, const std::function<bool()> &cancelar,
                                             const std::function<void()> &eventos);

} // namespace net
