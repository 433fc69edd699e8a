/*
 * Formats numbers, dates and text by pattern strings, with a decimal comma, points between
 * thousands and Spanish day and month names. Numbers become a detail::Decimal, and formatDecimal
 * rounds it and spreads its digits over the pattern's places; dates and times meet in
 * formatDateTime. format() takes a QVariant: kindOf classifies the pattern, the value's type
 * selects the typed function, and a text pattern is applied last, to the value's plain text.
 * Patterns are parsed again on each call, and no state is kept between calls.
 */
#include "platform/text/format.h"

#include "platform/text/decimal.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <cmath>
#include <vector>

namespace text {
namespace {

using detail::Decimal;

// ---- number patterns ----

struct NumberToken {
    enum Kind { Zero, Hash, Point, Literal } kind;
    // Filled for literals only; what a digit place shows is worked out in formatDecimal.
    QString text;
};

// A pattern split into tokens in printing order. Digit places before the point token take whole
// digits, those after it take fraction digits, and literals may stand between any of them.
struct NumberPattern {
    std::vector<NumberToken> tokens;
    bool grouping = false;
    int point = -1; // index of the point token
    int fractionPlaces = 0;
    bool placeholders = false;
};

// Appends the literal that starts at p[i] ("\x", "quoted" or one character); returns the
// index of its last character.
qsizetype readLiteral(QStringView p, qsizetype i, QString &out)
{
    if (p[i] == u'\\') {
        if (i + 1 < p.size())
            out += p[++i];
        return i;
    }
    if (p[i] == u'"') {
        // An unclosed quote runs to the end of the pattern. The index returned is then p.size(),
        // which still ends the caller's loop.
        qsizetype end = p.indexOf(u'"', i + 1);
        if (end < 0)
            end = p.size();
        out += p.mid(i + 1, end - i - 1);
        return end;
    }
    out += p[i];
    return i;
}

// Splits a number pattern into tokens. "#,##0.00" gives four whole places, the point at index 4
// and two fraction places, with grouping on; the comma leaves no token of its own.
NumberPattern parseNumberPattern(QStringView p)
{
    NumberPattern np;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'0' || c == u'#') {
            np.tokens.push_back({c == u'0' ? NumberToken::Zero : NumberToken::Hash, {}});
            np.placeholders = true;
            if (np.point >= 0)
                ++np.fractionPlaces;
        } else if (c == u'.' && np.point < 0) {
            // Only the first point separates the fraction; a later one falls through and is
            // printed as a literal.
            np.point = int(np.tokens.size());
            np.tokens.push_back({NumberToken::Point, {}});
        } else if (c == u',' && np.point < 0 && np.placeholders) {
            // A comma asks for grouping only after a digit place and before the point; elsewhere
            // it is a literal.
            np.grouping = true;
        } else {
            // Neighbouring literal characters share one token.
            if (np.tokens.empty() || np.tokens.back().kind != NumberToken::Literal)
                np.tokens.push_back({NumberToken::Literal, {}});
            i = readLiteral(p, i, np.tokens.back().text);
        }
    }
    return np;
}

QString grouped(const std::string &digits)
{
    QString out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes wherever a multiple of three digits remains: 1234567 gets one before
        // indexes 1 and 4, giving 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u'.';
        out += QChar(digits[i]);
    }
    return out;
}

