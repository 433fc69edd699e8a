#pragma once
// The data-entry fields of the case-file windows: the shared builder of
// billing/widgets/camposvelnod.h, and the caret as the case-file variants place it.
#include "billing/cases/varianteexpedientes.h"
#include "billing/widgets/camposvelnod.h"

namespace billing {

// The caret of a field that receives the focus, as the window's variant places it.
void PonerCursor(velnod::Velnod *campo, VarianteExpedientes::Cursor cursor);

} // namespace billing
