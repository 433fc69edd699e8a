#include "platform/report/format.h"

#include "platform/text/format.h"

namespace report {

namespace {

// The two forms that nearly every report prints on every row, written directly: a long
// report spends its layout on them. Each gives what text::format gives for its pattern.

// "dd/mm/yyyy" of a valid date of the years 1 to 9999.
QString shortDate(QDate d)
{
    const int y = d.year(), m = d.month(), day = d.day();
    const char16_t out[10] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'/',
                              char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),   u'/',
                              char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                              char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar *>(out), 10);
}

// "#,##0.00" of an amount in ten-thousandths: cents rounded half away from zero, thousands
// grouped with points, the decimal comma; a minus sign unless it rounds to zero.
QString amount(qint64 units)
{
    const bool negative = units < 0;
    const quint64 magnitude = negative ? 0 - quint64(units) : quint64(units);
    const quint64 cents = (magnitude + 50) / 100;
    char16_t buffer[40];
    char16_t *end = buffer + 40, *p = end;
    *--p = char16_t(u'0' + cents % 10);
    *--p = char16_t(u'0' + cents / 10 % 10);
    *--p = u',';
    quint64 whole = cents / 100;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            *--p = u'.';
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole > 0);
    if (negative && cents > 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), end - p);
}

} // namespace

QString formatValue(const Value &v, const QString &pattern)
{
    switch (v.kind()) {
    case ValueKind::Null: return {};
    case ValueKind::Text: return pattern.isEmpty() ? v.toText() : text::format(v.toText(), pattern);
    case ValueKind::Integer: return text::formatInteger(v.toInteger(), pattern);
    case ValueKind::Real: return text::formatNumber(v.toReal(), pattern);
    case ValueKind::Money:
        if (pattern.isEmpty() || pattern == QLatin1String("#,##0.00"))
            return amount(v.toMoney().units());
        return text::formatFixed(v.toMoney().units(), 4, pattern);
    case ValueKind::Date:
        if ((pattern.isEmpty() || pattern == text::kShortDate) && v.toDate().isValid())
            return shortDate(v.toDate());
        return text::formatDate(v.toDate(), pattern.isEmpty() ? text::kShortDate : QStringView(pattern));
    case ValueKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!pattern.isEmpty())
            return text::formatDate(dt, pattern);
        if (dt.time() == QTime(0, 0))
            return text::formatDate(dt.date(), text::kShortDate);
        return text::formatDate(dt, u"dd/mm/yyyy hh:mm:ss");
    }
    case ValueKind::Logical: {
        const qsizetype semi = pattern.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            return v.toLogical() ? pattern.left(semi) : pattern.mid(semi + 1);
        if (!pattern.isEmpty())
            return text::formatInteger(v.toLogical() ? -1 : 0, pattern);
        return v.toLogical() ? QStringLiteral("Sí") : QStringLiteral("No");
    }
    }
    return {};
}

} // namespace report
