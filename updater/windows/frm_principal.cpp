/*
 * Builds the updater's main window by hand and connects it to the service and to the module list.
 * Clicks and keys end in Ejecutar, Elegir or a call on servicio_, which answers through the
 * VentanaPrincipal methods that change labels, bar and panels. The list model in
 * trabajos_.Estado().Lista is the master copy: the tree widget reports marks, selection and header
 * clicks to it, and the model reports back through the al... methods. Both sides rely on tree row
 * i being model row i, and on sincronizando_ to stop one side's update from returning as a new
 * user action.
 */
#include "updater/windows/frm_principal.h"

#include "common/windows/panelxp.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"
#include "platform/ui/windows/keypreview.h"
#include "updater/valoresactualizacion.h"
#include "updater/windows/frmconfiguracion.h"
#include "updater/windows/frmleyenda.h"
#include "updater/windows/frmmensaje.h"
#include "updater/windows/iconostosvari.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

namespace updater {

namespace {

// Boxes of the layout, in twips.
constexpr int kAltoCabecera = 600;
// The body starts 30 twips below the header, which is 600 high.
constexpr int kArribaCuerpo = 630;
constexpr int kIzquierdaLista = 3570;
constexpr int kAnchoColumna = 3570;
constexpr int kIzquierdaPanel = 120;
constexpr int kAnchoPanel = 3225;
constexpr int kSeparacionPaneles = 120;
constexpr int kAltoBarra = 240;
// With gaps of 120 the panels start at 120, 2760 and 4590 (120 + 2520 + 120, then + 1710 + 120)
// and end at 6450.
constexpr std::array<int, 3> kAltoPanel = {2520, 1710, 1860};
// The first three are set as column widths, scaled; the fourth counts only in the total from which
// colocar works out the scale.
constexpr std::array<int, 4> kAnchoColumnas = {5532, 1958, 2328, 2540};
// The entries of "Acciones de programa" from the top; -1 is the separator line.
constexpr std::array<int, 7> kOrdenComandos = {0, 1, 4, 2, 5, -1, 3};
constexpr int kPasoEntrada = 300;
constexpr int kPasoSeparador = 150;

// Indexed by the Comando values, not by screen position, so the order here must follow that enum.
const char *const kComandoTexto[] = {"Configurar la conexión", "Comprobar actualizaciones", "Descargar módulos",
                                     "Salir",                  "Eliminar registros",        "Leyenda"};
// Indexed by the Opcion values.
const char *const kOpcionTexto[] = {"Seleccionar todos", "Deseleccionar todos", "Seleccionar ficheros obsoletos",
                                    "Selección automática"};
const char *const kTituloPanel[] = {"Acciones de programa", "Selección de registros", "Información de sesión"};
const char *const kRotulo[] = {"Módulo:", "Fecha:", "Tamaño:"};

// Returns early when the font is already right, because setFont makes the widget lay out and paint
// itself again.
void subrayado(QWidget *w, bool si)
{
    QFont f = w->font();
    if (f.underline() == si && f.bold() == si)
        return;
    f.setUnderline(si);
    f.setBold(si);
    w->setFont(f);
}

// Underline alone is tested, since subrayado always changes it together with bold.
bool subrayadoYa(const QWidget *w) { return w->font().underline(); }

// Progress figures are 64-bit but the bar takes int: 3,000,000,000 becomes 2,147,483,647 and a
// negative figure becomes 0.
int aEntero(qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 0, INT_MAX)); }

} // namespace

