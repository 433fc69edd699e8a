/*
 * Turns a cancelled folder dialog into an empty string, so callers test one value.
 */
#include "remote/mdlnubrisca.h"

#include "platform/ui/dialogs.h"

namespace nubrisca {

QString SeleccionarCarpeta(QWidget *owner, const QString &title)
{
    return ui::dialogs().browseFolder(title, {}, owner).value_or(QString());
}

} // namespace nubrisca
