/*
 * Lays out the document window and turns labels, menu entries and double clicks into named
 * actions. The tables kEtiquetas and kMenu hold the names, BuscarAccion finds them and ejecutar
 * runs them on the window, which they work on through VentanaDocumentos. The tabs, Combo1 and the
 * search box together form the filter that LlenarLista reads at each refill. The constructor only
 * builds and connects; Form_Load must follow, and until it succeeds cargando_ holds back every
 * refill the controls would start. Positions are kept in twips and become pixels when applied.
 */
#include "mailer/windows/frmprincipal.h"

#include "common/windows/frmreporte.h"
#include "common/windows/panelxp.h"
#include "mailer/arranquecorvessa.h"
#include "mailer/filadocumento.h"
#include "mailer/modulocorreo.h"
#include "mailer/registroacciones.h"
#include "mailer/valorescorvessa.h"
#include "mailer/windows/bandacabecera.h"
#include "mailer/windows/etiquetasaccion.h"
#include "mailer/windows/listacorreo.h"
#include "mailer/windows/ventanacorreo.h"
#include "platform/db/error.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

using namespace mailer;

namespace {

// Widths of the left band and the status bar, in twips.
constexpr int kAnchoMenu = 3435;
// Measured up from the bottom edge: Form_Resize ends the left band where this strip begins.
constexpr int kAltoEstado = 315;
// Tops count from the window's upper edge, not from the header's lower one, so a taller header
// needs these moved as well.
constexpr int kTopGradiente = 1095, kAltoGradiente = 375;
constexpr int kTopMeses = 1500;
// The list's top under the month tabs' strip.
constexpr int kListaBajoPestanas = 360;

// Only the panels that carry action labels; construirPaneles sends whatever is not kP1 to P2.
enum Panel { kP1, kP2 };

// The index is the number EtiquetasAccion reports on a click, not a position: 11 stands between 2
// and 3 on the screen. It must be unique, since lbl_cmd_Click acts on each entry that matches.
struct EntradaEtiqueta {
    int index;
    const char *caption;
    Panel panel;
    int top; // twips in its panel; the table lists each panel's labels from the top
    const char *accion; // "" closes the window
    QStyle::StandardPixmap icono;
};

const EntradaEtiqueta kEtiquetas[] = {
    {0, "Enviar", kP1, 480, "MandarCorreos", QStyle::SP_ArrowForward},
    {1, "Eliminar ", kP1, 780, "EliminarDocumentos", QStyle::SP_TrashIcon},
    {2, "Ver ", kP1, 1080, "VerDocumento", QStyle::SP_FileDialogContentsView},
    {11, "Configurar servidor", kP1, 1440, "ConfigurarServidor", QStyle::SP_ComputerIcon},
    {3, "Configurar mensaje", kP1, 1740, "ConfigurarMensaje", QStyle::SP_FileDialogDetailedView},
    {5, "Mensajes masivos a usuarios", kP1, 2040, "MensajesMasivos", QStyle::SP_MessageBoxInformation},
    {4, "Salir", kP1, 2400, "", QStyle::SP_DialogCloseButton},
    {6, "Seleccionar todo", kP2, 480, "Seleccionar TODO", QStyle::SP_DialogYesButton},
    {7, "Deseleccionar todo", kP2, 780, "Seleccionar NADA", QStyle::SP_DialogNoButton},
    {8, "Invertir selección", kP2, 1080, "Seleccionar INVERTIR", QStyle::SP_BrowserReload},
    {9, "Documentos con email", kP2, 1380, "Seleccionar EMAIL", QStyle::SP_DialogApplyButton},
    {10, "Pendiente de envio", kP2, 1680, "Seleccionar PENDIENTE", QStyle::SP_FileIcon},
};
// Separating lines of P1.
const int kSeparadoresP1[] = {1365, 2325};

// The name becomes the QAction's object name; the action text follows the same rule as in the
// label table.
struct EntradaMenu {
    const char *nombre; // "" is a separator
    const char *caption;
    const char *accion;
};
const EntradaMenu kMenu[] = {
    {"MnuSelTodo", "Seleccionar todo", "Seleccionar TODO"},
    {"MnuSelNada", "Deseleccionar todo", "Seleccionar NADA"},
    {"MenuSelInver", "Invertir selección", "Seleccionar INVERTIR"},
    {"", "", ""},
    {"MnuEnviardoc", "Enviar documento", "MandarCorreos"},
    {"MnuEliminarDoc", "Eliminar documento", "EliminarDocumentos"},
    {"MnuVerDoc", "Ver documento", "VerDocumento"},
    {"", "", ""},
    {"MnuPendiente", "Marcar como pendiente", "MarcarDocumento PENDIENTE"},
    {"MnuEnviada", "Marcar como enviado", "MarcarDocumento ENVIADO"},
};

const char *const kMeses[] = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC", "TODOS"};

struct Columna {
    const char *titulo;
    int ancho;
    Qt::Alignment alineacion;
};
// The order must agree with the values LlenarLista gives agregarFila: the recipient as main text,
// then email, period, document, size and date. The date column has width 0, so it holds its value
// without taking room.
const Columna kColumnas[] = {
    {"Destinatario", 2540, Qt::AlignLeft}, {"Email", 7056, Qt::AlignLeft},
    {"Periodo", 2011, Qt::AlignHCenter},   {"Documento", 1983, Qt::AlignHCenter},
    {"Tamaño", 1506, Qt::AlignRight},      {"YYYYMMDD", 0, Qt::AlignLeft},
};

// The heading band over the list: a gradient from the panels' blue to white.
class Gradiente final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The gradient is made anew at each paint from the current width, so it always spans the whole
    // band after a resize.
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        QLinearGradient d(0, 0, width(), 0);
        d.setColorAt(0, QColor(33, 93, 198));
        d.setColorAt(1, PanelXP::BackColor());
        g.fillRect(rect(), d);
    }
};

