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

// Whether a character is a control character: U+0000 to U+001F (line breaks, tabs, the
// manual line break U+000B of text pasted from a word processor), U+007F and U+0080 to U+009F.
constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// The text with every control character as one blank, so that a text written into a
// fixed-width record, an XML document or a file name keeps its place and its length:
// "Fra.\r\n57" gives "Fra.  57".
QString blankControls(QStringView s);

} // namespace text
