#pragma once
// The numeric value of a number field as the remittance and journal windows read it: its
// leading digits after blanks; 0 when there are none ("12a3" is 12). Values beyond twelve
// digits stop growing.
#include <QString>

#include <cstdint>

namespace billing {

std::int64_t ValorNumerico(const QString &campo);

} // namespace billing