// Horizontal and vertical twips are converted apart, as the two screen resolutions may differ.
int px(int twips) { return ui::twipsToPixelsX(twips); }
int py(int twips) { return ui::twipsToPixelsY(twips); }

} // namespace

// Signals sent while the controls are being built do no harm to the list, because cargando_ starts
// as true and the refilling handlers check it.
frmPrincipal::frmPrincipal(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Envío de documentos por e-mail"));
    setMinimumSize(px(kAnchoMinimoTwips), py(kAltoMinimoTwips));

    picCabeza_ = new BandaCabecera(QStringLiteral("Documentos por e-mail"),
                                   QStringLiteral("Módulo para el envio de documentos por e-mail"), this);
    linea_ = new QWidget(this);
    linea_->setObjectName(QStringLiteral("LINEA"));
    linea_->setAutoFillBackground(true);
    QPalette azul = linea_->palette();
    azul.setColor(QPalette::Window, QColor(33, 93, 198));
    linea_->setPalette(azul);

    picMenu_ = VentanaCorreo::bandaIzquierda(this);
    // Both the left band and this object must exist before construirPaneles, which puts the panels
    // in the one and creates the labels through the other.
    lblCmd_ = new EtiquetasAccion(this);
    construirPaneles();

    gradiente_ = new Gradiente(this);
    gradiente_->setObjectName(QStringLiteral("GRADIENTE"));
    lblDetalle_ = ui::titleLabel(QStringLiteral("Documentos"), gradiente_, 2);
    lblDetalle_->setObjectName(QStringLiteral("lblDetalle"));
    QPalette blanco = lblDetalle_->palette();
    blanco.setColor(QPalette::WindowText, Qt::white);
    lblDetalle_->setPalette(blanco);
    lblDetalle_->move(px(120), py(45));
    lblDetalle_->resize(px(8000), py(285));
    combo1_ = new QComboBox(gradiente_);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->resize(px(2400), py(315));

    tabMeses_ = new QTabWidget(this);
    tabMeses_->setObjectName(QStringLiteral("TabMeses"));
    // The pages stay empty: the tabs only choose the month. The one list and the search box are
    // children of the window, laid over whichever page is showing.
    for (const char *mes : kMeses)
        tabMeses_->addTab(new QWidget, QString::fromUtf8(mes));
    // Thirteen tabs fit the list's width.
    tabMeses_->setUsesScrollButtons(false);
    // The narrow padding goes with the missing scroll buttons: a tab that did not fit could not be
    // scrolled to.
    tabMeses_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    lv_ = new ListaCorreo(this);
    lv_->setObjectName(QStringLiteral("Lv"));
    for (const Columna &c : kColumnas)
        lv_->addColumn(QString::fromUtf8(c.titulo), c.ancho, c.alineacion);
    // The period, the number and the size take what their heading and their longest value
    // need (no more than their design widths), so that the recipient and the address, which
    // share the rest, show more than a letter at the opening size.
    const QFontMetrics letra(lv_->font());
    // Room around a cell's text: the style's focus margin plus one pixel on both sides, and 4 to
    // spare. With a focus margin of 2 that is 2 * 3 + 4 = 10 pixels.
    const int margenes = 2 * (lv_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lv_) + 1) + 4;
    const char *valores[] = {"00/00/0000", "000000", "99999 KB"};
    // The list numbers its columns from 1, the header and kColumnas from 0, and the samples start
    // at column 3. So c = 4 measures "000000", asks header section 3 and is capped at 1983 twips.
    for (int c = 3; c <= 5; ++c) {
        const int necesita = std::max(ui::headingWidth(lv_->header(), c - 1),
                                      letra.horizontalAdvance(QString::fromLatin1(valores[c - 3])) + margenes);
        lv_->setColumnWidthTwips(c, std::min(kColumnas[c - 1].ancho, ui::pixelsToTwipsX(necesita)));
    }
    txtBusqueda_ = new QLineEdit(this);
    txtBusqueda_->setObjectName(QStringLiteral("txtBusqueda"));
    tabAnos_ = new QTabBar(this);
    tabAnos_->setObjectName(QStringLiteral("TabAnos"));
    tabAnos_->setExpanding(false);
    // The captions are left blank until Form_Load writes the years; its loop must run over the
    // same five tabs.
    for (int i = 0; i < 5; ++i)
        tabAnos_->addTab(QString());
    statusBar1_ = new QStatusBar(this);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1_->setSizeGripEnabled(false);
    construirMenu();

    // A tab empties the search box and refills the list once.
    const auto cambioDePestana = [this] {
        // Form_Load sets the year and month tabs itself, before the temporary database is ready;
        // those changes must not read documents.
        if (cargando_)
            return;
        // Without the blocker, clear() would emit textChanged and the list would be filled twice
        // for one click on a tab.
        const QSignalBlocker sinCambio(txtBusqueda_);
        txtBusqueda_->clear();
        RefrescarDocumentos();
    };
    connect(tabAnos_, &QTabBar::currentChanged, this, cambioDePestana);
    connect(tabMeses_, &QTabWidget::currentChanged, this, cambioDePestana);
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando_)
            RefrescarDocumentos();
    });
    // The list is read again at each change of the text. RefrescarDocumentos then returns the
    // focus to this box, so typing can go on.
    connect(txtBusqueda_, &QLineEdit::textChanged, this, [this] {
        if (!cargando_)
            RefrescarDocumentos();
    });
    connect(lv_, &ListaCorreo::Click, this, [this] {
        lblFacSel_->setText(QStringLiteral("documentos selecionados: ") + QString::number(ContarSeleccionados()));
    });
    connect(lv_, &ListaCorreo::Tecla, this, [this] {
        lblFacSel_->setText(QStringLiteral("Facturas seleccionadas: ") + QString::number(ContarSeleccionados()));
    });
    connect(lv_, &ListaCorreo::DblClick, this, [this] { ejecutar(QStringLiteral("VerDocumento")); });
    connect(lv_, &ListaCorreo::MouseUp, this, [this](Qt::MouseButton boton, const QPoint &donde) {
        if (boton == Qt::RightButton)
            mnuCabeza_->popup(lv_->viewport()->mapToGlobal(donde));
    });
    connect(lblCmd_, &EtiquetasAccion::Click, this, &frmPrincipal::lbl_cmd_Click);
    connect(picCabeza_, &BandaCabecera::Resize, this, &frmPrincipal::Form_Resize);
    connect(p1_, &PanelXP::Resize, this, &frmPrincipal::P1_Resize);
    connect(p2_, &PanelXP::Resize, this, &frmPrincipal::P2_Resize);

    // Esc anywhere in the window: the window sees every key before its controls.
    qApp->installEventFilter(this);
    // The width asked for, 11640 twips, lies below the minimum of 11760 set above, and the height
    // likewise; QWidget::resize keeps to the minimum, so the window opens at its smallest size.
    resize(px(kAnchoTwips), py(kAltoTwips));
}

