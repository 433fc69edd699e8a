/*
 * Hands the registries of the client window and of the main window the factories for the billing
 * pages and windows, and one procedure. RegistrarDatosFacturacion only passes lambdas; a page or
 * window is built when its lambda is called. Pages come back as unique_ptr, so the caller owns
 * them, while windows come back as plain pointers and delete themselves on closing.
 */
#include "billing/fees/windows/registrodatosfacturacion.h"

#include "billing/clients/paginasclientes.h"
#include "billing/clients/windows/paginacliente.h"
#include "billing/fees/traspasoalbaranes.h"
#include "billing/fees/windows/frm_unidades.h"
#include "billing/fees/windows/frmconceptos.h"
#include "billing/fees/windows/frmconvertirhonorarios.h"
#include "billing/fees/windows/frmhonorariomasivo.h"
#include "billing/fees/windows/paginaalbaranes.h"
#include "billing/fees/windows/paginaentregas.h"
#include "billing/fees/windows/paginafacturas.h"
#include "billing/fees/windows/paginahonorarios.h"
#include "billing/fees/windows/paginaunidades.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarDatosFacturacion()
{
    namespace pc = paginas_clientes;
    // Window and page widget arrive as arguments at the call; nothing is captured, so these
    // lambdas hold no state that could go stale.
    RegistrarPaginaClientes(pc::Honorarios, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaHonorarios>(ventana, pagina);
    });
    RegistrarPaginaClientes(pc::Albaranes, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaAlbaranes>(ventana, pagina);
    });
    RegistrarPaginaClientes(pc::ACuenta, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaEntregas>(ventana, pagina);
    });
    RegistrarPaginaClientes(pc::Unidades, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaUnidades>(ventana, pagina);
    });
    RegistrarPaginaClientes(pc::Facturas, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaFacturas>(ventana, pagina);
    });
    // MDIForm1::actual() is read when the procedure runs, not at registration, so the main window
    // need not exist yet at this point.
    RegistrarProcedimiento(kMoverAlbaranesPendientes, [] {
        MoverAlbaranesPendientes(FormaTraspaso::TodosLosClientes, 0, MDIForm1::actual());
    });
    // The written return type makes the lambda give a QWidget *, where deduction would give
    // frmConceptos *.
    RegistrarVentana(kFrmConceptos, [](QWidget *padre) -> QWidget * {
        auto *ventana = new frmConceptos(padre);
        // Qt deletes the window once its close is accepted, so the returned pointer must not be
        // used after that.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
    RegistrarVentana(kFrmUnidades, [](QWidget *padre) -> QWidget * {
        auto *ventana = new Frm_Unidades(padre);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
    // Shown modally; every opening starts afresh.
    RegistrarVentana(kFrmHonorarioMasivo, [](QWidget *padre) -> QWidget * {
        auto *ventana = new FrmHonorarioMasivo(padre);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
    RegistrarVentana(kFrmConvertirHonorarios, [](QWidget *padre) -> QWidget * {
        auto *ventana = new frmConvertirHonorarios(padre);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        return ventana;
    });
}

} // namespace billing
