#include "billing/cases/varianteexpedientes.h"

namespace billing {

namespace {

using V = VarianteExpedientes;

// One column per window.
// clang-format off
const V kVariantes[] = {
    // Cliente
    {/*primeraLineaLog*/ "ENTRA EN GrabarExpe EXPEDIENTE", /*numerar*/ true, /*fechaTope*/ true,
     /*rotuloExpediente*/ true, V::Cursor::SeleccionarTodo},
};
// clang-format on

} // namespace

const VarianteExpedientes &VarianteDe(VentanaExpedientes ventana) { return kVariantes[int(ventana)]; }

} // namespace billing
