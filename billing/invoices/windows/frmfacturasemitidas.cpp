/*
 * Lists the issued invoices of one year and month, and lets the user open, change, save, delete,
 * filter, group and chart them. Signals and filtered events go to handlers, mostly run through
 * ejecutar, which ends a failing handler with a message. LlenarLista fills the list from the
 * database; MostrarPestana switches between list and detail page, and sTab_Click then loads the
 * page shown. The enabled state of the Grabar label doubles as the mark of unsaved changes, so
 * leaving a record starts by looking at it. Year and month are read from the tabs, while an open
 * record keeps its own in anioRegistro_ and the pestana members.
 */
#include "billing/invoices/windows/frmfacturasemitidas.h"

#include "common/aviso.h"
#include "billing/data/programvalues.h"
#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/esquema.h"
#include "billing/invoices/comprobacionfactura.h"
#include "billing/invoices/copiasfactura.h"
#include "billing/shell/ejerciciodetrabajo.h"
#include "billing/invoices/eliminacionfacturas.h"
#include "billing/invoices/nombrespdffacturas.h"
#include "billing/invoices/registrofactura.h"
#include "billing/invoices/tablafacturastemporal.h"
#include "billing/invoices/windows/ventanafacturasagrupadas.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/panelacciones.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/codepickers.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/paneltitulado.h"
#include "billing/widgets/piccabeza.h"
#include "control/propertybag.h"
#include "control/types.h"
#include "control/windows/velnod.h"
#include "platform/db/error.h"
#include "platform/shell/shell.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"
#include "platform/ui/windows/keypreview.h"
#include "common/abrirfichero.h"

#include <QAction>
#include <cmath>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>

namespace billing {

namespace {

// The window as designed, in twips; the load sets the width to 8800, which the minimum
// raises.
constexpr int kAnchoInicial = 11490, kAltoInicial = 7500;
// Form_Resize does its arithmetic from these sizes. At the minimum width the pages get 11490 -
// 2760 - 300 = 8430 twips, the list 8180 and the detail frame 8130.
constexpr int kAnchoMinimo = 11490, kAltoMinimo = 6360;
constexpr int kAnchoCarga = 8800;
constexpr int kAltoCabeza = PicCabeza::kAlto;
constexpr int kAnchoIzquierda = 2760;
// The month tabs lie right under the header band, over the headers of the pages.
constexpr int kArribaMeses = kAltoCabeza + 30;
// The month tabs take the 360 twips between kArribaMeses and this line, so the pages start 390
// below the header band. Form_Resize counts on that distance when it works out their height.
constexpr int kArribaPestanas = kArribaMeses + 360;
constexpr int kAltoBarraPestanas = 360;

const char *const kMeses[] = {"  ENE  ", "  FEB  ", "  MAR  ", "  ABR  ", "  MAY  ", "  JUN  ", "  JUL  ",
                              "  AGO  ", "  SEP  ", "  OCT  ", "  NOV  ", "  DIC  ", "TODOS"};

// The action labels: caption, the panel that holds them (0 "Acciones del programa", 1 "Ver",
// 2 the detail page) and their place there.
struct DefinicionAccion {
    // The caption is UTF-8 and is read with fromUtf8; the panel number indexes the array
    // contenedores in construir, so both must change together.
    const char *texto;
    int panel;
    int arriba;
    int izquierda;
};
// The row number is the action number: label i is registered as action i and LblMenu is indexed
// with the same constants. An entry put in the middle without moving its constant would make
// captions and actions disagree.
constexpr DefinicionAccion kAcciones[FrmFacturasEmitidas::NumAcciones] = {
    {"Nuevo", 0, 1530, 1920},
    {"Modificar", 0, 450, 360},
    {"Eliminar", 0, 720, 360},
    {"Grabar", 0, 990, 360},
    {"Salir", 0, 1530, 360},
    {"Agrupar", 0, 1260, 360},
    {"Gráfico de evolución", 1, 630, 360},
    {"Ver copia de factura", 2, 0, 120},
    {"Volver a lista de facturas", 2, 0, 3000},
};

QLabel *etiqueta(const QString &texto, QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

// A caption panel with its caption in the caption strip.
PanelTitulado *panel(QWidget *padre, const char *nombre, const QString &titulo, int arriba, int alto)
{
    auto *p = new PanelTitulado(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    ui::placeInTwips(p, 120, arriba, kAnchoIzquierda - 240, alto);
    auto *t = ui::titleLabel(titulo, p);
    t->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("_titulo"));
    ui::placeInTwips(t, 120, 60, kAnchoIzquierda - 480, 255);
    return p;
}

// The search box: the caret goes to the end of the text whenever it gets the focus.
class CajaBusqueda : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // The base class goes first because QLineEdit selects the whole text when the focus
        // arrives by Tab; undone afterwards, the next key adds to the search instead of replacing
        // it.
        QLineEdit::focusInEvent(event);
        deselect();
        end(false);
    }
};

// The record's fields by index: caption, data type, length, whether the user may type in it,
// the frame that holds it (0 identity, 1 amounts, 2 remittance numbers) and its row and
// column there. The columns take the widths the fields give themselves from their lengths.
struct DefinicionCampo {
    // The caption also sets the starting width of the field, which construirDetalle measures in
    // the window's font plus 240 twips.
    const char *titulo;
    short tipo;
    short longitud;
    bool activo;
    int marco;
    int fila, columna;
};
constexpr int kAltoCampo = 435;
// The position in this table is the field number used all over the class: 0 number, 1 date, 2
// client, 3 to 9 amounts and rates, 10 and 11 remittance numbers, 12 series, 13 payments on
// account. A new field has to go at the end; where it appears is decided by frame, row and column,
// not by its position here.
constexpr DefinicionCampo kCampos[] = {
    {" Número ", velnod::dtLong, 9, false, 0, 0, 0},
    {" Fecha de emisión", velnod::dtFecha, 6, false, 0, 0, 2},
    {" Cliente", velnod::dtLong, 9, false, 0, 1, 0},
    {" Base imponible", velnod::dtSingle, 9, true, 1, 0, 0},
    {" Suplidos", velnod::dtSingle, 9, true, 1, 0, 1},
    {" % IVA", velnod::dtSingle, 5, true, 1, 1, 0},
    {" Cuota IVA", velnod::dtSingle, 9, true, 1, 1, 1},
    {" % IRPF", velnod::dtSingle, 5, true, 1, 2, 0},
    {" Retención", velnod::dtSingle, 9, true, 1, 2, 1},
    {" Líquido", velnod::dtSingle, 9, true, 1, 3, 1},
    {" Normal", velnod::dtNumKey, 1, true, 2, 0, 0},
    {" En devoluciones", velnod::dtNumKey, 1, true, 2, 0, 1},
    {" Serie", velnod::dtChar, 3, false, 0, 0, 1},
    {" Entregas a cuenta", velnod::dtSingle, 9, true, 1, 3, 0},
};
// Rows start at 270 + row * 470 twips. The fourth row, number 3, starts at 1680 and with a height
// of 435 ends at 2115, just inside the 2160 that Form_Resize gives Frame2.
constexpr int kArribaFilas = 270, kAltoFila = 470, kMargen = 120, kSeparacion = 180;
// The order in which Tab visits the fields, by field number. construirDetalle links each entry to
// the next, so each field must be here once; one left out would keep its place from creation
// order.
constexpr int kOrdenCampos[] = {0, 12, 1, 2, 3, 4, 5, 7, 13, 9, 10, 11, 6, 8};
// The indicator beside each checked amount: " Cuota IVA", " Retención", " Líquido".
constexpr int kCamposIndicador[] = {6, 8, 9};
// Positions 0 to 2 of Image2 are the indicators on view; 3 and 4 are hidden labels that just hold
// the two pictures ComprobarFactura copies from.
constexpr int kTick = 3, kCruz = 4;

QPixmap marca(bool tick)
{
    // The strokes are fractions of the side, so the mark keeps its shape at any screen resolution.
    const int lado = ui::twipsToPixelsY(240);
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(tick ? QColor(0, 140, 0) : QColor(200, 0, 0), lado / 6.0, Qt::SolidLine, Qt::RoundCap));
    if (tick) {
        g.drawLine(QPointF(lado * 0.15, lado * 0.55), QPointF(lado * 0.4, lado * 0.8));
        g.drawLine(QPointF(lado * 0.4, lado * 0.8), QPointF(lado * 0.85, lado * 0.2));
    } else {
        g.drawLine(QPointF(lado * 0.2, lado * 0.2), QPointF(lado * 0.8, lado * 0.8));
        g.drawLine(QPointF(lado * 0.8, lado * 0.2), QPointF(lado * 0.2, lado * 0.8));
    }
    return p;
}

