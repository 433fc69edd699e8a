#include "control/windows/dlgacerca.h"

#include "platform/ui/twips.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace velnod {

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return ui::twipsToPixels(left, top, width, height);
}

// The control's picture: a labelled field with a caret, in sixteen-colour tones.
QPixmap controlPicture()
{
    QPixmap picture(32, 32);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.fillRect(2, 10, 10, 12, QColor(0, 255, 255));
    p.fillRect(12, 10, 18, 12, Qt::white);
    p.setPen(Qt::black);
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
    setFixedSize(twipsRect(0, 0, 5940, 1425).size());
    picIcon = new QLabel(this);
    picIcon->setPixmap(controlPicture());
    picIcon->setGeometry(twipsRect(240, 240, 480, 480));
    lblTitle = new QLabel(QStringLiteral("Velnod Versión 6.0"), this);
    QFont title = lblTitle->font();
    title.setBold(true);
    lblTitle->setFont(title);
    lblTitle->setGeometry(twipsRect(1080, 240, 3612, 300));
    lblDescription = new QLabel(QStringLiteral("Control de entrada de datos"), this);
    lblDescription->setGeometry(twipsRect(1080, 600, 3612, 252));
    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setGeometry(twipsRect(4680, 960, 1020, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace velnod