// The members are built in the order of their declaration: the icon's callback names servicio_
// before it exists, which works because it runs only on a press. The service receives this window
// while its widgets are still null, so they can't be used until construir has run.
frm_Principal::frm_Principal(QWidget *parent)
    : QWidget(parent), bandeja_([this](PulsacionIcono p) { servicio_.IconoPulsado(p); }), servicio_(*this, bandeja_),
      trabajos_(servicio_)
{
    setObjectName(QStringLiteral("frm_Principal"));
    setWindowTitle(QStringLiteral("Servicio de actualización"));
    setWindowIcon(IconoTosvari(kIconoPrograma));
    construir();
    servicio_.setTrabajos(&trabajos_);
    // Comes after construir, because the observer methods write to lv_.
    trabajos_.Estado().Lista.setObservador(this);
    setMinimumSize(ui::twipsToPixelsX(kAnchoMinimo), ui::twipsToPixelsY(kAltoMinimo));
    resize(minimumSize());
    // A hidden widget gets its resizeEvent only when it is shown, so the first layout is made here
    // by hand.
    colocar();
    // Keys reach the window before its controls.
    ui::installKeyPreview(this, this);
}

frm_Principal::~frm_Principal()
{
    // The model is a member and outlives this body, so it must stop reporting before the window's
    // widgets are destroyed.
    trabajos_.Estado().Lista.setObservador(nullptr);
    // The legend and the notice have no parent to delete them. Their QPointers are null if the
    // windows are already gone, and deleting null does nothing.
    delete leyenda_.data();
    delete mensaje_.data();
}