frmPrincipal::~frmPrincipal() = default;

// Creates the three panels first and their contents after, since the labels, the separators and
// the progress controls need their panel as parent.
void frmPrincipal::construirPaneles()
{
    struct DefPanel {
        // Points at the member itself, so the loop below can fill p1_, p2_ and p3_ from one table.
        PanelXP **panel;
        const char *nombre;
        const char *titulo;
        int alto;
    };
    const DefPanel paneles[] = {{&p1_, "P1", "Acciones", 2745},
                                {&p2_, "P2", "Opciones de selección", 2025},
                                {&p3_, "P3", "Información de sesión", 1530}};
    // Each top is the previous one plus that panel's height and a gap of 100: 120, then 120 + 2745
    // + 100 = 2965, then 2965 + 2025 + 100 = 5090.
    int top = 120;
    for (const DefPanel &d : paneles) {
        *d.panel = VentanaCorreo::panel(picMenu_, QString::fromUtf8(d.nombre), QString::fromUtf8(d.titulo), 165, top, d.alto);
        top += d.alto + 100;
    }
    for (const EntradaEtiqueta &e : kEtiquetas) {
        QLabel *l = lblCmd_->crear(e.index, QString::fromUtf8(e.caption), e.panel == kP1 ? p1_ : p2_, 600, e.top, e.icono);
        const QString accion = QString::fromUtf8(e.accion);
        // A label with no action closes the window and so stays enabled; the others need a
        // registered action. The check is made once, here, so actions registered after the window
        // is built leave their labels disabled.
        l->setEnabled(accion.isEmpty() || BuscarAccion(accion));
    }
    for (const int top : kSeparadoresP1)
        EtiquetasAccion::separador(p1_, top);

    lblBarra_ = ui::labelInTwips(QStringLiteral("Enviando ..."), p3_, 240, 420, 2800);
    lblBarra_->setObjectName(QStringLiteral("lblBarra"));
    barra_ = new QProgressBar(p3_);
    barra_->setObjectName(QStringLiteral("Barra"));
    barra_->setTextVisible(false);
    ui::placeInTwips(barra_, 240, 690, 2760, 225);
    // The bar and its caption stay out of sight until mostrarProgreso(true).
    lblBarra_->hide();
    barra_->hide();
    lblCuenta_ = ui::labelInTwips(TextoCuenta(0), p3_, 240, 990, 2800);
    lblCuenta_->setObjectName(QStringLiteral("lblCuenta"));
    lblFacSel_ = ui::labelInTwips(QStringLiteral("Documentos seleccionadas: 0"), p3_, 240, 1260, 2800);
    lblFacSel_->setObjectName(QStringLiteral("lblFacSel"));
}

