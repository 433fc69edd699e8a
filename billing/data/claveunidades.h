#pragma once
// Unit keys (the CLAVE of fees, of unit counts and of the key catalogue) as the program
// compares them: a fee is billed by the unit rows of its key, an import replaces the rows of
// its key, and a search finds a key, without the blanks around the keys and without regard
// to case for every letter, accented ones included. Keys are stored as they were typed or
// imported; the comparison is made here, never by the database (SQLite's NOCASE folds A to Z
// only).
//
//   ClaveUnidades::Iguales(u"ñóMINA", u"ÑÓMINA ")   // true
//   ClaveUnidades::Iguales(u"nomina", u"ÑÓMINA")    // false: "n" is not "ñ", "o" is not "ó"
#include <QString>
#include <QStringView>

namespace billing {

class ClaveUnidades {
public:
    // The key as keys compare: without blanks around it, each letter in its capital
    // (text::upper: the length is kept). The import stores keys in this form.
    static QString Comparable(QStringView clave);
    static bool Iguales(QStringView a, QStringView b);
};

} // namespace billing
