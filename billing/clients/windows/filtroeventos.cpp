#include "billing/clients/windows/filtroeventos.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace billing {

QKeyEvent *TeclaPrevia(QWidget *ventana, QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride)
        return nullptr;
    auto *w = qobject_cast<QWidget *>(objeto);
    if (!w || (w != ventana && !ventana->isAncestorOf(w)))
        return nullptr;
    // A key passed on from a control to its container has been seen already.
    QWidget *foco = ventana->window()->focusWidget();
    if (foco && foco != w && w->isAncestorOf(foco))
        return nullptr;
    return static_cast<QKeyEvent *>(evento);
}

} // namespace billing
