#include "billing/remittances/windows/registroremesas.h"

#include "billing/remittances/windows/frmasientocontable.h"
#include "billing/remittances/windows/frmremesas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarRemesas()
{
    RegistrarVentana(kFrmRemesas, [](QWidget *padre) -> QWidget * {
        auto *ventana = new FrmRemesas(padre);
        // Every opening starts from the settings and the year's invoices as they are then.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
    RegistrarVentana(kFrmAsientoContable, [](QWidget *padre) -> QWidget * {
        auto *ventana = new FrmAsientoContable(padre);
        // The entry lives while the window is open; closing discards it.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
}

} // namespace billing
