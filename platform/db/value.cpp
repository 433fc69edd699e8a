/*
 * Fills the five stored forms held in data_ from dates, times and QVariant values, and reads a
 * stored form back as the type a caller asks for. The reading methods switch on type(), which is
 * the index of the variant, so the Type enum and the variant's alternatives must keep the same
 * order. dateText and dateTimeText write fixed positions that isoDate and toDateTime read back, so
 * the two sides have to change together. A form with no reading as the wanted type gives zero,
 * empty or invalid, while a number too large for an integer throws.
 */
#include "platform/db/value.h"

#include <cmath>

namespace db {

namespace {

// Text that is a plain number ("12", "-3.5", " 7 "), as SQLite would read it.
std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int64_t roundHalfEven(double d)
{
    // The upper bound is 2^63, one past the largest integer, hence >=, while -2^63 itself fits.
    // The test must come before the cast, which is undefined for NaN or a value out of range.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        throw Error(Error::Overflow, QStringLiteral("Desbordamiento"));
    return std::int64_t(std::nearbyint(d)); // default rounding mode: to nearest, ties to even
}

} // namespace

namespace {

// Fixed-width digits, written by hand: date formatting runs once per bound date.
void put(QChar *&out, int value, int width)
{
    // Fills from the right, so 7 in width 2 becomes "07". The pointer is a reference and ends just
    // past the field, ready for the separator.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

} // namespace

QString dateText(const QDate &date)
{
    // put keeps only the low four digits of a year, so years outside its range are left to Qt.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return date.toString(Qt::ISODate);
    // The buffer starts with no defined content; 4 + 1 + 2 + 1 + 2 characters fill all ten.
    QString text(10, Qt::Uninitialized);
    QChar *out = text.data();
    int y, m, d;
    date.getDate(&y, &m, &d);
    put(out, y, 4);
    *out++ = u'-';
    put(out, m, 2);
    *out++ = u'-';
    put(out, d, 2);
    return text;
}

QString dateTimeText(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    QString text = dateText(dateTime.date());
    const qsizetype at = text.size();
    text.resize(at + 9);
    // Taken after resize, which may move the buffer. The nine new characters are a space and
    // HH:MM:SS; milliseconds are dropped.
    QChar *out = text.data() + at;
    *out++ = u' ';
    put(out, t.hour(), 2);
    *out++ = u':';
    put(out, t.minute(), 2);
    *out++ = u':';
    put(out, t.second(), 2);
    return text;
}

Value::Value(const QDate &date)
{
    if (date.isValid())
        data_ = dateText(date);
}

Value::Value(const QDateTime &dateTime)
{
    if (dateTime.isValid())
        data_ = dateTimeText(dateTime);
}

Value Value::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return std::int64_t(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        break;
    }
    // The id of Money is given at run time, so it cannot be a case label above.
    if (v.typeId() == qMetaTypeId<Money>())
        return v.value<Money>();
    // A type with no text conversion ends as empty text, which is not the same as null.
    return v.toString();
}

std::int64_t Value::toInteger() const
{
    switch (type()) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return std::get<std::int64_t>(data_);
    case Type::Real:
        return roundHalfEven(std::get<double>(data_));
    case Type::Text: {
        const QString &t = std::get<QString>(data_);
        bool ok = false;
        // Whole numbers are tried first because a double holds only 53 bits exactly: a long
        // integer would lose its last digits. "2.5" then goes through numberIn and gives 2, "abc"
        // gives 0.
        const qint64 n = t.trimmed().toLongLong(&ok);
        if (ok)
            return n;
        const auto d = numberIn(t);
        return d ? roundHalfEven(*d) : 0;
    }
    case Type::Blob:
        return 0;
    }
    return 0;
}

double Value::toReal() const
{
    switch (type()) {
    case Type::Integer:
        return double(std::get<std::int64_t>(data_));
    case Type::Real:
        return std::get<double>(data_);
    case Type::Text:
        return numberIn(std::get<QString>(data_)).value_or(0.0);
    default:
        return 0.0;
    }
}

QString Value::toText() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(std::get<std::int64_t>(data_));
    case Type::Real:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as "0.3".
        return QString::number(std::get<double>(data_), 'g', 15);
    case Type::Text:
        return std::get<QString>(data_);
    case Type::Blob:
        return QString::fromUtf8(std::get<QByteArray>(data_));
    }
    return {};
}

Money Value::toMoney() const
{
    switch (type()) {
    case Type::Integer:
        return Money::fromInt(std::get<std::int64_t>(data_));
    case Type::Real:
        return Money::fromDouble(std::get<double>(data_));
    case Type::Text:
        return Money::fromText(std::get<QString>(data_)).value_or(Money());
    default:
        return {};
    }
}

bool Value::toLogical() const
{
    switch (type()) {
    case Type::Integer:
        return std::get<std::int64_t>(data_) != 0;
    case Type::Real:
        return std::get<double>(data_) != 0.0;
    case Type::Text:
        return numberIn(std::get<QString>(data_)).value_or(0.0) != 0.0;
    default:
        return false;
    }
}

namespace {

// The date of "YYYY-MM-DD" at the start of `t`. The stored form is read digit by digit (lists
// and reports read many thousands); anything else goes through QDate's own reading.
QDate isoDate(const QString &t)
{
    if (t.size() >= 10) {
        // Accepts ASCII digits only and stops at the first other character, leaving a partial
        // value that the caller discards.
        const auto digits = [&t](qsizetype from, qsizetype n, int &value) {
            value = 0;
            for (qsizetype i = from; i < from + n; ++i) {
                const char16_t c = t[i].unicode();
                if (c < u'0' || c > u'9')
                    return false;
                value = value * 10 + (c - u'0');
            }
            return true;
        };
        int y = 0, m = 0, d = 0;
        // Characters after the tenth are ignored, so a stored date and time gives its date. QDate
        // itself turns month 13 or 30 February into an invalid date.
        if (t[4] == u'-' && t[7] == u'-' && digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d))
            return y > 0 ? QDate(y, m, d) : QDate();
    }
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QDate Value::toDate() const
{
    if (type() != Type::Text)
        return {};
    return isoDate(std::get<QString>(data_));
}

QDateTime Value::toDateTime() const
{
    if (type() != Type::Text)
        return {};
    const QString &t = std::get<QString>(data_);
    const QDate date = isoDate(t);
    if (!date.isValid())
        return {};
    if (t.size() <= 10)
        return QDateTime(date, QTime(0, 0));
    // Starts at 11 to skip the separator at position 10, whichever it is, and takes eight
    // characters, so fractions of a second are ignored. An unreadable time makes the whole result
    // invalid instead of midnight.
    const QTime time = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QByteArray Value::toBlob() const
{
    switch (type()) {
    case Type::Blob:
        return std::get<QByteArray>(data_);
    case Type::Text:
        return std::get<QString>(data_).toUtf8();
    default:
        return {};
    }
}

QVariant Value::toVariant() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        // std::int64_t may be long where qint64 is long long; the cast fixes the type the QVariant
        // reports.
        return QVariant::fromValue(qint64(std::get<std::int64_t>(data_)));
    case Type::Real:
        return std::get<double>(data_);
    case Type::Text:
        return std::get<QString>(data_);
    case Type::Blob:
        return std::get<QByteArray>(data_);
    }
    return {};
}

} // namespace db
