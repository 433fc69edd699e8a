/*
 * Paints each picture with QPainter on a transparent pixmap, so no image files are needed. Two
 * helpers carry the work: dibujo makes the blue tile with the arrow at a requested size, for the
 * tray icon and the logo, while pequena hands a 16-pixel painter to a lambda that draws a row
 * state or a command. No picture is cached; each call draws anew.
 */
#include "updater/windows/iconostosvari.h"

#include "updater/iconobandeja.h"
#include "updater/listamodulos.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace updater {

namespace {

const QColor kAzul(31, 94, 170);

// A rounded tile of `fondo` with a white arrow pointing down, lowered by `bajada` pixels of
// a 32-pixel picture; a small mark in the corner when `marca` is valid.
QPixmap dibujo(int lado, const QColor &fondo, qreal bajada, const QColor &marca = QColor())
{
    QPixmap p(lado, lado);
    // A new pixmap has undefined contents, so it is cleared before the rounded corners leave parts
    // of it uncovered.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are on a 32-unit grid whatever the size; with `lado` 16 the factor
    // is 0.5.
    g.scale(lado / 32.0, lado / 32.0);
    g.setPen(Qt::NoPen);
    g.setBrush(fondo);
    g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QPainterPath flecha;
    // The shaft runs from x = 12 to 20 and the head from 6 to 26, with the tip at y = 24 +
    // `bajada`.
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
    // A default-constructed QColor is invalid, so callers that omit `marca` get no mark.
    if (marca.isValid()) {
        g.setBrush(marca);
        g.setPen(QPen(Qt::white, 1.5));
        g.drawEllipse(QRectF(19, 19, 12, 12));
    }
    return p;
}

// A 16-pixel picture drawn by `pintar` on a 16 × 16 painter.
template <class F>
QPixmap pequena(F pintar)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    pintar(g);
    return p;
}

// Draws a sheet with a cut corner and two text lines in `color`. It leaves the painter without a
// pen and with `color` as brush, so callers set their own pen before drawing lines over it.
void hoja(QPainter &g, const QColor &color)
{
    QPainterPath h;
    h.moveTo(3, 1);
    h.lineTo(10, 1);
    h.lineTo(13, 4);
    h.lineTo(13, 15);
    h.lineTo(3, 15);
    h.closeSubpath();
    g.setPen(QPen(color.darker(150), 1));
    g.setBrush(Qt::white);
    g.drawPath(h);
    g.setBrush(color);
    g.setPen(Qt::NoPen);
    g.drawRect(QRectF(5, 6, 6, 1.5));
    g.drawRect(QRectF(5, 9, 6, 1.5));
}

} // namespace

QIcon IconoTosvari(int icono, int fotograma)
{
    QIcon resultado;
    // Several sizes go into one icon so that Qt can pick a close one instead of scaling a single
    // picture.
    for (const int lado : {16, 22, 32, 48, 64}) {
        // The frame number wraps round, so a running counter may be passed. Frame 0 uses the plain
        // blue with the arrow 3 units up; frame 3 uses lighter(145) with it 3 units down, its tip
        // at 27 and still inside the tile.
        if (icono == kIconoAnimacion)
            resultado.addPixmap(dibujo(lado, kAzul.lighter(100 + 15 * (fotograma % kFotogramasAnimacion)),
                                       -3 + 2 * (fotograma % kFotogramasAnimacion)));
        else if (icono == kIconoPendientes)
            resultado.addPixmap(dibujo(lado, kAzul, 0, QColor(242, 39, 11)));
        else
            resultado.addPixmap(dibujo(lado, kAzul, 0));
    }
    return resultado;
}

QPixmap IconoFila(int icono)
{
    return pequena([icono](QPainter &g) {
        switch (icono) {
        case kModuloNuevo: // a sheet with a yellow star
            hoja(g, QColor(80, 120, 200));
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(245, 190, 20));
            // The filled circle reaches the right edge and overlaps the sheet's cut corner, so it
            // is drawn after the sheet.
            g.drawEllipse(QRectF(8, 0, 8, 8));
            break;
        case kModuloDesactualizado: // a sheet with an orange arrow
            hoja(g, QColor(80, 120, 200));
            g.setPen(QPen(QColor(230, 120, 0), 2.2));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock:
            // this starts at the top and sweeps 270 degrees, leaving the upper right quarter open.
            g.drawArc(QRectF(7, 7, 8, 8), 90 * 16, 270 * 16);
            break;
        case kModuloActualizado: // a green tick
            g.setPen(QPen(QColor(20, 150, 40), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
            break;
        // Takes kModuloObsoleto and also any value without a case of its own.
        default: // obsolete: a grey sheet struck out in red
            hoja(g, QColor(140, 140, 140));
            g.setPen(QPen(QColor(200, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(3, 3), QPointF(13, 13));
            g.drawLine(QPointF(13, 3), QPointF(3, 13));
            break;
        }
    });
}

QPixmap LogoTosvari(int lado) { return dibujo(lado, kAzul, 0); }

QPixmap IconoComando(int indice)
{
    return pequena([indice](QPainter &g) {
        // Shared by the commands below; only the cross replaces the pen with a red one.
        g.setPen(QPen(kAzul, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        switch (indice) {
        case 0: // settings: a cog-like wheel
            g.drawEllipse(QRectF(4, 4, 8, 8));
            for (int a = 0; a < 8; ++a) {
                // Each tooth is drawn at twelve o'clock after moving the origin to the centre and
                // turning by 45 degrees times `a`. Without save and restore the moves and turns
                // would add up from tooth to tooth.
                g.save();
                g.translate(8, 8);
                g.rotate(45 * a);
                g.drawLine(QPointF(0, -5.5), QPointF(0, -7.5));
                g.restore();
            }
            break;
        case 1: // check: a magnifying glass
            g.drawEllipse(QRectF(2, 2, 8, 8));
            g.drawLine(QPointF(9, 9), QPointF(14, 14));
            break;
        case 2: // download: an arrow into a tray
            g.drawLine(QPointF(8, 2), QPointF(8, 10));
            g.drawPolyline(QPolygonF({QPointF(4.5, 7), QPointF(8, 10.5), QPointF(11.5, 7)}));
            g.drawPolyline(QPolygonF({QPointF(2, 11), QPointF(2, 14), QPointF(14, 14), QPointF(14, 11)}));
            break;
        case 3: // exit: a door with an arrow
            g.drawRect(QRectF(2, 2, 7, 12));
            g.drawLine(QPointF(7, 8), QPointF(14, 8));
            g.drawPolyline(QPolygonF({QPointF(11.5, 5.5), QPointF(14, 8), QPointF(11.5, 10.5)}));
            break;
        case 4: // remove rows: a cross
            g.setPen(QPen(QColor(200, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(4, 4), QPointF(12, 12));
            g.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        // Any index outside 0 to 4 ends here. The rows lie at y = 4, 8 and 12, and the pen's 1.6
        // width makes each point a visible dot.
        default: // legend: a list of marks
            for (int i = 0; i < 3; ++i) {
                g.drawPoint(QPointF(3, 4 + 4 * i));
                g.drawLine(QPointF(6, 4 + 4 * i), QPointF(13, 4 + 4 * i));
            }
            break;
        }
    });
}

} // namespace updater
