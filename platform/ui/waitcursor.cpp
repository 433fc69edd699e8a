#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QCursor>

namespace ui {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { restore(); }

void WaitCursor::restore()
{
    if (active_) {
        active_ = false;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace ui
