/*
 * Shows a frameless welcome window for a set time and reads the database path while it is being
 * built. The timer, a typed key and a click all end in Form_KeyPress, which stops the timer and
 * accepts the dialog. The duration is one value shared by all instances; the constructor and
 * exec() both look at it, so it has to be set before the window is created.
 */
#include "billing/shell/windows/frmsplash.h"

#include "billing/shell/arranque.h"
#include "billing/shell/version.h"
#include "common/reinicioprograma.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace billing {

namespace {
constexpr int kDuracion = 5000;
int gDuracion = kDuracion;
// The comma expression lets a constant's initialisation make the registration: the call runs when
// the program's static objects are set up, and `true` is merely the value kept. On a program
// restart the duration goes back to 5000.
const bool reiniciable = (AlReiniciarPrograma([] { gDuracion = kDuracion; }), true);

QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int puntos,
                 bool negrita = false)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    QFont f = l->font();
    f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}
} // namespace

void frmSplash::EstablecerDuracion(int ms) { gDuracion = ms; }
int frmSplash::Duracion() { return gDuracion; }

frmSplash::frmSplash(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Form_Load of the main window creates the splash on the stack, where deletion on close would
    // be an error.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("frmSplash { background: white; border: 2px solid #1f4e9a; }"));
    setFixedSize(520, 300);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(LogoZvk(96));
    lblProductName = etiqueta(this, QStringLiteral("lblProductName"), QStringLiteral("ZVK Brenovia"), 22, true);
    lblVersion = etiqueta(this, QStringLiteral("lblVersion"), TextoVersion(), 11);
    lblCompany = etiqueta(this, QStringLiteral("lblCompany"), QStringLiteral("Zevkora, S.L"), 10);
    lblPlatform = etiqueta(this, QStringLiteral("lblPlatform"), QStringLiteral("Windows XP, Vista, Siete"), 9);
    lblCompanyProduct = etiqueta(this, QStringLiteral("lblCompanyProduct"), QString(), 9);
    lblWarning = etiqueta(this, QStringLiteral("lblWarning"), QString(), 8);
    lblWarning->setWordWrap(true);
    Label2 = etiqueta(this, QStringLiteral("Label2"),
                      QStringLiteral("Haga clic o pulse cualquier tecla para continuar"), 9);
    Label2->setAlignment(Qt::AlignCenter);

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(imgLogo);
    auto *titulos = new QVBoxLayout;
    titulos->addWidget(lblProductName);
    titulos->addWidget(lblVersion);
    titulos->addWidget(lblCompanyProduct);
    titulos->addStretch();
    cabecera->addLayout(titulos, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(24, 24, 24, 16);
    raiz->addLayout(cabecera);
    raiz->addStretch();
    raiz->addWidget(lblCompany);
    raiz->addWidget(lblPlatform);
    raiz->addWidget(lblWarning);
    raiz->addSpacing(12);
    raiz->addWidget(Label2);

    // Without a primary screen the window stays at its default position.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(gDuracion);
    connect(Timer1, &QTimer::timeout, this, [this] { Form_KeyPress(); });
    // A started timer with interval 0 would fire at the first turn of the event loop, so 0 leaves
    // it stopped.
    if (gDuracion > 0)
        Timer1->start();

    // Done in the constructor, so the path is known whether or not the window is ever shown; the
    // main window opens the database after the splash.
    LeerRutaBaseDatos();
}

int frmSplash::exec()
{
    if (gDuracion > 0)
        return QDialog::exec();
    // Makes result() agree with the value returned, as after a shown dialog.
    setResult(QDialog::Accepted);
    return QDialog::Accepted;
}

void frmSplash::Form_KeyPress()
{
    // Stopped first, so that a timeout cannot accept a window already closed by a key or a click.
    Timer1->stop();
    accept();
}

// QDialog's handler is not called, so Escape also ends in accept() and not in reject().
void frmSplash::keyPressEvent(QKeyEvent *event)
{
    // Keys that type a character (Enter, Esc and Backspace too); arrows and function keys
    // type none.
    if (!event->text().isEmpty())
        Form_KeyPress();
    else
        event->ignore();
}

// Clicks on the labels and the logo reach the window too; only the hint line keeps it open.
void frmSplash::mouseReleaseEvent(QMouseEvent *event)
{
    QDialog::mouseReleaseEvent(event);
    // The position and the label's geometry are both in the window's coordinates, so they can be
    // compared directly.
    if (!Label2->geometry().contains(event->position().toPoint()))
        Form_KeyPress();
}

} // namespace billing
