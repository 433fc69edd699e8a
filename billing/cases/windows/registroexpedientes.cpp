/*
 * Registers factories for the case-file and obligation windows and for two pages of the client
 * window. Registering builds none of them: each lambda creates its object when it is called, so
 * this has to run before any of them is asked for.
 */
#include "billing/cases/windows/registroexpedientes.h"

#include "billing/cases/windows/frm_avisotarea.h"
#include "billing/cases/windows/frmexpedientes2.h"
#include "billing/cases/windows/frmobligaciones.h"
#include "billing/cases/windows/paginaexpedientes.h"
#include "billing/cases/windows/paginaobligaciones.h"
#include "billing/clients/paginasclientes.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarExpedientes()
{
    RegistrarVentana(kFrmObligaciones, [](QWidget *padre) -> QWidget * {
        auto *ventana = new FrmObligaciones(padre);
        // Closing drops what it showed; the next opening reads the catalogue again.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
    // Deleted on closing as well, so a pointer to this window must not be kept after it closes.
    RegistrarVentana(kFrmExpedientes2, [](QWidget *padre) -> QWidget * {
        auto *ventana = new FrmExpedientes2(padre);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
    // Created only with something to show (the main window's start and its menu).
    RegistrarVentana(kFrmAvisoTarea,
                     [](QWidget *padre) -> QWidget * { return frm_AvisoTarea::Crear(padre); });
    // The page object is handed over as a unique_ptr, so the caller owns it, while the widget it
    // fills and the window it refers to are passed in and must outlive its use.
    RegistrarPaginaClientes(paginas_clientes::Obligaciones, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaObligaciones>(ventana, pagina);
    });
    RegistrarPaginaClientes(paginas_clientes::Expedientes, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaExpedientes>(ventana, pagina);
    });
}

} // namespace billing
