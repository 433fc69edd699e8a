/*
 * Edits one client's invoice note in a text box. A load keeps the row version it read, and a save
 * hands that version back, so a note changed in the meantime is reported instead of being stored
 * over. NotaModificada ties the steps together: typing sets it, a completed load or save clears
 * it, and the exit button and Esc ask about it before closing. Buttons and keys end in the same
 * save code, and the layout works on twips boxes measured from the window's outer frame.
 */
#include "billing/clients/windows/frmnotas.h"

#include "billing/clients/notasfactura.h"
#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/filtroeventos.h"
#include "billing/clients/windows/marcoexterior.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/shell/windows/nombresventanas.h"
#include "platform/ui/colors.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolBar>

namespace billing {

namespace {
constexpr int kAltoBarra = 420;
// Left position, in twips, of a panel whose tab is not chosen: far outside the window, so it is
// out of sight without being hidden.
constexpr int kFuera = -20000;
constexpr int kBotonGrabar = 1, kBotonSalir = 3;
} // namespace

frmNotas::frmNotas(QWidget *parent) : QWidget(parent)
{
    setObjectName(kFrmNotas);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Notas"));
    // Copied once, so loads and saves keep to this client even if IdClienteActual changes while
    // the window is open.
    IdClienteNotas = IdClienteActual;
    resize(ui::twipsToPixelsX(Ancho), ui::twipsToPixelsY(Alto));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    twips_.Colocar(Toolbar1, 0, 0, Ancho, kAltoBarra);

    Toolbar2 = new QToolBar(this);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setMovable(false);
    Toolbar2->setIconSize(QSize(ui::twipsToPixelsX(240), ui::twipsToPixelsY(240)));
    QAction *grabar = Toolbar2->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Grabar"));
    grabar->setObjectName(QStringLiteral("Grabar"));
    grabar->setToolTip(QStringLiteral("Grabar  [F9]"));
    Toolbar2->addSeparator();
    QAction *salir = Toolbar2->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Salir"));
    salir->setObjectName(QStringLiteral("Salir"));
    salir->setToolTip(QStringLiteral("Salir   ( Ctrl+S )"));
    connect(grabar, &QAction::triggered, this, [this] { Toolbar2_ButtonClick(kBotonGrabar); });
    connect(salir, &QAction::triggered, this, [this] { Toolbar2_ButtonClick(kBotonSalir); });
    // At least 1035 twips, more when the buttons need it. At 1035 the bar starts at 8535 - 1035 -
    // 200 = 7300.
    const int anchoBarra = std::max(1035, ui::pixelsToTwipsX(Toolbar2->sizeHint().width()));
    twips_.Colocar(Toolbar2, Ancho - anchoBarra - 200, 0, anchoBarra, kAltoBarra);

    TabStrip1 = new ControlPestanas(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->AnadirPagina(QStringLiteral("Factura"));
    twips_.Colocar(TabStrip1, 0, kAltoBarra, Ancho - 200, Alto - kAltoBarra - 600);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("picOptions_0"));
    picOptions[0] = panel;
    auto *texto = new QPlainTextEdit(panel);
    texto->setObjectName(QStringLiteral("txt_0"));
    texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt[0] = texto;
    // This also fires when the program sets the text, so a load has to clear the mark after
    // filling the box.
    connect(texto, &QPlainTextEdit::textChanged, this, [this] {
        NotaModificada = true;
        boton(kBotonGrabar)->setEnabled(true);
    });
    Toolbar2->raise();

    MarcoExterior::Seguir(this, [this] { Form_Resize(); }, [this] { Form_Activate(); });
    // Installed on the application, the filter is offered the events of every object;
    // previsualizarTecla lets through those for which TeclaPrevia returns no key.
    filtroTeclas_ = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { return previsualizarTecla(o, e); });
    qApp->installEventFilter(filtroTeclas_.get());

    // Layout first: it places and enables the panels, then the tab step moves away those not
    // chosen and makes the first load.
    Form_Resize();
    TabStrip1_Click();
}

// filtroTeclas_ is destroyed with the members, before the QWidget base deletes the child controls,
// so no key reaches a half-destroyed window.
frmNotas::~frmNotas() = default;

