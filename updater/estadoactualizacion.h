#pragma once
// What the search, the comparison and the download share while the program runs: the module
// list, how many lines of the version list it was made from were left out, how the last
// version list came (ModoFTP: over the FTP fall-back) and the FTP session kept between files.
#include "platform/net/sesionftp.h"
#include "updater/listamodulos.h"

#include <QString>

namespace updater {

struct EstadoActualizacion {
    // The update server's ports when its address names none.
    static constexpr long kPuertoHttp = 8082;
    static constexpr long kPuertoFtp = 21;

    ListaModulos Lista;
    // Lines of the version list left out (no marker, or a name that is no plain file name).
    int LineasDescartadas = 0;
    bool ModoFTP = false;
    net::SesionFTP FTP;
    long PuertoHttp = kPuertoHttp;
    long PuertoFtp = kPuertoFtp;
};

// `texto` with, when lines of the version list were left out, a line that says how many
// (and that the update log names them).
QString ConLineasDescartadas(const QString &texto, int descartadas);

} // namespace updater