QFrame *marcoTitulado(QWidget *padre, const char *nombre, const QString &titulo)
{
    auto *f = new QFrame(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setFrameShape(QFrame::StyledPanel);
    auto *t = ui::titleLabel(titulo, f);
    t->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("_titulo"));
    // The title has no layout to size it, so adjustSize must follow its text; the top row of
    // fields at 270 twips leaves it room.
    t->move(ui::twipsToPixelsX(60), ui::twipsToPixelsY(15));
    t->adjustSize();
    return f;
}

} // namespace

FrmFacturasEmitidas::FrmFacturasEmitidas(QWidget *parent) : QWidget(parent)
{
    setObjectName(kFrmFacturasEmitidas);
    setWindowTitle(QStringLiteral("Facturas emitidas"));
    // Closing the window also deletes it, so a pointer kept elsewhere does not outlive close().
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(ui::twipsToPixelsX(kAnchoMinimo), ui::twipsToPixelsY(kAltoMinimo));
    resize(ui::twipsToPixelsX(kAnchoInicial), ui::twipsToPixelsY(kAltoInicial));
    // The controls must exist before Form_Load, which fills them, and before the first resize
    // event, whose handler places them all. The resize above is harmless to that order because Qt
    // holds the event of a hidden widget back until it is shown.
    construir();
    ejecutar([this] { Form_Load(); });
}

FrmFacturasEmitidas::~FrmFacturasEmitidas() = default;

void FrmFacturasEmitidas::construir()
{
    // Header band.
    PicCabeza = new billing::PicCabeza(this);
    PicCabeza->setTitulo(QStringLiteral("Facturas emitidas"));
    PicCabeza->setSubtitulo(QStringLiteral("Mantenimiento de facturas emitidas"));
    PicCabeza->setMargenLogo(1400);
    Label1 = PicCabeza->lblTitulo;
    Label3 = PicCabeza->lblSubtitulo;
    logo = PicCabeza->logo;
    logo->setPixmap(LogoZvk(ui::twipsToPixelsY(billing::PicCabeza::kLadoLogo)));
    Linea = PicCabeza->Linea;

    // Left panel.
    PICIzquierda = new QWidget(this);
    PICIzquierda->setObjectName(QStringLiteral("PICIzquierda"));
    PanelXP1 = panel(PICIzquierda, "PanelXP1", QStringLiteral("Acciones del programa"), 60, 1860);
    PanelXP2 = panel(PICIzquierda, "PanelXP2", QStringLiteral("Detalles"), 1980, 2280);
    PanelXP3 = panel(PICIzquierda, "PanelXP3", QStringLiteral("Ver"), 4320, 900);
    lblFiltro = etiqueta(QString(), PanelXP2, "lblFiltro");
    ui::placeInTwips(lblFiltro, 240, 390, kAnchoIzquierda - 600, 390);
    lblcadena = etiqueta(QString(), PanelXP2, "lblcadena");
    lblcadena->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(lblcadena, 240, 810, kAnchoIzquierda - 600, 1170);
    lblcontador = etiqueta(QString(), PanelXP2, "lblcontador");
    ui::placeInTwips(lblcontador, 240, 2010, kAnchoIzquierda - 600, 225);
    chkPendientes = new QCheckBox(QStringLiteral(" Sólo pendientes de cobro"), PanelXP3);
    chkPendientes->setObjectName(QStringLiteral("chkPendientes"));
    ui::placeInTwips(chkPendientes, 120, 390, kAnchoIzquierda - 420, 285);

    // The month tabs lie over the headers of sTab, which the user never sees.
    SSTab2 = new QTabBar(this);
    // The tabs are added before their signals are connected further down. QTabBar makes the first
    // tab current by itself, and with the connection in place that would start a query on a
    // half-built window.
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    SSTab2->setExpanding(false);
    SSTab2->setUsesScrollButtons(true);
    SSTab2->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 1px; }"));
    for (const char *m : kMeses)
        SSTab2->addTab(QString::fromUtf8(m));
    sTab = new QStackedWidget(this);
    sTab->setObjectName(QStringLiteral("sTab"));
    SSTab1 = new QTabBar(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setShape(QTabBar::RoundedSouth);
    SSTab1->setExpanding(false);
    // Five tabs without text, which ponerEjercicios names with the working year and the four
    // before it. The year range of the chart comes from the first and the last of them.
    for (int k = 0; k < 5; ++k)
        SSTab1->addTab(QString());

    // List page.
    auto *paginaLista = new QWidget(sTab);
    paginaLista->setObjectName(QStringLiteral("paginaLista"));
    ListView1 = new ListView(paginaLista);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Columns are added in table order, and the Col constants and valorCelda count them from 1.
    for (const DefinicionColumna &c : kColumnasFacturas)
        ListView1->addColumn(QString::fromUtf8(c.titulo), c.anchoTwips, c.alineacion);
    TxtBusqueda = new CajaBusqueda(paginaLista);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    verLupa = etiqueta(QString(), paginaLista, "verLupa");
    verLupa->setPixmap(IconoLupa(ui::twipsToPixelsY(270)));
    // The list page goes in first and the detail page second; PestanaLista and PestanaDetalle are
    // compared with these stack positions.
    sTab->addWidget(paginaLista);

    // Detail page.
    paginaDetalle = new QWidget(sTab);
    paginaDetalle->setObjectName(QStringLiteral("paginaDetalle"));
    sTab->addWidget(paginaDetalle);

    construirDetalle();

    // Action labels.
    QWidget *const contenedores[] = {PanelXP1, PanelXP3, paginaDetalle};
    for (int i = 0; i < NumAcciones; ++i) {
        const DefinicionAccion &d = kAcciones[i];
        auto *l = new EtiquetaBoton(QString::fromUtf8(d.texto), contenedores[d.panel]);
        l->setObjectName(QStringLiteral("LblMenu_%1").arg(i));
        ui::placeInTwips(l, d.izquierda, d.arriba, 2400, 255);
        acciones_.Agregar(i, l);
        LblMenu.push_back(l);
    }
    // All labels share one signal that carries the action number, and LblMenu_Click dispatches on
    // it.
    connect(&acciones_, &AccionesPrograma::accion, this, [this](int i) { ejecutar([this, i] { LblMenu_Click(i); }); });
    // The label is hidden as well as disabled, and habilitar refuses to enable it, so LlenarLista
    // can treat it like the others.
    LblMenu[Nuevo]->hide();
    LblMenu[Nuevo]->setEnabled(false);
    // Stays hidden until sTab_Click finds a stored copy of the invoice being opened.
    LblMenu[VerCopia]->hide();
    // Needs asking just once: whether the chart can be opened depends on its window being
    // registered, not on the rows of the list.
    habilitar(Grafico, true);

    setTabOrder(ListView1, TxtBusqueda);

    // sTab has no such connection: its page changes through MostrarPestana, which calls sTab_Click
    // itself after its checks.
    connect(SSTab1, &QTabBar::currentChanged, this, [this] { ejecutar([this] { SSTab1_Click(); }); });
    connect(SSTab2, &QTabBar::currentChanged, this, [this] { ejecutar([this] { SSTab2_Click(); }); });
    connect(TxtBusqueda, &QLineEdit::textChanged, this, [this] { ejecutar([this] { TxtBusqueda_Change(); }); });
    connect(chkPendientes, &QCheckBox::toggled, this, [this] { ejecutar([this] { LlenarLista(); }); });
    connect(ListView1, &ListView::columnClicked, this, &FrmFacturasEmitidas::ListView1_ColumnClick);

    // Key preview: the window sees the keys of its controls first.
    ui::installKeyPreview(this, this);
}