// Rounds the number to the pattern's fraction places, assigns digits to the places in `shown`,
// then joins the tokens in order. 1234.5 through "#,##0.00" gives 1.234,50.
QString formatDecimal(Decimal d, QStringView pattern)
{
    const NumberPattern np = parseNumberPattern(pattern);
    // Done before any digit is placed, because a carry can add a whole digit (99.95 to one place
    // is 100,0) and a value that rounds to zero loses its sign here.
    d = detail::rounded(d, np.fractionPlaces, detail::Half::AwayFromZero);
    const auto &tokens = np.tokens;
    const int wholeEnd = np.point < 0 ? int(tokens.size()) : np.point;
    const auto isPlace = [&](int k) {
        return tokens[std::size_t(k)].kind == NumberToken::Zero
            || tokens[std::size_t(k)].kind == NumberToken::Hash;
    };

    std::vector<int> wholePlaces, fractionPlaces;
    for (int k = 0; k < int(tokens.size()); ++k) {
        if (isPlace(k))
            (k < wholeEnd ? wholePlaces : fractionPlaces).push_back(k);
    }
    // The leftmost 0 place sets the minimum, counting the # places to its right too: "#0#" shows
    // at least two digits, so 5 gives 05.
    std::size_t minDigits = 0;
    for (std::size_t k = 0; k < wholePlaces.size(); ++k) {
        if (tokens[std::size_t(wholePlaces[k])].kind == NumberToken::Zero) {
            minDigits = wholePlaces.size() - k;
            break;
        }
    }
    std::string digits = d.whole;
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');

    std::vector<QString> shown(tokens.size());
    QString wholeBeforePoint; // digits of a pattern without whole places
    if (wholePlaces.empty()) {
        // A pattern such as ".00" has no place for whole digits, so they are printed just before
        // the comma: 12.5 gives 12,50 and 0.5 gives ,50.
        wholeBeforePoint = np.grouping ? grouped(digits) : QString::fromLatin1(digits);
    } else if (np.grouping) {
        // With grouping, the first place takes the whole number and the other whole places stay
        // empty.
        shown[std::size_t(wholePlaces.front())] = grouped(digits);
    } else {
        // Right to left, one digit per place; the leftmost place takes what remains.
        std::size_t pos = digits.size();
        // Through "00-00", 1234 gives 12-34 and 12345 gives 123-45: no digit is lost when the
        // number is longer than the pattern.
        for (std::size_t k = wholePlaces.size(); k-- > 0;) {
            QString &out = shown[std::size_t(wholePlaces[k])];
            if (k == 0) {
                out = QString::fromLatin1(digits.substr(0, pos));
            } else if (pos > 0) {
                out = QChar(digits[--pos]);
            }
        }
    }

    std::string fraction = d.fraction;
    // Rounding left no more digits than there are places, so this only puts back the trailing
    // zeros that normalise() dropped.
    fraction.resize(fractionPlaces.size(), '0');
    std::size_t keep = fractionPlaces.size(); // trailing "#" places with a zero are left out
    // Stops at the first 0 place or non-zero digit from the right: 1.5 through "0.0##" gives 1,5.
    while (keep > 0 && tokens[std::size_t(fractionPlaces[keep - 1])].kind == NumberToken::Hash
           && fraction[keep - 1] == '0')
        --keep;
    for (std::size_t k = 0; k < keep; ++k)
        shown[std::size_t(fractionPlaces[k])] = QChar(fraction[k]);

    // A pattern of literals only is printed as it stands, without the number or its sign.
    if (!np.placeholders && np.point < 0) {
        QString out;
        for (const auto &t : tokens)
            out += t.text;
        return out;
    }
    // The sign goes before leading literals too: -5 through "N 0" gives -N 5.
    QString out = d.negative ? QStringLiteral("-") : QString();
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        switch (tokens[k].kind) {
        case NumberToken::Point:
            out += wholeBeforePoint;
            out += u',';
            break;
        case NumberToken::Literal:
            out += tokens[k].text;
            break;
        default:
            out += shown[k];
        }
    }
    return out;
}

// Plain text with the decimal comma; in exponent form when the value needs more than
// `significantDigits` whole digits or lies below 0.0001 (never with 0 digits given).
QString plainText(const Decimal &d, int significantDigits)
{
    if (d.isZero())
        return QStringLiteral("0");
    const int e = d.exponent();
    QString out = d.negative ? QStringLiteral("-") : QString();
    // With 15 digits, 123456789012345 has exponent 14 and is written out; exponent 15 switches
    // form.
    if (significantDigits == 0 || (e >= -4 && e < significantDigits)) {
        out += d.whole.empty() ? QStringLiteral("0") : QString::fromLatin1(d.whole);
        if (!d.fraction.empty())
            out += u',' + QString::fromLatin1(d.fraction);
        return out;
    }
    std::string digits = d.whole + d.fraction;
    // Zero has already returned, so both searches find a digit. 0.000012 leaves 12 with e = -5 and
    // is written 1,2E-05.
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    out += QChar(digits[0]);
    if (digits.size() > 1)
        out += u',' + QString::fromLatin1(digits.substr(1));
    out += e < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    out += QStringLiteral("%1").arg(e < 0 ? -e : e, 2, 10, QLatin1Char('0'));
    return out;
}

// ---- date patterns ----

const char16_t *const kMonths[] = {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio",
                                   u"julio", u"agosto", u"septiembre", u"octubre", u"noviembre",
                                   u"diciembre"};
