#pragma once
// One search for updates: the settings check, the version list brought over HTTP (or the
// FTP fall-back) into the program folder, then the comparison. A failed search tells the
// user and opens the settings window (interactive), or shows the reminder once the server
// has not been reached for more than ten days (resident); a cancelled one ends quietly.
#include "updater/comprobacionversiones.h"
#include "updater/descargaactualizaciones.h"
#include "updater/estadoactualizacion.h"
#include "updater/servicioactualizacion.h"

namespace updater {

class BusquedaActualizaciones {
public:
    enum class ResultadoLista { Obtenida, Fallida, Cancelada };

    BusquedaActualizaciones(ServicioActualizacion &servicio, EstadoActualizacion &estado,
                            DescargaActualizaciones &descarga, ComprobacionVersiones &comprobacion);

    void BusquedaDeActualizaciones();
    // Brings "versiones.md6" into the program folder (any older copy deleted first).
    ResultadoLista FASE1_DescargaDelFicheroVERSIONES_MD5();

    // Background of the ten-day reminder.
    static const QColor kColorRecordatorio;

private:
    void avisarFalloDeConexion();
    void recordarSiHaceMucho();

    ServicioActualizacion &servicio_;
    VentanaPrincipal &ventana_;
    EstadoActualizacion &estado_;
    DescargaActualizaciones &descarga_;
    ComprobacionVersiones &comprobacion_;
};

} // namespace updater