void FrmFacturasEmitidas::construirDetalle()
{
    fraCuadroExterior = new QFrame(paginaDetalle);
    fraCuadroExterior->setObjectName(QStringLiteral("fraCuadroExterior"));
    Image3 = etiqueta(QString(), fraCuadroExterior, "Image3");
    Image3->setFrameShape(QFrame::HLine);
    Image4 = etiqueta(QString(), fraCuadroExterior, "Image4");
    Image4->setFrameShape(QFrame::HLine);
    Frame1 = marcoTitulado(fraCuadroExterior, "Frame1", QStringLiteral(" Datos identificativos"));
    Frame2 = marcoTitulado(fraCuadroExterior, "Frame2", QStringLiteral(" Datos económicos"));
    FrameRemesa = marcoTitulado(Frame2, "FrameRemesa", QStringLiteral(" Números de remesa"));
    auto *consejo = etiqueta(QStringLiteral("Identificar la factura con un número de remesa le permitirá filtrar e "
                                            "incluir en una misma domiciliación un bloque selectivo de facturas"),
                             FrameRemesa, "lblRemesa");
    consejo->setWordWrap(true);
    consejo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(consejo, 120, 780, 3120, 780);

    QWidget *const marcos[] = {Frame1, Frame2, FrameRemesa};
    for (size_t i = 0; i < std::size(kCampos); ++i) {
        const DefinicionCampo &d = kCampos[i];
        // The field takes its type, length and limits from the bag at creation, so they have to be
        // written before create is called.
        velnod::PropertyBag bag;
        bag.write(QStringLiteral("DataType"), int(d.tipo));
        bag.write(QStringLiteral("Length"), int(d.longitud));
        // Amounts and rates carry two decimals.
        if (d.tipo == velnod::dtSingle)
            bag.write(QStringLiteral("NumericScale"), 2);
        // Field 0 is the invoice number, for which zero is no valid value; GrabarFormulario
        // refuses a new invoice numbered below 1 as well.
        if (i == 0)
            bag.write(QStringLiteral("DataRange"), int(velnod::NoZero));
        bag.write(QStringLiteral("Caption"), QString::fromUtf8(d.titulo));
        bag.write(QStringLiteral("Enabled"), d.activo);
        // As narrow as its caption lets it; the field widens itself to what its length needs.
        const int ancho = ui::pixelsToTwipsX(fontMetrics().horizontalAdvance(QString::fromUtf8(d.titulo))) + 240;
        auto *v = velnod::Velnod::create(marcos[d.marco], QRect(0, 0, ancho, kAltoCampo), bag);
        v->setObjectName(QStringLiteral("Velnod1_%1").arg(i));
        const int indice = int(i);
        // The index is captured by value, since the loop variable is gone when the signal arrives.
        // Change and LostFocus can reach the database and so run inside ejecutar; GotFocus just
        // moves the selection.
        connect(v, &velnod::Velnod::Change, this, [this, indice] { ejecutar([=] { Velnod1_Change(indice); }); });
        connect(v, &velnod::Velnod::GotFocus, this, [this, indice] { Velnod1_GotFocus(indice); });
        connect(v, &velnod::Velnod::LostFocus, this, [this, indice] { ejecutar([=] { velnod1_LostFocus(indice); }); });
        Velnod1.push_back(v);
    }
    for (size_t i = 1; i < std::size(kOrdenCampos); ++i)
        setTabOrder(Velnod1[size_t(kOrdenCampos[i - 1])], Velnod1[size_t(kOrdenCampos[i])]);

    CmdLupaCliente = new QPushButton(QStringLiteral("..."), Frame1);
    CmdLupaCliente->setObjectName(QStringLiteral("CmdLupaCliente"));
    CmdLupaCliente->setAutoDefault(false);
    CmdLupaCliente->hide();
    connect(CmdLupaCliente, &QPushButton::clicked, this, [this] { ejecutar([this] { CmdLupaCliente_Click(); }); });
    for (int i = 0; i < 4; ++i) {
        auto *l = etiqueta(QString(), Frame1, "lblCliente");
        l->setObjectName(QStringLiteral("lblCliente_%1").arg(i));
        lblCliente.push_back(l);
    }
    QFont negrita = lblCliente[0]->font();
    negrita.setBold(true);
    lblCliente[0]->setFont(negrita);

    chkcobrada = new QCheckBox(QStringLiteral("Factura cobrada"), Frame2);
    chkcobrada->setObjectName(QStringLiteral("chkcobrada"));
    // Fires for checking and unchecking alike, and also when LlenarDetalle sets the box, which is
    // one reason why that method disables Grabar as its last step.
    connect(chkcobrada, &QCheckBox::stateChanged, this, [this] { habilitar(Grabar, true); });

    for (int i = 0; i < 5; ++i) {
        auto *l = etiqueta(QString(), Frame2, "Image2");
        l->setObjectName(QStringLiteral("Image2_%1").arg(i));
        Image2.push_back(l);
    }

    // The fields in their rows and columns; a column is as wide as its widest field.
    int columnas[3][3] = {}; // per frame, the left of each column
    // Each column starts where the previous one ends: from 120, a widest field of 1500 twips puts
    // the next column at 120 + 1500 + 180 = 1800. A column without fields has width 0 and adds
    // just the separation. The widths are read back from the created controls, because a field may
    // have made itself wider than it was asked to be.
    for (int m = 0; m < 3; ++m) {
        int izquierda = kMargen;
        for (int c = 0; c < 3; ++c) {
            columnas[m][c] = izquierda;
            int ancho = 0;
            for (size_t i = 0; i < std::size(kCampos); ++i) {
                if (kCampos[i].marco == m && kCampos[i].columna == c)
                    ancho = std::max(ancho, ui::pixelsToTwipsX(Velnod1[i]->width()));
            }
            izquierda += ancho + kSeparacion;
        }
    }
    for (size_t i = 0; i < std::size(kCampos); ++i) {
        const DefinicionCampo &d = kCampos[i];
        Velnod1[i]->move(ui::twipsToPixelsX(columnas[d.marco][d.columna]),
                         ui::twipsToPixelsY(kArribaFilas + d.fila * kAltoFila));
    }
    // QRect::right() is the last unit inside the rectangle, hence the + 1 to get the edge where
    // the next control can begin. It must be used after the fields have been moved to their
    // columns.
    const auto derecha = [&](int campo) { return ui::pixelsToTwips(Velnod1[size_t(campo)]->geometry()).right() + 1; };
    ui::placeInTwips(CmdLupaCliente, derecha(2) + 30, kArribaFilas + kAltoFila + 150, 300, 255);
    for (int i = 0; i < 4; ++i)
        ui::placeInTwips(lblCliente[size_t(i)], derecha(2) + 420, kArribaFilas + kAltoFila + i * 210, 6000, 210);
    // Holds the rightmost left edge of the three indicators, so the remittance frame clears them
    // all. If the widest field ends at 4000, its indicator goes to 4060, the frame to 4060 + 240 +
    // 180 = 4480, and the economic data need 4480 + 3360 + 120 = 7960 twips.
    int indicadores = 0;
    for (int i = 0; i < 3; ++i) {
        const QRect caja = ui::pixelsToTwips(Velnod1[size_t(kCamposIndicador[i])]->geometry());
        indicadores = std::max(indicadores, caja.right() + 1 + 60);
        // The picture is 240 high and starts 285 above the lower edge of the field, so it ends 45
        // above it, beside the value and not the caption.
        ui::placeInTwips(Image2[size_t(i)], caja.right() + 1 + 60, caja.bottom() + 1 - 285, 240, 240);
    }
    const int izquierdaRemesa = indicadores + 240 + kSeparacion;
    ui::placeInTwips(FrameRemesa, izquierdaRemesa, 240, 3360, 1560);
    ui::placeInTwips(chkcobrada, izquierdaRemesa, 1830, 2400, 285);
    // Form_Resize uses this as the least width of Frame2: in a narrower window the frame runs past
    // the page rather than cutting off the remittance numbers.
    anchoEconomicos_ = izquierdaRemesa + 3360 + kMargen;
    Image2[kTick]->setPixmap(marca(true));
    Image2[kCruz]->setPixmap(marca(false));
    Image2[kTick]->hide();
    Image2[kCruz]->hide();
}

// ---- load, resize ------------------------------------------------------------------------

void FrmFacturasEmitidas::Form_Load()
{
    resize(ui::twipsToPixelsX(kAnchoCarga), height());
    // The years must be on the tabs before anything asks for the list, because anioSeleccionado
    // reads the year from the tab's text.
    ponerEjercicios();
    // In January the tab wanted is current already and no signal comes, so the list is filled
    // explicitly below instead of relying on SSTab2_Click.
    SSTab2->setCurrentIndex(ui::today().month() - 1);
    LlenarLista();
}