void frm_Principal::construir()
{
    // The header: title, description, logo and the band under them.
    cabecera_ = new QFrame(this);
    cabecera_->setObjectName(QStringLiteral("picCabecera"));
    cabecera_->setStyleSheet(QStringLiteral("#picCabecera { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                            "stop:0 white, stop:1 rgb(198, 211, 247)); border-bottom: 2px solid "
                                            "rgb(33, 93, 198); }"));
    QLabel *titulo = ui::titleLabel(QStringLiteral("ZVK servicio de actualización en línea"), cabecera_, 3);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    ui::placeInTwips(titulo, 240, 45, 7200, 330);
    auto *linea = new QLabel(QStringLiteral("Sistema de actualizaciones en línea bajo protocolo HTTP"), cabecera_);
    linea->setObjectName(QStringLiteral("lblSubtitulo"));
    ui::placeInTwips(linea, 240, 345, 7200, 225);
    logo_ = new QLabel(cabecera_);
    logo_->setObjectName(QStringLiteral("imgLogo"));
    // At 15 twips a pixel the header is 40 pixels high and the logo 36; colocar puts it at 2,
    // which leaves 2 for the border below.
    logo_->setPixmap(LogoTosvari(ui::twipsToPixelsY(kAltoCabecera) - 4));

    // The left column of panels.
    columna_ = new QWidget(this);
    columna_->setObjectName(QStringLiteral("picIzquierda"));
    int arriba = kSeparacionPaneles;
    for (size_t p = 0; p < panel_.size(); ++p) {
        panel_[p] = new PanelXP(columna_);
        panel_[p]->setObjectName(QStringLiteral("PanelXP%1").arg(p + 1));
        ui::placeInTwips(panel_[p], kIzquierdaPanel, arriba, kAnchoPanel, kAltoPanel[p]);
        arriba += kAltoPanel[p] + kSeparacionPaneles;
        QLabel *t = ui::titleLabel(QString::fromUtf8(kTituloPanel[p]), panel_[p]);
        // Clicks on the title pass through the label to the panel beneath it.
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::placeInTwips(t, 150, 75, 2640, 240);
    }
    // A panel that changes height moves those below it. The third has none below, so its signal
    // isn't connected.
    connect(panel_[0], &PanelXP::Resize, this, [this] { apilar(0); });
    connect(panel_[1], &PanelXP::Resize, this, [this] { apilar(1); });

    int top = 480;
    // Entries start at 480, 780, 1080, 1380 and 1680; the separator is drawn at 1995 and adds 150
    // to 1980, so "Salir" starts at 2130.
    for (const int c : kOrdenComandos) {
        if (c < 0) {
            auto *raya = new QFrame(panel_[0]);
            raya->setFrameShape(QFrame::HLine);
            raya->setFrameShadow(QFrame::Sunken);
            ui::placeInTwips(raya, 180, top + 15, 2865, 30);
            top += kPasoSeparador;
            continue;
        }
        auto *icono = new QLabel(panel_[0]);
        icono->setPixmap(IconoComando(c));
        ui::placeInTwips(icono, 180, top, 255, 255);
        auto *l = new QLabel(QString::fromUtf8(kComandoTexto[c]), panel_[0]);
        l->setObjectName(QStringLiteral("opcMenu%1").arg(c));
        l->setCursor(Qt::PointingHandCursor);
        ui::placeInTwips(l, 510, top, 2580, 255);
        // Stored under the command's number, so opcMenu_[kSalir] is the last label on screen but
        // index 3 here.
        opcMenu_[static_cast<size_t>(c)] = l;
        top += kPasoEntrada;
    }
    for (int o = 0; o < kOpciones; ++o) {
        auto *r = new QRadioButton(QString::fromUtf8(kOpcionTexto[o]), panel_[1]);
        r->setObjectName(QStringLiteral("opcMenuChk%1").arg(o));
        ui::placeInTwips(r, 240, 480 + 300 * o, 2880, 255);
        // clicked comes from the user and not from setChecked, so the setChecked inside Elegir
        // doesn't call Elegir again.
        connect(r, &QRadioButton::clicked, this, [this, o] { Elegir(o); });
        opcMenuChk_[static_cast<size_t>(o)] = r;
    }
    // Shows the starting choice without running it, so no search begins while the window is being
    // built.
    opcMenuChk_[kAutomatica]->setChecked(true);
    for (size_t i = 0; i < 3; ++i) {
        rotulo_[i] = new QLabel(QString::fromUtf8(kRotulo[i]), panel_[2]);
        ui::placeInTwips(rotulo_[i], 180, 480 + 300 * static_cast<int>(i), 750, 255);
        valor_[i] = new QLabel(panel_[2]);
        ui::placeInTwips(valor_[i], 960, 480 + 300 * static_cast<int>(i), 2160, 255);
        // Hidden until MostrarDetalle first fills them; VaciarDetalle later empties the text but
        // leaves them visible.
        valor_[i]->setVisible(false);
    }
    valor_[0]->setObjectName(QStringLiteral("lbltxtModulo"));
    valor_[1]->setObjectName(QStringLiteral("lblTxtFecha"));
    valor_[2]->setObjectName(QStringLiteral("lbltxtKbs"));
    cmdCancelar_ = new QPushButton(QStringLiteral("Cancelar"), panel_[2]);
    cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));
    ui::placeInTwips(cmdCancelar_, 1890, 1410, 1215, 330);
    cmdCancelar_->setVisible(false);
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { servicio_.Cancelar(); });

    // The module list.
    lv_ = new QTreeWidget(this);
    lv_->setObjectName(QStringLiteral("Lv"));
    lv_->setColumnCount(ListaModulos::kColumnas);
    lv_->setHeaderLabels({QStringLiteral("Módulo"), QStringLiteral("Fecha"), QStringLiteral("Tamaño"),
                          QStringLiteral("Información"), QStringLiteral("YYYYMMDD"), QStringLiteral("Bytes")});
    lv_->setRootIsDecorated(false);
    lv_->setUniformRowHeights(true);
    // The model does the sorting. If the widget sorted its own items, the row numbers would no
    // longer match those of the model.
    lv_->setSortingEnabled(false);
    lv_->header()->setSectionsClickable(true);
    // A minimum of 0 allows the two key columns below to have no width, so their sort values stay
    // out of sight.
    lv_->header()->setMinimumSectionSize(0);
    // Otherwise the last column, one of the hidden keys, would stretch over the free space.
    lv_->header()->setStretchLastSection(false);
    lv_->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lv_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lv_->setColumnWidth(ListaModulos::kClaveFecha, 0);
    lv_->setColumnWidth(ListaModulos::kClaveBytes, 0);
    connect(lv_->header(), &QHeaderView::sectionClicked, this, [this](int columna) {
        ListaModulos &lista = trabajos_.Estado().Lista;
        // Sort first, then read Ascendente(), so that the arrow shows the direction just used.
        // With widget sorting off, the indicator is only a picture.
        lista.OrdenarPorColumna(columna);
        lv_->header()->setSortIndicatorShown(true);
        lv_->header()->setSortIndicator(columna, lista.Ascendente() ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // This signal comes for any change to an item, including the texts, icons and checks that
    // pintarFila writes. Only a change in column 0, which holds the check box, made outside a
    // model update and different from the model's mark is passed on.
    connect(lv_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int columna) {
        if (sincronizando_ || columna != 0)
            return;
        const int fila = lv_->indexOfTopLevelItem(item);
        const bool marcada = item->checkState(0) == Qt::Checked;
        if (fila >= 0 && trabajos_.Estado().Lista.Fila(fila).marcada != marcada)
            trabajos_.Estado().Lista.Marcar(fila, marcada);
    });
    connect(lv_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (sincronizando_)
            return;
        // No current item is passed to the model as row -1.
        const int fila = item ? lv_->indexOfTopLevelItem(item) : -1;
        // Seleccionar may report back through alSeleccionar, which returns at once while the flag
        // is up. The flag is lowered before the details are refreshed.
        sincronizando_ = true;
        trabajos_.Estado().Lista.Seleccionar(fila);
        sincronizando_ = false;
        trabajos_.Descarga().InformaAlDetalle();
    });
    // Clicking the row that is already current raises no currentItemChanged, so the details are
    // refreshed from here too.
    connect(lv_, &QTreeWidget::itemClicked, this, [this] { trabajos_.Descarga().InformaAlDetalle(); });

    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("barra"));
    barra_->setTextVisible(false);
    barra_->setVisible(false);
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setSizeGripEnabled(false);
    for (size_t i = 0; i < estado_.size(); ++i) {
        estado_[i] = new QLabel(status_);
        estado_[i]->setObjectName(QStringLiteral("Status%1").arg(i + 1));
        estado_[i]->setMinimumWidth(ui::twipsToPixelsX(i == 0 ? 600 : 1800));
        // Only the third panel has a stretch factor, so it takes the width the other two leave.
        status_->addWidget(estado_[i], i == 2 ? 1 : 0);
    }
    for (QWidget *w : opcMenu_)
        w->setMouseTracking(true);
}

