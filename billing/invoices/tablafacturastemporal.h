#pragma once
// The per-year tables of the issued invoices, named from a year's digits only, and the guard
// that names another year's invoice table in TablaFacturas for the length of one operation:
//
//   {
//       TablaFacturasTemporal tabla(2023);   // TablaFacturas == "Facturas2023"
//       ...
//   }                                        // the previous name is back, on every path out
#include <QString>

namespace billing {

// "Facturas" and "Albaranes" followed by the year's digits.
QString TablaFacturasDe(int anio);
QString TablaAlbaranesDe(int anio);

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
