/*
 * Checks the text typed for tax numbers, bank accounts, dates and times, using the control-digit
 * rules of the text library. The checks are independent and keep no state; those with an
 * `optional` argument return it for blank text. checkTaxId may also complete the caller's text,
 * and checkBankAccount reports which control digits are wrong.
 */
#include "control/checks.h"

#include "control/rules.h"

#include "platform/text/checkdigits.h"

#include <QDate>
#include <QTime>

namespace velnod {

namespace {

// Only 0 to 9 count; QChar::isDigit would also accept the digits of other scripts.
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

// The number written in `chars` with blanks anywhere, in `width` digits with leading zeros;
// empty when the text holds another character, no digit or more digits than that.
QString paddedNumber(QStringView chars, int width)
{
    // Blanks are dropped wherever they stand: "12 34" in a width of 8 becomes "00001234".
    QString digits;
    for (QChar c : chars) {
        if (isDigit(c))
            digits += c;
        else if (c != u' ')
            return {};
    }
    if (digits.isEmpty() || digits.size() > width)
        return {};
    return digits.rightJustified(width, u'0');
}

} // namespace

// Builds a nine-character candidate where the number was typed short, has it judged, and writes it
// back to `text` only on success; a refused text is left as it was.
bool checkTaxId(QString &text, bool optional)
{
    using text::TaxIdKind;
    using text::TaxIdStatus;
    if (isBlank(text))
        return optional;
    const QChar first = text.at(0);
    const QChar ninth = text.size() >= 9 ? text.at(8) : QChar(u' ');
    const TaxIdKind kind = text::taxIdKind(first);
    QString candidate = text;
    bool letterMissing = false;
    if ((kind == TaxIdKind::Personal || kind == TaxIdKind::Foreigner) && !isDigit(ninth)) {
        // A shorter number gets its leading zeros, a missing letter is added.
        const int start = kind == TaxIdKind::Foreigner ? 1 : 0;
        // For a Personal number "1234567L" the letter is split off and the digits padded to
        // "01234567". A Foreigner number keeps its first character, so only seven digits are
        // padded.
        QStringView rest = QStringView(text).mid(start, trimmedLength(text) - start);
        QChar letter(u' ');
        if (!rest.isEmpty() && !isDigit(rest.back())) {
            letter = rest.back();
            rest.chop(1);
        }
        const QString digits = paddedNumber(rest, 8 - start);
        if (digits.isEmpty())
            return false;
        candidate = text.left(start) + digits + letter;
        letterMissing = letter == u' ';
    } else if (kind == TaxIdKind::Company && !isDigit(ninth) && ninth != u' ') {
        // A company number written short before its control letter gets its leading zeros.
        const QString digits = paddedNumber(QStringView(text).mid(1, 7), 7);
        if (!digits.isEmpty())
            candidate = first + digits + ninth;
    }
    const text::TaxIdVerdict verdict = text::taxIdVerdict(candidate);
    // Only a letter the user left out is filled in; a wrong one that was typed is refused. The
    // candidate has nine characters here, so index 8 exists.
    if (letterMissing && verdict.status == TaxIdStatus::WrongControl)
        candidate[8] = verdict.control;
    else if (verdict.status != TaxIdStatus::Valid)
        return false; // also the kinds no rule checks
    text = fitToLength(candidate, int(text.size()));
    return true;
}

bool namesNoBank(QStringView text) { return text.left(8) == u"00000000"; }

// `marks` adds 1 for a wrong first control digit and 2 for a wrong second one, so 3 means both. It
// stays 0 when the text is refused for a partly typed group.
bool checkBankAccount(QStringView text, bool optional, int &marks)
{
    marks = 0;
    if (isBlank(text))
        return optional;
    const QString padded = fitToLength(text, 20);
    const QStringView all(padded);
    // Bank, branch, control digits and account number: one typed in part is no code.
    for (const QStringView part : {all.mid(0, 4), all.mid(4, 4), all.mid(8, 2), all.mid(10, 10)}) {
        if (part.contains(u' ') && !isBlank(part))
            return false;
    }
    struct Part {
        QStringView digits;
        QChar check;
        int mark;
    };
    // The first control digit covers bank and branch together, the second the ten digits of the
    // account. A half left blank makes the code invalid without a mark.
    const Part parts[] = {{all.mid(0, 8), all[8], 1}, {all.mid(10, 10), all[9], 2}};
    bool valid = !namesNoBank(all); // whatever the control digits say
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
    // Day, month and two-digit year, taken as 20xx: "290224" is valid and "290223" is not.
    // Characters after the sixth are ignored.
    return QDate(2000 + text.mid(4, 2).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt())
        .isValid();
}

bool checkFullDate(QStringView text)
{
    if (text.size() < 8)
        return false;
    // The year is read from the right end; the minimum of eight characters keeps it from
    // overlapping the month.
    const QStringView day = text.left(2), month = text.mid(2, 2), year = text.right(4);
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return false;
    const int y = year.toInt();
    // Years below 100 are refused even where QDate would accept them: "31120099" fails.
    return y >= 100 && QDate(y, month.toInt(), day.toInt()).isValid();
}

bool checkTime(QStringView text)
{
    if (text.size() < 2)
        return false;
    const int h = int(numericValue(text.mid(0, 2)));
    const int m = int(numericValue(text.mid(2, 2)));
    // Seconds come from the right end, so "123045" gives 12, 30 and 45, while in "1230" the
    // minutes are read again as seconds.
    const int s = int(numericValue(text.right(2)));
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

} // namespace velnod