const char16_t *const kMonthsShort[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                        u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
// Monday first, as QDate::dayOfWeek counts.
const char16_t *const kDays[] = {u"lunes", u"martes", u"miércoles", u"jueves",
                                 u"viernes", u"sábado", u"domingo"};
const char16_t *const kDaysShort[] = {u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"};

struct DateToken {
    char letter; // d m y h n s, or 0 for a literal
    int count;
    QString text;
};

// Joins a run of one letter, capital or small, into one token with its length: "dd/MM/yyyy" gives
// d2, m2 and y4 with literals between them.
std::vector<DateToken> parseDatePattern(QStringView p)
{
    std::vector<DateToken> tokens;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i].toLower();
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's') {
            qsizetype j = i;
            while (j + 1 < p.size() && p[j + 1].toLower() == c)
                ++j;
            tokens.push_back({char(c.unicode()), int(j - i + 1), {}});
            i = j;
        } else {
            if (tokens.empty() || tokens.back().letter != 0)
                tokens.push_back({0, 0, {}});
            i = readLiteral(p, i, tokens.back().text);
        }
    }
    return tokens;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Needs a valid date and time, which the public functions ensure: an invalid date has month and
// weekday 0, and the name tables would be read before their start.
QString formatDateTime(QDate date, QTime time, QStringView pattern)
{
    const std::vector<DateToken> tokens = parseDatePattern(pattern);
    // A month token means minutes right after an hour or right before seconds.
    const auto neighbour = [&](std::size_t k, int step) -> char {
        // Skips literals, so in "hh:mm" the colon does not hide the hour from the month token.
        // Gives 0 when no letter remains on that side.
        for (std::ptrdiff_t i = std::ptrdiff_t(k) + step; i >= 0 && i < std::ptrdiff_t(tokens.size());
             i += step) {
            if (tokens[std::size_t(i)].letter != 0)
                return tokens[std::size_t(i)].letter;
        }
        return 0;
    };
    QString out;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const DateToken &t = tokens[k];
        switch (t.letter) {
        case 0:
            out += t.text;
            break;
        case 'd':
            // Five letters or more print the whole short date through a nested call, so kShortDate
            // must not hold such a run itself.
            if (t.count == 1)
                out += QString::number(date.day());
            else if (t.count == 2)
                out += twoDigits(date.day());
            else if (t.count == 3)
                out += QString::fromUtf16(kDaysShort[date.dayOfWeek() - 1]);
            else if (t.count == 4)
                out += QString::fromUtf16(kDays[date.dayOfWeek() - 1]);
            else
                out += formatDateTime(date, time, kShortDate);
            break;
        case 'm':
            // In "dd/mm hh:mm" the first mm follows a day and is the month, while the second
            // follows an hour and is minutes. Three letters or more are a month name wherever they
            // stand.
            if (t.count <= 2 && (neighbour(k, -1) == 'h' || neighbour(k, 1) == 's'))
                out += t.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (t.count == 1)
                out += QString::number(date.month());
            else if (t.count == 2)
                out += twoDigits(date.month());
            else if (t.count == 3)
                out += QString::fromUtf16(kMonthsShort[date.month() - 1]);
            else
                out += QString::fromUtf16(kMonths[date.month() - 1]);
            break;
        case 'y':
            // A single y is the day of the year, 32 for 1 February; two or three give the last two
            // digits of the year.
            if (t.count == 1)
                out += QString::number(date.dayOfYear());
            else if (t.count <= 3)
                out += twoDigits(date.year() % 100);
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h':
            out += t.count == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            break;
        case 'n':
            // Minutes wherever it stands, so unlike m it needs no look at its neighbours.
            out += t.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case 's':
            out += t.count == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        }
    }
    return out;
}

// ---- pattern kinds ----

enum class PatternKind { Empty, Number, Date, Text };

// Decides what a pattern formats. A 0 or # settles it as a number at once; otherwise a text mark
// outranks date letters, and a pattern with neither counts as a number pattern.
PatternKind kindOf(QStringView p)
{
    if (p.isEmpty())
        return PatternKind::Empty;
    bool text = false, date = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'\\' || c == u'"') {
            QString ignored;
            // Quoted and escaped characters are passed over, so a word in quotes does not turn the
            // pattern into a date.
            i = readLiteral(p, i, ignored);
        } else if (c == u'0' || c == u'#') {
            return PatternKind::Number;
        } else if (c == u'@' || c == u'&' || c == u'!' || c == u'<' || c == u'>') {
            text = true;
        } else if (QStringView(u"dmyhnsDMYHNS").contains(c)) {
            date = true;
        }
    }
    return text ? PatternKind::Text : date ? PatternKind::Date : PatternKind::Number;
}