void frmPrincipal::construirMenu()
{
    mnuCabeza_ = new QMenu(QStringLiteral("Menu"), this);
    mnuCabeza_->setObjectName(QStringLiteral("MnuCabeza"));
    for (const EntradaMenu &e : kMenu) {
        // An empty name, tested by its first character, marks a separator; the rest of the entry
        // is ignored.
        if (!*e.nombre) {
            mnuCabeza_->addSeparator();
            continue;
        }
        const QString accion = QString::fromUtf8(e.accion);
        QAction *a = mnuCabeza_->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromUtf8(e.nombre));
        a->setEnabled(BuscarAccion(accion) != nullptr);
        // The text is captured by copy, because the connection outlives the loop variable.
        connect(a, &QAction::triggered, this, [this, accion] { ejecutar(accion); });
    }
}

// Asks for exit code 0 if AbrirOrigen fails and 1 if the temporary database cannot be prepared.
// After asking, it still returns false for the caller to stop. On both paths cargando_ stays true,
// so no control can start a refill meanwhile.
bool frmPrincipal::Form_Load()
{
    cargando_ = true;
    if (!AbrirOrigen()) {
        ui::exitProcess(0);
        return false;
    }
    {
        const QSignalBlocker sinRelleno(combo1_);
        combo1_->clear();
        combo1_->addItems(Valores.tiposDocumento);
        combo1_->setCurrentIndex(0);
    }
    // Hidden, the combo still counts: LlenarLista takes the document type from its current text,
    // which is the first of Valores.tiposDocumento after the load.
    combo1_->hide();
    // Shown before the database is prepared, so an error message below has a visible window as its
    // parent.
    show();

    // The years run backwards from the current one: in 2024 the tabs read 2024 to 2020. The month
    // index starts at 0, so March selects tab 2.
    const QDate hoy = ui::today();
    for (int i = 0; i < 5; ++i)
        tabAnos_->setTabText(i, QString::number(hoy.year() - i));
    tabAnos_->setCurrentIndex(0);
    tabMeses_->setCurrentIndex(hoy.month() - 1);

    // Only database errors become a message here; any other exception goes on to the caller.
    try {
        PrepararBaseTemporal();
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso"), this);
        ui::exitProcess(1);
        return false;
    }
    CargarConfiguracionCorreo();
    // From here on the controls may refill the list. The tab changes made above were ignored, so
    // the first fill has to be asked for explicitly.
    cargando_ = false;
    RefrescarDocumentos();
    return true;
}

