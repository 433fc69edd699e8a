/*
 * Gives access to the current date and time through a service; today() derives from now(), so an
 * implementation overrides now() alone.
 */
#pragma once
#include "platform/ui/service.h"

#include <QDate>
#include <QDateTime>

namespace ui {

// The clock: "today" and "now" in local time.
class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

inline ClockService &clock() { return Service<ClockService>::get(); }
inline QDate today() { return clock().today(); }
inline QDateTime now() { return clock().now(); }

} // namespace ui

// Declared here so that including files use this specialisation instead of instantiating the
// template.
template <>
ui::ClockService &ui::Service<ui::ClockService>::fallback();
