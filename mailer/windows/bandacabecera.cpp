/*
 * Builds the white band at the top of a window from a title, a description and a logo drawn in
 * code. The constructor sets up the children and a starting size; each resize event then places
 * the logo and emits Resize.
 */
#include "mailer/windows/bandacabecera.h"

#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The program's logo: an envelope on a blue disc, 48 × 48.
QPixmap imagenLogo()
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(33, 93, 198));
    g.drawEllipse(QRectF(2, 2, 44, 44));
    const QRectF sobre(11, 15, 26, 18);
    g.setBrush(Qt::white);
    g.drawRoundedRect(sobre, 2, 2);
    g.setPen(QPen(QColor(33, 93, 198), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The flap runs from (12, 16) down to (24, 26), the middle of the envelope's width, and up to
    // (36, 16), one pixel inside its corners.
    g.drawPolyline(QPolygonF({sobre.topLeft() + QPointF(1, 1), QPointF(24, 26), sobre.topRight() + QPointF(-1, 1)}));
    return p;
}

} // namespace

BandaCabecera::BandaCabecera(const QString &titulo, const QString &descripcion, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PicCabeza"));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    titulo_ = ui::titleLabel(titulo, this, 4);
    titulo_->setObjectName(QStringLiteral("lbltitulo"));
    ui::placeInTwips(titulo_, 240, 120, 9000, 420);
    descripcion_ = new QLabel(descripcion, this);
    descripcion_->setObjectName(QStringLiteral("Label9"));
    ui::placeInTwips(descripcion_, 480, 600, 10000, 285);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("logo"));
    logo_->setPixmap(imagenLogo());
    // Only the height counts here: the left edge stays 0 until the first resize event sets it from
    // the band's width.
    logo_->setGeometry(0, ui::twipsToPixelsY(150), 48, 48);
    resize(ui::twipsToPixelsX(11640), ui::twipsToPixelsY(kAltoTwips));
}

void BandaCabecera::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    logo_->move(width() - ui::twipsToPixelsX(1200), logo_->y());
    // Emitted last, so receivers find the logo already in its new place.
    emit Resize();
}
