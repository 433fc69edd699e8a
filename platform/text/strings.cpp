/*
 * Changes case, trims, pads and blanks text, returning a new string each time. upper and lower
 * share mapChars, which replaces characters one for one. Widths and lengths count UTF-16 units.
 */
#include "platform/text/strings.h"

#include "platform/text/codepage.h"

namespace text {
namespace {

// Walks the text by code point, so that a surrogate pair is mapped as one character; a lone
// surrogate is mapped as the single unit it is.
template <class Map>
QString mapChars(QStringView s, Map map)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        const char32_t ch = pair ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
        char32_t mapped = map(ch);
        // A mapping that would turn one unit into two, or two into one, is dropped to keep the
        // length.
        const bool keepsWidth = QChar::requiresSurrogates(mapped) == pair;
        // Only characters that start inside the code page are held there; others, such as Greek
        // letters, change case freely.
        const bool leavesAnsi = byteOfChar(ch, CodePage::Windows1252) >= 0
            && byteOfChar(mapped, CodePage::Windows1252) < 0;
        if (!keepsWidth || leavesAnsi)
            mapped = ch;
        if (pair) {
            out.append(QChar::highSurrogate(mapped));
            out.append(QChar::lowSurrogate(mapped));
        } else {
            out.append(QChar(char16_t(mapped)));
        }
        i += pair ? 2 : 1;
    }
    return out;
}

} // namespace

QString upper(QStringView s)
{
    return mapChars(s, [](char32_t c) { return QChar::toUpper(c); });
}

QString lower(QStringView s)
{
    return mapChars(s, [](char32_t c) { return QChar::toLower(c); });
}

QString trimLeft(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] == u' ')
        ++b;
    return s.mid(b).toString();
}

QString trimRight(QStringView s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    return s.left(e).toString();
}

QString trim(QStringView s)
{
    // The temporary from trimRight lives until trimLeft has copied its result out of it.
    return trimLeft(trimRight(s));
}

QString fitLeft(QStringView s, int width)
{
    if (width <= 0)
        return {};
    if (s.size() >= width)
        return s.left(width).toString();
    return s.toString() + QString(width - s.size(), u' ');
}

QString fitRight(QStringView s, int width)
{
    if (width <= 0)
        return {};
    if (s.size() >= width)
        return s.left(width).toString();
    return QString(width - s.size(), u' ') + s.toString();
}

QString blankControls(QStringView s)
{
    QString out = s.toString();
    // Control characters are single UTF-16 units and never halves of a pair, so testing unit by
    // unit is enough.
    for (QChar &c : out)
        if (isControl(c.unicode()))
            c = u' ';
    return out;
}

} // namespace text