void FrmFacturasEmitidas::ponerEjercicios()
{
    // Renaming and selecting the tabs must not start SSTab1_Click halfway through; the callers
    // refresh the list once the names are complete.
    const QSignalBlocker bloqueo(SSTab1);
    const int anio = EjercicioDeTrabajo();
    // Tab k stands for the working year less k: with 2024 they read 2024, 2023, 2022, 2021 and
    // 2020. The spaces are padding that anioDeTab trims off.
    for (int k = 0; k < SSTab1->count(); ++k)
        SSTab1->setTabText(k, QStringLiteral("   %1   ").arg(anio - k));
    SSTab1->setCurrentIndex(0);
}

// The signals were blocked while the tabs were renamed, so the click handler is called by hand. It
// deals with an open record first, whose save goes to anioRegistro_ and therefore does not depend
// on the new tab names.
void FrmFacturasEmitidas::CambioDeEjercicio()
{
    ponerEjercicios();
    SSTab1_Click();
}

void FrmFacturasEmitidas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmFacturasEmitidas::Form_Resize()
{
    // The minimum size is the widget's own; what is left here is placing the controls.
    const int ancho = ui::pixelsToTwipsX(width());
    const int alto = ui::pixelsToTwipsY(height());
    ui::placeInTwips(PicCabeza, 0, 0, ancho, kAltoCabeza);
    ui::placeInTwips(PICIzquierda, 0, kAltoCabeza, kAnchoIzquierda, alto - kAltoCabeza);

    const int izquierda = kAnchoIzquierda + 120;
    // The 1150 twips are the 390 between the header band and the pages, 360 for the year tabs
    // below and 400 left free at the bottom. Sizes are held at zero so that a small window never
    // yields a negative one.
    const int altoPestanas = std::max(0, alto - kAltoCabeza - 1150);
    const int anchoPestanas = std::max(0, ancho - kAnchoIzquierda - 300);
    ui::placeInTwips(sTab, izquierda, kArribaPestanas, anchoPestanas, altoPestanas);
    ui::placeInTwips(SSTab2, izquierda, kArribaMeses, anchoPestanas, kArribaPestanas - kArribaMeses);
    // The year tabs sit at the bottom, right under the pages.
    ui::placeInTwips(SSTab1, izquierda, kArribaPestanas + altoPestanas, anchoPestanas, kAltoBarraPestanas);

    const int anchoLista = std::max(0, anchoPestanas - 250);
    // Seen from the page's height, the list ends 600 above the bottom, and the search box takes
    // the stretch from 480 to 150 above it. The box stops 30 twips short of the magnifier.
    ui::placeInTwips(ListView1, 60, 60, anchoLista, std::max(0, altoPestanas - 660));
    const int arribaBusqueda = std::max(0, altoPestanas - 480);
    ui::placeInTwips(TxtBusqueda, 60, arribaBusqueda, std::max(0, anchoLista - 300), 330);
    ui::placeInTwips(verLupa, 60 + anchoLista - 270, arribaBusqueda + 30, 270, 270);
    // Has to come after the list has its new width, since the client column takes what the other
    // columns leave.
    AjustarColumnaCliente();

    // Detail page.
    const int anchoCuadro = std::max(0, anchoPestanas - 300);
    ui::placeInTwips(fraCuadroExterior, 60, 30, anchoCuadro, 3900);
    ui::placeInTwips(Image3, 0, 0, anchoCuadro, 30);
    ui::placeInTwips(Frame1, 0, 60, anchoCuadro, 1620);
    ui::placeInTwips(Frame2, 0, 1710, std::max(anchoEconomicos_, anchoCuadro), 2160);
    ui::placeInTwips(Image4, 0, 3870, anchoCuadro, 30);
    // The two labels stay at the foot of the page but never rise above 3930, where the outer frame
    // ends (30 + 3900).
    for (int i : {VerCopia, VolverALista}) {
        const QRect r = ui::boxInTwips(LblMenu[size_t(i)]);
        ui::placeInTwips(LblMenu[size_t(i)], r.x(), std::max(3930, altoPestanas - 360), r.width(), r.height());
    }
}

// Gives the client column the width the others leave, less 350 twips. A list 8180 wide whose other
// columns add up to 6000 leaves it 1830. When the remainder is negative the column keeps the width
// it has, and the list is wider than its view.
void FrmFacturasEmitidas::AjustarColumnaCliente()
{
    int otras = 0;
    for (int c = 1; c <= ListView1->columns(); ++c) {
        if (c != ColCliente)
            otras += ListView1->columnWidthTwips(c);
    }
    const int resto = ListView1->widthTwips() - otras - 350;
    if (resto >= 0)
        ListView1->setColumnWidthTwips(ColCliente, resto);
}

// ---- tabs ----------------------------------------------------------------------------------

int FrmFacturasEmitidas::anioDeTab(int k) const
{
    // The tab's text is the place where the year is kept: "   2023   " gives 2023. Any change to
    // the text set in ponerEjercicios must still leave a plain number once trimmed.
    return int(text::val(text::trim(SSTab1->tabText(k)), false));
}

int FrmFacturasEmitidas::anioSeleccionado() const { return anioDeTab(SSTab1->currentIndex()); }

int FrmFacturasEmitidas::mesSeleccionado() const
{
    const int mes = SSTab2->currentIndex() + 1;
    return mes <= 12 ? mes : 0;
}

// There is no separate flag: an enabled Grabar label on the detail page means unsaved changes.
// Whatever disables that label therefore declares the record clean, and nobody will be asked about
// it afterwards.
bool FrmFacturasEmitidas::CambiosSinGrabar() const
{
    return sTab->currentIndex() == PestanaDetalle && LblMenu[Grabar]->isEnabled();
}

bool FrmFacturasEmitidas::GrabarCambios()
{
    // A failing save is shown as the window shows its failures.
    ejecutar([this] { GrabarFormulario(); });
    // GrabarFormulario returns nothing and has several ways out without writing. It disables
    // Grabar once the invoice is stored, so the label tells whether the changes are still pending,
    // also after a failure shown by ejecutar.
    return !CambiosSinGrabar();
}

bool FrmFacturasEmitidas::DejarRegistro()
{
    // Leaving the record ("Volver a lista de facturas", a year or a month) with changes not
    // saved: asked as the client window asks.
    if (!CambiosSinGrabar())
        return true;
    if (ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Aviso"), this)
        != ui::vbYes) {
        // Declining drops the changes by clearing the mark. Without this the next check on the way
        // out, such as the one in MostrarPestana, would ask the same question again.
        habilitar(Grabar, false);
        return true;
    }
    // Called without ejecutar so that a failure reaches the caller: DejarRegistroDeOtraPestana has
    // to put the tabs back before it is shown.
    GrabarFormulario();
    return !CambiosSinGrabar();
}

// By the time a tab signal arrives the tab has changed already, so refusing to leave means moving
// the tabs back. That is done both when the save does not take place and when it throws; the
// exception then goes on to ejecutar, which shows it.
bool FrmFacturasEmitidas::DejarRegistroDeOtraPestana()
{
    if (sTab->currentIndex() != PestanaDetalle)
        return true;
    bool dejado = false;
    try {
        dejado = DejarRegistro();
    } catch (...) {
        dejado = false;
        volverPestanas();
        throw;
    }
    if (!dejado)
        volverPestanas();
    return dejado;
}

// Both tab bars are blocked because selecting the old tabs would otherwise run the click handlers
// again, and with them the question about the changes.
void FrmFacturasEmitidas::volverPestanas()
{
    // The year and month of the record shown, whose changes stay unsaved.
    const QSignalBlocker anios(SSTab1), meses(SSTab2);
    SSTab1->setCurrentIndex(pestanaAnioRegistro_);
    SSTab2->setCurrentIndex(pestanaMesRegistro_);
}

// The one way to change page. It ignores the page already shown and positions out of range, does
// not open the detail page while the list has no invoices, and does not leave a record whose
// changes are still pending.
void FrmFacturasEmitidas::MostrarPestana(int pestana)
{
    if (pestana == sTab->currentIndex() || pestana < 0 || pestana >= sTab->count())
        return;
    // detalleHabilitado_ is set by LlenarLista from what the last query found.
    if (pestana == PestanaDetalle && !detalleHabilitado_)
        return;
    // A record whose save does not take place stays shown with its changes.
    if (pestana == PestanaLista && !DejarRegistro())
        return;
    sTab->setCurrentIndex(pestana);
    sTab_Click();
}

