/*
 * Turns a report value into a number or a plain string, and puts two values of possibly different
 * kinds in order. The comparison tries the rules for matching kinds first and falls back on the
 * string form, so both conversions also decide how mixed kinds sort.
 */
#include "platform/report/value.h"

#include "platform/db/collation.h"

namespace report {

double Value::asDouble() const
{
    switch (kind()) {
    case ValueKind::Integer: return double(toInteger());
    case ValueKind::Real: return toReal();
    case ValueKind::Money: return toMoney().toDouble();
    case ValueKind::Logical: return toLogical() ? -1 : 0;
    // Text, dates and null give 0 too; compare() keeps them out by testing numeric() first.
    default: return 0;
    }
}

QString Value::raw() const
{
    switch (kind()) {
    case ValueKind::Null: return {};
    case ValueKind::Text: return toText();
    case ValueKind::Integer: return QString::number(toInteger());
    // Seventeen significant digits let a double be read back unchanged; 0.1 becomes
    // 0.10000000000000001.
    case ValueKind::Real: return QString::number(toReal(), 'g', 17);
    case ValueKind::Money: return toMoney().toString();
    case ValueKind::Date: return toDate().toString(Qt::ISODate);
    case ValueKind::DateTime: return toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case ValueKind::Logical: return toLogical() ? QStringLiteral("-1") : QStringLiteral("0");
    }
    return {};
}

namespace {
bool numeric(ValueKind k)
{
    return k == ValueKind::Integer || k == ValueKind::Real || k == ValueKind::Money
        || k == ValueKind::Logical;
}
template <class T>
int order(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }
} // namespace

int Value::compare(const Value &a, const Value &b)
{
    const ValueKind ka = a.kind(), kb = b.kind();
    // Null flags as 0 and the rest as 1, so null sorts first and two nulls are equal.
    if (ka == ValueKind::Null || kb == ValueKind::Null)
        return order(int(ka != ValueKind::Null), int(kb != ValueKind::Null));
    if (ka == ValueKind::Money && kb == ValueKind::Money)
        return order(a.toMoney(), b.toMoney());
    if (ka == ValueKind::Integer && kb == ValueKind::Integer)
        return order(a.toInteger(), b.toInteger());
    // Mixed numeric kinds meet as doubles: a true logical is -1, so it sorts before integer 0.
    if (numeric(ka) && numeric(kb))
        return order(a.asDouble(), b.asDouble());
    if (ka == ValueKind::Date && kb == ValueKind::Date)
        return order(a.toDate(), b.toDate());
    if ((ka == ValueKind::Date || ka == ValueKind::DateTime)
        && (kb == ValueKind::Date || kb == ValueKind::DateTime)) {
        // A plain date counts as the first moment of its day in local time.
        const QDateTime da = ka == ValueKind::Date ? a.toDate().startOfDay() : a.toDateTime();
        const QDateTime db = kb == ValueKind::Date ? b.toDate().startOfDay() : b.toDateTime();
        return order(da, db);
    }
    // Texts in Spanish order (accents after the plain letter, "ñ" after "n"); case breaks ties.
    const int c = db::compareSpanish(a.raw(), b.raw());
    return c ? (c < 0 ? -1 : 1) : order(a.raw(), b.raw());
}

} // namespace report
