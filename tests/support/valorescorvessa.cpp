// Every test of the e-mail sender starts from a program that has just started: no sources
// open, no settings loaded, no actions registered, an empty report request.
#include "mailer/valorescorvessa.h"
#include "tests/support/scripted.h"

namespace {
const bool registrado = (test::registerScriptedService([] { mailer::ReiniciarPrograma(); }, [] {}), true);
} // namespace
