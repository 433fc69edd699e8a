/*
 * Holds the rules of each data type as functions without shared state, most of them a switch on
 * the type. A typed character is first turned into its stored form by storedCharacter, then judged
 * by acceptsCharacter against a copy of the buffer that already contains it; the numeric types go
 * on to numericRules and the range check. displayText inserts separators for showing, and
 * displayPosition and bufferIndex translate positions between the buffer and that shown text, so
 * the three must agree on where separators stand.
 */
#include "control/rules.h"

#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <cmath>
#include <cstdio>

namespace velnod {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isCapital(QChar c) { return c >= u'A' && c <= u'Z'; }

struct Range {
    double lowest;
    double highest;
};

// Ranges of the numeric types 13 to 17; dtValNum has none.
bool numericRange(short dataType, Range &range)
{
    switch (dataType) {
    case dtInteger: range = {-32768.0, 32767.0}; return true;
    case dtLong: range = {-2147483648.0, 2147483647.0}; return true;
    case dtCurrency: range = {-922337203685477.0, 922337203685477.0}; return true;
    case dtSingle: range = {-3.4e38, 3.4e38}; return true;
    case dtDouble: range = {-1.79e308, 1.79e308}; return true;
    default: return false;
    }
}

bool numericRules(short dataType, QChar c, QStringView copy, int caretPos, int numericScale,
                  short dataRange)
{
    const QString trimmed = trimBlanks(copy);
    if (trimmed.size() > 1 && trimmed.startsWith(u'0') && trimmed[1] != u'.')
        return false; // no leading zeros; a zero before the decimal point is one ("0,5")
    // Counts the decimals of the whole text, wherever the caret is: with a scale of 2, "1.234" is
    // refused even when the new digit went in before the point.
    const qsizetype point = copy.indexOf(u'.');
    if (point >= 0 && trimBlanks(copy.mid(point + 1)).size() > numericScale)
        return false;
    // The copy already holds the typed character at caretPos, so this is the text to its left. A
    // minus needs it to be blank, and a point needs it to have no point yet.
    const QStringView before = copy.left(caretPos);
    if (c == u'-') {
        if (dataRange == PositiveOnly || !isBlank(before))
            return false;
    } else if (c == u'.') {
        if (numericScale == 0 || before.contains(u'.'))
            return false;
    } else if (isDigit(c)) {
        const qsizetype p = before.indexOf(u'.');
        // The test amounts to caretPos - p > numericScale. In "1.23" with a scale of 2 the point
        // is at 1: a digit at 3 passes (2 places), one at 4 is refused (3 places).
        if (p >= 0 && p + 1 < caretPos - numericScale + 1)
            return false; // one decimal too many
    } else {
        return false;
    }
    return checkNumericRange(dataType, copy);
}

} // namespace

short imposedLength(short dataType, short length)
{
    // Fixed types ignore the length given; the capped ones only lower it, so a smaller length
    // passes through. The room includes the sign: "-32768" takes 6 characters and "-2147483648"
    // takes 11.
    switch (dataType) {
    case dtNif: return 9;
    case dtFecha: return 6;
    case dtCCC: return 20;
    case dtDate: return 8;
    case dtHour: return 6;
    case dtByte: return 3;
    case dtInteger: return 6;
    case dtBoolean: return 1;
    case dtRecordKey: return qMin<short>(length, 6);
    case dtLong: return qMin<short>(length, 11);
    case dtCurrency: return qMin<short>(length, 17);
    case dtSingle: return qMin<short>(length, 9);
    case dtDouble: return qMin<short>(length, 16);
    case dtValNum: return qMin<short>(length, 15);
    default: return length;
    }
}

int displayRoom(short dataType, short length, int numericScale)
{
    switch (dataType) {
    case dtFecha: return 4;
    case dtCCC: return 3;
    case dtDate:
    case dtHour:
    case dtInteger: return 2;
    // Room for one grouping mark per three whole digits, after taking off the decimals and their
    // point: length 11 with scale 2 gives (11 - 2 - 1) / 3 = 2, and with scale 0 it gives 3.
    case dtLong:
    case dtCurrency:
    case dtSingle:
    case dtDouble:
    case dtValNum:
        // Integer division truncates toward zero, as the room is reckoned.
        return numericScale > 0 ? (length - numericScale - 1) / 3 : (length - numericScale) / 3;
    default: return 0;
    }
}

bool upperCases(short dataType)
{
    switch (dataType) {
    case dtAlpha:
    case dtAlphaNum:
    case dtNif:
    case dtAlphaNumKey:
    case dtBoolean:
    case dtUChar: return true;
    default: return false;
    }
}

// These tests rely on the numeric constants being consecutive, 13 to 18. dtByte, at 11, falls
// outside and has its own case in acceptsCharacter.
bool isNumericType(short dataType) { return dataType >= dtInteger && dataType <= dtValNum; }
bool isDecimalType(short dataType) { return dataType >= dtCurrency && dataType <= dtValNum; }
bool isTextValueType(short dataType)
{
    return dataType == dtChar || dataType == dtAlpha || dataType == dtUChar;
}

double numericValue(QStringView text) { return text::val(text, true); }

