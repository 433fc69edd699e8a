// Every test of the update service starts from its program-wide values as at start.
#include "tests/support/scripted.h"
#include "updater/valoresactualizacion.h"

namespace {
const bool registrado = (test::registerScriptedService([] { updater::Valores.reset(); }, [] {}), true);
} // namespace