// Works in twips from the current pixel size and sets every position afresh, so it can be called
// at any time after construir.
void frm_Principal::colocar()
{
    const int ancho = ui::pixelsToTwipsX(width());
    const int alto = ui::pixelsToTwipsY(height());
    // The status bar as high as a line of its panels needs, with its margins.
    const int altoBarraEstado = std::max(status_->sizeHint().height(), estado_[0]->sizeHint().height() + 6);
    const int altoStatus = ui::pixelsToTwipsY(altoBarraEstado);
    ui::placeInTwips(cabecera_, 0, 0, ancho, kAltoCabecera);
    logo_->move(ui::twipsToPixelsX(ancho - 1800), 2);
    logo_->adjustSize();
    ui::placeInTwips(columna_, 0, kArribaCuerpo, kAnchoColumna, std::max(0, alto - kArribaCuerpo - altoStatus));
    // 3570 to the left of the list plus a margin of 120 on its right: at the minimum width of
    // 10815 the list is 7125 wide and ends at 10695.
    const int anchoLista = ancho - 3690;
    ui::placeInTwips(lv_, kIzquierdaLista, kArribaCuerpo, anchoLista, alto - 1500);
    // The design widths give the proportions: a list narrower than they need shrinks the
    // visible columns alike; "Información" takes what the other three leave, less 300.
    int diseno = 300;
    for (const int w : kAnchoColumnas)
        diseno += w;
    // The total is 12658 (12358 of columns plus 300). For a list of 7125 the scale is about 0.563,
    // giving columns of 3113, 1102 and 1310 and about 1300 for "Información". It never exceeds 1,
    // so a wide list gives its extra room to that last column.
    const double escala = std::min(1.0, static_cast<double>(anchoLista) / diseno);
    int ocupado = 0;
    for (int c = 0; c < 3; ++c) {
        const int w = static_cast<int>(kAnchoColumnas[static_cast<size_t>(c)] * escala);
        lv_->setColumnWidth(c, ui::twipsToPixelsX(w));
        // Adds the width the column really got, so that rounding to whole pixels isn't lost from
        // the remainder.
        ocupado += ui::pixelsToTwipsX(lv_->columnWidth(c));
    }
    lv_->setColumnWidth(ListaModulos::kInformacion, ui::twipsToPixelsX(std::max(0, anchoLista - ocupado - 300)));
    // The list ends 870 above the bottom edge and the bar starts 460 above the status bar, so they
    // stay apart while the status bar is under 410 twips high.
    ui::placeInTwips(barra_, kIzquierdaLista, alto - altoStatus - 460, anchoLista, kAltoBarra);
    // Set in pixels, so that no rounding through twips leaves a gap at the bottom edge.
    status_->setGeometry(0, height() - altoBarraEstado, width(), altoBarraEstado);
}

