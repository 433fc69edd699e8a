#pragma once
#include <QStringView>

namespace db {

// Spanish order without regard to case, as the ES collation of every connection sorts:
// accents are ignored first (and only break ties, unaccented first), "ñ" is a letter of its
// own between "n" and "o", blanks and signs come before digits, digits before letters.
// Returns <0, 0 or >0.
int compareSpanish(QStringView a, QStringView b);

} // namespace db
