// Every test of the billing program starts from the program-wide values of a program that
// has just started (the main database closed, the report request empty).
#include "billing/data/programvalues.h"
#include "tests/support/scripted.h"

namespace {
const bool registrado = (test::registerScriptedService([] { billing::Valores.reset(); }, [] {}), true);
} // namespace