// The date given to a bare time, so date letters in its pattern print 30 December 1899.
const QDate kDayZero(1899, 12, 30);

} // namespace

QString formatNumber(double value, QStringView pattern)
{
    if (!std::isfinite(value))
        return {};
    if (pattern.isEmpty())
        return numberText(value);
    // Fifteen digits drop the binary tail of a double: 0.1 + 0.2 is formatted as 0.3.
    return formatDecimal(detail::fromDouble(value, 15), pattern);
}

QString formatSingle(float value, QStringView pattern)
{
    if (!std::isfinite(value))
        return {};
    if (pattern.isEmpty())
        return numberText(value);
    // A float widened to double would show digits it never held: 0.1f is 0.100000001490116 at 15
    // digits, but 0.1 at 7.
    return formatDecimal(detail::fromDouble(value, 7), pattern);
}

QString formatFixed(std::int64_t units, int decimals, QStringView pattern)
{
    // The amount never passes through a double, so large ones keep their last digit; 12345 units
    // with 2 decimals are 123,45.
    const Decimal d = detail::fromUnits(units, decimals);
    if (pattern.isEmpty())
        return plainText(d, 0);
    return formatDecimal(d, pattern);
}

QString formatInteger(std::int64_t value, QStringView pattern)
{
    return formatFixed(value, 0, pattern);
}

QString formatDecimalText(QStringView plainNumber, QStringView pattern)
{
    const auto d = detail::fromPlainText(plainNumber);
    // Text that is not a plain number comes back unchanged; one with a decimal comma counts as
    // such.
    if (!d)
        return plainNumber.toString();
    if (pattern.isEmpty())
        return plainText(*d, 0);
    return formatDecimal(*d, pattern);
}

QString formatDate(const QDateTime &value, QStringView pattern)
{
    if (!value.isValid())
        return {};
    return formatDateTime(value.date(), value.time(), pattern);
}

QString formatDate(QDate value, QStringView pattern)
{
    if (!value.isValid())
        return {};
    // A bare date is taken at midnight, so hour and minute letters print zeros.
    return formatDateTime(value, QTime(0, 0), pattern);
}

QString formatTime(QTime value, QStringView pattern)
{
    if (!value.isValid())
        return {};
    return formatDateTime(kDayZero, value, pattern);
}

// Puts the characters of the value into the @ and & places, from the right unless the pattern
// holds a !. A place left without a character prints a blank for @ and nothing for &.
QString formatText(QStringView value, QStringView pattern)
{
    struct Token {
        QChar place; // '@' or '&', or null for a literal
        QString text;
    };
    std::vector<Token> tokens;
    bool fromLeft = false;
    int letterCase = 0; // -1 small letters, 1 capitals
    std::vector<std::size_t> places;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'@' || c == u'&') {
            places.push_back(tokens.size());
            tokens.push_back({c, {}});
        } else if (c == u'!') {
            fromLeft = true;
        } else if (c == u'<' || c == u'>') {
            // The last mark wins and applies to the whole value, wherever it stands; literals keep
            // their case.
            letterCase = c == u'<' ? -1 : 1;
        } else {
            if (tokens.empty() || !tokens.back().place.isNull())
                tokens.push_back({QChar(), {}});
            i = readLiteral(pattern, i, tokens.back().text);
        }
    }
    const QString s = letterCase > 0 ? upper(value) : letterCase < 0 ? lower(value) : value.toString();
    // Without places the value comes first and the literals follow: "ab" through ">-x" gives AB-x.
    if (places.empty()) {
        QString out = s;
        for (const auto &t : tokens)
            out += t.text;
        return out;
    }
    const auto empty = [&](std::size_t k) {
        return tokens[places[k]].place == u'@' ? QStringLiteral(" ") : QString();
    };
    // From the left, the last place takes what remains: "abcd" through "!@-@" gives a-bcd.
    if (fromLeft) {
        qsizetype pos = 0;
        for (std::size_t k = 0; k < places.size(); ++k) {
            QString &out = tokens[places[k]].text;
            if (pos >= s.size())
                out = empty(k);
            else if (k + 1 == places.size())
                out = s.mid(pos);
            else
                out = s[pos++];
        }
    } else {
        // From the right, the first place takes what remains: "abcd" through "@-@" gives abc-d,
        // and "a" gives a blank, then -a.
        qsizetype pos = s.size();
        for (std::size_t k = places.size(); k-- > 0;) {
            QString &out = tokens[places[k]].text;
            if (pos <= 0)
                out = empty(k);
            else if (k == 0)
                out = s.left(pos);
            else
                out = s[--pos];
        }
    }
    QString out;
    for (const auto &t : tokens)
        out += t.text;
    return out;
}

