/*
 * Shows a notice through ui::MsgBox and drops the answer it returns.
 */
#include "billing/data/aviso.h"

#include "platform/ui/messagebox.h"

namespace billing {

void Aviso(const QString &texto, QWidget *padre)
{
    ui::MsgBox(texto, ui::vbInformation, QStringLiteral("Aviso"), padre);
}

} // namespace billing