// Positions count from 1 and include the separator, so an action inserted before Grabar or Salir
// shifts their constants. Out of range gives null; callers use the result directly and must pass a
// position that exists.
QAction *frmNotas::boton(int posicion) const
{
    const QList<QAction *> botones = Toolbar2->actions();
    return posicion >= 1 && posicion <= botones.size() ? botones[posicion - 1] : nullptr;
}

void frmNotas::TabStrip1_Click()
{
    const int elegida = TabStrip1->currentIndex();
    for (size_t i = 0; i < picOptions.size(); ++i) {
        const bool esta = int(i) == elegida;
        twips_[picOptions[i]].setLeft(esta ? 120 : kFuera);
        picOptions[i]->setEnabled(esta);
    }
    CargarLosDatosQueSean();
}

// Replaces the text without asking, so unsaved typing has to be dealt with before the call.
// version_ is emptied first: if the read fails, the text and its mark stay as they were, but no
// earlier version is left to save with.
void frmNotas::CargarLosDatosQueSean()
{
    std::optional<QString> nota;
    version_ = VersionFila();
    VersionFila version;
    if (!EjecutarEnVentana(
            this,
            [&] {
                NotasFactura notas(BdPrincipal);
                // The version is read before the text. If the note changes between the two reads,
                // the older version is kept and the save can notice the difference.
                version = notas.Version(IdClienteNotas);
                nota = notas.Leer(IdClienteNotas);
            },
            QString()))
        return;
    version_ = std::move(version);
    NotaNueva = !nota;
    txt[0]->setPlainText(nota.value_or(QString()));
    NotaModificada = false;
    boton(kBotonGrabar)->setEnabled(false);
}

// Returns nothing; callers learn the outcome from NotaModificada, which is cleared when the note
// is stored or read again and stays set after an error or a refused re-read.
void frmNotas::GuardarNota()
{
    ui::WaitCursor espera;
    try {
        if (NotasFactura(BdPrincipal).Grabar(IdClienteNotas, NotasFactura::TextoDeVentana(txt[0]->toPlainText()),
                                             version_)
            == EstadoGrabacion::Cambiada) {
            // The wait cursor comes off before the question, so the user does not have to answer
            // under it.
            espera.restore();
            // Nothing was stored: the changes stay marked, unless the stored note is read again.
            if (PreguntarReleerRegistro(this))
                CargarLosDatosQueSean();
            return;
        }
    } catch (const db::Error &e) {
        espera.restore();
        // Nothing was stored: the changes stay marked.
        ui::MsgBox(e.message(), ui::vbCritical, {}, this);
        return;
    }
    NotaModificada = false;
    NotaNueva = false;
    boton(kBotonGrabar)->setEnabled(false);
}

void frmNotas::ControlarSiHayDatosModificados(bool &Cancelar)
{
    Cancelar = false;
    if (!NotaModificada)
        return;
    switch (ui::MsgBox(QStringLiteral("¿Guardar cambios en los datos?"), ui::vbYesNoCancel | ui::vbQuestion,
                       QStringLiteral("Confirmación de cambio"), this)) {
    case ui::vbYes:
        GuardarNota();
        // A save that failed leaves the changes to keep.
        Cancelar = NotaModificada;
        break;
    case ui::vbNo:
        // The typed text stays in the box; with the mark gone, the caller can go on to close.
        NotaModificada = false;
        boton(kBotonGrabar)->setEnabled(false);
        break;
    default: Cancelar = true; break;
    }
}

void frmNotas::Toolbar2_ButtonClick(int posicion)
{
    if (posicion == kBotonGrabar) {
        GuardarNota();
    } else if (posicion == kBotonSalir) {
        bool cancelar = false;
        // The question is asked here because close() itself does not ask.
        ControlarSiHayDatosModificados(cancelar);
        if (!cancelar)
            close();
    }
}

void frmNotas::Form_Activate() { setWindowTitle(QStringLiteral("Notas de ") + NombreClienteActual); }

