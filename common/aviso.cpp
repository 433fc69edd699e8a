/*
 * Passes the text to the message-box service with fixed icon and title.
 */
#include "common/aviso.h"

#include "platform/ui/messagebox.h"

void Aviso(const QString &texto, QWidget *padre)
{
    ui::MsgBox(texto, ui::vbInformation, QStringLiteral("Aviso"), padre);
}
