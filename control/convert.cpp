// Conversions of the field between Value, Text and VisualText.
#include "control/checks.h"
#include "control/core.h"
#include "control/rules.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velnod {

namespace {

// Compares with ASCII 0 to 9 on purpose: QChar::isDigit would also take the digits of other
// scripts, which the plain character comparisons of the key handling refuse.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// An invalid variant and one holding nullptr count as null. A null QString or an invalid QDate
// inside a variant does not: it goes on to the conversion of its type.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.metaType().id() == QMetaType::Nullptr;
}

// Bool is left out because its readings differ by target: variantText() writes it as a word,
// numberValueText() as -1 or 0.
bool isNumberVariant(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// A value of a type of the programs' own that converts to a number: the suite's amounts.
bool isOwnNumberVariant(const QVariant &v)
{
    // Ids from QMetaType::User up are registered by programs. Such a type needs a converter to
    // double; without one numberValueText() refuses the value.
    return v.metaType().id() >= QMetaType::User
        && QMetaType::canConvert(v.metaType(), QMetaType::fromType<double>());
}

bool isStringVariant(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// A number as text, whatever the locale: whole numbers as they are, floating-point values
// by their significant digits.
QString numberText(const QVariant &v)
{
    // Seven digits for a float hide the noise of widening it: 0.1f is 0.100000001... as a double
    // but reads 0.1 again at 7 digits.
    switch (v.metaType().id()) {
    case QMetaType::Double: return canonicalNumber(v.toDouble(), 15);
    case QMetaType::Float: return canonicalNumber(double(v.toFloat()), 7);
    // Unsigned types take their own path because the upper half of the 64-bit unsigned range does
    // not fit toLongLong().
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar: return QString::number(v.toULongLong());
    default: return QString::number(v.toLongLong());
    }
}

// Any value as the text the field receives.
QString variantText(const QVariant &v)
{
    if (isNumberVariant(v))
        return numberText(v);
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::QDate: return text::formatDate(v.toDate(), text::kShortDate);
    case QMetaType::QTime: return text::formatTime(v.toTime(), text::kLongTime);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString s = text::formatDate(dt.date(), text::kShortDate);
        // Midnight is taken as "no time given", so a date and time at 00:00:00 is written as the
        // date alone.
        if (dt.time() != QTime(0, 0))
            s += u' ' + text::formatTime(dt.time(), text::kLongTime);
        return s;
    }
    default: return v.toString();
    }
}

// A text that reads as a number: a sign, digits with points and commas, an exponent.
bool isNumericText(QStringView s)
{
    const QString t = trimBlanks(s);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    // At least one digit is required, so "-" or "." is no number, while "-1.234,5" passes.
    // Grouping is not checked here; numericValue() does the reading.
    bool digits = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i]))
            digits = true;
        else if (t[i] != u'.' && t[i] != u',')
            break;
    }
    if (!digits)
        return false;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        // An exponent letter must be followed by a digit: "1E5" and "1E+5" pass, "1E" and "1E+" do
        // not.
        const qsizetype first = i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        if (i == first)
            return false;
    }
    return i == t.size();
}

// A date and time gives its date and drops the time. Numbers are not taken as dates; they come
// back empty, which valueText() turns into marked zeros.
std::optional<QDate> variantDate(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        if (v.toDate().isValid())
            return v.toDate();
        return std::nullopt;
    case QMetaType::QDateTime:
        if (v.toDateTime().isValid())
            return v.toDateTime().date();
        return std::nullopt;
    default:
        if (isStringVariant(v))
            return text::toDate(v.toString());
        return std::nullopt;
    }
}

