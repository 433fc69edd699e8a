#pragma once
// Program-wide values of the update service, one each for the whole process, kept together
// so that they can be put back as the program starts them:
//
//   updater::Valores.reset();
//   updater::ReiniciarPrograma();   // and all else the program keeps (what tests start from)
//
// Start-up sets them from the command line and "UPDATE.INI"; the settings window may change
// them while the program runs. Code reads them under their own names (CodigoProducto,
// CancelarProceso ...), which refer to the members of `Valores`.
#include "common/reinicioprograma.h"

#include <QString>

namespace updater {

struct ValoresActualizacion {
    // Product code of the command line: names the product's folder on the server and its
    // [RUTAS] key.
    QString CodigoProducto;
    // [SERVIDOR] url: the update server's address (updater/direccionservidor.h).
    QString ServidorURL;
    // [SERVIDOR] urlftp: the address of the FTP fall-back, "" for the server's host.
    QString ServidorFTP;
    // [SERVIDOR] CertificadoCA: a certificate file trusted beside the system's store.
    QString CertificadoServidor;
    // Credentials of the update server, in clear (kept in memory only).
    QString UsuarioActualizacion;
    QString PasswordActualizacion;
    // The product's download folder; ends in "/" once loaded.
    QString RutaDescarga;
    // [REGISTROS] MOSTRARTODOS: up-to-date modules leave the module list after a check.
    bool SoloDesactualizados = true;
    // Cancel request for the running search or download.
    bool CancelarProceso = false;

    void reset() { *this = ValoresActualizacion(); }
};

inline ValoresActualizacion Valores;

// The whole program as at start: Valores, and every piece of state kept elsewhere that
// registered its reset (common/reinicioprograma.h).
inline void ReiniciarPrograma()
{
    Valores.reset();
    ReiniciarRegistrados();
}

inline QString &CodigoProducto = Valores.CodigoProducto;
inline QString &ServidorURL = Valores.ServidorURL;
inline QString &ServidorFTP = Valores.ServidorFTP;
inline QString &CertificadoServidor = Valores.CertificadoServidor;
inline QString &UsuarioActualizacion = Valores.UsuarioActualizacion;
inline QString &PasswordActualizacion = Valores.PasswordActualizacion;
inline QString &RutaDescarga = Valores.RutaDescarga;
inline bool &SoloDesactualizados = Valores.SoloDesactualizados;
inline bool &CancelarProceso = Valores.CancelarProceso;

} // namespace updater
