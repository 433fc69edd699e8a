#include "platform/db/schema.h"

namespace db {

namespace {

// "TEXT(50)", "TEXT (50)" → 50; anything else → -1.
int textLength(QStringView upper)
{
    if (!upper.startsWith(u"TEXT"))
        return -1;
    QStringView rest = upper.mid(4).trimmed();
    if (rest.isEmpty())
        return 255; // a text column without a size holds 255 characters
    if (!rest.startsWith(u'(') || !rest.endsWith(u')'))
        return -1;
    bool ok = false;
    const int n = rest.mid(1, rest.size() - 2).trimmed().toInt(&ok);
    return ok && n > 0 ? n : -1;
}

} // namespace

ColumnType typeFromDeclared(QStringView declared, bool counter)
{
    if (counter)
        return {ColumnKind::Counter, 0};
    const QString upper = declared.trimmed().toString().toUpper();
    if (upper.startsWith(u"MEMO"))
        return {ColumnKind::Memo, 0};
    const int length = textLength(upper);
    if (length > 0)
        return {ColumnKind::Text, length};
    static const struct {
        const char16_t *word;
        ColumnKind kind;
    } words[] = {
        {u"COUNTER", ColumnKind::Counter}, {u"LONG", ColumnKind::Long},
        {u"INTEGER", ColumnKind::Integer}, {u"SINGLE", ColumnKind::Single},
        {u"CURRENCY", ColumnKind::Currency}, {u"DATE", ColumnKind::Date},
        {u"LOGICAL", ColumnKind::Logical},
    };
    for (const auto &w : words)
        if (upper == QStringView(w.word))
            return {w.kind, 0};
    return {};
}

ColumnType typeFromWord(QStringView typeWord)
{
    return typeFromDeclared(typeWord);
}

QString columnDefinition(QStringView typeWord)
{
    const QString word = typeWord.trimmed().toString();
    switch (typeFromWord(word).kind) {
    case ColumnKind::Counter:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnKind::Logical:
        return QStringLiteral("LOGICAL NOT NULL DEFAULT 0");
    case ColumnKind::Text:
        return word + QStringLiteral(" COLLATE NOCASE");
    case ColumnKind::Memo:
        return QStringLiteral("MEMO TEXT COLLATE NOCASE");
    default:
        return word;
    }
}

QString quoteName(QStringView name)
{
    QString quoted = name.toString();
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace db
