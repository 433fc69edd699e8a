#pragma once
// The code pickers: each asks the user for one code of a catalogue of the main database
// through the shared picker window and hands back the code and the description chosen, or
// two empty texts when nothing was chosen.
#include "platform/ui/service.h"

#include <QString>

namespace billing {

// What a picker asks of the picker window.
struct PeticionSelector {
    QString titulo;
    QString select;
    QString cabeceras; // headings joined by "|"
    QString anchos;    // widths in twips joined by "|"
    bool seisDigitos = false;
};

// The choice: an empty code means that nothing was chosen.
struct ResultadoSelector {
    QString codigo;
    QString descripcion;
};

// Shows the picker window for one request. Installed by default: the real window, modal.
// Tests of callers install a scripted one (tests/support/scriptedpickers.h).
class SelectorService {
public:
    virtual ~SelectorService() = default;
    virtual ResultadoSelector seleccionar(const PeticionSelector &peticion) = 0;
};

inline SelectorService &selector() { return ui::Service<SelectorService>::get(); }

// The requests of the five pickers.
PeticionSelector peticionClientes();
PeticionSelector peticionClaves();
PeticionSelector peticionConceptos();
PeticionSelector peticionDevengos();
PeticionSelector peticionObligaciones();

void SeleccionarCliente(QString &codigo, QString &descripcion);
void SeleccionarClave(QString &codigo, QString &descripcion);
void SeleccionarConcepto(QString &codigo, QString &descripcion);
void SeleccionarDevengo(QString &codigo, QString &descripcion);
void SeleccionarObligacion(QString &codigo, QString &descripcion);

} // namespace billing

template <>
billing::SelectorService &ui::Service<billing::SelectorService>::fallback();
