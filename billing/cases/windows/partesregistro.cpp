#include "billing/cases/windows/partesregistro.h"

#include "billing/clients/windows/paginacliente.h"
#include "platform/db/error.h"
#include "platform/ui/messagebox.h"

#include <exception>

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

void Manejar(QWidget *padre, const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, QStringLiteral("Aviso"), padre);
    } catch (const std::exception &e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, QStringLiteral("Aviso"), padre);
    }
}

} // namespace billing
