#pragma once
// The update service's work put together: the shared state, the download, the comparison
// and the search, started through the service (which keeps them from nesting).
//
//   Actualizaciones trabajos(servicio);
//   servicio.setTrabajos(&trabajos);
#include "updater/busquedaactualizaciones.h"
#include "updater/comprobacionversiones.h"
#include "updater/descargaactualizaciones.h"
#include "updater/estadoactualizacion.h"
#include "updater/trabajosactualizacion.h"

namespace updater {

class Actualizaciones final : public TrabajosActualizacion {
public:
    explicit Actualizaciones(ServicioActualizacion &servicio);

    EstadoActualizacion &Estado() { return estado_; }
    DescargaActualizaciones &Descarga() { return descarga_; }
    ComprobacionVersiones &Comprobacion() { return comprobacion_; }
    BusquedaActualizaciones &Busqueda() { return busqueda_; }

    void BusquedaDeActualizaciones() override { busqueda_.BusquedaDeActualizaciones(); }
    void DescargaDeActualizaciones() override { descarga_.DescargaDeActualizaciones(); }

private:
    EstadoActualizacion estado_;
    DescargaActualizaciones descarga_;
    ComprobacionVersiones comprobacion_;
    BusquedaActualizaciones busqueda_;
};

inline Actualizaciones::Actualizaciones(ServicioActualizacion &servicio)
    : descarga_(servicio, estado_), comprobacion_(servicio, estado_, descarga_),
      busqueda_(servicio, estado_, descarga_, comprobacion_)
{
}

} // namespace updater
