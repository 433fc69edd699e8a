/*
 * Builds the version text from three macros and paints the logo in code at the size asked for, so
 * no image file is loaded.
 */
#include "billing/shell/version.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace billing {

QString TextoVersion()
{
    return QStringLiteral("Versión %1.%2.%3")
        .arg(ZVK_VERSION_MAJOR)
        .arg(ZVK_VERSION_MINOR)
        .arg(ZVK_VERSION_REVISION);
}

QPixmap LogoZvk(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, lado, lado);
    fondo.setColorAt(0, QColor(0x1f, 0x4e, 0x9a));
    fondo.setColorAt(1, QColor(0x0b, 0x2a, 0x5c));
    QPainterPath forma;
    // The corner radius is a sixth of the side: 8 pixels for a side of 48.
    forma.addRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
    g.fillPath(forma, fondo);
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setBold(true);
    // Whole-number arithmetic: a side of 48 gives 192 / 10 = 19 pixels.
    letra.setPixelSize(lado * 4 / 10);
    g.setFont(letra);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("ZVK"));
    return p;
}

} // namespace billing
