/*
 * Turns the two server settings into DireccionServidor values. Both readers go through leer and
 * differ only in the schemes they accept and in whether a bare host will do. An address counts
 * only once valida is true: an early return may hand back a half-filled d with valida still false.
 * DireccionRespaldoFTP reads the main address first, since it supplies the default host and
 * decides whether the fall-back has to be secure.
 */
#include "updater/direccionservidor.h"

#include "platform/net/curltransfer.h"
#include "platform/text/strings.h"

namespace updater {

namespace {

using Protocolo = DireccionServidor::Protocolo;

// "<scheme>://host[:port][/]" or, when `sinEsquema` is allowed, the host alone.
DireccionServidor leer(const QString &texto, std::initializer_list<std::pair<const char *, Protocolo>> esquemas,
                       std::optional<Protocolo> sinEsquema)
{
    DireccionServidor d;
    QString resto = text::trim(texto);
    const qsizetype separador = resto.indexOf(QStringLiteral("://"));
    if (separador < 0) {
        // A bare host is taken whole: no port is split off and no closing "/" removed, so puerto
        // stays 0.
        if (!sinEsquema)
            return d;
        d.protocolo = *sinEsquema;
        d.host = resto;
        d.valida = net::esServidorValido(d.host);
        return d;
    }
    const QString esquema = resto.left(separador).toLower();
    bool conocido = false;
    for (const auto &[nombre, protocolo] : esquemas)
        if (esquema == QLatin1String(nombre)) {
            d.protocolo = protocolo;
            conocido = true;
        }
    if (!conocido)
        return d;
    resto = resto.mid(separador + 3);
    if (resto.endsWith(QLatin1Char('/')))
        resto.chop(1);
    // An IPv6 address in brackets, then an optional ":port".
    QString puerto;
    if (resto.startsWith(QLatin1Char('['))) {
        const qsizetype cierre = resto.indexOf(QLatin1Char(']'));
        if (cierre < 0)
            return d;
        d.host = resto.mid(1, cierre - 1);
        const QString tras = resto.mid(cierre + 1);
        if (!tras.isEmpty() && !tras.startsWith(QLatin1Char(':')))
            return d;
        puerto = tras.mid(1);
        if (tras.startsWith(QLatin1Char(':')) && puerto.isEmpty())
            return d;
    } else {
        const qsizetype dosPuntos = resto.indexOf(QLatin1Char(':'));
        d.host = dosPuntos < 0 ? resto : resto.left(dosPuntos);
        if (dosPuntos >= 0) {
            puerto = resto.mid(dosPuntos + 1);
            if (puerto.isEmpty())
                return d;
        }
    }
    if (!puerto.isEmpty()) {
        bool ok = false;
        const long n = puerto.toLong(&ok);
        // toLong also takes a sign, so each character must be a digit as well: "+80" is refused.
        for (const QChar c : puerto)
            if (!c.isDigit())
                ok = false;
        if (!ok || n < 1 || n > 65535)
            return d;
        d.puerto = n;
    }
    // Brackets and a colon in the host go together: "[::1]" passes this comparison, "[host]" does
    // not.
    d.valida = net::esServidorValido(d.host) && (d.host.contains(QLatin1Char(':')) == resto.startsWith(QLatin1Char('[')));
    return d;
}

} // namespace

DireccionServidor LeerDireccion(const QString &url)
{
    return leer(url, {{"http", Protocolo::Http}, {"https", Protocolo::Https}}, Protocolo::Http);
}

std::optional<DireccionServidor> DireccionRespaldoFTP(const QString &url, const QString &urlftp)
{
    const DireccionServidor servidor = LeerDireccion(url);
    DireccionServidor ftp;
    if (text::trim(urlftp).isEmpty()) {
        ftp.protocolo = Protocolo::Ftp;
        ftp.host = servidor.host;
        ftp.valida = servidor.valida;
    } else {
        ftp = leer(urlftp, {{"ftp", Protocolo::Ftp}, {"ftps", Protocolo::Ftps}}, std::nullopt);
    }
    // A secure server gets no plain fall-back: an https url with an empty urlftp was given Ftp
    // above, so the result is nothing.
    if (!ftp.valida || (servidor.Segura() && !ftp.Segura()))
        return std::nullopt;
    return ftp;
}

} // namespace updater
