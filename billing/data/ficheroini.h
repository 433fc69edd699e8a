#pragma once
// The billing program's settings file, "ZVK.INI" in the program folder, and its main section:
//
//   const QString ejercicio = LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("Ejercicio"), {});
#include <QString>

namespace billing {

// The section "Facturación": the working year, the database, the office and the invoices.
inline const QString kFacturacion = QStringLiteral("Facturación");

// "ZVK.INI" in the program folder.
QString ArchivoIni();

} // namespace billing
