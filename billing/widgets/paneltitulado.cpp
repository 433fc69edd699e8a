/*
 * Draws a caption panel from three small generated pictures, shown in labels that stretch them to
 * the panel's width. The constructor gives them a starting layout, and each resize event fits them
 * again and then emits Resize. The caption label is made by the first setCaption(), so code that
 * uses it must allow for null.
 */
#include "billing/widgets/paneltitulado.h"

#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace billing {

namespace {
const QColor kBlanco(255, 255, 255);
const QColor kAzulClaro(214, 223, 247);
const QColor kAzulCabecera(198, 211, 247);
const QColor kAzulEsquina(122, 161, 230);

// Fades from white at the left to kAzulCabecera at the right, adding 0.5 to round each channel. At
// x = 107, t is 107 / 214 = 0.5 and red becomes 255 - 28.5 + 0.5 = 227.
QPixmap franjaCabecera()
{
    QImage img(215, 25, QImage::Format_RGB32);
    for (int x = 0; x < img.width(); ++x) {
        const double t = double(x) / (img.width() - 1);
        const QColor c(int(255 + (kAzulCabecera.red() - 255) * t + 0.5),
                       int(255 + (kAzulCabecera.green() - 255) * t + 0.5),
                       int(255 + (kAzulCabecera.blue() - 255) * t + 0.5));
        for (int y = 0; y < img.height(); ++y)
            img.setPixelColor(x, y, c);
    }
    const int ultimo = img.width() - 1;
    // Two pixels at each end of the top row, and one below them, take the corner colour so that
    // the strip looks rounded.
    for (int x : {0, 1, ultimo - 1, ultimo})
        img.setPixelColor(x, 0, kAzulEsquina);
    img.setPixelColor(0, 1, kAzulEsquina);
    img.setPixelColor(ultimo, 1, kAzulEsquina);
    return QPixmap::fromImage(img);
}

// One row is enough, since the label stretches it downwards; the white end pixels become the
// panel's side edges.
QPixmap cuerpo()
{
    QImage img(213, 1, QImage::Format_RGB32);
    img.fill(kAzulClaro);
    img.setPixelColor(0, 0, kBlanco);
    img.setPixelColor(img.width() - 1, 0, kBlanco);
    return QPixmap::fromImage(img);
}

// The upper row continues the body between its white sides and the lower row is the white closing
// line.
QPixmap bordeInferior()
{
    QImage img(215, 2, QImage::Format_RGB32);
    img.fill(kBlanco);
    for (int x = 1; x < img.width() - 1; ++x)
        img.setPixelColor(x, 0, kAzulClaro);
    return QPixmap::fromImage(img);
}

QLabel *imagen(QWidget *parent, const QPixmap &pixmap, const QString &nombre)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nombre);
    l->setPixmap(pixmap);
    l->setScaledContents(true);
    // Clicks on the pictures go to the panel beneath, as if they were not there.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

PanelTitulado::PanelTitulado(QWidget *parent)
    : QWidget(parent),
      picture1_(imagen(this, franjaCabecera(), QStringLiteral("Picture1"))),
      image1_(imagen(this, cuerpo(), QStringLiteral("Image1"))),
      picture2_(imagen(this, bordeInferior(), QStringLiteral("Picture2")))
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(214, 223, 248));
    setPalette(p);
    setAutoFillBackground(true);
    ui::placeInTwips(picture1_, 0, 0, 3225, 375);
    // The body starts 15 twips above the end of the strip (360 against 375), one pixel at 96 DPI,
    // so no gap shows between them.
    ui::placeInTwips(image1_, 0, 360, 3225, 495);
    ui::placeInTwips(picture2_, 0, 1440, 3225, 30);
    resize(ui::twipsToPixelsX(3225), ui::twipsToPixelsY(1500));
}

void PanelTitulado::setCaption(const QString &text)
{
    if (!caption_) {
        caption_ = ui::titleLabel(text, this);
        caption_->setObjectName(QStringLiteral("Caption"));
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::placeInTwips(caption_, 120, 60, std::max(0, ui::pixelsToTwipsX(width()) - 240), 255);
        // A child added to a panel already on screen stays hidden until it is shown explicitly.
        caption_->show();
    }
    caption_->setText(text);
}

QString PanelTitulado::caption() const { return caption_ ? caption_->text() : QString(); }

QRect PanelTitulado::picture1Twips() const { return ui::pixelsToTwips(picture1_->geometry()); }
QRect PanelTitulado::image1Twips() const { return ui::pixelsToTwips(image1_->geometry()); }
QRect PanelTitulado::picture2Twips() const { return ui::pixelsToTwips(picture2_->geometry()); }

void PanelTitulado::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int ancho = width();
    picture1_->resize(ancho, picture1_->height());
    image1_->resize(ancho, image1_->height());
    picture2_->setGeometry(0, height() - picture2_->height(), ancho, picture2_->height());
    // Keeps the right margin equal to the left one: with x = 8 and a panel 215 wide, the caption
    // gets 199 pixels.
    if (caption_)
        caption_->resize(std::max(0, ancho - 2 * caption_->x()), caption_->height());
    // Measured after the bottom edge has moved, since its new top is where the body ends.
    const int alto = picture2_->y() - image1_->y();
    if (alto >= 0) // a negative height is refused; the body keeps the one it had
        image1_->resize(ancho, alto);
    // Emitted last, so that listeners find the pictures already in place.
    emit Resize();
}

} // namespace billing
