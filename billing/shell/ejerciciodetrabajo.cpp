/*
 * Reads the working year from the settings file, falling back to the clock's year when the stored
 * text is not valid.
 */
#include "billing/shell/ejerciciodetrabajo.h"

#include "billing/data/ficheroini.h"
#include "billing/shell/arranque.h"
#include "common/settingsfile.h"

namespace billing {

int EjercicioDeTrabajo()
{
    const QString ejercicio = EjercicioValido(
        LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("Ejercicio"), AnoActual()));
    return (ejercicio.isEmpty() ? AnoActual() : ejercicio).toInt();
}

} // namespace billing
