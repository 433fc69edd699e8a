#include "billing/shell/ejerciciodetrabajo.h"

#include "billing/shell/arranque.h"
#include "common/settingsfile.h"

namespace billing {

int EjercicioDeTrabajo()
{
    const QString ejercicio = EjercicioValido(
        LeerIni(ArchivoIni(), QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), AnoActual()));
    return (ejercicio.isEmpty() ? AnoActual() : ejercicio).toInt();
}

} // namespace billing
