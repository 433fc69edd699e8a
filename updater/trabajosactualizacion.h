#pragma once
// The work that the update service starts: the search for updates (settings check, version
// list, comparison) and the module download. Each runs to its end on the calling thread,
// letting events through between its steps.
namespace updater {

class TrabajosActualizacion {
public:
    virtual ~TrabajosActualizacion() = default;
    virtual void BusquedaDeActualizaciones() = 0;
    virtual void DescargaDeActualizaciones() = 0;
};

} // namespace updater
