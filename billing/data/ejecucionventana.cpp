/*
 * Runs a window's action and shows its failure in a box over that window; db::Error supplies its
 * own message, other standard exceptions their what() text read as UTF-8.
 */
#include "billing/data/ejecucionventana.h"

#include "platform/db/error.h"
#include "platform/ui/messagebox.h"

namespace billing {

bool EjecutarEnVentana(QWidget *ventana, const std::function<void()> &accion, const QString &titulo)
{
    try {
        accion();
        return true;
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, titulo, ventana);
    } catch (const std::exception &e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, titulo, ventana);
    }
    return false;
}

} // namespace billing