// A format has to match the whole text, so "9:05" fails "h:m:s" and is read by "h:m" with zero
// seconds. The single letters take hours and minutes written with one digit.
std::optional<QTime> timeOfText(const QString &s)
{
    for (const char *format : {"h:m:s", "h:m"}) {
        const QTime t = QTime::fromString(trimBlanks(s), QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

// A value with a date but no time stands for midnight. Strings are tried as a time first, then as
// a date, then as both together; numbers give no time.
std::optional<QTime> variantTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QTime:
        if (v.toTime().isValid())
            return v.toTime();
        return std::nullopt;
    case QMetaType::QDateTime:
        if (v.toDateTime().isValid())
            return v.toDateTime().time();
        return std::nullopt;
    case QMetaType::QDate:
        if (v.toDate().isValid())
            return QTime(0, 0);
        return std::nullopt;
    default:
        break;
    }
    if (!isStringVariant(v))
        return std::nullopt;
    const QString s = trimBlanks(v.toString());
    if (auto t = timeOfText(s))
        return t;
    if (text::isDate(s))
        return QTime(0, 0);
    // A date followed by a time.
    const qsizetype blank = s.lastIndexOf(u' ');
    // The split is at the last blank, so blanks inside the date do no harm. In "31/12/2020 9:30"
    // the blank is at index 10: the first 10 characters are tested as a date and "9:30" is read as
    // the time.
    if (blank > 0 && text::isDate(QStringView(s).left(blank)))
        return timeOfText(s.mid(blank + 1));
    return std::nullopt;
}

// Every character of `s` is a blank or one of `allowed` (ranges by character code).
bool matchesPattern(const QString &s, bool capitals, bool digits, QStringView others)
{
    for (QChar c : s) {
        // Small letters do not match, so callers convert to capitals first. An empty text matches,
        // and letters outside A to Z, such as Ñ, pass only through `others`.
        const bool ok = c == u' ' || (capitals && c >= u'A' && c <= u'Z')
            || (digits && isDigit(c)) || others.contains(c);
        if (!ok)
            return false;
    }
    return true;
}

// Rounded to `decimals` places with halves upward, as the value appears in 15 digits.
double roundHalfUp(double v, int decimals)
{
    // Infinity and NaN must leave here: they print without the 'e' that the search below counts on
    // finding.
    if (!std::isfinite(v) || v == 0)
        return v;
    char buf[64];
    // The point is moved by rewriting the exponent in the text, since multiplying would bring in
    // binary error. For 1.005 and 2 decimals, "1.00500000000000e+00" becomes "1.00500000000000e2",
    // read as 100.5; floor(101.0) is 101, and "101e-2" gives 1.01. As a double, 1.005 * 100 falls
    // just below 100.5 and would give 1.00.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    char *e = std::strchr(buf, 'e');
    const int exponent = std::atoi(e + 1);
    *e = '\0';
    std::snprintf(e, sizeof buf - size_t(e - buf), "e%d", exponent + decimals);
    const double scaled = std::strtod(buf, nullptr);
    if (std::fabs(scaled) >= 1e15)
        return v; // no places left to round at this magnitude
    // Upward means towards positive infinity, for negative values too: -2.5 becomes floor(-2.0),
    // that is -2.
    const double whole = std::floor(scaled + 0.5);
    std::snprintf(buf, sizeof buf, "%.0fe%d", whole, -decimals);
    return std::strtod(buf, nullptr);
}

// The number of a text written plainly ("-1234.5"), its exponent worked in; "" when the
// text holds no digits.
QString plainNumber(QStringView s)
{
    QString sign, digits;
    // `digits` collects the digits without the point, and pointAt is the number of them before it,
    // -1 while no point was met. An exponent then only has to shift pointAt.
    int pointAt = -1;
    bool any = false;
    qsizetype i = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        // Blanks are skipped wherever they stand, so "12 34" reads as 1234.
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if ((c == u'-' || c == u'+') && !any && sign.isEmpty() && pointAt < 0) {
            sign = c == u'-' ? QStringLiteral("-") : QStringLiteral("+");
        } else if (isDigit(c)) {
            digits += c;
            any = true;
        } else if (c == u'.' && pointAt < 0) {
            pointAt = int(digits.size());
        } else {
            // Reading stops at the first character that does not fit, a comma or a second point
            // included: "1.2.3" gives 1.2.
            break;
        }
    }
    if (!any)
        return QString();
    if (pointAt < 0)
        pointAt = int(digits.size());
    // An exponent followed by digits moves the point.
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        qsizetype j = i + 1;
        QString exp;
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            exp += s[j++];
        while (j < s.size() && isDigit(s[j]))
            exp += s[j++];
        bool ok = false;
        const int shift = exp.toInt(&ok);
        // An exponent without digits, or one of 400 and more, is ignored; the limit also bounds
        // the zeros added below. "1.5E3" has digits "15" and pointAt 1 + 3 = 4, giving "1500";
        // "1.5E-3" has pointAt -2, giving digits "0015" and "0.0015".
        if (ok && qAbs(shift) < 400)
            pointAt += shift;
    }
    if (pointAt < 0) {
        digits.prepend(QString(-pointAt, u'0'));
        pointAt = 0;
    } else if (pointAt > digits.size()) {
        digits.append(QString(pointAt - int(digits.size()), u'0'));
    }
    QString whole = digits.left(pointAt);
    QString fraction = digits.mid(pointAt);
    // A plus sign is dropped and an empty whole part becomes "0", so ".5" comes out as "0.5".
    // Leading zeros stay.
    QString out = (sign == QLatin1String("-") ? sign : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    return out;
}

