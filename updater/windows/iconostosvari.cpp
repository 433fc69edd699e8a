#include "updater/windows/iconostosvari.h"

#include "updater/iconobandeja.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace updater {

namespace {

// A rounded tile of `fondo` with a white arrow pointing down, lowered by `bajada` pixels of
// a 32-pixel picture; a small mark in the corner when `marca` is valid.
QPixmap dibujo(int lado, const QColor &fondo, qreal bajada, const QColor &marca = QColor())
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(lado / 32.0, lado / 32.0);
    g.setPen(Qt::NoPen);
    g.setBrush(fondo);
    g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QPainterPath flecha;
    flecha.moveTo(12, 5 + bajada);
    flecha.lineTo(20, 5 + bajada);
    flecha.lineTo(20, 14 + bajada);
    flecha.lineTo(26, 14 + bajada);
    flecha.lineTo(16, 24 + bajada);
    flecha.lineTo(6, 14 + bajada);
    flecha.lineTo(12, 14 + bajada);
    flecha.closeSubpath();
    g.setBrush(Qt::white);
    g.drawPath(flecha);
    if (marca.isValid()) {
        g.setBrush(marca);
        g.setPen(QPen(Qt::white, 1.5));
        g.drawEllipse(QRectF(19, 19, 12, 12));
    }
    return p;
}

} // namespace

QIcon IconoTosvari(int icono, int fotograma)
{
    const QColor azul(31, 94, 170);
    QIcon resultado;
    for (const int lado : {16, 22, 32, 48, 64}) {
        if (icono == kIconoAnimacion)
            resultado.addPixmap(dibujo(lado, azul.lighter(100 + 15 * (fotograma % kFotogramasAnimacion)),
                                       -3 + 2 * (fotograma % kFotogramasAnimacion)));
        else if (icono == kIconoPendientes)
            resultado.addPixmap(dibujo(lado, azul, 0, QColor(242, 39, 11)));
        else
            resultado.addPixmap(dibujo(lado, azul, 0));
    }
    return resultado;
}

} // namespace updater