// The inner block ends the wait cursor before the focus moves. The actions' refrescar() calls
// LlenarLista directly instead, and so leaves the focus where it was.
void frmPrincipal::RefrescarDocumentos()
{
    {
        ui::WaitCursor espera;
        LlenarLista();
    }
    txtBusqueda_->setFocus();
}

void frmPrincipal::LlenarLista()
{
    FiltroDocumentos filtro;
    // The year is read from the tab's caption, not from its position, so the text must remain a
    // plain number; toInt() gives 0 for anything else.
    filtro.anio = tabAnos_->tabText(tabAnos_->currentIndex()).toInt();
    filtro.mes = tabMeses_->currentIndex() + 1;
    filtro.busqueda = txtBusqueda_->text();
    filtro.tipo = combo1_->currentText();
    lv_->vaciar();
    lblDetalle_->setText(TextoDetalle(filtro.busqueda));
    const std::vector<FilaDocumento> filas = LeerDocumentos(filtro);
    // The path travels as the row's tag, out of sight, and ruta() hands it back to the actions.
    for (const FilaDocumento &f : filas)
        lv_->agregarFila(f.destinatario, {f.email, f.periodo, f.documento, f.tamano, f.fecha}, f.icono, f.ruta);
    lv_->seleccionar(lv_->filas() ? 1 : 0);
    lblCuenta_->setText(TextoCuenta(int(filas.size())));
    // The ticks went away with the old rows, so the count starts again from zero.
    lblFacSel_->setText(QStringLiteral("Documentos seleccionadas: 0"));
}

// Counts ticked rows; the highlighted row is a separate matter, given by filaSeleccionada.
int frmPrincipal::ContarSeleccionados() const { return lv_->marcadas(); }