void FrmFacturasEmitidas::SSTab1_Click()
{
    if (!DejarRegistroDeOtraPestana())
        return;
    // Emptying the box raises textChanged, which refills the list and disables Grabar. The record
    // must have been dealt with before this line, or its unsaved changes would no longer be
    // noticed.
    TxtBusqueda->clear();
    TablaFacturasTemporal tabla(anioSeleccionado());
    // Must be cleared before the page changes: sTab_Click keeps the rows as they are while a
    // filter value is set, and these belong to the year just left.
    ValorFiltro.clear();
    if (sTab->currentIndex() == PestanaDetalle)
        MostrarPestana(PestanaLista);
    else
        LlenarLista();
}

// Leaving the detail page refills the list through sTab_Click when no filter value is set; with
// the list on view already, MostrarPestana would return at once, so the list is filled directly.
void FrmFacturasEmitidas::SSTab2_Click()
{
    if (!DejarRegistroDeOtraPestana())
        return;
    if (sTab->currentIndex() == PestanaDetalle)
        MostrarPestana(PestanaLista);
    else
        LlenarLista();
}

void FrmFacturasEmitidas::sTab_Click()
{
    if (sTab->currentIndex() == PestanaDetalle) {
        // The true just asks whether a copy exists. It works from the selected row and not from
        // the fields, so it can run before they are filled.
        LblMenu[VerCopia]->setVisible(VerCopiaFactura(true));
        // A new invoice keeps the values NuevoRegistro has just set; loading the selected row here
        // would overwrite them.
        if (RegistroNuevo || ListView1->rows() == 0)
            return;
        LlenarDetalle();
        Velnod1[3]->setFocus();
        // The field may have taken the focus before it was filled: its new value is selected,
        // so that typing replaces it rather than overwriting its first digits.
        Velnod1_GotFocus(3);
        return;
    }
    // Without a filter the list is read again so that a saved change shows; with one, the filtered
    // rows stay, because a refill would bring all the others back.
    if (text::trim(ValorFiltro).isEmpty()) {
        // Taken before the refill, which removes the rows and their selection. The row is found
        // again by position, not by invoice.
        const int posicion = ListView1->selectedRow();
        LlenarLista();
        // From here on nothing that fails matters.
        ListView1->setFocus();
        if (QTreeWidgetItem *primera = ListView1->row(1))
            primera->setSelected(false);
        if (posicion > 0)
            ListView1->selectRow(posicion);
    } else {
        ListView1->setFocus();
    }
    // Going back to the list ends an unfinished new invoice; otherwise the next row opened would
    // be treated as new and not loaded.
    RegistroNuevo = false;
}

// ---- the list ------------------------------------------------------------------------------

void FrmFacturasEmitidas::LlenarLista()
{
    TablaFacturasTemporal tabla(anioSeleccionado());
    ui::WaitCursor espera;
    const ConsultaListaFacturas consulta{anioSeleccionado(), mesSeleccionado(), chkPendientes->isChecked(),
                                         TxtBusqueda->text()};
    // Read before the rows are cleared, for the same purpose as in sTab_Click.
    const int posicion = ListView1->selectedRow();
    // The query runs before anything on screen is touched, so if it throws, the old rows and the
    // search copy are still there and still agree with each other.
    ListaFacturas lista = ListaFacturas::Leer(BdPrincipal, consulta);

    ListView1->clearRows();
    LvBusqueda.clear();
    if (lista.hayFacturas) {
        detalleHabilitado_ = true;
        QList<QTreeWidgetItem *> filas;
        filas.reserve(qsizetype(lista.filas.size()));
        // The rows share their texts with the search copy.
        for (const FilaFactura &f : lista.filas)
            filas.append(ListView1->makeRow(f.columnas, f.etiqueta, false));
        ListView1->addRows(filas);
        // Moved after the rows have been built from it; in the other order the loop would find
        // nothing. BuscarEnListaFacturas searches this copy without another query.
        LvBusqueda = std::move(lista.filas);
        habilitar(Nuevo, false);
        habilitar(Modificar, true);
        habilitar(Eliminar, true);
        // A fresh list has no record being edited, so the mark of unsaved changes goes too.
        habilitar(Grabar, false);
        habilitar(Salir, true);
        habilitar(Agrupar, true);
        lblcadena->setText(ui::normaliseLineBreaks(lista.totales));
        lblFiltro->setText(ui::normaliseLineBreaks(lista.filtro));
    } else {
        detalleHabilitado_ = false;
        for (int i : {Nuevo, Modificar, Eliminar, Grabar, Agrupar})
            habilitar(i, false);
        habilitar(Salir, true);
    }
    paginaDetalle->setEnabled(detalleHabilitado_);
    // The position may lie beyond the new list: row 8 of a list that now has 5 is not restored.
    if (ListView1->rows() > 0 && posicion > 0 && posicion <= ListView1->rows())
        ListView1->selectRow(posicion);
    lblcontador->setText(QString::number(ListView1->rows()) + QStringLiteral(" registros"));
    // filtro_por_seleccion disables the box while its filter is on; a full list ends that state.
    chkPendientes->setEnabled(true);
}

// Enables an action when it is asked for and also possible here: deleting needs the PDF names,
// grouping and charting need their windows registered. Asking to disable always works. Callers
// should not enable the labels directly, because they would skip these conditions.
void FrmFacturasEmitidas::habilitar(int accion, bool si)
{
    bool existe = true;
    switch (accion) {
    case Nuevo:
        existe = false; // no new invoice is started here
        break;
    case Eliminar:
        existe = NombresPdf() != nullptr; // an invoice goes with its PDF files
        break;
    case Agrupar:
        existe = VentanaRegistrada(kFrmFlex3);
        break;
    case Grafico:
        existe = VentanaRegistrada(kFrmGrafico);
        break;
    default:
        break;
    }
    LblMenu[size_t(accion)]->setEnabled(si && existe);
}

// Columns count from 1, but the first is the row's own text and the rest are subitems numbered one
// lower: column 3 is subitem 2.
QString FrmFacturasEmitidas::valorCelda(int fila, int columna) const
{
    return columna == 1 ? ListView1->rowText(fila) : ListView1->subItem(fila, columna - 1);
}

// Adds the amounts of the rows on view, read from their text, so the result follows a search or a
// filter, unlike the totals LlenarLista shows. It has to be called after the rows have been
// changed.
db::Money FrmFacturasEmitidas::sumaMostrada() const
{
    QStringList importes;
    for (int i = 1; i <= ListView1->rows(); ++i)
        importes << valorCelda(i, ColImporte);
    return SumaImportes(importes);
}

// Uses the position stored by the last mouse release over the list, so a filter chosen from the
// menu applies to the column that was clicked. The callers take 0 to mean no column.
int FrmFacturasEmitidas::columnaBajoPuntero() const
{
    std::vector<int> anchos;
    for (int c = 1; c <= ListView1->columns(); ++c)
        anchos.push_back(ListView1->columnWidthTwips(c));
    return ColumnaEnPosicion(anchos, RatonX);
}

void FrmFacturasEmitidas::TxtBusqueda_Change()
{
    if (TxtBusqueda->text() == QLatin1String("+")) {
        // Clearing raises the signal again with an empty text, and that nested call refills the
        // list; returning here avoids a query for the plus sign.
        TxtBusqueda->clear();
        return;
    }
    LlenarLista();
}

// Each search starts from all the rows of the last query, not from those on view, so a second
// search with other text can find rows the first one hid. With no stored rows the list is left
// alone.
void FrmFacturasEmitidas::BuscarEnListaFacturas()
{
    if (LvBusqueda.empty())
        return;
    const QString texto = text::trim(TxtBusqueda->text());
    ListView1->clearRows();
    QList<QTreeWidgetItem *> filas;
    for (const FilaFactura &f : LvBusqueda) {
        if (CoincideBusquedaRapida(texto, f))
            filas.append(ListView1->makeRow(f.columnas, f.etiqueta, false));
    }
    ListView1->addRows(filas);
    // After the rows are in, since the sum is taken from the list itself.
    lblcadena->setText(LineaSumaTotal(sumaMostrada()));
    TxtBusqueda->setFocus();
}

void FrmFacturasEmitidas::ListView1_ColumnClick(int columna)
{
    const QString titulo = ListView1->heading(columna).toLower();
    // Amounts and dates are sorted by a column of their own instead of the one clicked, recognised
    // by the heading in lower case. A column whose heading is renamed without those words would be
    // sorted by its own text.
    if (titulo.contains(QLatin1String("importe")))
        columna = ColClaveImporte;
    else if (titulo.contains(QLatin1String("fecha")))
        columna = ColFechaOrden;
    // The direction belongs to the list and not to the column: each click reverses it, even when
    // it falls on another heading than the last.
    ListView1->setSortOrder(ListView1->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder);
    ListView1->setSortKey(columna);
    ListView1->setSorted(true);
}

