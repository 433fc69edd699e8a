/*
 * Runs the event loop at the first call, then only once the interval has passed since the last run
 * ended.
 */
#include "platform/ui/spacedevents.h"

#include <QCoreApplication>

namespace ui {

void SpacedEvents::operator()()
{
    if (last_.isValid() && last_.elapsed() < intervalMs_)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(flags_);
    last_.start();
}

} // namespace ui
