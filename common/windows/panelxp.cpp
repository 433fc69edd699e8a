/*
 * Draws and runs a task pane that collapses to its caption bar and expands again. The pane is
 * built from five labels holding pictures painted here, placed from design boxes in twips and
 * converted to pixels. Size changes end in resizeEvent, which lays the labels out and then raises
 * Resize; cambiarAlto forces that path while the panel is hidden. Clicks on the two button labels
 * arrive through eventFilter and call Minimize or Maximize, which share the stored height
 * alturaExpandida_.
 */
#include "common/windows/panelxp.h"

#include "platform/ui/twips.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>

namespace {

// The parts' design boxes, in twips.
constexpr int kCuerpoTop = 360;
constexpr int kBordeAlto = 30;
constexpr int kBotonAncho = 315;
// The margins count from the panel's right edge: at the design width of 3225 the collapse button
// starts at 3225 - 70 - 315 = 2840.
constexpr int kPlegarTop = 30, kPlegarAlto = 280, kPlegarMargen = 70;
constexpr int kDesplegarTop = 0, kDesplegarAlto = 315, kDesplegarMargen = 60;

const QColor kAzulClaro(198, 211, 247);
const QColor kAzulBoton(33, 93, 198);

// Caption bar, 215 × 25: white fading into the pane's blue.
QPixmap imagenCabecera()
{
    QPixmap p(215, 25);
    QPainter g(&p);
    QLinearGradient degradado(0, 0, 215, 0);
    degradado.setColorAt(0, Qt::white);
    degradado.setColorAt(1, kAzulClaro);
    g.fillRect(p.rect(), degradado);
    return p;
}

// Body, 213 × 1, and bottom edge, 215 × 2.
QPixmap imagenLisa(int ancho, int alto, const QColor &color)
{
    QPixmap p(ancho, alto);
    p.fill(color);
    return p;
}

// A round button with two chevrons pointing up (collapse) or down (expand).
QPixmap imagenBoton(int ancho, int alto, bool haciaArriba)
{
    QPixmap p(ancho, alto);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The circle takes the shorter side less 3, which leaves room for the outline: 23 × 20 gives a
    // diameter of 17, with 3 pixels free at each side and 1.5 above and below.
    const qreal d = qMin(ancho, alto) - 3;
    const QRectF circulo((ancho - d) / 2.0, (alto - d) / 2.0, d, d);
    g.setPen(QPen(kAzulClaro.darker(130), 1));
    g.setBrush(Qt::white);
    g.drawEllipse(circulo);
    g.setPen(QPen(kAzulBoton, 1.6));
    g.setBrush(Qt::NoBrush);
    const qreal cx = circulo.center().x();
    const qreal cy = circulo.center().y();
    // Pixel rows grow downwards, so -1 puts the middle point of each stroke 1.75 above its line
    // and the ends 1.75 below: a chevron pointing up. With 1 the same path points down.
    const qreal s = haciaArriba ? -1 : 1;
    for (const qreal desplazamiento : {-2.5, 1.5}) {
        const qreal y = cy + desplazamiento;
        QPainterPath trazo;
        trazo.moveTo(cx - 3.5, y - s * 1.75);
        trazo.lineTo(cx, y + s * 1.75);
        trazo.lineTo(cx + 3.5, y - s * 1.75);
        g.drawPath(trazo);
    }
    return p;
}

// The panel's hand cursor: 32 × 32, hot spot at (12, 1), the tip of the pointing finger.
QCursor cursorMano()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath mano;
    mano.addRoundedRect(QRectF(10, 1, 5, 14), 2.5, 2.5);  // finger
    mano.addRoundedRect(QRectF(7, 11, 15, 15), 4, 4);     // palm
    // Finger and palm overlap between rows 11 and 15. The winding rule counts the overlap as
    // inside, where the default odd-even rule would leave a hole, and simplified() merges both
    // shapes so that no outline is drawn across the hand.
    mano.setFillRule(Qt::WindingFill);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::white);
    g.drawPath(mano.simplified());
    return QCursor(p, 12, 1);
}

// The panel owns the label as its parent. With `estirada` the picture stretches to the label's
// size, so colocarPartes only has to resize labels and never repaints a picture.
QLabel *parte(QWidget *panel, const QPixmap &imagen, bool estirada)
{
    auto *l = new QLabel(panel);
    l->setPixmap(imagen);
    l->setScaledContents(estirada);
    l->setFrameShape(QFrame::NoFrame);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

} // namespace