void FrmFacturasEmitidas::ListView1_DblClick()
{
    if (ListView1->selectedRow() > 0)
        MostrarPestana(PestanaDetalle);
}

// The result tells eventFilter whether the key was used up. Enter opens the record and a printable
// character starts a search; arrows, function keys and control characters, such as Ctrl+A with
// code 1, stay with the list.
bool FrmFacturasEmitidas::ListView1_KeyPress(QKeyEvent *event)
{
    const QString texto = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ListView1_DblClick();
        return true;
    }
    if (texto.size() != 1 || texto.at(0).unicode() < 32 || texto.at(0).unicode() == 127)
        return false;
    // The plus sign is swallowed here, as TxtBusqueda_Change would clear it anyway.
    if (texto == QLatin1String("+"))
        return true;
    TxtBusqueda->setFocus();
    // Replaces any earlier search, and through textChanged refills the list. The caret then goes
    // behind the character so that the next ones follow it.
    TxtBusqueda->setText(texto);
    TxtBusqueda->end(false);
    return true;
}

void FrmFacturasEmitidas::ListView1_MouseUp(QMouseEvent *event)
{
    // Kept for each button, before the test for the right one. The header's offset is added so
    // that the position counts from the first column even when the list is scrolled sideways.
    RatonX = ui::pixelsToTwipsX(int(event->position().x()) + ListView1->header()->offset());
    if (event->button() != Qt::RightButton)
        return;
    MDIForm1 *principal = MDIForm1::actual();
    if (!principal)
        return;
    const int fila = ListView1->selectedRow();
    const int columna = columnaBajoPuntero();
    if (QAction *entrada = principal->entrada(QStringLiteral("mnu_filtro_por_seleccion"))) {
        // The menu entry shows the very value filtro_por_seleccion will filter by, since both read
        // the same row and column.
        entrada->setText(fila > 0 && columna > 0 ? QStringLiteral("Filtrar por ") + valorCelda(fila, columna)
                                                 : QStringLiteral("Filtrar por selección"));
    }
    principal->MostrarMenuContextual(QStringLiteral("mnu_opciones"),
                                     ListView1->viewport()->mapToGlobal(event->position().toPoint()));
}

void FrmFacturasEmitidas::filtro_por_seleccion()
{
    const int seleccionada = ListView1->selectedRow();
    const int columna = columnaBajoPuntero();
    if (seleccionada == 0 || columna == 0) {
        Aviso(QStringLiteral("No hay nada por lo que filtrar"), this);
        return;
    }
    // Copied before the loop, because the selected row does not have to stay at the same position
    // while others are deleted.
    const QString valor = valorCelda(seleccionada, columna);
    // Goes from the last row to the first because each deletion moves the rows below it up.
    // Deleting row 5 on the way down the list would make row 6 the new row 5 and skip it. Deleting
    // an item also takes it out of the tree.
    for (int i = ListView1->rows(); i >= 1; --i) {
        if (valorCelda(i, columna) != valor)
            delete ListView1->row(i);
    }
    lblcontador->setText(QStringLiteral("Filtrado por ") + valor + QStringLiteral("  "));
    // Toggling the box would refill the list and undo the filter; LlenarLista enables it again.
    chkPendientes->setEnabled(false);
    lblcadena->setText(LineaSumaTotal(sumaMostrada()));
    // Makes sTab_Click keep these rows when the user comes back from a record. A blank value
    // counts as no filter there, so in that case the list is refilled.
    ValorFiltro = valor;
}

void FrmFacturasEmitidas::quitar_filtro()
{
    ejecutar([this] {
        ValorFiltro.clear();
        LlenarLista();
    });
}

// ---- action labels -------------------------------------------------------------------------

void FrmFacturasEmitidas::LblMenu_Click(int index)
{
    // The check is needed although the labels show their state, because this also has to hold for
    // a signal from a disabled or unknown action.
    if (index < 0 || index >= NumAcciones || !LblMenu[size_t(index)]->isEnabled())
        return;
    switch (index) {
    case Nuevo:
        NuevoRegistro();
        break;
    case Modificar:
        MostrarPestana(PestanaDetalle);
        break;
    case Eliminar:
        EliminarFacturas();
        break;
    case Grabar:
        GrabarFormulario();
        break;
    case Salir:
        CerrarFacturasEmitidas();
        break;
    case Agrupar:
        AgruparPorCliente();
        break;
    case Grafico:
        MostrarGrafico();
        break;
    case VerCopia:
        VerCopiaFactura(false);
        break;
    case VolverALista:
        MostrarPestana(PestanaLista);
        break;
    default:
        break;
    }
}

void FrmFacturasEmitidas::CerrarFacturasEmitidas()
{
    // Reset before close(), since the window is deleted as a consequence of closing.
    IdClienteActual = 0;
    close();
}

void FrmFacturasEmitidas::AgruparPorCliente()
{
    const QString consulta = ConsultaAgrupadaPorCliente(anioSeleccionado());
    AbrirVentanaComo<VentanaFacturasAgrupadas>(kFrmFlex3, Apertura::Modal, this,
                                               [&](VentanaFacturasAgrupadas &v) { v.setConsulta(consulta); });
}

void FrmFacturasEmitidas::MostrarGrafico()
{
    DatosGrafico datos;
    datos.OrigenGrafico = QStringLiteral("FACTURAS");
    datos.PeriodoGrafico = QStringLiteral("ANUAL");
    datos.IdClienteGrafico = 0;
    // The first tab has the latest year and the last tab the earliest, so with 2024 as working
    // year the chart covers 2020 to 2024. A year that does not convert becomes 0.
    datos.EjercicioHasta = text::toInt16(anioDeTab(0)).value_or(0);
    datos.EjercicioDesde = text::toInt16(anioDeTab(SSTab1->count() - 1)).value_or(0);
    AbrirVentanaComo<VentanaGrafico>(kFrmGrafico, Apertura::Modal, this,
                                     [&](VentanaGrafico &g) { g.setDatosGrafico(datos); });
}

// ---- the record (the detail page) ----------------------------------------------------------

double FrmFacturasEmitidas::numeroCampo(int index) const { return TextoANumero(Velnod1[size_t(index)]->text()); }

db::Money FrmFacturasEmitidas::importeCampo(int index) const
{
    const double v = numeroCampo(index);
    // Infinite values, NaN and amounts of 9e14 or more become an empty Money instead of being
    // converted; 1e15, for example, gives none of its digits.
    return std::isfinite(v) && std::fabs(v) < 9e14 ? db::Money::fromDouble(v) : db::Money();
}

// The field shows the year with two digits, so reading it back can lose the century: 1925 is shown
// as 25. While the text is still the one shown after loading, the loaded date is returned in full.
// An edited text is parsed, and one that is no date gives an invalid QDate.
QDate FrmFacturasEmitidas::fechaCampo() const
{
    const QString mostrada = text::trim(Velnod1[1]->VisualText());
    if (fechaCargada_.isValid() && mostrada == fechaMostrada_)
        return fechaCargada_;
    return text::toDate(mostrada).value_or(QDate());
}