bool frmNotas::previsualizarTecla(QObject *objeto, QEvent *evento)
{
    QKeyEvent *k = TeclaPrevia(this, objeto, evento);
    if (!k)
        return false;
    const bool control = k->modifiers() & Qt::ControlModifier;
    const int codigo = ui::windowsKeyCode(k);
    const bool f9 = codigo == ui::vbKeyF9, esc = codigo == ui::vbKeyEscape;
    // Ctrl with a letter can arrive as a control character numbered by the letter's place in the
    // alphabet: G is 7, S is 19. Testing the text as well catches the key when key() reports
    // another code.
    const bool ctrlG = control && (k->key() == Qt::Key_G || k->text() == QChar(7));
    const bool ctrlS = control && (k->key() == Qt::Key_S || k->text() == QChar(19));
    if (!f9 && !esc && !ctrlG && !ctrlS)
        return false;
    // Qt sends this event ahead of the key press. Once accepted, the key comes back as an ordinary
    // press and runs the action below; acting here too would run it twice.
    if (evento->type() == QEvent::ShortcutOverride) {
        // The window's keys, not shortcuts of the frame around it.
        evento->accept();
        return true;
    }
    if (f9 || (ctrlG && boton(kBotonGrabar)->isEnabled())) {
        GuardarNota();
    } else if (esc) {
        Toolbar2_ButtonClick(kBotonSalir);
    } else if (ctrlS) {
        close();
    }
    // Ctrl+G with the save button disabled also ends here: it does nothing, but the text box does
    // not receive it.
    return true;
}

bool frmNotas::event(QEvent *evento)
{
    // Qt sends WindowActivate to child widgets too. Inside a frame the caption is set by the
    // callback given to MarcoExterior::Seguir instead.
    if (evento->type() == QEvent::WindowActivate && isWindow())
        Form_Activate();
    return QWidget::event(evento);
}

void frmNotas::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Placed once only, so hiding and showing the window again keeps where the user left it.
    if (colocada_)
        return;
    // The window's place and size when it first shows, in the frame or on the screen.
    colocada_ = true;
    MarcoExterior marco(this);
    if (marco.Redimensionable()) {
        marco.Marco()->move(ui::twipsToPixelsX(Izquierda), ui::twipsToPixelsY(Arriba));
        marco.Redimensionar(QSize(Ancho, Alto));
    }
    Form_Activate();
}

void frmNotas::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    twips_[Toolbar1].PonerAncho(ui::pixelsToTwipsX(width()));
    Form_Resize();
}

void frmNotas::Form_Resize()
{
    // Raising the frame to its minimum below triggers another resize, which would enter here
    // again; the flag makes that nested call return at once.
    if (!TabStrip1 || disponiendo_)
        return;
    const QScopedValueRollback<bool> guarda(disponiendo_, true);
    MarcoExterior marco(this);
    if (marco.Redimensionable()) {
        // The size is read again after each step, so the second keeps what the first set: 5000 ×
        // 4000 becomes 6000 × 4000, then 6000 × 6000.
        if (marco.Tamano().width() < Minimo)
            marco.Redimensionar(QSize(Minimo, marco.Tamano().height()));
        if (marco.Tamano().height() < Minimo)
            marco.Redimensionar(QSize(marco.Tamano().width(), Minimo));
    }
    const QSize exterior = marco.Tamano();
    CajaTwips &tab = twips_[TabStrip1];
    tab.PonerAncho(exterior.width() - 200);
    // With an outer height of 6000 this gives 6000 - 420 - 600 = 4980. A minimised frame can make
    // it negative; the step is then skipped and the strip keeps its last height.
    tab.PonerAlto(exterior.height() - twips_[Toolbar1].Height() - 600);
    twips_[Toolbar2].setLeft(exterior.width() - twips_[Toolbar2].Width() - 200);
    // Each panel below the strip's row of tabs, 120 twips in.
    const int arriba = tab.Top() + ControlPestanas::AltoPestanas + 120;
    for (size_t i = 0; i < picOptions.size(); ++i) {
        QWidget *panel = picOptions[i];
        // A plain child widget does not paint its window colour unless this is set.
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, ui::vbColor(0x8000000F, palette()));
        panel->setPalette(p);
        panel->setEnabled(true);
        CajaTwips &caja = twips_[panel];
        caja.setLeft(tab.Left() + 120);
        caja.setTop(arriba);
        caja.PonerAncho(tab.Width() - 240);
        caja.PonerAlto(tab.Height() - 600);
        // Measured inside the panel: 300 twips free at each side, 150 above and below.
        CajaTwips &texto = twips_[txt[i]];
        texto.setLeft(300);
        texto.setTop(150);
        texto.PonerAncho(caja.Width() - 600);
        texto.PonerAlto(caja.Height() - 300);
    }
    // The panel is a sibling of the tab strip, not its child, so it has to be raised to show over
    // it.
    picOptions[0]->raise();
    Toolbar2->raise();
}

} // namespace billing
