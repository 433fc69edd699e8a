/*
 * Measures and sets a window's outer size, whether it sits in a QMdiSubWindow or stands alone, and
 * passes on the resizes and activation of the subwindow around it. Marco picks the widget that
 * counts as the frame, and the size methods work on that choice at each call, so a window may
 * change parent between calls.
 */
#include "billing/clients/windows/marcoexterior.h"

#include "billing/clients/windows/filtroeventos.h"
#include "platform/ui/twips.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace billing {

namespace {
QSize enPixeles(const QSize &twips) { return {ui::twipsToPixelsX(twips.width()), ui::twipsToPixelsY(twips.height())}; }
} // namespace

QWidget *MarcoExterior::Marco() const
{
    auto *sub = qobject_cast<QMdiSubWindow *>(ventana_->parentWidget());
    return sub ? static_cast<QWidget *>(sub) : ventana_->window();
}

QSize MarcoExterior::Tamano() const
{
    const QWidget *m = Marco();
    // A subwindow draws its own frame inside its size, while the system's frame lies outside a
    // top-level widget's size.
    const QSize exterior = m->isWindow() ? m->frameGeometry().size() : m->size();
    return {ui::pixelsToTwipsX(exterior.width()), ui::pixelsToTwipsY(exterior.height())};
}

bool MarcoExterior::Redimensionable() const
{
    return !(Marco()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void MarcoExterior::Redimensionar(const QSize &twips)
{
    QWidget *m = Marco();
    QSize pixeles = enPixeles(twips);
    // resize() sets the inner size, so the frame's share comes off: with 16 × 39 pixels of frame,
    // an outer 640 × 480 becomes 624 × 441.
    if (m->isWindow())
        pixeles -= m->frameGeometry().size() - m->size();
    m->resize(pixeles);
}

void MarcoExterior::Seguir(QWidget *ventana, std::function<void()> alCambiarTamano, std::function<void()> alActivar)
{
    struct Estado {
        QPointer<QMdiSubWindow> sub;
        QMetaObject::Connection activacion;
    };
    // Shared by the copies of enlazar, so the link made last is still known after this function
    // returns.
    auto estado = std::make_shared<Estado>();
    auto *filtroMarco = new FiltroEventos([alCambiarTamano](QObject *, QEvent *e) {
        if (e->type() == QEvent::Resize && alCambiarTamano)
            alCambiarTamano();
        return false;
    });
    filtroMarco->setParent(ventana);
    const auto enlazar = [=] {
        auto *sub = qobject_cast<QMdiSubWindow *>(ventana->parentWidget());
        if (sub == estado->sub)
            return;
        // Without this, a window moved to another subwindow would still react to the one it left.
        if (estado->sub) {
            estado->sub->removeEventFilter(filtroMarco);
            QObject::disconnect(estado->activacion);
        }
        estado->sub = sub;
        if (!sub)
            return;
        sub->installEventFilter(filtroMarco);
        if (alActivar)
            estado->activacion = QObject::connect(sub, &QMdiSubWindow::aboutToActivate, ventana, alActivar);
    };
    auto *filtroVentana = new FiltroEventos([enlazar](QObject *, QEvent *e) {
        if (e->type() == QEvent::ParentChange)
            enlazar();
        return false;
    });
    filtroVentana->setParent(ventana);
    ventana->installEventFilter(filtroVentana);
    enlazar();
}

} // namespace billing
