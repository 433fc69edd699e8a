// Every test of the billing program starts from a program that has just started (the main
// database closed, the report request empty, no window registered or loaded).
#include "billing/data/programvalues.h"
#include "tests/support/scripted.h"

namespace {
const bool registrado = (test::registerScriptedService([] { billing::ReiniciarPrograma(); }, [] {}), true);
} // namespace
