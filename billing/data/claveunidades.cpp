/*
 * Compares unit keys by normalising both sides, so two empty or blank keys match.
 */
#include "billing/data/claveunidades.h"

#include "platform/text/strings.h"

namespace billing {

QString ClaveUnidades::Comparable(QStringView clave) { return text::upper(text::trim(clave)); }

bool ClaveUnidades::Iguales(QStringView a, QStringView b) { return Comparable(a) == Comparable(b); }

} // namespace billing
