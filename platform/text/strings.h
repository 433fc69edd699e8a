#pragma once
// Text helpers that keep the lengths fixed-width fields and records rely on.
#include <QString>
#include <QStringView>

namespace text {

// Capitals (small letters) character by character: each character becomes its single
// capital, so the text keeps its length ("ß" stays "ß", "ñ" becomes "Ñ"). A character of
// the Windows code page whose capital lies outside it stays as it is ("µ").
QString upper(QStringView s);
QString lower(QStringView s);

// Blanks (spaces only, not tabs or line breaks) removed around the text.
QString trim(QStringView s);
QString trimLeft(QStringView s);
QString trimRight(QStringView s);

// The text in exactly `width` characters: left-aligned, blanks added on the right or the
// end cut off; right-aligned, blanks added on the left, a longer text keeping its leftmost
// characters.
QString fitLeft(QStringView s, int width);
QString fitRight(QStringView s, int width);

} // namespace text