PanelXP::PanelXP(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, BackColor());
    setPalette(fondo);

    picture1_ = parte(this, imagenCabecera(), true);
    image1_ = parte(this, imagenLisa(213, 1, BackColor()), true);
    picture2_ = parte(this, imagenLisa(215, 2, kAzulClaro), true);
    picture4_ = parte(this, imagenBoton(23, 20, true), true);
    picture3_ = parte(this, imagenBoton(22, 24, false), true);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    image1_->setObjectName(QStringLiteral("Image1"));
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture3_->setObjectName(QStringLiteral("Picture3"));
    picture4_->setObjectName(QStringLiteral("Picture4"));

    const QRect cabecera = ui::twipsToPixels(0, 0, 3225, kAlturaCabeceraTwips);
    picture1_->setGeometry(cabecera);
    image1_->setGeometry(ui::twipsToPixels(0, kCuerpoTop, 3225, 1500 - kCuerpoTop - kBordeAlto));
    picture2_->setGeometry(ui::twipsToPixels(0, 1500 - kBordeAlto, 3225, kBordeAlto));
    picture4_->setGeometry(ui::twipsToPixels(3225 - kPlegarMargen - kBotonAncho, kPlegarTop,
                                             kBotonAncho, kPlegarAlto));
    picture3_->setGeometry(ui::twipsToPixels(3225 - kDesplegarMargen - kBotonAncho, kDesplegarTop,
                                             kBotonAncho, kDesplegarAlto));
    picture3_->hide();
    // The buttons lie over the caption bar, the body under it.
    image1_->lower();
    picture1_->raise();
    picture4_->raise();
    picture3_->raise();

    // Built when the first panel is constructed and shared by the later ones; a pixmap needs the
    // running GUI application, so it cannot be a namespace-level constant.
    static const QCursor mano = cursorMano();
    for (QLabel *boton : {picture3_, picture4_}) {
        boton->setCursor(mano);
        // A QLabel has no click signal, so its mouse events are watched by the panel.
        boton->installEventFilter(this);
    }
    resize(ui::twipsToPixelsX(3225), ui::twipsToPixelsY(1500));
}

int PanelXP::anchoTwips() const { return ui::pixelsToTwipsX(width()); }
int PanelXP::altoTwips() const { return ui::pixelsToTwipsY(height()); }
int PanelXP::alturaExpandidaTwips() const { return ui::pixelsToTwipsY(alturaExpandida_); }
void PanelXP::setAltoTwips(int twips) { cambiarAlto(ui::twipsToPixelsY(twips)); }

QRect PanelXP::cajaTwips(const QWidget *parte) { return ui::pixelsToTwips(parte->geometry()); }

void PanelXP::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocarPartes();
    // Raised after the layout, so that a receiver reads the parts' new boxes.
    emit Resize();
}

void PanelXP::colocarPartes()
{
    const int w = width();
    const int h = height();
    picture1_->resize(w, picture1_->height());
    image1_->resize(w, image1_->height());
    picture2_->resize(w, picture2_->height());
    // The bottom edge moves first because the body's height is measured up to it. At 96 DPI a
    // panel 100 pixels high puts the edge at 98 and the body, which starts at 24, gets 74;
    // collapsed to 25 the edge is at 23, the difference is -1 and the body keeps its old height.
    picture2_->move(0, h - picture2_->height());
    // While collapsed the body would have a negative height: that step is left out.
    if (const int cuerpo = picture2_->y() - image1_->y(); cuerpo >= 0)
        image1_->resize(image1_->width(), cuerpo);
    // Worked out in twips so that the buttons' margins scale with the screen's DPI.
    const int anchoTwips = ui::pixelsToTwipsX(w);
    picture4_->move(ui::twipsToPixelsX(anchoTwips - kPlegarMargen - kBotonAncho), picture4_->y());
    picture3_->move(ui::twipsToPixelsX(anchoTwips - kDesplegarMargen - kBotonAncho), picture3_->y());
}

void PanelXP::cambiarAlto(int pixels)
{
    // An unchanged height raises no Resize.
    if (pixels == height())
        return;
    resize(width(), pixels);
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        // Hidden: Qt would deliver the event only when the panel is shown.
        setAttribute(Qt::WA_PendingResizeEvent, false);
        // Clearing the attribute first keeps Qt from delivering the event again on show. The old
        // size equals the new one here, which does no harm because resizeEvent lays out from
        // width() and height().
        QResizeEvent evento(size(), size());
        QCoreApplication::sendEvent(this, &evento);
    }
}

void PanelXP::Minimize()
{
    const int cabecera = ui::twipsToPixelsY(kAlturaCabeceraTwips);
    // Collapsed is judged by the height, not by minimizado_. Without this return a second call
    // would store the caption's height as the one to go back to.
    if (height() == cabecera)
        return;
    alturaExpandida_ = height();
    picture4_->hide();
    picture3_->show();
    // Set before the height changes, so that a receiver of Resize already sees the new state.
    minimizado_ = true;
    cambiarAlto(cabecera);
    emit Minimized();
}

void PanelXP::Maximize()
{
    if (alturaExpandida_ == 0)
        return;
    picture3_->hide();
    picture4_->show();
    minimizado_ = false;
    // On a collapsed panel this step changes nothing and only the next one raises Resize. On an
    // expanded panel that was collapsed before, both steps do, and the panel ends at the height
    // stored by the last collapse, whatever it had just now.
    cambiarAlto(ui::twipsToPixelsY(kAlturaCabeceraTwips));
    cambiarAlto(alturaExpandida_);
    emit Maximized();
}

bool PanelXP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *raton = static_cast<QMouseEvent *>(event);
        auto *boton = static_cast<QWidget *>(watched);
        // Qt sends the release to the label that was pressed even when the pointer has left it, so
        // the position is tested: dragging off the button before letting go cancels the click.
        if (raton->button() == Qt::LeftButton && boton->rect().contains(raton->position().toPoint())) {
            if (watched == picture4_)
                Minimize();
            else if (watched == picture3_)
                Maximize();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
