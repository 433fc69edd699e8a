#pragma once
// The per-type rules of the field: lengths and display room, accepted characters, numeric
// ranges, the reading of numbers and the text shown while editing. Plain functions, so
// that the editing core, the widget and the property page share them.
#include "control/types.h"

#include <QString>
#include <QStringView>

namespace velnod {

// The Length the layout imposes on a type: a fixed length replaces the value set, a
// highest length caps it, other types keep it.
short imposedLength(short dataType, short length);
// Extra character cells beyond Length that the type needs for separators and grouping.
int displayRoom(short dataType, short length, int numericScale);

bool upperCases(short dataType);
bool isNumericType(short dataType);   // dtInteger to dtValNum
bool isDecimalType(short dataType);   // dtCurrency to dtValNum: the types with decimals
bool isTextValueType(short dataType); // dtChar, dtAlpha and dtUChar: OEM conversion applies

// The number a text holds: blanks anywhere skipped, an optional sign, digits with one point
// and an exponent that is followed by digits; reading stops at the first other character.
// No digits give 0.
double numericValue(QStringView text);

// A number written with a point, no grouping, no zero before the point (".5"), a leading
// minus for negatives, at most `significantDigits` digits and an exponent for very large
// or very small magnitudes ("1E+15", "1E-05"). Independent of the locale.
QString canonicalNumber(double value, int significantDigits = 15);

// Whether a text's number lies within the range of the numeric types 13 to 17 (the other
// types always pass).
bool checkNumericRange(short dataType, QStringView text);

// Number of characters up to the last one that is not a blank.
int trimmedLength(QStringView text);
// The text without blanks at either end (blanks only).
QString trimBlanks(QStringView text);
bool isBlank(QStringView text);
// Cut or padded with blanks to exactly `length` characters.
QString fitToLength(QStringView text, int length);

// The text shown while editing: dashes in a bank account code, separators in dates and
// times; a text that already holds the type's separator is shown unchanged.
QString displayText(short dataType, QStringView text);
// A buffer position mapped into the shown text, and a shown index back to the buffer.
int displayPosition(short dataType, int position);
int bufferIndex(short dataType, int shownIndex);

// The character a typed one is stored as: in capitals where the type asks for it, "X" or a
// blank for the yes/no marks. A null QChar when the type refuses it outright.
QChar storedCharacter(short dataType, QChar typed);
// The character rules of the type for a stored character; `copy` is the buffer with the
// character already in place, the caret standing before it at `caretPos`.
bool acceptsCharacter(short dataType, QChar stored, QStringView copy, int caretPos,
                      int numericScale, short dataRange);

} // namespace velnod
