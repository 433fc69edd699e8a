#pragma once
// How every client of this folder checks a server's certificate over TLS: against the
// system's store and, when the settings name one, one more certificate file that is trusted
// beside it (the server's own self-signed certificate, or the CA that signs it), in PEM or
// in the DER form a Windows system exports; and why a certificate was refused, in Spanish.
//
//   QString error;
//   if (!net::verificarCertificado(easy, archivo, &error)) ...     // the file cannot be used
//   ... the transfer fails with `codigo` ...
//   const QString motivo = net::motivoRechazoCertificado(easy, codigo, mensaje, host);
//   if (!motivo.isEmpty()) ...   // "el servidor presenta un certificado propio (autofirmado) ..."
#include <QString>

#include <curl/curl.h>

namespace net {

// The largest certificate file read.
inline constexpr qint64 kLargoMaximoCertificado = 1024 * 1024;

// Sets peer and host verification on `easy`, trusting `archivo` ("" for none) beside the
// system's store. False, with the reason in *error, when the file is not a readable regular
// file of at most kLargoMaximoCertificado bytes.
bool verificarCertificado(CURL *easy, const QString &archivo, QString *error = nullptr);

// Why the server's certificate was refused by a transfer of `easy` that ended with `codigo`
// (`mensaje`: libcurl's error text of the transfer), as a clause in Spanish ("el certificado
// del servidor ha caducado"); "" when the failure was not a refused certificate.
QString motivoRechazoCertificado(CURL *easy, CURLcode codigo, const char *mensaje, const QString &host);

} // namespace net
