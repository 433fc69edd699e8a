/*
 * Places the caret of a data-entry field in one of three ways, by setting its selection or by
 * sending it a key press.
 */
#include "billing/cases/windows/camposvelnod.h"

#include "control/windows/velnod.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace billing {

void PonerCursor(velnod::Velnod *campo, VarianteExpedientes::Cursor cursor)
{
    const short largo = short(campo->value().toString().size());
    switch (cursor) {
    case VarianteExpedientes::Cursor::SeleccionarTodo:
        campo->setSelStart(0);
        campo->setSelLength(largo);
        break;
    case VarianteExpedientes::Cursor::AlPrincipio:
        // Selection start 1 puts the caret before the first character, nothing selected.
        campo->setSelStart(1);
        break;
    case VarianteExpedientes::Cursor::AlFinal: {
        // sendEvent has delivered the key before it returns, so the event can live on the stack.
        QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QCoreApplication::sendEvent(campo, &fin);
        break;
    }
    }
}

} // namespace billing
