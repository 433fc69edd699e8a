/*
 * Backs the clock service with the system time, through one object created on first use.
 */
#include "platform/ui/clock.h"

namespace ui {

namespace {
class SystemClock final : public ClockService {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
} // namespace

template <>
ClockService &Service<ClockService>::fallback()
{
    static SystemClock s;
    return s;
}

} // namespace ui
