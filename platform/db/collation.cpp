/*
 * Orders two strings in one pass over per-character weights: the first difference in primary
 * weight decides, then the length, then the first difference in accents. compareSpanish takes the
 * weights of codes below 0x250 from a table filled on first use and has the others computed on
 * each call.
 */
#include "platform/db/collation.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

namespace db {

namespace {

struct Weight {
    std::uint32_t primary;
    std::uint8_t secondary; // 0 unaccented, 1 accented
};

// The class sits above the low 24 bits, so it outranks the character's own value in a comparison.
enum : std::uint32_t { Signs = 0u << 24, Digits = 1u << 24, Latin = 2u << 24, Letters = 3u << 24 };

Weight compute(char32_t c)
{
    const char32_t lower = QChar::toLower(c);
    // Tested before the decomposition, which would turn it into an accented "n". Doubling leaves
    // the odd places free: "n" is 26, "ñ" 27 and "o" 28.
    if (lower == U'ñ')
        return {Latin | (('n' - 'a') * 2 + 1), 0};
    char32_t base = lower;
    std::uint8_t accent = 0;
    if (QChar::decompositionTag(lower) == QChar::Canonical) {
        const QString d = QChar::decomposition(lower);
        if (!d.isEmpty()) {
            base = d.at(0).unicode();
            accent = 1;
        }
    }
    if (base >= 'a' && base <= 'z')
        return {Latin | ((base - 'a') * 2), accent};
    if (QChar::isDigit(base))
        return {Digits | std::uint32_t(QChar::digitValue(base)), 0};
    if (QChar::isLetter(base))
        return {Letters | base, accent};
    return {Signs | base, 0};
}

// Precomputed for the Latin range, where nearly every character of the programs' data lies.
const std::array<Weight, 0x250> &latinTable()
{
    static const auto table = [] {
        std::array<Weight, 0x250> t{};
        for (char32_t c = 0; c < t.size(); ++c)
            t[c] = compute(c);
        return t;
    }();
    return table;
}

Weight weightOf(char16_t c)
{
    return c < 0x250 ? latinTable()[c] : compute(c);
}

} // namespace

int compareSpanish(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    int accents = 0; // first difference in accents, used only when the letters are equal
    for (qsizetype i = 0; i < n; ++i) {
        const Weight wa = weightOf(a[i].unicode()), wb = weightOf(b[i].unicode());
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (accents == 0 && wa.secondary != wb.secondary)
            accents = wa.secondary < wb.secondary ? -1 : 1;
    }
    // The length goes before the accents, so "más" sorts before "masa".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return accents;
}

} // namespace db
