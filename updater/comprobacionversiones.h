#pragma once
// The comparison of the version list with the product's download folder: the list is
// loaded into the module list, every ordinary file of the folder is digested and marked up
// to date or outdated (files the list does not know are shown as obsolete in interactive
// mode, except for the billing product), and the end asks whether to download what is
// pending (interactive) or shows the update notice (resident).
#include "updater/descargaactualizaciones.h"
#include "updater/estadoactualizacion.h"
#include "updater/servicioactualizacion.h"

namespace updater {

class ComprobacionVersiones {
public:
    ComprobacionVersiones(ServicioActualizacion &servicio, EstadoActualizacion &estado, DescargaActualizaciones &descarga);

    void ComprobarVersiones();

    // Background of the notice when modules are pending, and when everything is up to date.
    static const QColor kColorPendientes;
    static const QColor kColorAlDia;

private:
    void finB();

    ServicioActualizacion &servicio_;
    VentanaPrincipal &ventana_;
    EstadoActualizacion &estado_;
    DescargaActualizaciones &descarga_;
};

} // namespace updater