// Judged on the text, so long numbers lose no digits in a double. "12.00" is whole, "12.01" is
// not. Expects the point notation plainNumber() writes.
bool isWhole(const QString &plain)
{
    const qsizetype point = plain.indexOf(u'.');
    if (point < 0)
        return true;
    for (qsizetype i = point + 1; i < plain.size(); ++i) {
        if (plain[i] != u'0')
            return false;
    }
    return true;
}

} // namespace

// --- Value ------------------------------------------------------------------------------------

QVariant Core::value() const
{
    const QString &t = buffer_;
    switch (dataType_) {
    case dtChar:
    case dtAlpha:
    case dtUChar: return dataOem_ ? text::ansiToOem(t) : t;
    case dtDate:
        // checkFullDate() has to come first: it vouches for eight digits that form a date, so the
        // pieces can be cut and read blindly. "31122020" gives year 2020, month 12, day 31.
        if (checkFullDate(t))
            return QDate(t.mid(4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
        return QVariant();
    case dtHour: {
        const QTime time = QTime::fromString(t.left(6), QStringLiteral("hhmmss"));
        if (time.isValid())
            return time;
        return QVariant();
    }
    case dtValNum: return fitToLength(canonicalNumber(numericValue(t)), length_);
    case dtBoolean: return t == QLatin1String("X");
    default: break;
    }
    // Rests on the order of the type constants: types numbered below dtByte and not handled above
    // return their text with its padding.
    if (dataType_ < dtByte)
        return t;
    // A blank number comes back as an empty variant, so callers can tell it from zero.
    if (isBlank(t))
        return QVariant();
    const double v = numericValue(t);
    switch (dataType_) {
    case dtByte:
        // The 16-bit conversion is wider than a byte, hence the second test: 256 fits 16 bits but
        // falls through and returns as a double.
        if (auto n = text::toInt16(v); n && *n >= 0 && *n <= 255)
            return int(*n);
        break;
    case dtInteger:
        if (auto n = text::toInt16(v))
            return QVariant::fromValue<short>(*n);
        break;
    case dtRecordKey:
    case dtLong:
        if (auto n = text::toInt32(v))
            return int(*n);
        break;
    case dtCurrency: return text::roundHalfEven(v, 4);
    case dtSingle: return float(v);
    default: break;
    }
    // A number beyond the range of its type comes back whole, as a double.
    return v;
}

// Numbers arrive here as text as well, so 1 gives "X" and 0 gives a blank. An unknown text still
// yields "X", but with `accepted` false, so setValue() marks the field.
QString Core::booleanValueText(const QVariant &v, bool &accepted) const
{
    accepted = true;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("X") : QStringLiteral(" ");
    const QString t = text::upper(variantText(v));
    if (t.size() == 1) {
        if (QStringView(u"1SVTX").contains(t[0]))
            return QStringLiteral("X");
        if (QStringView(u"0NF ").contains(t[0]))
            return QStringLiteral(" ");
    } else {
        for (const char *yes : {"TRUE", "VERDADERO", "SI"}) {
            if (t == QLatin1String(yes))
                return QStringLiteral("X");
        }
        for (const char *no : {"FALSE", "FALSO", "NO"}) {
            if (t == QLatin1String(no))
                return QStringLiteral(" ");
        }
    }
    accepted = false;
    return QStringLiteral("X");
}

// The value passes through text, is rounded to the field's decimals and is then tested against the
// range of the type. A refusal returns "0" with `accepted` false; types without a case of their
// own stay refused because `accepted` starts false.
QString Core::numberValueText(const QVariant &v, bool &accepted) const
{
    accepted = false;
    QString source;
    if (isNumberVariant(v))
        source = numberText(v);
    else if (isOwnNumberVariant(v))
        source = canonicalNumber(v.toDouble(), 15);
    else if (v.metaType().id() == QMetaType::Bool)
        source = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    else if (isStringVariant(v) && isNumericText(v.toString()))
        source = v.toString();
    else
        return QStringLiteral("0");

    // Rounding comes before the range tests, so they judge the number that will be stored. With a
    // scale of 0, 2.5 is already 3 when floor() is reached below.
    const double d = roundHalfUp(numericValue(source), effectiveScale());
    double w = numericValue(canonicalNumber(d));
    switch (dataType_) {
    case dtByte:
        w = std::round(w); // written with the pattern "000"
        accepted = -1 < w && w < 256;
        break;
    case dtRecordKey:
        w = std::floor(w);
        // The key must fit the cells of the field: with a length of 4 the largest is 9999.
        accepted = -1 < w && w <= std::pow(10.0, length_) - 1;
        break;
    case dtInteger:
        w = std::floor(w);
        accepted = -32769 < w && w < 32768;
        break;
    case dtLong:
        w = std::floor(w);
        accepted = std::fabs(w) < 2147483648.0;
        break;
    case dtCurrency: accepted = std::fabs(w) < 922337203685477.0; break;
    case dtSingle: {
        // Measured after narrowing, so a value too large for a float has become infinity and fails
        // the upper limit.
        const double f = std::fabs(double(float(w)));
        accepted = f == 0 || (f > 1.401298e-45 && f < 3.4e38);
        break;
    }
    case dtDouble: {
        const double f = std::fabs(w);
        accepted = f == 0 || (f > 4.94065645841247e-324 && f < 1.7976931348623e308);
        break;
    }
    // What counts is the written length, sign and point included: "-12.5" needs five cells.
    case dtValNum: accepted = canonicalNumber(w).size() <= length_; break;
    default: break;
    }
    if (!accepted)
        return QStringLiteral("0");
    return canonicalNumber(w);
}

// Turns a value into the form the buffer keeps: ddmmyyyy for dates, hhmmss for times, capitals for
// most text types. A refused value gives a harmless replacement and `accepted` false; padding to
// the field's length is left to setValue().
QString Core::valueText(const QVariant &v, bool &accepted) const
{
    accepted = true;
    switch (dataType_) {
    case dtChar:
    case dtUChar: {
        QString s = variantText(v);
        if (dataOem_)
            s = text::oemToAnsi(s);
        return dataType_ == dtUChar ? text::upper(s) : s;
    }
    case dtAlpha: {
        QString s = variantText(v);
        if (dataOem_)
            s = text::oemToAnsi(s);
        s = text::upper(s); // after the conversion, so OEM letters come out right
        accepted = matchesPattern(s, true, false, u"Ñ");
        // As many Zs as the text had characters take the place of a refused text, so no part of it
        // reaches the buffer.
        return accepted ? s : QString(s.size(), u'Z');
    }
    case dtAlphaNum:
    case dtNif:
    case dtAlphaNumKey:
    case dtNumKey:
    case dtNum:
    case dtFecha:
    case dtCCC: {
        const QString s = text::upper(variantText(v));
        // Uses the order of the type constants: the types up to dtAlphaNumKey take letters, the
        // later ones in this group only digits and blanks. The two key types also take "+".
        const bool capitals = dataType_ <= dtAlphaNumKey;
        const QStringView others = dataType_ == dtAlphaNumKey || dataType_ == dtNumKey ? u"+" : u"";
        accepted = matchesPattern(s, capitals, true, others);
        return accepted ? s : QString(s.size(), u'0');
    }
    case dtDate:
        if (const auto d = variantDate(v))
            return d->toString(QStringLiteral("ddMMyyyy"));
        accepted = false;
        return QStringLiteral("00000000");
    case dtHour:
        if (const auto t = variantTime(v))
            return t->toString(QStringLiteral("hhmmss"));
        accepted = false;
        return QStringLiteral("000000");
    case dtBoolean: return booleanValueText(v, accepted);
    default: return numberValueText(v, accepted);
    }
}

// Ignored outside user mode. The order of the steps matters: the old marks go first, then the
// buffer is replaced, the change is raised, and the checks run before drawing because they may
// rewrite the buffer.
void Core::setValue(const QVariant &v)
{
    if (!host_.userMode())
        return;
    const bool null = isNull(v);
    // Thrown before any member is changed, so the field keeps its content when Null is refused.
    if (null && (dataType_ <= dtCCC || dataType_ == dtUChar))
        throw PropertyError(PropertyError::InvalidUseOfNull);
    errorMark_ = MarkNone;
    // An empty text clears a date, time, number or yes/no field without marking it.
    const bool clearing = !null && dataType_ >= dtDate && dataType_ != dtUChar
        && isStringVariant(v) && isBlank(v.toString());
    QString s;
    if (!clearing) {
        bool accepted = true;
        s = null ? QString() : valueText(v, accepted);
        if (null) {
            // Null is no date, time, number or yes/no mark: the replacement text, marked.
            s = dataType_ == dtDate ? QStringLiteral("00000000")
                : dataType_ == dtHour ? QStringLiteral("000000")
                : dataType_ == dtBoolean ? QStringLiteral("X")
                : QStringLiteral("0");
            accepted = false;
        }
        if (!accepted)
            errorMark_ = MarkWholeText;
    }
    buffer_ = fitToLength(s, length_);
    // A field emptied or refilled from code takes what is typed next where its text ends.
    caretPos_ = qMin(caretPos_, trimmedLength(buffer_));
    // Both belong to the text just replaced: the century of a year typed with four digits, and the
    // sign that the content is a default.
    century_.clear();
    prefilled_ = false;
    raiseChange();
    // A marked value is not checked again, because validateOnExit() starts by clearing errorMark_.
    // A cleared field is skipped too, otherwise a mandatory one would report an error for being
    // emptied from code.
    if (errorMark_ == MarkNone && !clearing)
        validateOnExit();
    drawField(visualText());
    notify("Value");
    infoText_.clear();
}

void Core::setPrefilledValue(const QVariant &v)
{
    setValue(v);
    if (!host_.userMode())
        return;
    // Set after setValue(), which resets it. Without focus the selection waits for focusEntry().
    prefilled_ = true;
    if (hasFocus_) {
        selectWhole();
        repaintBuffer();
    }
}

// --- VisualText -------------------------------------------------------------------------------

QString Core::expandShortDate(const QString &s, short mode) const
{
    if (isBlank(s))
        return QString();
    // Starts from 20yy: "151220" becomes "15/12/2020". The two characters at index 6 are the
    // century that the cases below replace.
    QString r = s.mid(0, 2) + u'/' + s.mid(2, 2) + QStringLiteral("/20") + s.right(2);
    qint64 days = 0;
    // An impossible date leaves `days` at 0, as if it were today.
    if (checkFullDate(QString(r).remove(u'/')))
        days = host_.today().daysTo(QDate(r.mid(6).toInt(), r.mid(3, 2).toInt(), r.left(2).toInt()));
    const auto century = [&r](QStringView c) { r.replace(6, 2, c.toString()); };
    switch (mode) {
    case AnyValue:
        // Years 80 to 99 belong to the 1900s: "311285" becomes 31/12/1985, "311279" stays 2079.
        if (numericValue(s.right(2)) > 79)
            century(u"19");
        break;
    case PositiveOnly:
        // A date already past moves a century ahead: on 1 March 2024, "010120" reads 01/01/2120.
        // NegativeOnly does the reverse, so "010150" reads 01/01/1950.
        if (days < 0)
            century(u"21");
        break;
    case NegativeOnly:
        if (days > 0)
            century(u"19");
        break;
    case NoZero:
        if (days == 0)
            return QString();
        break;
    default: break;
    }
    return r;
}

QString Core::formatNumberText(const QString &t) const
{
    // The number is kept as text and goes through a double only when it must be rounded, so long
    // numbers keep their digits.
    QString plain = plainNumber(t);
    if (plain.isEmpty())
        plain = QStringLiteral("0");
    // The value in its type's kind: whole types hold whole numbers, amounts four decimals.
    switch (dataType_) {
    case dtInteger:
    case dtLong:
        if (!isWhole(plain))
            plain = canonicalNumber(text::roundHalfEven(numericValue(plain), 0));
        break;
    case dtCurrency:
        if (plain.indexOf(u'.') >= 0 && plain.size() - plain.indexOf(u'.') - 1 > 4)
            plain = plainNumber(canonicalNumber(text::roundHalfEven(numericValue(plain), 4)));
        break;
    default: break;
    }
    const int scale = effectiveScale();
    QString pattern = QStringLiteral("###,###,###,###,###,##0");
    // Decimals are shown only if one of them is not zero: with scale 2, "12.00" shows as 12 and
    // "12.50" with both decimals. Above 1e14 the whole pattern is used.
    if (scale > 0 && !isWhole(plain) && !(numericValue(plain) > 1e14))
        pattern = QStringLiteral("###,###,###,###,##0.") + QString(scale, u'0');
    const QString formatted = trimBlanks(text::formatDecimalText(plain, pattern));
    // Adds room for the thousands separators, one for three whole digits. Length 10 and scale 2
    // leave 10 - 2 - 1 = 7 whole cells, so 2 separators and a width of 12.
    const int room = (length_ - scale - (scale > 0 ? 1 : 0)) / 3;
    return text::fitRight(formatted, length_ + room);
}

// Gives the text shown while the field is not being edited; an empty argument means the buffer. A
// blank mandatory field shows "Null".
QString Core::visualText(const QString &txt) const
{
    const QString t = txt.isEmpty() ? buffer_ : txt;
    if (isBlank(t))
        return dataOptional_ ? t : QStringLiteral("Null");
    switch (dataType_) {
    case dtFecha: return expandShortDate(t, dataRange_);
    case dtDate:
    case dtHour:
    case dtCCC: return displayText(dataType_, t);
    case dtByte: return text::formatNumber(numericValue(t), u"000");
    case dtRecordKey: {
        // Filled with zeros to the field's length: 42 in a field of 5 shows 00042. A key beyond 32
        // bits is shown as typed.
        if (const auto n = text::toInt32(numericValue(t)))
            return text::formatInteger(*n, QString(length_, u'0'));
        return t;
    }
    default:
        if (isNumericType(dataType_))
            return formatNumberText(t);
        return t;
    }
}

} // namespace velnod
