#include "platform/report/format.h"

#include "platform/text/format.h"

namespace report {

QString formatValue(const Value &v, const QString &pattern)
{
    switch (v.kind()) {
    case ValueKind::Null: return {};
    case ValueKind::Text: return pattern.isEmpty() ? v.toText() : text::format(v.toText(), pattern);
    case ValueKind::Integer: return text::formatInteger(v.toInteger(), pattern);
    case ValueKind::Real: return text::formatNumber(v.toReal(), pattern);
    case ValueKind::Money:
        return text::formatFixed(v.toMoney().units(), 4, pattern.isEmpty() ? u"#,##0.00" : QStringView(pattern));
    case ValueKind::Date: return text::formatDate(v.toDate(), pattern.isEmpty() ? text::kShortDate : QStringView(pattern));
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
