/*
 * Turns a page's save mark into calls on the client window, which must outlive the returned
 * function because it is captured by reference.
 */
#include "billing/cases/windows/partesregistro.h"

#include "billing/clients/windows/paginacliente.h"

namespace billing {

std::function<void(bool)> MarcaDelAnfitrion(AnfitrionClientes &ventana)
{
    return [&ventana](bool si) {
        if (si)
            ventana.MarcarCambios();
        else
            ventana.QuitarCambios();
    };
}

} // namespace billing
