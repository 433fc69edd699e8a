/*
 * Keeps reset callbacks in one list and runs them in registration order.
 */
#include "common/reinicioprograma.h"

#include <vector>

namespace {
std::vector<std::function<void()>> &reinicios()
{
    // Built on first use, because registrations during static initialisation may precede this
    // file's own.
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

void AlReiniciarPrograma(std::function<void()> reinicio) { reinicios().push_back(std::move(reinicio)); }

void ReiniciarRegistrados()
{
    for (const std::function<void()> &r : reinicios())
        r();
}
