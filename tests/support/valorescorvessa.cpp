// Every test of the e-mail sender starts from the values of a program that has just started:
// no sources open, no settings loaded, no actions registered, an empty report request.
#include "common/peticioninforme.h"
#include "mailer/registroacciones.h"
#include "mailer/valorescorvessa.h"
#include "tests/support/scripted.h"

namespace {
const bool registrado = (test::registerScriptedService(
                             [] {
                                 mailer::Valores.reset();
                                 mailer::BorrarAcciones();
                                 Peticion.reset();
                             },
                             [] {}),
                         true);
} // namespace
