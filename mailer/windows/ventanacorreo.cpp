/*
 * Lays out a fixed-size dialog in three areas: a header across the top, a band on the left with
 * panel P1, and the free area zona_ in what remains. Derived windows fill P1 and the free area
 * once this constructor has run, giving positions in twips. Esc is diverted to a hook instead of
 * closing the dialog.
 */
#include "mailer/windows/ventanacorreo.h"

#include "common/windows/panelxp.h"
#include "mailer/windows/bandacabecera.h"
#include "mailer/windows/etiquetasaccion.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
// In twips; of the window's 10500 it leaves 7065 for zona_.
constexpr int kAnchoMenu = 3435;
} // namespace

VentanaCorreo::VentanaCorreo(const QString &caption, const QString &titulo, const QString &descripcion, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    const int ancho = ui::twipsToPixelsX(kAnchoTwips), alto = ui::twipsToPixelsY(kAltoTwips);
    setFixedSize(ancho, alto);
    cabecera_ = new BandaCabecera(titulo, descripcion, this);
    cabecera_->setGeometry(0, 0, ancho, ui::twipsToPixelsY(BandaCabecera::kAltoTwips));
    // The header's height in pixels is the top of both areas below. Their sizes are subtracted in
    // pixels, not twips, so rounding leaves no gap between them.
    const int arriba = cabecera_->height();

    picMenu_ = bandaIzquierda(this);
    picMenu_->setGeometry(0, arriba, ui::twipsToPixelsX(kAnchoMenu), alto - arriba);
    p1_ = panel(picMenu_, QStringLiteral("P1"), QStringLiteral("Acciones"), 105, 120, 1700);
    lblCmd_ = new EtiquetasAccion(this);

    zona_ = new QWidget(this);
    zona_->setObjectName(QStringLiteral("zona"));
    zona_->setGeometry(picMenu_->width(), arriba, ancho - picMenu_->width(), alto - arriba);
}

QWidget *VentanaCorreo::bandaIzquierda(QWidget *ventana)
{
    auto *banda = new QWidget(ventana);
    banda->setObjectName(QStringLiteral("PicMenu"));
    // A plain child widget does not paint its palette background by itself; without this the blue
    // would not show.
    banda->setAutoFillBackground(true);
    QPalette fondo = banda->palette();
    fondo.setColor(QPalette::Window, QColor(142, 167, 224));
    banda->setPalette(fondo);
    return banda;
}

PanelXP *VentanaCorreo::panel(QWidget *banda, const QString &nombre, const QString &titulo, int leftTwips, int topTwips,
                              int altoTwips)
{
    auto *p = new CuadroXP(banda);
    p->setObjectName(nombre);
    // With P1 at 105, the fixed width of 3225 ends at 3330 and leaves the same 105 free on the
    // right of the band.
    ui::placeInTwips(p, leftTwips, topTwips, 3225, altoTwips);
    QLabel *t = ui::titleLabel(titulo, p);
    t->setObjectName(QStringLiteral("titulo") + nombre);
    ui::placeInTwips(t, 150, 60, 2600, 255);
    QPalette azul = t->palette();
    azul.setColor(QPalette::WindowText, QColor(33, 93, 198));
    t->setPalette(azul);
    return p;
}

void VentanaCorreo::setAltoP1(int altoTwips) { p1_->setAltoTwips(altoTwips); }

QLabel *VentanaCorreo::encabezado(const QString &texto, int leftTwips, int topTwips, QWidget *en)
{
    QLabel *l = ui::titleLabel(texto, en ? en : zona_, 1);
    ui::placeInTwips(l, leftTwips, topTwips, 6000, 285);
    return l;
}

QLabel *VentanaCorreo::rotulo(const QString &texto, int leftTwips, int topTwips, int widthTwips, QWidget *en)
{
    return ui::labelInTwips(texto, en ? en : zona_, leftTwips, topTwips, widthTwips);
}

void VentanaCorreo::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Esc, so the key is taken before it gets there; other keys
    // pass on.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        teclaEscape();
        return;
    }
    QDialog::keyPressEvent(event);
}