// Finds the entry by its index and not by its place in the table. An empty action closes the
// window, and an index not in the table does nothing.
void frmPrincipal::lbl_cmd_Click(int index)
{
    for (const EntradaEtiqueta &e : kEtiquetas) {
        if (e.index != index)
            continue;
        if (!*e.accion)
            close();
        else
            ejecutar(QString::fromUtf8(e.accion));
    }
}

// An unknown action is silently ignored. The check is needed even though labels and menu entries
// get disabled, because a double click on the list comes straight here.
void frmPrincipal::ejecutar(const QString &accion)
{
    if (const Accion *a = BuscarAccion(accion))
        (*a)(*this);
}

void frmPrincipal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Places everything from the current size, downwards from the header and upwards from the status
// bar. It runs on each resize of the window and also when the header band reports one.
void frmPrincipal::Form_Resize()
{
    const int minW = px(kAnchoMinimoTwips), minH = py(kAltoMinimoTwips);
    // Going on after this resize would lay the controls out with the old, too small measures.
    if (width() < minW || height() < minH) {
        resize(qMax(width(), minW), qMax(height(), minH));
        return; // the resize lays the window out again
    }
    const int w = width(), h = height();
    const int cabecera = py(BandaCabecera::kAltoTwips);
    const int estado = py(kAltoEstado);
    picCabeza_->setGeometry(0, 0, w, cabecera);
    linea_->setGeometry(0, cabecera, w, py(30));
    const int menu = px(kAnchoMenu);
    picMenu_->setGeometry(0, cabecera + py(30), menu, h - cabecera - py(30) - estado);
    statusBar1_->setGeometry(0, h - estado, w, estado);

    const int izquierda = menu + px(120);
    const int anchoGradiente = w - menu - px(350);
    gradiente_->setGeometry(izquierda, py(kTopGradiente), anchoGradiente, py(kAltoGradiente));
    // Right-aligned inside the gradient band and centred in its height; the coordinates are the
    // band's, as it is the combo's parent.
    combo1_->move(anchoGradiente - combo1_->width(), (gradiente_->height() - combo1_->height()) / 2);

    const int altoMeses = h - cabecera - py(1700);
    tabMeses_->setGeometry(izquierda, py(kTopMeses), anchoGradiente, altoMeses);
    tabAnos_->setGeometry(izquierda, statusBar1_->y() - py(900), anchoGradiente, tabAnos_->sizeHint().height());

    const int anchoLista = anchoGradiente - px(100);
    // The list ends 420 twips above the bottom of the month tabs (360 - 780) and the search box
    // starts 400 above it, which leaves 20 between them. The box is 315 high, so 85 remain under
    // it. Changing one of these figures means adjusting the others.
    lv_->setGeometry(izquierda + px(50), py(kTopMeses + kListaBajoPestanas), anchoLista, altoMeses - py(780));
    txtBusqueda_->setGeometry(izquierda + px(50), py(kTopMeses) + altoMeses - py(400), anchoLista, py(315));
    // The list and the box are siblings of the month tabs and overlap them; unless raised they
    // could end up covered by the page.
    lv_->raise();
    txtBusqueda_->raise();

    // Shares between recipient and address what the three measured columns and 330 twips of
    // allowance leave. With a list of 8000 and columns of 1000, 700 and 900, the rest is 5070 and
    // each gets 2535. The date column has no width and is not subtracted.
    const int resto = qRound(double(ui::pixelsToTwipsX(lv_->width())) - lv_->columnWidthTwips(3) - lv_->columnWidthTwips(4)
                             - lv_->columnWidthTwips(5) - 330);
    // Each at least as wide as its heading.
    for (int c = 1; c <= 2; ++c)
        lv_->setColumnWidthTwips(c, std::max(resto / 2, ui::pixelsToTwipsX(ui::headingWidth(lv_->header(), c - 1))));
}

