/*
 * Table tests for how a server setting becomes a DireccionServidor, and for how the FTP fallback
 * address is derived from the main setting and an optional FTP setting. Both tests feed raw
 * strings through the parser and compare protocol, host and port. A port of 0 stands for "none
 * written" throughout, which leaves the caller to supply its own default.
 */
#include "updater/direccionservidor.h"

#include <gtest/gtest.h>

using namespace updater;
using Protocolo = DireccionServidor::Protocolo;

namespace {

TEST(DireccionServidor, TheServerSettingReadsAsAnAddress)
{
    struct Caso {
        const char *url;
        bool valida;
        Protocolo protocolo;
        const char *host;
        long puerto;
    };
    // A setting without a scheme reads as HTTP, and blanks around it are dropped. The scheme is
    // matched without regard to case, a lone final slash is accepted, and the brackets of an IPv6
    // address are removed from the host. A path, a user name, an empty or out-of-range port, an
    // unclosed bracket or an unknown scheme makes the whole address invalid.
    const Caso casos[] = {
        {"actualizaciones.zvk.example", true, Protocolo::Http, "actualizaciones.zvk.example", 0},
        {"  192.168.1.10 ", true, Protocolo::Http, "192.168.1.10", 0},
        {"http://actualizaciones.zvk.example", true, Protocolo::Http, "actualizaciones.zvk.example", 0},
        {"https://actualizaciones.zvk.example", true, Protocolo::Https, "actualizaciones.zvk.example", 0},
        {"HTTPS://actualizaciones.zvk.example:8443/", true, Protocolo::Https, "actualizaciones.zvk.example", 8443},
        {"https://[::1]:8082", true, Protocolo::Https, "::1", 8082},
        {"https://[::1]", true, Protocolo::Https, "::1", 0},
        {"https://servidor:", false, Protocolo::Https, "", 0},
        {"https://servidor:70000", false, Protocolo::Https, "", 0},
        {"https://servidor:80a", false, Protocolo::Https, "", 0},
        {"https://servidor/ruta", false, Protocolo::Https, "", 0},
        {"https://usuario@servidor", false, Protocolo::Https, "", 0},
        {"https://", false, Protocolo::Https, "", 0},
        {"https://[::1", false, Protocolo::Https, "", 0},
        {"ftp://servidor", false, Protocolo::Http, "", 0},
        {"", false, Protocolo::Http, "", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.url);
        const DireccionServidor d = LeerDireccion(QString::fromUtf8(c.url));
        EXPECT_EQ(d.valida, c.valida);
        // The remaining columns of an invalid row are filler: only its validity is compared.
        if (!c.valida)
            continue;
        EXPECT_EQ(d.protocolo, c.protocolo);
        EXPECT_EQ(d.host, QString::fromUtf8(c.host));
        EXPECT_EQ(d.puerto, c.puerto);
        // PuertoO gives the written port or else its argument: 8443 stays 8443, while 0 becomes
        // 8082.
        EXPECT_EQ(d.PuertoO(8082), c.puerto ? c.puerto : 8082);
    }
}

TEST(DireccionServidor, AnHttpsServerFallsBackOnlyToFtpOverTls)
{
    struct Caso {
        const char *url, *urlftp;
        bool respaldo;
        Protocolo protocolo;
        const char *host;
        long puerto;
    };
    const Caso casos[] = {
        {"actualizaciones.zvk.example", "", true, Protocolo::Ftp, "actualizaciones.zvk.example", 0},
        {"http://actualizaciones.zvk.example:8080", "", true, Protocolo::Ftp, "actualizaciones.zvk.example", 0},
        {"actualizaciones.zvk.example", "ftp://ficheros.zvk.example:2121", true, Protocolo::Ftp, "ficheros.zvk.example",
         2121},
        {"actualizaciones.zvk.example", "ftps://ficheros.zvk.example", true, Protocolo::Ftps, "ficheros.zvk.example", 0},
        {"https://actualizaciones.zvk.example", "", false, Protocolo::Ftp, "", 0},
        {"https://actualizaciones.zvk.example", "ftp://ficheros.zvk.example", false, Protocolo::Ftp, "", 0},
        {"https://actualizaciones.zvk.example", "ficheros.zvk.example", false, Protocolo::Ftp, "", 0},
        {"https://actualizaciones.zvk.example", "ftps://ficheros.zvk.example:990", true, Protocolo::Ftps,
         "ficheros.zvk.example", 990},
        {"actualizaciones.zvk.example", "https://ficheros.zvk.example", false, Protocolo::Ftp, "", 0},
        {"https://", "ftps://ficheros.zvk.example", true, Protocolo::Ftps, "ficheros.zvk.example", 0},
        {"", "", false, Protocolo::Ftp, "", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.url) + " | " + c.urlftp);
        const std::optional<DireccionServidor> d =
            DireccionRespaldoFTP(QString::fromUtf8(c.url), QString::fromUtf8(c.urlftp));
        // An assertion, since the fields below are read through the optional; rows that expect no
        // fallback stop at the next check.
        ASSERT_EQ(d.has_value(), c.respaldo);
        if (!d)
            continue;
        EXPECT_EQ(d->protocolo, c.protocolo);
        EXPECT_EQ(d->host, QString::fromUtf8(c.host));
        EXPECT_EQ(d->puerto, c.puerto);
    }
}

} // namespace
