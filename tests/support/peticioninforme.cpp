// Every test of the shared code starts from an empty report request.
#include "common/peticioninforme.h"
#include "tests/support/scripted.h"

namespace {
const bool registrado = (test::registerScriptedService([] { Peticion.reset(); }, [] {}), true);
} // namespace
