#pragma once
// The command line of the update service: the product code and the resident flag.
//
//   "" (nothing)              -> "ZVKNOMINA", interactive
//   "ZVKFACTURACION"          -> "ZVKFACTURACION", interactive (any text without "|", unchanged)
//   "ZVKFACTURACION|LIVE"     -> "ZVKFACTURACION", resident ("LIVE" anywhere, in any case)
//   "ZVKFACTURACION|"         -> "ZVKFACTURACION", interactive
#include <QString>

namespace updater {

struct LineaComandos {
    QString CodigoProducto;
    bool Residente = false;
};

// The product code of the payroll product, which an empty command line names.
inline const QString kProductoNomina = QStringLiteral("ZVKNOMINA");

// `linea` is the program's arguments joined by single blanks.
LineaComandos LeerLineaComandos(const QString &linea);

} // namespace updater