QString canonicalNumber(double value, int significantDigits)
{
    // Infinities and NaN become "0" as well, and a negative zero loses its sign.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", significantDigits, value);
    QString s = QString::fromLatin1(buf);
    // The exponent keeps its sign and at least two digits; the mantissa loses trailing zeros.
    const qsizetype e = s.indexOf(u'E');
    QString mantissa = e < 0 ? s : s.left(e);
    const QString exponent = e < 0 ? QString() : s.mid(e);
    if (mantissa.contains(u'.')) {
        while (mantissa.endsWith(u'0'))
            mantissa.chop(1);
        if (mantissa.endsWith(u'.'))
            mantissa.chop(1);
    }
    // "0.5" becomes ".5" and "-0.5" becomes "-.5", the sign staying in front.
    if (mantissa.startsWith(QLatin1String("0.")))
        mantissa.remove(0, 1);
    else if (mantissa.startsWith(QLatin1String("-0.")))
        mantissa.remove(1, 1);
    return mantissa + exponent;
}

bool checkNumericRange(short dataType, QStringView text)
{
    Range range;
    if (!numericRange(dataType, range))
        return true;
    const double v = numericValue(text);
    return v >= range.lowest && v <= range.highest;
}

int trimmedLength(QStringView text)
{
    int n = int(text.size());
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return n;
}

QString trimBlanks(QStringView text) { return text::trim(text); }

bool isBlank(QStringView text)
{
    // An empty text counts as blank, which is what lets numericRules accept a minus at position 0.
    for (QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

QString fitToLength(QStringView text, int length) { return text::fitLeft(text, length); }

QString displayText(short dataType, QStringView text)
{
    // The parts of the text between the given positions, joined with `separator`.
    const auto joined = [&text](QChar separator, std::initializer_list<int> cuts) {
        QString out;
        int from = 0;
        // A part beyond the end of the text is empty but its separator is still added, so a date
        // of just "12" shows as "12//".
        for (int cut : cuts) {
            out += text.mid(from, cut - from);
            out += separator;
            from = cut;
        }
        return out;
    };
    switch (dataType) {
    case dtCCC:
        // Twenty digits are grouped 4-4-2-10: "12345678901234567890" shows as
        // "1234-5678-90-1234567890".
        if (!text.contains(u'-'))
            return joined(u'-', {4, 8, 10}) + text.mid(10, 10).toString();
        break;
    case dtDate:
        // A complete date in dd/mm/yyyy reads the same through the short date format, and
        // an incomplete one stays as joined: either way the separators are inserted.
        if (!text.contains(u'/'))
            return joined(u'/', {2, 4}) + text.mid(4).toString();
        break;
    case dtHour:
        if (!text.contains(u':'))
            return joined(u':', {2, 4}) + text.mid(4).toString();
        break;
    default: break;
    }
    return text.toString();
}

int displayPosition(short dataType, int p)
{
    // Each comparison adds 1 once p has passed a separator. In a date, position 2 shows at 3 and
    // position 4 at 6, just after the slashes; in a dtCCC text, position 10 shows at 13.
    switch (dataType) {
    case dtDate:
    case dtHour: return p + (p > 1) + (p > 3);
    case dtCCC: return p + (p > 3) + (p > 7) + (p > 9);
    default: return p;
    }
}

int bufferIndex(short dataType, int i)
{
    // Undoes displayPosition, and sends a separator to the character after it: in a date, shown
    // indexes 2 (the slash) and 3 both give 2.
    switch (dataType) {
    case dtCCC: return i - (i > 4) - (i > 9) - (i > 12);
    case dtDate:
    case dtHour: return i - (i > 2) - (i > 5);
    default: return i;
    }
}

QChar storedCharacter(short dataType, QChar typed)
{
    QChar c = typed;
    if (upperCases(dataType))
        c = text::upper(QStringView(&typed, 1)).at(0);
    if (dataType == dtBoolean) {
        // The character is already in capitals, so these sets need no small letters: "v" is stored
        // as "X" and "n" as a blank.
        if (QStringView(u"X1VST").contains(c))
            return u'X';
        if (QStringView(u"0FN ").contains(c))
            return u' ';
        return QChar();
    }
    return c;
}

bool acceptsCharacter(short dataType, QChar c, QStringView copy, int caretPos, int numericScale,
                      short dataRange)
{
    if (c == u' ')
        return true; // a blank clears a position in every type
    // This also refuses the null QChar that storedCharacter returns for an unusable yes/no mark.
    if (c.unicode() < 32 || c.unicode() == 127)
        return false; // control characters are never stored
    switch (dataType) {
    case dtChar:
    case dtUChar: return true;
    // Only capitals pass here and in the next types, so the character must have gone through
    // storedCharacter first.
    case dtAlpha: return isCapital(c) || c == u'Ñ' || c == u'\\';
    case dtAlphaNum:
    case dtNif: return isCapital(c) || isDigit(c);
    case dtAlphaNumKey: return isCapital(c) || isDigit(c) || c == u'+';
    case dtNumKey:
    case dtRecordKey: return isDigit(c) || c == u'+';
    case dtNum:
    case dtFecha:
    case dtCCC:
    case dtDate:
    case dtHour: return isDigit(c);
    // The copy includes the new digit, so a "6" typed after "25" is judged as 256 and refused.
    case dtByte: return isDigit(c) && numericValue(copy) <= 255;
    case dtBoolean: return c == u'X';
    default:
        // A type number outside the enumeration ends here too and accepts nothing but the blank.
        if (isNumericType(dataType))
            return numericRules(dataType, c, copy, caretPos, numericScale, dataRange);
        return false;
    }
}

} // namespace velnod