void frm_Principal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    colocar();
}

// Moves the panels after desde, from the top down, because each position is taken from the panel
// before it, which must already be in place. apilar(0) moves the second and third, apilar(1) only
// the third.
void frm_Principal::apilar(int desde)
{
    const int separacion = ui::twipsToPixelsY(kSeparacionPaneles);
    for (size_t p = static_cast<size_t>(desde) + 1; p < panel_.size(); ++p) {
        const QRect anterior = panel_[p - 1]->geometry();
        panel_[p]->move(panel_[p]->x(), anterior.y() + anterior.height() + separacion);
    }
}

QString frm_Principal::Estado(int panel) const
{
    // Panels are numbered from 1 but stored from 0; a number outside 1 to 3 gives an empty text.
    return panel >= 1 && panel <= 3 ? estado_[static_cast<size_t>(panel - 1)]->text() : QString();
}

long frm_Principal::PuertoFtp() const { return const_cast<frm_Principal *>(this)->trabajos_.Estado().PuertoFtp; }

void frm_Principal::Ejecutar(int comando)
{
    switch (comando) {
    case kConfigurar: MostrarConfiguracion(); break;
    case kComprobar: servicio_.BusquedaDeActualizaciones(); break;
    case kDescargar:
        // A click has already tested this, but Ejecutar is public and can be called directly. The
        // label's enabled state is the one record of whether downloading is allowed.
        if (opcMenu_[kDescargar]->isEnabled())
            servicio_.DescargaDeActualizaciones();
        break;
    case kSalir: servicio_.SalirDeLaAplicacion(); break;
    case kEliminar: trabajos_.Descarga().EliminacionDeFicherosChequeados(); break;
    case kLeyenda: mostrarLeyenda(); break;
    default: break;
    }
}

// The option must be 0 to 3, as it indexes the array unchecked. With an empty list only the button
// changes, and even "Selección automática" starts no search.
void frm_Principal::Elegir(int opcion)
{
    opcMenuChk_[static_cast<size_t>(opcion)]->setChecked(true);
    ListaModulos &lista = trabajos_.Estado().Lista;
    if (lista.Cantidad() == 0)
        return;
    // The automatic choice marks nothing here; it runs the update search again.
    if (opcion == kAutomatica) {
        servicio_.BusquedaDeActualizaciones();
        return;
    }
    for (int i = 0; i < lista.Cantidad(); ++i) {
        // kNinguno matches neither test, so every row comes out false. With kObsoletos a row is
        // marked only if its icon is kModuloObsoleto, and any other row loses its mark.
        const bool marcar = opcion == kTodos || (opcion == kObsoletos && lista.Fila(i).icono == kModuloObsoleto);
        if (lista.Fila(i).marcada != marcar)
            lista.Marcar(i, marcar);
    }
}

