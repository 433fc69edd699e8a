#pragma once
// The comparison of the version list with the product's download folder: the list is
// loaded into the module list, every ordinary file of the folder is digested and marked up
// to date or outdated (files the list does not know are shown as obsolete in interactive
// mode, except for the billing product), and the end asks whether to download what is
// pending (interactive) or shows the update notice (resident).
#include "updater/descargaactualizaciones.h"
#include "updater/estadoactualizacion.h"
#include "updater/servicioactualizacion.h"

#include <vector>

namespace updater {

struct FicheroCarpeta;

class ComprobacionVersiones {
public:
    ComprobacionVersiones(ServicioActualizacion &servicio, EstadoActualizacion &estado, DescargaActualizaciones &descarga);

    void ComprobarVersiones();

    // Background of the notice when modules are pending, and when everything is up to date.
    static const QColor kColorPendientes;
    static const QColor kColorAlDia;

private:
    // The stages of ComprobarVersiones, in their order. Each stage that ends the check (a
    // box, the notice) returns false or says so.
    // Loads the version list into the module list, counting its modules as pending.
    bool CargarLista(bool residente, int &pendientes);
    // The download folder is writable, or made.
    bool PrepararCarpeta(const QString &carpeta);
    // An empty download folder: offers (or, resident, announces) the whole download.
    void OfrecerDescargaCompleta(bool residente);
    // Digests every file of the folder against the list, marking each module up to date or
    // outdated; files the list does not know are shown as obsolete where that applies.
    void CompararModulos(const std::vector<FicheroCarpeta> &ficheros, bool residente, int &pendientes);
    // Offers the download of what is pending, or says the application is up to date.
    void Concluir(bool residente, int pendientes);
    void finB();

    ServicioActualizacion &servicio_;
    VentanaPrincipal &ventana_;
    EstadoActualizacion &estado_;
    DescargaActualizaciones &descarga_;
};

} // namespace updater