void FrmFacturasEmitidas::LlenarDetalle()
{
    const ClaveFactura clave = ClaveFactura::DeEtiqueta(ListView1->tag(ListView1->selectedRow()).toString());
    const int anio = anioSeleccionado();
    // Remembered because the tabs may move while the record is open: saving uses this year, and
    // volverPestanas returns to these two tabs.
    anioRegistro_ = anio;
    pestanaAnioRegistro_ = SSTab1->currentIndex();
    pestanaMesRegistro_ = SSTab2->currentIndex();
    // A row gone meanwhile leaves the fields as they were; a save then stores it again.
    version_ = RegistroFactura::Version(BdPrincipal, anio, clave);
    // Read after the version. If somebody changes the invoice between the two reads, the version
    // kept is the older one and the difference can still be noticed on saving; in the opposite
    // order old fields would go with a new version.
    const db::RecordSet filas = RegistroFactura::Filas(BdPrincipal, anio, clave);
    if (!filas.isEmpty()) {
        const db::Row &r = filas.first();
        const auto importe = [&](const char *columna) { return FormatoPuntoDecimal(r.money(columna)); };
        const auto poner = [&](int i, const QVariant &valor) { Velnod1[size_t(i)]->setValue(valor); };
        fechaCargada_ = r.date("Fecha");
        poner(0, r.isNull("IdFactura") ? QVariant(QString()) : QVariant(int(r.integer("IdFactura"))));
        poner(1, text::formatDate(fechaCargada_, u"ddmmyy"));
        // Read back from the control, in the form it gives the date, so that fechaCampo compares
        // like with like.
        fechaMostrada_ = text::trim(Velnod1[1]->VisualText());
        poner(2, r.isNull("IdCliente") ? QVariant(QString()) : QVariant(int(r.integer("IdCliente"))));
        poner(3, importe("Base"));
        // Supplied expenses are stored negative and shown positive: -25 appears as 25, and
        // valoresRegistro turns the sign again.
        poner(4, FormatoPuntoDecimal(r.money("Suplido").abs()));
        poner(5, importe("TipoIVA"));
        poner(6, importe("IVA"));
        poner(7, importe("TipoIRPF"));
        poner(8, importe("IRPF"));
        poner(9, FormatoPuntoDecimal(r.money(esquema::Liquido)));
        poner(13, importe("ACuenta"));
        poner(10, r.text("Remesa"));
        poner(11, r.text("Devuelta"));
        poner(12, text::trim(r.text("Serie")));
        chkcobrada->setCheckState(Qt::Unchecked);
        if (r.logical("Cobrada"))
            chkcobrada->setCheckState(Qt::Checked);

        // Fetches all the client's data in one query. When the client does not exist the labels
        // are left as they are.
        const db::RecordSet clientes =
            BdPrincipal.query(QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente = ?"), {r.value("IdCliente")});
        if (!clientes.isEmpty()) {
            const db::Row &c = clientes.first();
            lblCliente[0]->setText(c.text("nombre"));
            lblCliente[1]->setText(c.text(esquema::Direccion));
            lblCliente[2]->setText(c.text(esquema::CodPostal) + QLatin1Char(' ') + c.text("Ciudad"));
            lblCliente[3]->setText(text::trim(c.text("CIF")));
        }
    }
    ComprobarFactura();
    // Must be last: filling the fields and the check box raises the same signals as typing and
    // enables Grabar on the way, so a record just opened would count as changed.
    habilitar(Grabar, false);
}

void FrmFacturasEmitidas::DetalleCLiente()
{
    const QString codigo = QString::number(qint64(numeroCampo(2)));
    const auto valor = [&](const QString &campo) {
        return BuscarValor(campo, QStringLiteral("IdCliente"), codigo, QStringLiteral("CLIENTES"), false, RutaBaseDatos);
    };
    lblCliente[0]->setText(valor(QStringLiteral("nombre")));
    lblCliente[1]->setText(valor(esquema::Direccion));
    lblCliente[2]->setText(valor(esquema::CodPostal) + QLatin1Char(' ') + valor(QStringLiteral("Ciudad")));
    lblCliente[3]->setText(valor(QStringLiteral("CIF")));
}

void FrmFacturasEmitidas::Velnod1_Change(int index)
{
    // Comes before the client lookup, so that the change is marked even if the lookup fails.
    habilitar(Grabar, true);
    if (index != 2)
        return;
    // The lookup runs on each change of the field, so while a code is being typed the labels may
    // say for a moment that there is no such client. An empty field is looked up as 0.
    const QString codigo = QString::number(qint64(numeroCampo(2)));
    if (BuscarValor(QStringLiteral("IdCliente"), QStringLiteral("IdCliente"), codigo, QStringLiteral("CLIENTES"), false,
                    RutaBaseDatos)
            .isEmpty()) {
        lblCliente[0]->setText(QStringLiteral("NO EXISTE CLIENTE CON ESE CODIGO"));
        for (int i = 1; i < 4; ++i)
            lblCliente[size_t(i)]->clear();
    } else {
        DetalleCLiente();
    }
}

void FrmFacturasEmitidas::Velnod1_GotFocus(int index)
{
    velnod::Velnod *v = Velnod1[size_t(index)];
    v->setSelStart(0);
    v->setSelLength(short(v->value().toString().size()));
}

// Leaving any field renews the three indicators; the questions below concern the number alone.
// They only warn: OK takes the user back to the field, Cancel lets the work go on, and the number
// is checked again on saving.
void FrmFacturasEmitidas::velnod1_LostFocus(int index)
{
    ComprobarFactura();
    if (index != 0)
        return;
    const double numero = numeroCampo(0);
    if (numero < 1) {
        if (ui::MsgBox(QStringLiteral("El valor ha de ser mayor que cero"), ui::vbOKCancel | ui::vbExclamation, {},
                       this)
            == ui::vbOK)
            Velnod1[0]->setFocus();
    } else if (RegistroFactura::NumeroExiste(BdPrincipal, TablaFacturas, qint64(numero))) {
        ui::MsgBox(QStringLiteral("El valor introducido ya existe"), ui::vbExclamation, QStringLiteral("Clientes"), this);
    }
}

void FrmFacturasEmitidas::CmdLupaCliente_Click()
{
    QString codigo, nombre;
    SeleccionarCliente(codigo, nombre);
    // An empty code means that no client was chosen, and the one in the field stays.
    if (codigo.isEmpty())
        return;
    Velnod1[2]->setValue(int(text::val(codigo)));
    DetalleCLiente();
}

void FrmFacturasEmitidas::NuevoRegistro()
{
    // Set before the page changes, because sTab_Click would otherwise load the selected row over
    // the blank fields.
    RegistroNuevo = true;
    // Clearing the client field looks up code 0, so the first client label ends saying that
    // no client has it.
    for (int i = 0; i <= 11; ++i) {
        if (i < int(lblCliente.size()))
            lblCliente[size_t(i)]->clear();
        Velnod1[size_t(i)]->setValue(QString());
    }
    // With no loaded date, fechaCampo has to parse what the field shows instead of returning the
    // date of the record opened before.
    fechaCargada_ = QDate();
    anioRegistro_ = anioSeleccionado();
    pestanaAnioRegistro_ = SSTab1->currentIndex();
    pestanaMesRegistro_ = SSTab2->currentIndex();
    Velnod1[1]->setValue(text::formatDate(ui::today(), u"ddmmyy"));
    Velnod1[5]->setValue(16);
    MostrarPestana(PestanaDetalle);
}

// Collects the fields for both the check and the save, so the two work from the same numbers. Text
// that does not fit its integer type becomes 0 rather than an error.
ValoresFactura FrmFacturasEmitidas::valoresRegistro() const
{
    ValoresFactura v;
    v.IdFactura = qint64(text::val(Velnod1[0]->VisualText()));
    v.Fecha = fechaCampo();
    v.IdCliente = text::toInt32(numeroCampo(2)).value_or(0);
    v.Base = importeCampo(3);
    // Whatever sign is typed, the value stored is negative: 30 and -30 both give -30.
    v.Suplido = -importeCampo(4).abs();
    v.TipoIVA = importeCampo(5);
    v.IVA = importeCampo(6);
    v.TipoIRPF = importeCampo(7);
    v.IRPF = importeCampo(8);
    v.Liquido = importeCampo(9);
    v.ACuenta = importeCampo(13);
    v.Remesa = text::toInt16(text::val(Velnod1[10]->text())).value_or(0);
    v.Devuelta = text::toInt16(text::val(Velnod1[11]->text())).value_or(0);
    v.Cobrada = chkcobrada->checkState() != Qt::Unchecked;
    v.Serie = Velnod1[12]->text();
    return v;
}

// Compares the typed amounts with each other and shows a tick or a cross beside tax, withholding
// and net amount. The result is for the eye: saving does not depend on it.
void FrmFacturasEmitidas::ComprobarFactura()
{
    const ValoresFactura v = valoresRegistro();
    // The supplied expenses as typed, whatever their sign.
    const ComprobacionFactura c = ComprobacionFactura::Comprobar(
        {v.Fecha, v.Base, importeCampo(4), v.TipoIVA, v.IVA, v.TipoIRPF, v.IRPF, v.ACuenta, v.Liquido});
    // In the order of kCamposIndicador, which decided where each indicator was placed.
    const bool acuerdos[] = {c.iva, c.retencion, c.liquido};
    for (int i = 0; i < 3; ++i)
        Image2[size_t(i)]->setPixmap(Image2[acuerdos[i] ? kTick : kCruz]->pixmap());
}

void FrmFacturasEmitidas::GrabarFormulario()
{
    const int fila = ListView1->selectedRow();
    // An existing invoice is identified by the selected row, so without one there is nothing to
    // save; a new invoice needs no row.
    if (fila == 0 && !RegistroNuevo)
        return;
    const ClaveFactura clave = ClaveFactura::DeEtiqueta(ListView1->tag(fila).toString());
    // The year of the record shown, also when the year tab is being left.
    const int anio = anioRegistro_ != 0 ? anioRegistro_ : anioSeleccionado();
    // An invoice that had already gone when it was opened is stored again and so needs a valid
    // number, like a new one.
    const bool nuevo = RegistroNuevo || !version_.Existia();
    const ValoresFactura v = valoresRegistro();
    if (nuevo && v.IdFactura < 1) {
        ui::MsgBox(QString::fromUtf8(RegistroFactura::kSinNumero), ui::vbExclamation, QStringLiteral("Aviso"), this);
        return;
    }
    // The version read with the record goes along, so a change made meanwhile by somebody else is
    // reported as Cambiada. If the user keeps the typed values, Grabar stays enabled and the
    // record still counts as unsaved; rereading replaces them.
    if (RegistroFactura::Grabar(BdPrincipal, anio, clave, RegistroNuevo, v, version_) == EstadoGrabacion::Cambiada) {
        // Nothing written: the record keeps what was typed, unless the stored invoice is read again.
        if (PreguntarReleerRegistro(this))
            LlenarDetalle();
        return;
    }
    RegistroNuevo = false;
    // Reached after a successful save alone. The early returns and any exception leave the label
    // enabled, which is what GrabarCambios and DejarRegistro look at.
    habilitar(Grabar, false);
}

// Tells whether the selected invoice has a stored copy and, unless just asked to check, opens the
// first one. Series, number and date come from the database and not from the fields, so unsaved
// typing does not change which file is looked for.
bool FrmFacturasEmitidas::VerCopiaFactura(bool soloComprobar)
{
    const int fila = ListView1->selectedRow();
    const NombresPdfFacturas *nombres = NombresPdf();
    if (fila == 0 || !nombres)
        return false;
    const int anio = anioSeleccionado();
    const db::RecordSet filas =
        RegistroFactura::Filas(BdPrincipal, anio, ClaveFactura::DeEtiqueta(ListView1->tag(fila).toString()));
    if (filas.isEmpty())
        return false;
    const db::Row &r = filas.first();
    const QStringList copias = CopiasFactura::Imagenes(*nombres, CopiasFactura::CarpetaArchivo(CarpetaDatos, anio),
                                                       r.text("Serie"), r.integer("IdFactura"), r.date("Fecha"));
    if (copias.isEmpty())
        return false;
    if (!soloComprobar)
        AbrirFichero(copias.first(), this);
    return true;
}

void FrmFacturasEmitidas::EliminarFacturas()
{
    const NombresPdfFacturas *nombres = NombresPdf();
    if (ListView1->selectedRow() > 0 && nombres) {
        ui::WaitCursor espera;
        const auto respuesta = ui::MsgBox(
            QStringLiteral("Va a eliminar las facturas seleccionadas. Los albaranes facturados figurarán de nuevo "
                           "como pendientes de facturar\n¿Confirma la acción?"),
            ui::vbOKCancel | ui::vbExclamation, {}, this);
        if (respuesta == ui::vbOK) {
            // One object serves the whole run, while each invoice has its own call and its own
            // report. Rows are not taken out of the list inside the loop, so the positions stay
            // valid; the refill at the end shows what remains.
            EliminacionFacturas eliminacion(BdPrincipal, anioSeleccionado(), CarpetaDatos, *nombres);
            QStringList rechazadas, ficheros, entregas;
            for (int i = 1; i <= ListView1->rows(); ++i) {
                if (!ListView1->row(i)->isSelected())
                    continue;
                FacturaSeleccionada f;
                f.clave = ClaveFactura::DeEtiqueta(ListView1->tag(i).toString());
                // The date and the client come from the text of the cells; what cannot be
                // converted becomes an invalid date or 0.
                f.fecha = text::toDate(valorCelda(i, ColFecha)).value_or(QDate());
                f.cliente = text::toInt32(text::val(valorCelda(i, ColIdCliente))).value_or(0);
                const QString factura = EliminacionFacturas::Descripcion(f.clave);
                EliminacionFacturas::Informe informe;
                try {
                    informe = eliminacion.Eliminar(f);
                } catch (const db::Error &e) {
                    // The normal cursor comes back before the message, and the loop then stops.
                    // Invoices handled earlier are not undone, and what was gathered about them is
                    // still shown below.
                    espera.restore();
                    ui::MsgBox(QStringLiteral("No se ha podido eliminar la factura ") + factura
                                   + QStringLiteral(": queda como estaba y no se eliminan las siguientes.\n")
                                   + e.message(),
                               ui::vbCritical, QStringLiteral("Aviso"), this);
                    break;
                }
                // An invoice with a twin is refused, but the loop continues with the next one. The
                // texts are collected so that the user gets one message of each kind instead of
                // one per invoice.
                if (!informe.gemela.isEmpty())
                    rechazadas << QStringLiteral("La factura ") + factura
                            + QStringLiteral(" no se ha eliminado: la factura ") + informe.gemela
                            + QStringLiteral(" del mismo cliente tiene el mismo número y sus albaranes no se "
                                             "distinguen de los suyos.");
                for (const QString &fichero : informe.ficherosNoBorrados)
                    ficheros << QStringLiteral("  ") + fichero;
                if (!informe.aCuenta.isZero())
                    entregas << QStringLiteral("  ") + factura + QStringLiteral(": ") + informe.aCuenta.format(u"#,##0.00");
            }
            espera.restore();
            if (!rechazadas.isEmpty())
                ui::MsgBox(rechazadas.join(u'\n'), ui::vbExclamation, QStringLiteral("Aviso"), this);
            if (!ficheros.isEmpty())
                ui::MsgBox(QStringLiteral("No se han podido borrar estas copias de las facturas eliminadas:\n")
                               + ficheros.join(u'\n'),
                           ui::vbExclamation, QStringLiteral("Aviso"), this);
            if (!entregas.isEmpty())
                Aviso(QStringLiteral("Las entregas a cuenta que descontaban las facturas eliminadas siguen marcadas "
                                     "como facturadas:\n")
                          + entregas.join(u'\n'),
                      this);
        }
    }
    // Runs after a cancelled question too; after a deletion that stopped halfway it brings the
    // list back in line with the database.
    LlenarLista();
}

// ---- keys and mouse ------------------------------------------------------------------------

bool FrmFacturasEmitidas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // The codes are Windows virtual keys, in which F1 is 112; so 114 is F3 and 120 is F9,
        // whichever control has the focus.
        const int codigo = ui::windowsKeyCode(tecla);
        if (codigo == 114) { // F3
            ejecutar([this] { BuscarEnListaFacturas(); });
            return true;
        }
        if (codigo == 120) { // F9
            if (LblMenu[Grabar]->isEnabled())
                ejecutar([this] { GrabarFormulario(); });
            // F9 is used up even when there is nothing to save, so it never reaches the control.
            return true;
        }
        if (watched == ListView1) {
            // Stays false if the handler fails, and the list then treats the key in its usual way.
            bool atendida = false;
            ejecutar([&] { atendida = ListView1_KeyPress(tecla); });
            return atendida;
        }
        // From the search box these keys lead into the results. With an empty list the focus stays
        // where it is and the key goes on to the base class.
        if (watched == TxtBusqueda && ListView1->rows() > 0
            && (codigo == ui::vbKeyDown || codigo == ui::vbKeyUp || codigo == ui::vbKeyReturn)) {
            ListView1->setFocus();
            return true;
        }
    }
    if (watched == ListView1->viewport()) {
        // The press has selected the row under the pointer already.
        if (event->type() == QEvent::MouseButtonRelease) {
            ejecutar([&] { ListView1_MouseUp(static_cast<QMouseEvent *>(event)); });
            // The mouse events are watched but not consumed, so the list still does its own work
            // with them.
            return false;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            ejecutar([this] { ListView1_DblClick(); });
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Handlers can nest: clearing the search box inside SSTab1_Click runs TxtBusqueda_Change in an
// ejecutar of its own. A failure there is shown at that level and the outer handler goes on, so no
// exception has to cross a Qt signal.
void FrmFacturasEmitidas::ejecutar(const std::function<void()> &accion) { EjecutarEnVentana(this, accion); }

} // namespace billing
