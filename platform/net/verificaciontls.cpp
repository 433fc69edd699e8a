/*
 * Prepares a libcurl handle so that a transfer checks both the server's certificate chain and its
 * host name, and afterwards turns a failed check into a clause in Spanish. The setup runs before
 * the transfer and may add one certificate file to the handle. The explanation runs after it on
 * the same handle, because it reads the verification result that libcurl left there.
 */
#include "platform/net/verificaciontls.h"

#include <QFile>
#include <QFileInfo>

namespace net {

namespace {

// The folder of the system's store, whose certificates stay trusted beside a chosen file.
constexpr const char *kAlmacenSistema = "/etc/ssl/certs";

// OpenSSL's verification results that the reasons tell apart.
enum ResultadoVerificacion : long {
    kSinEmisor = 2,
    kAunNoValido = 9,
    kCaducado = 10,
    kAutofirmado = 18,
    kAutofirmadoEnCadena = 19,
    kEmisorDesconocido = 20,
    kHojaSinVerificar = 21,
    kRevocado = 23,
    kNombreDistinto = 62,
    kDireccionDistinta = 64,
};

// A certificate in DER wrapped as PEM, which is what libcurl reads.
QByteArray comoPem(const QByteArray &datos)
{
    // Text with a PEM marker anywhere passes unchanged, so a file may hold several certificates or
    // notes before them. Nothing is parsed here: bad content shows up when libcurl loads it, as
    // CURLE_SSL_CACERT_BADFILE.
    if (datos.contains("-----BEGIN"))
        return datos;
    QByteArray pem = "-----BEGIN CERTIFICATE-----\n";
    const QByteArray b64 = datos.toBase64();
    // PEM carries base64 in lines of 64 characters: 1000 bytes of DER give 1336 characters, that
    // is 20 full lines and a last one of 56.
    for (qsizetype i = 0; i < b64.size(); i += 64)
        pem += b64.mid(i, 64) + '\n';
    return pem + "-----END CERTIFICATE-----\n";
}

} // namespace

bool verificarCertificado(CURL *easy, const QString &archivo, QString *error)
{
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl match the host name against the certificate. Both checks are set
    // before the early return, so they hold without a file too.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (archivo.isEmpty())
        return true;
    const auto fallar = [&](const QString &motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    const QFileInfo info(archivo);
    QFile f(archivo);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return fallar(QStringLiteral("no se puede leer el archivo de certificado ") + archivo);
    if (info.size() > kLargoMaximoCertificado)
        return fallar(QStringLiteral("el archivo de certificado ") + archivo + QStringLiteral(" es demasiado grande"));
    const QByteArray pem = comoPem(f.read(kLargoMaximoCertificado));
    // CURL_BLOB_COPY makes libcurl keep its own copy; `pem` dies when this function returns,
    // before the transfer starts.
    curl_blob blob{const_cast<char *>(pem.constData()), size_t(pem.size()), CURL_BLOB_COPY};
    // A certificate given as data takes the place of the system's file, not of its folder.
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(easy, CURLOPT_CAPATH, kAlmacenSistema);
    return true;
}

QString motivoRechazoCertificado(CURL *easy, CURLcode codigo, const char *mensaje, const QString &host)
{
    if (codigo == CURLE_SSL_CACERT_BADFILE)
        return QStringLiteral("el archivo de certificado elegido no contiene ningún certificado válido");
    if (codigo != CURLE_PEER_FAILED_VERIFICATION)
        return {};
    long resultado = 0;
    // A result that cannot be read counts as 0, which leaves the decision to the error text below.
    if (curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &resultado) != CURLE_OK)
        resultado = 0;
    switch (resultado) {
    case kAutofirmado:
        return QStringLiteral("el servidor presenta un certificado propio (autofirmado), que ninguna entidad de "
                              "confianza firma");
    case kAutofirmadoEnCadena:
    case kSinEmisor:
    case kEmisorDesconocido:
    case kHojaSinVerificar:
        return QStringLiteral("el certificado del servidor lo firma una entidad que no es de confianza en este equipo");
    case kCaducado:
        return QStringLiteral("el certificado del servidor ha caducado");
    case kAunNoValido:
        return QStringLiteral("el certificado del servidor aún no es válido (revise la fecha del equipo)");
    case kRevocado:
        return QStringLiteral("el certificado del servidor ha sido revocado");
    case kNombreDistinto:
    case kDireccionDistinta:
    // With 0 the chain raised no error, so the reason is a name mismatch if libcurl's text
    // mentions "name"; otherwise the general reason below is given, with code 0.
    case 0:
        // The chain is good, the name is not: libcurl checks it after the handshake.
        if (resultado != 0 || QByteArray(mensaje ? mensaje : "").contains("name"))
            return QStringLiteral("el certificado del servidor no corresponde al nombre ") + host;
        break;
    default:
        break;
    }
    return QStringLiteral("el certificado del servidor no es válido (código %1)").arg(resultado);
}

} // namespace net