// Moving P2 does not change its size, so its Resize signal cannot be relied on to carry P3 along;
// P2_Resize is called directly.
void frmPrincipal::P1_Resize()
{
    p2_->move(p2_->x(), p1_->geometry().bottom() + 1 + py(100));
    P2_Resize();
}

void frmPrincipal::P2_Resize() { p3_->move(p3_->x(), p2_->geometry().bottom() + 1 + py(100)); }

// Installed on the application, it meets the events of every object, so the Escape is accepted
// only from this window or a widget inside it; isAncestorOf is false for separate windows such as
// dialogs. It only raises the flag and passes the event on, so the focused control still receives
// the key.
bool frmPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Key events can also pass through objects that are not widgets, such as the native
        // QWindow; for those the cast gives null.
        auto *w = qobject_cast<QWidget *>(watched);
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (w && tecla->key() == Qt::Key_Escape && (w == this || isAncestorOf(w)))
            Valores.CancelarEnvio = true;
    }
    return QWidget::eventFilter(watched, event);
}

// From here to filaSeleccionada the calls pass straight to the list, with rows numbered from 1 as
// it does.
int frmPrincipal::filas() const { return lv_->filas(); }
bool frmPrincipal::marcada(int fila) const { return lv_->marcada(fila); }
void frmPrincipal::marcar(int fila, bool marca) { lv_->marcar(fila, marca); }
QString frmPrincipal::texto(int fila) const { return lv_->texto(fila); }
// Sub-items count from the first value after the recipient, so 1 is the Email column.
QString frmPrincipal::email(int fila) const { return lv_->subItem(fila, 1); }
int frmPrincipal::icono(int fila) const { return lv_->icono(fila); }
void frmPrincipal::setIcono(int fila, int icono) { lv_->setIcono(fila, icono); }
QString frmPrincipal::ruta(int fila) const { return lv_->tag(fila); }
void frmPrincipal::setRuta(int fila, const QString &ruta) { lv_->setTag(fila, ruta); }
void frmPrincipal::marcarError(int fila) { lv_->colorear(fila, QColor(255, 0, 0), 5); }
int frmPrincipal::filaSeleccionada() const { return lv_->filaSeleccionada(); }
void frmPrincipal::setTextoSeleccionados(const QString &texto) { lblFacSel_->setText(texto); }

void frmPrincipal::mostrarProgreso(bool visible)
{
    barra_->setVisible(visible);
    lblBarra_->setVisible(visible);
}

namespace {
// The bar counts hundredths of a document, so that it moves while one goes.
constexpr int kPasosPorDocumento = 100;
} // namespace

// Takes whole documents: 3 of 10 sets the maximum to 1000 and the value to 300. The maximum goes
// first, since QProgressBar ignores a value outside its range. A maximo of 0 gives the bar an
// empty range, which it shows as busy. The count is kept for enviando to add to.
void frmPrincipal::setProgreso(int valor, int maximo)
{
    progreso_ = valor;
    barra_->setMaximum(maximo * kPasosPorDocumento);
    barra_->setValue(valor * kPasosPorDocumento);
}

// Moves the bar within the current document, on top of the count left by setProgreso. With 3 done
// and 512 of 1024 bytes sent, the part is 512 * 99 / 1024 = 49 and the bar stands at 349.
void frmPrincipal::enviando(qint64 enviados, qint64 total)
{
    // An unknown or zero total gives no fraction, and dividing by zero must be avoided, so the bar
    // stays where it is.
    if (total <= 0)
        return;
    // The part stops at 99, so a fully sent document shows 399 and the step to 400 is left to
    // setProgreso. Bounding enviados first keeps a count beyond the total from running into the
    // next document.
    const int parte = int(qBound<qint64>(0, enviados, total) * (kPasosPorDocumento - 1) / total);
    barra_->setValue(qMin(barra_->maximum(), progreso_ * kPasosPorDocumento + parte));
}

void frmPrincipal::mostrarInforme() { SolicitarInforme(OpcionesVisor::correo(Valores.Correo.CorreoUsuario), this); }
