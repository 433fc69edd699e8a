#pragma once
// What the search, the comparison and the download share while the program runs: the module
// list, how the last version list came (ModoFTP: over the FTP fall-back) and the FTP
// session kept between files.
#include "platform/net/sesionftp.h"
#include "updater/listamodulos.h"

namespace updater {

struct EstadoActualizacion {
    // The update server's ports when its address names none.
    static constexpr long kPuertoHttp = 8082;
    static constexpr long kPuertoFtp = 21;

    ListaModulos Lista;
    bool ModoFTP = false;
    net::SesionFTP FTP;
    long PuertoHttp = kPuertoHttp;
    long PuertoFtp = kPuertoFtp;
};

} // namespace updater
