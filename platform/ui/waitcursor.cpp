/*
 * Pushes a wait cursor on Qt's override stack and pops it exactly once, in restore() or the
 * destructor.
 */
#include "platform/ui/waitcursor.h"

#include <QGuiApplication>
#include <QCursor>

namespace ui {

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { restore(); }

void WaitCursor::restore()
{
    if (active_) {
        active_ = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace ui
