#pragma once
// The addresses of the update server, as the settings give them:
//
//   [SERVIDOR] url      "actualizaciones.zvk.example"          HTTP, the host alone
//                       "http://host[:puerto]"                 the same
//                       "https://host[:puerto]"                HTTPS, the certificate verified
//   [SERVIDOR] urlftp   ""                                     the FTP fall-back on url's host
//                       "ftp://host[:puerto]"                  FTP, TLS when the server offers it
//                       "ftps://host[:puerto]"                 FTP over TLS only, verified
//
// Without a port the server's own is used (HTTP and HTTPS: 8082; FTP: 21). Over a plain HTTP
// address nothing is authenticated, the server nor what it sends. With an https:// server
// the FTP fall-back is used only when urlftp says FTP over TLS, so that no one on the way can
// put a plain server in its place by blocking the secure one.
//
//   const DireccionServidor d = LeerDireccion(ServidorURL);
//   if (!d.valida) ...
//   const std::optional<DireccionServidor> ftp = DireccionRespaldoFTP(ServidorURL, ServidorFTP);
#include <QString>

#include <optional>

namespace updater {

struct DireccionServidor {
    enum class Protocolo { Http, Https, Ftp, Ftps };
    Protocolo protocolo = Protocolo::Http;
    QString host;     // a name or address, no brackets
    long puerto = 0;  // 0: the server's own
    bool valida = false;

    bool Segura() const { return protocolo == Protocolo::Https || protocolo == Protocolo::Ftps; }
    // `puertoPropio` when the address names none.
    long PuertoO(long puertoPropio) const { return puerto ? puerto : puertoPropio; }
};

// [SERVIDOR] url: blanks around it removed; a bare host, or "http://" / "https://", the host
// and an optional port, and at most a closing "/". Anything else (another scheme, a path,
// credentials, a port out of range) is no valid address.
DireccionServidor LeerDireccion(const QString &url);

// The FTP fall-back for the server `url` and the setting `urlftp`; nothing when there is
// none (an https:// server and no ftps:// fall-back, or an address that is not valid).
std::optional<DireccionServidor> DireccionRespaldoFTP(const QString &url, const QString &urlftp);

} // namespace updater
