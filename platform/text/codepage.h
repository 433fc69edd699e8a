#pragma once
// The two single-byte code pages that files exchanged with other programs use: the
// Windows (ANSI) code page 1252 and the MS-DOS (OEM) code page 850. Tables of our own,
// independent of the system's locale and converters.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace text {

enum class CodePage {
    Windows1252, // ANSI: settings and log files of old installations, Norma 19, accounting import
    Dos850,      // OEM (MS-DOS)
};

// The character of one byte. Every byte has one: the five bytes that 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters of the same number, so
// any byte string decodes and encodes back unchanged.
char16_t charOfByte(unsigned char byte, CodePage page);
// The byte of a character, or -1 when the code page has none for it.
int byteOfChar(char32_t ch, CodePage page);

QString decode(QByteArrayView bytes, CodePage page);
// A character the code page lacks is written as its base letter when it is an accented
// letter the page lacks ("ő" as "o"), otherwise as `replacement`; one per character, also
// for characters outside the basic plane.
QByteArray encode(QStringView text, CodePage page, char replacement = '?');
// Whether every character of the text has a byte in the code page.
bool canEncode(QStringView text, CodePage page);

// Text of a file that only this suite writes: UTF-8 (a leading byte-order mark dropped);
// a file that is not valid UTF-8 was written by an old installation in Windows-1252.
QString decodeUtf8OrWindows1252(QByteArrayView bytes);

// OEM text held one character per byte (each character's code is the OEM byte, 0 to 255)
// to ordinary text, and back; characters without an OEM byte become `replacement`.
QString oemToAnsi(QStringView oemBytes);
QString ansiToOem(QStringView text, char replacement = '?');

} // namespace text
