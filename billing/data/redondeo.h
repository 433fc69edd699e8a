#pragma once
// Rounding of the amounts the billing run computes: halves upwards (towards +infinity),
// with 0, 2 or 3 decimals; any other number of decimals leaves the value unchanged.
#include "platform/db/money.h"

#include <cstdint>

// floor(valor × 10^d + 0.5) / 10^d, in double precision on the single's own binary value.
float RedondearSimple(float valor, std::int16_t decimales);

// The same on an amount, exactly: -10.125 gives -10.12, 10.125 gives 10.13.
db::Money RedondearMoneda(db::Money valor, std::int16_t decimales);
