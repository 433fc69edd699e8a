#include "control/checks.h"

#include "control/rules.h"

#include "platform/text/checkdigits.h"

#include <QDate>
#include <QTime>

namespace velnod {

namespace {

constexpr QStringView ForbiddenCompanyFirst = u"IJKLMORTUVWYZ ";
constexpr QStringView CompanyLetterControl = u"PQS";

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

QString zeroPadded(qint64 n, int width) { return QString::number(n).rightJustified(width, u'0'); }

QChar lastNonBlank(QStringView text)
{
    const int t = trimmedLength(text);
    return t > 0 ? text[t - 1] : QChar(u' ');
}

} // namespace

bool checkTaxId(QString &text, bool optional)
{
    if (isBlank(text))
        return optional;
    const QChar first = text.at(0);
    const QChar ninth = text.size() >= 9 ? text.at(8) : QChar(u' ');
    if ((isDigit(first) || first == u'X') && !isDigit(ninth)) {
        const bool foreigner = first == u'X';
        const int width = foreigner ? 7 : 8;
        const double number = numericValue(QStringView(text).mid(foreigner ? 1 : 0));
        if (!(number >= 0 && number < 1e8))
            return false; // more digits than an identifier holds
        const qint64 n = qint64(number);
        const QString digits = zeroPadded(n, width);
        const QChar letter = text::nifLetter(digits);
        const QString complete = (foreigner ? QStringLiteral("X") : QString()) + digits + letter;
        if (complete == text)
            return true;
        const QChar last = lastNonBlank(text);
        if (last == letter || isDigit(last)) {
            text = fitToLength(complete, int(text.size()));
            return true;
        }
        return false;
    }
    if (ForbiddenCompanyFirst.contains(first))
        return false;
    const double number = numericValue(QStringView(text).mid(1, 7));
    if (!(number >= 0 && number < 1e7))
        return false;
    const QString digits = zeroPadded(qint64(number), 7);
    const int c = text::companyControlValue(digits);
    const QChar controlLetter = text::companyControlLetter(c);
    const QString complete = first + digits
        + (CompanyLetterControl.contains(first) ? controlLetter : QChar(u'0' + c));
    if (complete == text)
        return true;
    if (isDigit(ninth))
        return false;
    if (ninth == controlLetter) {
        text = fitToLength(first + digits + controlLetter, int(text.size()));
        return true;
    }
    return false;
}

bool checkBankAccount(QStringView text, bool optional, int &marks)
{
    marks = 0;
    if (isBlank(text))
        return optional;
    const QString padded = fitToLength(text, 20);
    struct Part {
        QStringView digits;
        QChar check;
        int mark;
    };
    const QStringView all(padded);
    const Part parts[] = {{all.mid(0, 8), all[8], 1}, {all.mid(10, 10), all[9], 2}};
    bool valid = true;
    for (const Part &part : parts) {
        if (isBlank(part.digits)) {
            valid = false;
            continue;
        }
        if (part.check != QChar(u'0' + text::bankControlDigit(part.digits, int(part.digits.size())))) {
            valid = false;
            marks += part.mark;
        }
    }
    return valid;
}

bool checkShortDate(QStringView text, bool optional)
{
    if (isBlank(text))
        return optional;
    if (text.size() < 6 || !allDigits(text.left(6)))
        return false;
    return QDate(2000 + text.mid(4, 2).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt())
        .isValid();
}

bool checkFullDate(QStringView text)
{
    if (text.size() < 8)
        return false;
    const QStringView day = text.left(2), month = text.mid(2, 2), year = text.right(4);
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return false;
    const int y = year.toInt();
    return y >= 100 && QDate(y, month.toInt(), day.toInt()).isValid();
}

bool checkTime(QStringView text)
{
    if (text.size() < 2)
        return false;
    const int h = int(numericValue(text.mid(0, 2)));
    const int m = int(numericValue(text.mid(2, 2)));
    const int s = int(numericValue(text.right(2)));
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

} // namespace velnod
