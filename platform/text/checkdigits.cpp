/*
 * Computes the control characters of bank codes and tax identifiers, and judges a tax identifier
 * as a whole. taxIdVerdict takes the kind from the first character, checks length and form, and
 * only then computes the control character with the arithmetic of that kind. That order matters,
 * because companyControlValue does not check that it is given digits.
 */
#include "platform/text/checkdigits.h"

#include <QString>

namespace text {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allDigits(QStringView s)
{
    for (QChar c : s) {
        if (!isDigit(c))
            return false;
    }
    // Empty text is refused, since the loop alone would let it pass.
    return !s.isEmpty();
}

} // namespace

int bankControlDigit(QStringView digits, int places)
{
    static constexpr int weights[] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    int sum = 0;
    for (int i = 0; i < places && i < 10 && i < digits.size(); ++i) {
        const QChar c = digits[digits.size() - 1 - i];
        if (c >= u'0' && c <= u'9')
            sum += (c.unicode() - u'0') * weights[i];
    }
    // For 00000001 the sum is 6 and the digit 11 - 6 = 5; a sum divisible by 11 gives 11, hence 0.
    const int value = 11 - sum % 11;
    return value == 10 ? 1 : value == 11 ? 0 : value;
}

QChar nifLetter(QStringView digits)
{
    static constexpr char16_t letters[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
    int remainder = 0;
    for (QChar c : digits) {
        // Reducing at each digit keeps the value below 23, so a long number cannot overflow.
        // 12345678 leaves 14, the letter Z.
        if (c >= u'0' && c <= u'9')
            remainder = (remainder * 10 + (c.unicode() - u'0')) % 23;
    }
    return QChar(letters[remainder]);
}

int companyControlValue(QStringView sevenDigits)
{
    int sum = 0;
    for (int i = 0; i < 7 && i < sevenDigits.size(); ++i) {
        const int d = sevenDigits[i].unicode() - u'0';
        // Index 0 is the first, odd-placed digit: an 8 doubles to 16 and adds 1 + 6 = 7.
        sum += i % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
    }
    // 1234567 sums to 26, giving 10 - 6 = 4; the outer remainder turns 10 into 0.
    return (10 - sum % 10) % 10;
}

QChar companyControlLetter(int value)
{
    return value == 0 ? QChar(u'J') : QChar(char16_t(u'A' + value - 1));
}

TaxIdKind taxIdKind(QChar first)
{
    if (isDigit(first))
        return TaxIdKind::Personal;
    if (QStringView(u"XYZ").contains(first))
        return TaxIdKind::Foreigner;
    if (QStringView(u"KLM").contains(first))
        return TaxIdKind::WithoutDocument;
    if (QStringView(u"ABCDEFGHJNPQRSUVW").contains(first))
        return TaxIdKind::Company;
    return TaxIdKind::Unchecked;
}

TaxIdVerdict taxIdVerdict(QStringView identifier)
{
    TaxIdVerdict v;
    // Set before the length check, so that an identifier still being typed already reports its
    // kind.
    if (!identifier.isEmpty())
        v.kind = taxIdKind(identifier[0]);
    if (identifier.size() != 9)
        return v;
    const QChar first = identifier[0], last = identifier[8];
    const QStringView middle = identifier.mid(1, 7);
    if (!allDigits(middle) || allDigits(identifier) || QStringView(u"+-.,").contains(first)) {
        v.status = TaxIdStatus::WrongForm;
        return v;
    }
    bool either = false;
    QChar alternative;
    switch (v.kind) {
    case TaxIdKind::Personal: v.control = nifLetter(identifier.left(8)); break;
    case TaxIdKind::Foreigner: {
        // Y stands for 1, so Y1234567 is computed as 11234567.
        QString number(QChar(u'0' + (first.unicode() - u'X')));
        number += middle;
        v.control = nifLetter(number);
        break;
    }
    case TaxIdKind::WithoutDocument: v.control = nifLetter(middle); break;
    case TaxIdKind::Company: {
        const int value = companyControlValue(middle);
        const QChar digit(u'0' + value), letter = companyControlLetter(value);
        if (QStringView(u"NPQRSW").contains(first)) {
            v.control = letter;
        } else {
            v.control = digit;
            either = !QStringView(u"ABEH").contains(first);
            alternative = letter;
        }
        break;
    }
    case TaxIdKind::Unchecked: v.status = TaxIdStatus::Unchecked; return v;
    }
    v.status = last == v.control || (either && last == alternative) ? TaxIdStatus::Valid
                                                                     : TaxIdStatus::WrongControl;
    return v;
}

} // namespace text
