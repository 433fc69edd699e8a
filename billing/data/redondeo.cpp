/*
 * Rounds by adding one half and taking the floor, so negative halves go up as well: -2.5 gives -2.
 */
#include "billing/data/redondeo.h"

#include <cmath>

float RedondearSimple(float valor, std::int16_t decimales)
{
    // Widening to double is exact, so 1.005f, stored slightly below 1.005, gives 1.00 with two
    // decimals.
    const double v = valor;
    switch (decimales) {
    case 0:
        return float(std::floor(v + 0.5));
    case 2:
        return float(std::floor(v * 100 + 0.5) / 100);
    case 3:
        return float(std::floor(v * 1000 + 0.5) / 1000);
    default:
        return valor;
    }
}

db::Money RedondearMoneda(db::Money valor, std::int16_t decimales)
{
    if (decimales != 0 && decimales != 2 && decimales != 3)
        return valor;
    return valor.roundedToDecimals(decimales, db::Rounding::HalfUp);
}
