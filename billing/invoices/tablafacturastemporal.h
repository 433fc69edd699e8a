#pragma once
// The guard that names another year's invoice table in TablaFacturas for the length of one
// operation (the names come from billing/data/tablasejercicio.h):
//
//   {
//       TablaFacturasTemporal tabla(2023);   // TablaFacturas == "Facturas2023"
//       ...
//   }                                        // the previous name is back, on every path out
#include "billing/data/tablasejercicio.h"

#include <QString>

namespace billing {

class TablaFacturasTemporal {
public:
    explicit TablaFacturasTemporal(int anio);
    ~TablaFacturasTemporal();
    TablaFacturasTemporal(const TablaFacturasTemporal &) = delete;
    TablaFacturasTemporal &operator=(const TablaFacturasTemporal &) = delete;

private:
    QString previa_;
};

} // namespace billing
