#include "billing/widgets/etiquetaboton.h"

#include <QMouseEvent>

namespace billing {

EtiquetaBoton::EtiquetaBoton(const QString &texto, QWidget *parent) : QLabel(texto, parent)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void EtiquetaBoton::setResaltada(bool si)
{
    QFont f = font();
    if (f.bold() == si)
        return;
    f.setBold(si);
    setFont(f);
}

void EtiquetaBoton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept(); // the form below must not take it for a move over its background
    emit encima();
}

void EtiquetaBoton::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace billing
