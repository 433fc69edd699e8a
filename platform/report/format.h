#pragma once
#include "platform/report/value.h"

#include <QString>

namespace report {

// A value as a report prints it, through a Spanish format pattern ("#,##0.00",
// "dd/mm/yyyy" ...). An empty pattern takes the kind's default: amounts "#,##0.00", dates
// "dd/mm/yyyy" (with the time when it is not midnight), yes/no "Sí"/"No". For yes/no a
// pattern "yes text;no text" gives both texts ("X;" prints X or nothing).
QString formatValue(const Value &value, const QString &pattern);

} // namespace report
