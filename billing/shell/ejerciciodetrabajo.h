#pragma once

namespace billing {

// The working year as the windows read it when they load: key
// "Ejercicio" of section "Facturación" of "ZVK.INI" in the program folder, taken only as
// four digits (it names tables and folders); the clock's year otherwise.
int EjercicioDeTrabajo();

} // namespace billing
