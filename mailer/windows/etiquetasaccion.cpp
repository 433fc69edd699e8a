/*
 * Turns plain labels into clickable actions. Each label is kept in a map by index and has this
 * object as its event filter, which changes the hover look, keeps the icon's enabled state in step
 * and turns a left click into the Click signal with the label's index.
 */
#include "mailer/windows/etiquetasaccion.h"

#include "platform/ui/twips.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kAltoEtiqueta = 255;
constexpr int kAnchoEtiqueta = 2400;
constexpr int kIcono = 16; // pixels
} // namespace

EtiquetasAccion::EtiquetasAccion(QWidget *ventana) : QObject(ventana), ventana_(ventana) {}

QLabel *EtiquetasAccion::crear(int index, const QString &caption, QWidget *panel, int leftTwips,
                               int topTwips, QStyle::StandardPixmap icono)
{
    auto *imagen = new QLabel(panel);
    imagen->setObjectName(QStringLiteral("Image_cmd%1").arg(index));
    imagen->setPixmap(ventana_->style()->standardIcon(icono).pixmap(kIcono, kIcono));
    const QRect caja = ui::twipsToPixels(leftTwips, topTwips, kAnchoEtiqueta, kAltoEtiqueta);
    // The icon ends 6 pixels before the caption, so it starts 22 pixels to its left, and is
    // centred on the caption's height.
    imagen->setGeometry(caja.left() - kIcono - 6, caja.top() + (caja.height() - kIcono) / 2, kIcono, kIcono);

    auto *l = new QLabel(caption, panel);
    l->setObjectName(QStringLiteral("lbl_cmd%1").arg(index));
    l->setGeometry(caja);
    l->setCursor(Qt::PointingHandCursor);
    // Without tracking, move events would arrive only while a button is held down.
    l->setMouseTracking(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(33, 93, 198));
    l->setPalette(p);
    l->installEventFilter(this);
    // Enabling and disabling the label does the same to its icon.
    l->setProperty("icono", QVariant::fromValue<QObject *>(imagen));
    etiquetas_[index] = l;
    return l;
}

QWidget *EtiquetasAccion::separador(QWidget *panel, int topTwips)
{
    auto *linea = new QFrame(panel);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setGeometry(ui::twipsToPixels(120, topTwips, 2985, 30));
    return linea;
}

QLabel *EtiquetasAccion::operator[](int index) const
{
    const auto it = etiquetas_.find(index);
    return it == etiquetas_.end() ? nullptr : it->second;
}

// The underline marks which label has the effect, so fonts are set only on labels that change. An
// index that no label has, such as -1, clears the effect from all of them.
void EtiquetasAccion::MouseMove(int index)
{
    for (const auto &[i, l] : etiquetas_) {
        QFont f = l->font();
        if (i == index) {
            if (f.underline())
                continue;
            f.setUnderline(true);
            f.setBold(true);
        } else {
            if (!f.underline())
                continue;
            f.setUnderline(false);
            f.setBold(false);
        }
        l->setFont(f);
    }
}

bool EtiquetasAccion::eventFilter(QObject *watched, QEvent *event)
{
    auto *l = qobject_cast<QLabel *>(watched);
    if (!l)
        return false;
    // -1 stands for a label not in the map, whose events pass through untouched.
    int index = -1;
    for (const auto &[i, e] : etiquetas_)
        if (e == l)
            index = i;
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::EnabledChange:
        // The icon is a separate widget on the panel, so it doesn't follow the label by itself.
        if (auto *icono = qobject_cast<QWidget *>(l->property("icono").value<QObject *>()))
            icono->setEnabled(l->isEnabled());
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        if (l->isEnabled())
            MouseMove(index);
        break;
    case QEvent::MouseButtonRelease: {
        auto *raton = static_cast<QMouseEvent *>(event);
        // The release must fall inside the label, so dragging off it before letting go cancels the
        // click.
        if (l->isEnabled() && raton->button() == Qt::LeftButton && l->rect().contains(raton->position().toPoint())) {
            emit Click(index);
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Everything but an accepted click goes on to the label's own handling.
    return false;
}