QString format(const QVariant &value, QStringView pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    const PatternKind kind = kindOf(pattern);
    // A number or date through a text pattern: its plain text, then the pattern.
    const QStringView own = kind == PatternKind::Text ? QStringView() : pattern;
    // For a text pattern `own` is empty, so the typed functions return plain text, which is put
    // through the pattern here; otherwise their result is already final.
    const auto finish = [&](const QString &s) {
        return kind == PatternKind::Text ? formatText(s, pattern) : s;
    };
    // A number through a date pattern is a day number with the time as its fraction.
    const auto serialDate = [&](double serial) {
        // Rounding down leaves a fraction from 0 up to 1 for negative numbers as well: -1.25 is
        // day -2 and 0.75, which is 18:00.
        const double day = std::floor(serial);
        const QTime time = QTime(0, 0).addMSecs(int(std::llround((serial - day) * 86400000.0)));
        return formatDate(QDateTime(dateFromSerial(std::int64_t(day)), time), pattern);
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True counts as -1, so it prints as -1 through "0".
        return finish(formatInteger(value.toBool() ? -1 : 0, own));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        if (kind == PatternKind::Date)
            return serialDate(value.toDouble());
        return finish(formatInteger(value.toLongLong(), own));
    case QMetaType::Double:
    case QMetaType::Float:
        if (kind == PatternKind::Date)
            return serialDate(value.toDouble());
        // Kept apart from double so that it is shown with 7 digits instead of 15.
        if (value.typeId() == QMetaType::Float)
            return finish(formatSingle(value.toFloat(), own));
        return finish(formatNumber(value.toDouble(), own));
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        const int type = value.typeId();
        // The three types are brought to one QDateTime, so that the checks below need not tell
        // them apart; `type` is kept for the default forms.
        const QDateTime dt = type == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
            : type == QMetaType::QTime                ? QDateTime(kDayZero, value.toTime())
                                                      : value.toDateTime();
        if (!dt.isValid())
            return {};
        if (kind == PatternKind::Number) {
            // The reverse of serialDate: the time is added as a fraction of the day, 0.75 for
            // 18:00.
            const double serial =
                double(dateSerial(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            return formatNumber(serial, pattern);
        }
        if (kind == PatternKind::Date)
            return formatDate(dt, pattern);
        // Only text and empty patterns get this far. The value takes a default form by its type,
        // and a date and time at midnight is written as a date alone.
        if (type == QMetaType::QTime)
            return finish(formatTime(dt.time(), kLongTime));
        if (type == QMetaType::QDate || dt.time() == QTime(0, 0))
            return finish(formatDate(dt.date(), kShortDate));
        return finish(formatDate(dt, u"dd/mm/yyyy hh:mm:ss"));
    }
    default:
        break;
    }
    // For the remaining types the value's text is read as what the pattern expects; when it cannot
    // be read so, it is returned unchanged.
    const QString s = value.toString();
    switch (kind) {
    case PatternKind::Number:
        if (const auto n = toDouble(s))
            return formatNumber(*n, pattern);
        return s;
    case PatternKind::Date:
        if (const auto d = toDate(s))
            return formatDate(*d, pattern);
        return s;
    case PatternKind::Text:
        return formatText(s, pattern);
    case PatternKind::Empty:
        break;
    }
    return s;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    // The same 15 limits the digits kept and the whole digits written out, so no zeros are filled
    // in after them: 1e15 gives 1E+15.
    return plainText(detail::fromDouble(value, 15), 15);
}

QString numberText(float value)
{
    if (!std::isfinite(value))
        return {};
    // 16777216 needs eight whole digits, one more than the seven kept, and gives 1,677722E+07.
    return plainText(detail::fromDouble(value, 7), 7);
}

} // namespace text
