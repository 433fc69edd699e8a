/*
 * Builds a number digit by digit from trimmed text, capping it at each step so it cannot overflow.
 */
#include "billing/remittances/valornumerico.h"

#include <algorithm>

namespace billing {

std::int64_t ValorNumerico(const QString &campo)
{
    std::int64_t n = 0;
    for (QChar c : campo.trimmed()) {
        if (c < u'0' || c > u'9')
            break;
        n = std::min<std::int64_t>(n * 10 + (c.unicode() - u'0'), 999999999999LL);
    }
    return n;
}

} // namespace billing
