/*
 * Lays out the header strip of a record window on a white background. One private routine,
 * colocar(), positions the logo and the line and trims the texts; it runs from the constructor,
 * after a change of margin and on each resize. Resize is emitted only after that layout, so
 * listeners see final positions.
 */
#include "billing/widgets/piccabeza.h"

#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>

namespace billing {

PicCabeza::PicCabeza(QWidget *parent)
    : QWidget(parent),
      lblTitulo(ui::titleLabel(QString(), this, 3)),
      lblSubtitulo(new QLabel(this)),
      logo(new QLabel(this)),
      Linea(new QFrame(this))
{
    setObjectName(QStringLiteral("PicCabeza"));
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblSubtitulo->setObjectName(QStringLiteral("lblSubtitulo"));
    logo->setObjectName(QStringLiteral("logo"));
    Linea->setObjectName(QStringLiteral("Linea"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    Linea->setFrameShape(QFrame::HLine);
    Linea->setFrameShadow(QFrame::Sunken);
    logo->setScaledContents(true);
    ui::placeInTwips(lblTitulo, 240, 120, 7000, 375);
    ui::placeInTwips(lblSubtitulo, 480, 510, 7000, 285);
    resize(ui::twipsToPixelsX(9000), ui::twipsToPixelsY(kAlto));
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // done directly.
    colocar();
}

void PicCabeza::setTitulo(const QString &texto) { lblTitulo->setText(texto); }
void PicCabeza::setSubtitulo(const QString &texto) { lblSubtitulo->setText(texto); }
QString PicCabeza::titulo() const { return lblTitulo->text(); }
QString PicCabeza::subtitulo() const { return lblSubtitulo->text(); }

void PicCabeza::setMargenLogo(int twips)
{
    margenLogo_ = twips;
    colocar();
}

void PicCabeza::colocar()
{
    const int ancho = ui::pixelsToTwipsX(width());
    // In twips: a strip 9000 wide with the default margin puts the logo at 9000 - 720 - 400 =
    // 7880. Its top is (1005 - 30 - 720) / 2 = 127, centred above the line.
    const int izquierda = ancho - kLadoLogo - margenLogo_;
    if (izquierda >= 0) // a narrower strip keeps the logo where it was
        ui::placeInTwips(logo, izquierda, (kAlto - 30 - kLadoLogo) / 2, kLadoLogo, kLadoLogo);
    Linea->setGeometry(0, height() - 2, width(), 2);
    // Runs after the logo is placed, as the texts end where it begins. When the strip is too
    // narrow to place the logo they may reach the right end, and the width never goes below zero.
    for (QLabel *l : {lblTitulo, lblSubtitulo})
        l->resize(std::max(0, (izquierda >= 0 ? logo->x() : width()) - l->x()), l->height());
}

void PicCabeza::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar();
    emit Resize();
}

} // namespace billing
