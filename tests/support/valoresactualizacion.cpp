// Every test of the update service starts from a program that has just started.
#include "tests/support/scripted.h"
#include "updater/valoresactualizacion.h"

namespace {
const bool registrado = (test::registerScriptedService([] { updater::ReiniciarPrograma(); }, [] {}), true);
} // namespace
