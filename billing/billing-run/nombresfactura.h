#pragma once
// Names of the files the billing run reads and writes: the invoice template, and the series
// that becomes part of the names of the invoice files.
#include <QString>

namespace billing {

// The file name of the invoice template set in [Facturación] RptFactura: "9facDemo" when the
// setting is empty or blank, with ".rpt" added unless the name already ends in it (in any
// case). "9Fac0001" gives "9Fac0001.rpt", "Mia.RPT" stays "Mia.RPT".
QString NombrePlantillaFactura(const QString &ajuste);
// The same from the settings file `ficheroIni`.
QString PlantillaFacturaDeIni(const QString &ficheroIni);

// Whether a series typed for a run can name files: letters, digits and "-" only, or none at
// all (blanks around it do not count).
bool SerieAdmitida(const QString &serie);

} // namespace billing
