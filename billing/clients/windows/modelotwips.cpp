/*
 * Keeps each control's box in twips and derives the widget's pixel geometry from it on every
 * change. Boxes are made on first use and dropped when their control is destroyed.
 */
#include "billing/clients/windows/modelotwips.h"

#include "platform/ui/twips.h"

#include <QWidget>

namespace billing {

void CajaTwips::mover(const QRect &caja)
{
    // The box keeps a negative size as given; just the widget is held at 0.
    caja_ = caja;
    if (control_)
        control_->setGeometry(ui::twipsToPixels(caja.x(), caja.y(), std::max(0, caja.width()),
                                                std::max(0, caja.height())));
}

bool CajaTwips::PonerAncho(int v)
{
    if (v < 0)
        return false;
    setWidth(v);
    return true;
}

bool CajaTwips::PonerAlto(int v)
{
    if (v < 0)
        return false;
    setHeight(v);
    return true;
}

CajaTwips &ModeloTwips::Colocar(QWidget *control, int left, int top, int width, int height)
{
    CajaTwips &c = (*this)[control];
    c.set(left, top, width, height);
    return c;
}

// The reference stays valid while other boxes are added, but not after its control is destroyed.
CajaTwips &ModeloTwips::operator[](QWidget *control)
{
    auto it = cajas_.find(control);
    if (it != cajas_.end())
        return it->second;
    CajaTwips &c = cajas_[control];
    c.control_ = control;
    c.caja_ = ui::pixelsToTwips(control->geometry());
    QObject::connect(control, &QObject::destroyed, &vigia_, [this, control] { cajas_.erase(control); });
    return c;
}

} // namespace billing