// Creates the legend on first use and reuses it while it exists.
void frm_Principal::mostrarLeyenda()
{
    if (!leyenda_)
        leyenda_ = new FrmLeyenda;
    const QLabel *entrada = opcMenu_[kLeyenda];
    const QRect marco = frameGeometry();
    // The legend is a top-level window and needs screen coordinates, so the offsets of column,
    // panel and label are added to the frame's corner. By the layout figures this is 3330 twips to
    // the right (120 + 510 + 2580 + 120) and 2830 down (630 + 120 + 1680 + 400).
    const int left = marco.x() + columna_->x() + panel_[0]->x() + entrada->x() + entrada->width() + ui::twipsToPixelsX(120);
    const int top = marco.y() + columna_->y() + panel_[0]->y() + entrada->y() + ui::twipsToPixelsY(400);
    leyenda_->move(left, top);
    leyenda_->show();
    leyenda_->setVisible(true);
    leyenda_->raise();
    leyenda_->activateWindow();
}

// Leaves bajoPuntero as the only highlighted entry of both groups. Going from "Leyenda" to "Salir"
// clears the first and then sets the second; entering "Salir" again changes no font.
void frm_Principal::resaltar(QWidget *bajoPuntero)
{
    const bool esComando = std::find(opcMenu_.begin(), opcMenu_.end(), bajoPuntero) != opcMenu_.end();
    for (QWidget *w : opcMenu_)
        if (w != bajoPuntero && (!esComando || subrayadoYa(w)))
            subrayado(w, false);
    for (QWidget *w : opcMenuChk_)
        if (w != bajoPuntero && (esComando || subrayadoYa(w)))
            subrayado(w, false);
    if (!subrayadoYa(bajoPuntero))
        subrayado(bajoPuntero, true);
}

bool frm_Principal::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const bool escape = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        // Without work in progress, keys other than Esc go on to the controls. A key that is
        // handled is swallowed, so it can't also act on the focused control.
        if (!servicio_.Animando() && !escape)
            break;
        servicio_.TeclaPulsada(escape);
        return true;
    }
    case QEvent::Enter:
        for (QWidget *w : opcMenu_)
            if (w == watched)
                resaltar(w);
        for (QWidget *w : opcMenuChk_)
            if (w == watched)
                resaltar(w);
        break;
    case QEvent::MouseButtonRelease:
        for (int c = 0; c < kComandos; ++c)
            if (watched == opcMenu_[static_cast<size_t>(c)]
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // A release on a disabled command is consumed as well, but runs nothing.
                if (opcMenu_[static_cast<size_t>(c)]->isEnabled())
                    Ejecutar(c);
                return true;
            }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The commands panel stays open.
void frm_Principal::MinimizarPaneles()
{
    panel_[1]->Minimize();
    panel_[2]->Minimize();
}

void frm_Principal::Mostrar() { show(); }

void frm_Principal::Minimizar()
{
    // A minimised window lives on as the notification-area icon only.
    setWindowState(windowState() | Qt::WindowMinimized);
    // Setting the state may already have hidden the window through changeEvent; hiding it twice
    // does no harm.
    hide();
}

