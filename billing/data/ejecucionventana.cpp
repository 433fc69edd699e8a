#include "billing/data/ejecucionventana.h"

#include "platform/db/error.h"
#include "platform/ui/messagebox.h"

namespace billing {

bool EjecutarEnVentana(QWidget *ventana, const std::function<void()> &accion)
{
    try {
        accion();
        return true;
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, QStringLiteral("Aviso"), ventana);
    } catch (const std::exception &e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, QStringLiteral("Aviso"), ventana);
    }
    return false;
}

} // namespace billing
