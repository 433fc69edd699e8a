/*
 * Shows a notice whose life ends through a click or a timer, both leading to close(). The click
 * may run the download callback while the window still exists, so enPulsacion_ marks that span:
 * the timer and closeEvent then only hide the window, and alPulsar disposes of it once the
 * callback returns.
 */
#include "updater/windows/frmmensaje.h"

#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"
#include "updater/windows/fuentetahoma.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace updater {

namespace {

QLabel *etiqueta(const QString &texto, int puntos, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setFont(FuenteTahoma(puntos, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

} // namespace

FrmMensaje::FrmMensaje(const QColor &fondo, const QString &texto, bool invitacion, std::function<void()> descargar,
                       QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), invitacion_(invitacion),
      descargar_(std::move(descargar))
{
    setObjectName(QStringLiteral("FrmMensaje"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The notice appears without taking the keyboard focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(ui::twipsToPixelsX(2415), ui::twipsToPixelsY(2250));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, fondo);
    setPalette(p);

    label1_ = etiqueta(QStringLiteral("ZVK Update"), 14, this);
    label1_->setObjectName(QStringLiteral("Label1"));
    ui::placeInTwips(label1_, 60, 60, 2295, 435);
    auto *linea = new QFrame(this);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setStyleSheet(QStringLiteral("background: white"));
    ui::placeInTwips(linea, 60, 480, 2280, 15);
    label2_ = etiqueta(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), 8, this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setWordWrap(true);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(label2_, 60, 660, 2295, 1275);
    label3_ = etiqueta(QStringLiteral("Haga click para actualizar"), 8, this);
    label3_->setObjectName(QStringLiteral("Label3"));
    ui::placeInTwips(label3_, 60, 1980, 2355, 255);
    // This visibility also decides later whether a click starts the download, see alPulsar.
    label3_->setVisible(invitacion);
    // The labels get the mouse events over their own area, so the window watches them and
    // eventFilter passes a left-button release to alPulsar.
    for (QLabel *l : {label1_, label2_, label3_})
        l->installEventFilter(this);

    timer1_ = temporizadores().crear(kDuracionMs, [this] { alVencer(); });
    timer1_->setEnabled(true);
}

FrmMensaje::~FrmMensaje() = default;

void FrmMensaje::Colocar()
{
    const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect area = pantalla->geometry();
    // QRect::right() is left + width - 1, hence the + 1: on a 1920-pixel screen starting at 0, a
    // window 161 pixels wide goes to x = 1759.
    move(area.right() + 1 - width(), area.bottom() + 1 - height());
}

void FrmMensaje::showEvent(QShowEvent *event)
{
    Colocar();
    QWidget::showEvent(event);
    raise();
}

bool FrmMensaje::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        alPulsar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmMensaje::alPulsar()
{
    // A second click while the callback runs must not start another download.
    if (enPulsacion_)
        return;
    if (label3_->isVisibleTo(this) && descargar_) {
        // The window can be destroyed during the callback, for instance with its parent; after
        // that no member may be touched, which the guarded pointer detects.
        QPointer<FrmMensaje> yo(this);
        enPulsacion_ = true;
        descargar_();
        if (!yo)
            return;
        // Cleared before close() below, because closeEvent refuses to close while it is set.
        enPulsacion_ = false;
        // Closed meanwhile (its timer, a newer notice): only the window is left to go.
        if (!isVisible()) {
            // The ignored close left the object alive in spite of WA_DeleteOnClose, so it is
            // deleted by hand.
            deleteLater();
            return;
        }
    }
    close();
}

void FrmMensaje::alVencer()
{
    timer1_->setEnabled(false);
    // During the download its click started, the window only steps aside; the click's end
    // deletes it.
    if (enPulsacion_)
        hide();
    else
        close();
}

void FrmMensaje::closeEvent(QCloseEvent *event)
{
    if (enPulsacion_) {
        // Accepting would let Qt delete the window, and with it the descargar_ that is still
        // executing.
        event->ignore();
        hide();
        return;
    }
    timer1_->setEnabled(false);
    QWidget::closeEvent(event);
}

} // namespace updater