void frm_Principal::Restaurar()
{
    // Clears only the minimised flag, so a maximised window returns maximised. It must come before
    // show(), or the window would appear minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void frm_Principal::TraerAlFrente()
{
    raise();
    activateWindow();
}

bool frm_Principal::EsVisible() const { return isVisible(); }

void frm_Principal::HabilitarDescargarModulos(bool habilitado) { opcMenu_[kDescargar]->setEnabled(habilitado); }

void frm_Principal::EstablecerEstado(int panel, const QString &texto)
{
    if (panel >= 1 && panel <= 3)
        estado_[static_cast<size_t>(panel - 1)]->setText(texto);
}

void frm_Principal::MostrarCancelar(bool visible) { cmdCancelar_->setVisible(visible); }
void frm_Principal::MostrarBarra(bool visible) { barra_->setVisible(visible); }
// A maximum of 0, which a negative figure also becomes, turns the bar into Qt's busy indicator.
void frm_Principal::MaximoBarra(qint64 maximo) { barra_->setMaximum(aEntero(maximo)); }
// QProgressBar ignores a value above its maximum, so the value is limited to it and the bar shows
// full. The maximum therefore has to be set first.
void frm_Principal::ValorBarra(qint64 valor) { barra_->setValue(std::min(aEntero(valor), barra_->maximum())); }

void frm_Principal::MostrarDetalle(const QString &modulo, const QString &fecha, const QString &tamano)
{
    const std::array<QString, 3> textos{modulo, fecha, tamano};
    for (size_t i = 0; i < valor_.size(); ++i) {
        valor_[i]->setVisible(true);
        valor_[i]->setText(textos[i]);
    }
}

void frm_Principal::VaciarDetalle()
{
    for (QLabel *l : valor_)
        l->clear();
}

void frm_Principal::MostrarConfiguracion()
{
    frmConfiguracion configuracion(this, PuertoFtp());
    configuracion.exec();
}

void frm_Principal::MostrarAviso(const QColor &fondo, const QString &texto, bool invitacion)
{
    // One notice at a time: a new one takes the place of the old.
    if (mensaje_)
        mensaje_->close();
    // The callback holds this window, which is why the destructor deletes a notice that is still
    // open.
    mensaje_ = new FrmMensaje(fondo, texto, invitacion, [this] { servicio_.DescargaDeActualizaciones(); });
    mensaje_->show();
}

// Refuses Qt's own close and leaves it to the service to decide how the program ends.
void frm_Principal::closeEvent(QCloseEvent *event)
{
    // Closing ends the program; it never hides the window.
    event->ignore();
    servicio_.SolicitudCierre();
}

void frm_Principal::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Catches minimising from the title bar, which doesn't go through Minimizar.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && isVisible())
        hide();
}

// Writes one model row into an item. On an item already in the tree each setter can raise
// itemChanged, so callers set sincronizando_ first.
void frm_Principal::pintarFila(QTreeWidgetItem *item, const FilaModulo &fila)
{
    for (int c = 0; c < ListaModulos::kColumnas; ++c)
        item->setText(c, ListaModulos::TextoColumna(fila, c));
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setIcon(0, QIcon(IconoFila(fila.icono)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, fila.marcada ? Qt::Checked : Qt::Unchecked);
}

void frm_Principal::alVaciar()
{
    sincronizando_ = true;
    lv_->clear();
    // A refilled list isn't sorted by any column yet, so the arrow goes.
    lv_->header()->setSortIndicatorShown(false);
    sincronizando_ = false;
}

void frm_Principal::alAnadir(int fila)
{
    sincronizando_ = true;
    auto *item = new QTreeWidgetItem;
    pintarFila(item, trabajos_.Estado().Lista.Fila(fila));
    lv_->insertTopLevelItem(fila, item);
    sincronizando_ = false;
}

void frm_Principal::alCambiar(int fila)
{
    if (QTreeWidgetItem *item = lv_->topLevelItem(fila)) {
        sincronizando_ = true;
        pintarFila(item, trabajos_.Estado().Lista.Fila(fila));
        sincronizando_ = false;
    }
}

void frm_Principal::alQuitar(int fila)
{
    sincronizando_ = true;
    // takeTopLevelItem hands the item over to the caller, so it is deleted here. Removing the
    // current row moves the selection, and the flag keeps that from reaching the model.
    delete lv_->takeTopLevelItem(fila);
    sincronizando_ = false;
}

void frm_Principal::alSeleccionar(int fila)
{
    // The change began in the tree itself, which already shows it.
    if (sincronizando_)
        return;
    sincronizando_ = true;
    // A negative row becomes a null item, which clears the current one.
    QTreeWidgetItem *item = fila >= 0 ? lv_->topLevelItem(fila) : nullptr;
    lv_->setCurrentItem(item);
    if (item)
        lv_->scrollToItem(item);
    sincronizando_ = false;
}

void frm_Principal::alOrdenar()
{
    const ListaModulos &lista = trabajos_.Estado().Lista;
    sincronizando_ = true;
    // Items stay where they are and take on the contents of the model row at the same position, so
    // no item is moved or created.
    for (int i = 0; i < lista.Cantidad(); ++i)
        if (QTreeWidgetItem *item = lv_->topLevelItem(i))
            pintarFila(item, lista.Fila(i));
    sincronizando_ = false;
}

} // namespace updater
