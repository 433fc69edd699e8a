#include "billing/cases/windows/camposvelnod.h"

#include "control/windows/velnod.h"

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
        campo->setSelStart(0);
        campo->setSelLength(0);
        break;
    }
}

} // namespace billing
