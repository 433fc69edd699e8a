#include "billing/cases/windows/registroexpedientes.h"

#include "billing/cases/windows/frmobligaciones.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarExpedientes()
{
    RegistrarVentana(QStringLiteral("FrmObligaciones"), [](QWidget *padre) -> QWidget * {
        auto *ventana = new FrmObligaciones(padre);
        // Closing drops what it showed; the next opening reads the catalogue again.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
}

} // namespace billing
