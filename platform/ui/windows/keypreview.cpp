/*
 * Puts one filter on a window and, as findChildren is recursive, on controls at any depth.
 */
#include "platform/ui/windows/keypreview.h"

#include <QWidget>

namespace ui {

void installKeyPreview(QWidget *window, QObject *filter)
{
    window->installEventFilter(filter);
    for (QWidget *w : window->findChildren<QWidget *>())
        w->installEventFilter(filter);
}

} // namespace ui
