#include "platform/text/checkdigits.h"

namespace text {

int bankControlDigit(QStringView digits, int places)
{
    static constexpr int weights[] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    int sum = 0;
    for (int i = 0; i < places && i < 10 && i < digits.size(); ++i) {
        const QChar c = digits[digits.size() - 1 - i];
        if (c >= u'0' && c <= u'9')
            sum += (c.unicode() - u'0') * weights[i];
    }
    const int value = 11 - sum % 11;
    return value == 10 ? 1 : value == 11 ? 0 : value;
}

QChar nifLetter(QStringView digits)
{
    static constexpr char16_t letters[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
    int remainder = 0;
    for (QChar c : digits) {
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
        sum += i % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
    }
    return (10 - sum % 10) % 10;
}

QChar companyControlLetter(int value)
{
    return value == 0 ? QChar(u'J') : QChar(char16_t(u'A' + value - 1));
}

} // namespace text
