#include "billing/cases/varianteexpedientes.h"

namespace billing {

namespace {

using V = VarianteExpedientes;

// One column per window.
// clang-format off
const V kVariantes[] = {
    // Cliente
    {/*primeraLineaLog*/ "ENTRA EN GrabarExpe EXPEDIENTE", /*numerar*/ true, /*fechaTope*/ true,
     /*rotuloExpediente*/ true, /*cursorExpediente*/ V::Cursor::SeleccionarTodo,
     /*cursorTarea*/ V::Cursor::AlPrincipio, /*recortarDescripcionTarea*/ true,
     /*preguntaCerrarTarea*/ "¿Grabar cambios antes de salir?", /*listaTrasEliminarTarea*/ false,
     /*camposCalendario*/ {2, 3, 9}},
    // Generica
    {"ENTRA EN GRABAR EXPEDIENTE", false, false, false, V::Cursor::AlPrincipio, V::Cursor::AlFinal, false,
     "¿Grabar los cambios antes de salir?", true, {2, 3, -1}},
};
// clang-format on

} // namespace

const VarianteExpedientes &VarianteDe(VentanaExpedientes ventana) { return kVariantes[int(ventana)]; }

} // namespace billing
