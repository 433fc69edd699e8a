#pragma once
// What the case-file and obligations windows and pages build alike: the shared parts of
// billing/widgets/partesregistro.h (toolbars from tables, the two tabs of a record list), and
// the client window's "GRABAR" following the mark of a page's controller.
#include "billing/widgets/partesregistro.h"

#include <functional>

namespace billing {

class AnfitrionClientes;

// The client window's save button enabled and disabled with a page's "GRABAR".
std::function<void(bool)> MarcaDelAnfitrion(AnfitrionClientes &ventana);

} // namespace billing
