/*
 * Registers the factories through which the client windows, two of the client window's pages and
 * the record's summary are made. Nothing is built at this point: each lambda runs when its window,
 * page or complement is asked for.
 */
#include "billing/clients/windows/registroclientes.h"

#include "billing/clients/paginasclientes.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/frmnotas.h"
#include "billing/clients/windows/paginacontactos.h"
#include "billing/clients/windows/paginanotas.h"
#include "billing/clients/windows/resumencliente.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

void RegistrarClientes()
{
    namespace pc = paginas_clientes;
    // The window factories ignore the parent they are offered and return a window without one.
    RegistrarVentana(kFrmClientes, [](QWidget *) { return new FrmClientes; });
    RegistrarVentana(kFrmNotas, [](QWidget *) { return new frmNotas; });
    // Pages and complements are handed over as unique_ptr, so the caller owns them.
    RegistrarPaginaClientes(pc::Notas, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaNotas>(ventana, pagina);
    });
    RegistrarPaginaClientes(pc::Contacto, [](AnfitrionClientes &ventana, QWidget *pagina) {
        return std::make_unique<PaginaContactos>(ventana, pagina);
    });
    RegistrarComplementoFicha(QStringLiteral("resumen"), [](AnfitrionClientes &ventana, QWidget *ficha) {
        return std::make_unique<ResumenCliente>(ventana, ficha);
    });
}

} // namespace billing
