// Every test of the shared code starts from an empty report request and the shared code's
// other state as at start.
#include "common/peticioninforme.h"
#include "common/reinicioprograma.h"
#include "tests/support/scripted.h"

namespace {
const bool registrado = (test::registerScriptedService(
                             [] {
                                 Peticion.reset();
                                 ReiniciarRegistrados();
                             },
                             [] {}),
                         true);
} // namespace
