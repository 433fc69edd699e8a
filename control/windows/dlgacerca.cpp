/*
 * Builds a small fixed-size dialog holding a picture painted in code, a title, a description and a
 * default button. Positions and sizes are given in twips and turned into pixels by the layout
 * helpers, so the box follows the screen's scale. The button ends the dialog through accept, which
 * is also what Enter does.
 */
#include "control/windows/dlgacerca.h"

#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace velnod {

namespace {

// The control's picture: a labelled field with a caret, in sixteen-colour tones.
QPixmap controlPicture()
{
    QPixmap picture(32, 32);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.fillRect(2, 10, 10, 12, QColor(0, 255, 255));
    p.fillRect(12, 10, 18, 12, Qt::white);
    p.setPen(Qt::black);
    // The outline ends one pixel past the given size: 27 by 11 from (2, 10) reaches column 29 and
    // row 21, the last pixels of the two fills.
    p.drawRect(2, 10, 27, 11);
    p.drawLine(16, 12, 16, 19);
    p.setPen(QColor(0, 0, 128));
    p.drawLine(4, 14, 9, 14);
    p.drawLine(4, 17, 8, 17);
    return picture;
}

} // namespace

dlgAcerca::dlgAcerca(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Acerca de Velnod"));
    setFixedSize(ui::twipsToPixelsX(5940), ui::twipsToPixelsY(1425));
    picIcon = new QLabel(this);
    picIcon->setPixmap(controlPicture());
    ui::placeInTwips(picIcon, 240, 240, 480, 480);
    lblTitle = ui::titleLabel(QStringLiteral("Velnod Versión 6.0"), this);
    ui::placeInTwips(lblTitle, 1080, 240, 3612, 300);
    lblDescription = new QLabel(QStringLiteral("Control de entrada de datos"), this);
    ui::placeInTwips(lblDescription, 1080, 600, 3612, 252);
    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    ui::placeInTwips(cmdOK, 4680, 960, 1020, 345);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace velnod
