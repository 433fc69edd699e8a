#include "billing/invoices/windows/frmfacturasemitidas.h"

#include "billing/data/aviso.h"
#include "billing/data/programvalues.h"
#include "billing/invoices/tablafacturastemporal.h"
#include "billing/invoices/windows/ventanafacturasagrupadas.h"
#include "billing/shell/arranque.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/etiquetaboton.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelxp.h"
#include "common/settingsfile.h"
#include "platform/db/error.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>

namespace billing {

namespace {

// The window as designed, in twips; the load sets the width to 8800, which the minimum
// raises.
constexpr int kAnchoInicial = 11490, kAltoInicial = 7500;
constexpr int kAnchoMinimo = 11490, kAltoMinimo = 6360;
constexpr int kAnchoCarga = 8800;
constexpr int kAltoCabeza = 690;
constexpr int kAnchoIzquierda = 2760;
constexpr int kArribaMeses = 720;
constexpr int kArribaPestanas = 1080;
constexpr int kAltoBarraPestanas = 360;
constexpr int kAnchoLogo = 480;

const char *const kMeses[] = {"  ENE  ", "  FEB  ", "  MAR  ", "  ABR  ", "  MAY  ", "  JUN  ", "  JUL  ",
                              "  AGO  ", "  SEP  ", "  OCT  ", "  NOV  ", "  DIC  ", "TODOS"};

// The action labels: caption, the panel that holds them (0 "Acciones del programa", 1 "Ver",
// 2 the detail page) and their place there.
struct DefinicionAccion {
    const char *texto;
    int panel;
    int arriba;
    int izquierda;
};
constexpr DefinicionAccion kAcciones[FrmFacturasEmitidas::NumAcciones] = {
    {"Nuevo", 0, 1530, 1920},
    {"Modificar", 0, 450, 360},
    {"Eliminar", 0, 720, 360},
    {"Grabar", 0, 990, 360},
    {"Salir", 0, 1530, 360},
    {"Agrupar", 0, 1260, 360},
    {"Gráfico de evolución", 1, 720, 360},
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
PanelXP *panel(QWidget *padre, const char *nombre, const QString &titulo, int arriba, int alto)
{
    auto *p = new PanelXP(padre);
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
        QLineEdit::focusInEvent(event);
        deselect();
        end(false);
    }
};

// The magnifier beside the search box.
QPixmap lupa(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 70, 140), lado / 8.0));
    const double r = lado * 0.3;
    g.drawEllipse(QPointF(lado * 0.4, lado * 0.4), r, r);
    g.drawLine(QPointF(lado * 0.62, lado * 0.62), QPointF(lado * 0.92, lado * 0.92));
    return p;
}

QRect twips(const QWidget *w) { return ui::pixelsToTwips(w->geometry()); }

} // namespace

FrmFacturasEmitidas::FrmFacturasEmitidas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFacturasEmitidas"));
    setWindowTitle(QStringLiteral("Facturas emitidas"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(ui::twipsToPixelsX(kAnchoMinimo), ui::twipsToPixelsY(kAltoMinimo));
    resize(ui::twipsToPixelsX(kAnchoInicial), ui::twipsToPixelsY(kAltoInicial));
    construir();
    ejecutar([this] { Form_Load(); });
}

FrmFacturasEmitidas::~FrmFacturasEmitidas() = default;

void FrmFacturasEmitidas::construir()
{
    // Header band.
    PicCabeza = new QWidget(this);
    PicCabeza->setObjectName(QStringLiteral("PicCabeza"));
    PicCabeza->setAutoFillBackground(true);
    QPalette blanco = PicCabeza->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    PicCabeza->setPalette(blanco);
    Label1 = ui::titleLabel(QStringLiteral("Facturas emitidas"), PicCabeza, 2);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::placeInTwips(Label1, 240, 60, 6000, 345);
    Label3 = etiqueta(QStringLiteral("Mantenimiento de facturas emitidas"), PicCabeza, "Label3");
    ui::placeInTwips(Label3, 480, 390, 6000, 255);
    logo = etiqueta(QString(), PicCabeza, "logo");
    logo->setPixmap(LogoZvk(ui::twipsToPixelsY(kAnchoLogo)));
    Linea = etiqueta(QString(), this, "Linea");
    Linea->setFrameShape(QFrame::HLine);
    Linea->setFrameShadow(QFrame::Sunken);

    // Left panel.
    PICIzquierda = new QWidget(this);
    PICIzquierda->setObjectName(QStringLiteral("PICIzquierda"));
    PanelXP1 = panel(PICIzquierda, "PanelXP1", QStringLiteral("Acciones del programa"), 120, 1920);
    PanelXP2 = panel(PICIzquierda, "PanelXP2", QStringLiteral("Detalles"), 2160, 2280);
    PanelXP3 = panel(PICIzquierda, "PanelXP3", QStringLiteral("Ver"), 4560, 1020);
    lblFiltro = etiqueta(QString(), PanelXP2, "lblFiltro");
    ui::placeInTwips(lblFiltro, 240, 450, kAnchoIzquierda - 600, 480);
    lblcadena = etiqueta(QString(), PanelXP2, "lblcadena");
    lblcadena->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(lblcadena, 240, 960, kAnchoIzquierda - 600, 960);
    lblcontador = etiqueta(QString(), PanelXP2, "lblcontador");
    ui::placeInTwips(lblcontador, 240, 1950, kAnchoIzquierda - 600, 255);
    chkPendientes = new QCheckBox(QStringLiteral(" Sólo pendientes de cobro"), PanelXP3);
    chkPendientes->setObjectName(QStringLiteral("chkPendientes"));
    ui::placeInTwips(chkPendientes, 120, 420, kAnchoIzquierda - 420, 285);

    // The month tabs lie over the headers of sTab, which the user never sees.
    SSTab2 = new QTabBar(this);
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
    for (int k = 0; k < 5; ++k)
        SSTab1->addTab(QString());

    // List page.
    auto *paginaLista = new QWidget(sTab);
    paginaLista->setObjectName(QStringLiteral("paginaLista"));
    ListView1 = new ListView(paginaLista);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    for (const DefinicionColumna &c : kColumnasFacturas)
        ListView1->addColumn(QString::fromUtf8(c.titulo), c.anchoTwips, c.alineacion);
    TxtBusqueda = new CajaBusqueda(paginaLista);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    verLupa = etiqueta(QString(), paginaLista, "verLupa");
    verLupa->setPixmap(lupa(ui::twipsToPixelsY(270)));
    sTab->addWidget(paginaLista);

    // Detail page.
    paginaDetalle = new QWidget(sTab);
    paginaDetalle->setObjectName(QStringLiteral("paginaDetalle"));
    sTab->addWidget(paginaDetalle);

    // Action labels.
    QWidget *const contenedores[] = {PanelXP1, PanelXP3, paginaDetalle};
    for (int i = 0; i < NumAcciones; ++i) {
        const DefinicionAccion &d = kAcciones[i];
        auto *l = new EtiquetaBoton(QString::fromUtf8(d.texto), contenedores[d.panel]);
        l->setObjectName(QStringLiteral("LblMenu_%1").arg(i));
        ui::placeInTwips(l, d.izquierda, d.arriba, 2400, 255);
        connect(l, &EtiquetaBoton::clicked, this, [this, i] { ejecutar([this, i] { LblMenu_Click(i); }); });
        connect(l, &EtiquetaBoton::encima, this, [this, i] { LblMenu_MouseMove(i); });
        LblMenu.push_back(l);
    }
    LblMenu[Nuevo]->hide();
    LblMenu[Nuevo]->setEnabled(false);
    LblMenu[VerCopia]->hide();
    habilitar(Grafico, true);

    setTabOrder(ListView1, TxtBusqueda);

    connect(SSTab1, &QTabBar::currentChanged, this, [this] { ejecutar([this] { SSTab1_Click(); }); });
    connect(SSTab2, &QTabBar::currentChanged, this, [this] { ejecutar([this] { SSTab2_Click(); }); });
    connect(TxtBusqueda, &QLineEdit::textChanged, this, [this] { ejecutar([this] { TxtBusqueda_Change(); }); });
    connect(chkPendientes, &QCheckBox::toggled, this, [this] { ejecutar([this] { LlenarLista(); }); });
    connect(ListView1, &ListView::columnClicked, this, &FrmFacturasEmitidas::ListView1_ColumnClick);

    // Key preview: the window sees the keys of its controls first.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// ---- load, resize ------------------------------------------------------------------------

void FrmFacturasEmitidas::Form_Load()
{
    resize(ui::twipsToPixelsX(kAnchoCarga), height());
    QString ejercicio = EjercicioValido(
        LeerIni(ArchivoIni(), QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), AnoActual()));
    if (ejercicio.isEmpty())
        ejercicio = AnoActual();
    const int anio = ejercicio.toInt();
    for (int k = 0; k < SSTab1->count(); ++k)
        SSTab1->setTabText(k, QStringLiteral("   %1   ").arg(anio - k));
    SSTab1->setCurrentIndex(0);
    SSTab2->setCurrentIndex(ui::today().month() - 1);
    LlenarLista();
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
    ui::placeInTwips(PicCabeza, 0, 0, ancho, kAltoCabeza - 30);
    ui::placeInTwips(Linea, 0, kAltoCabeza - 30, ancho, 30);
    ui::placeInTwips(logo, ancho - kAnchoLogo - 1400, 90, kAnchoLogo, kAnchoLogo);
    ui::placeInTwips(PICIzquierda, 0, kAltoCabeza, kAnchoIzquierda, alto - kAltoCabeza);

    const int izquierda = kAnchoIzquierda + 120;
    const int altoPestanas = std::max(0, alto - kAltoCabeza - 1150);
    const int anchoPestanas = std::max(0, ancho - kAnchoIzquierda - 300);
    ui::placeInTwips(sTab, izquierda, kArribaPestanas, anchoPestanas, altoPestanas);
    ui::placeInTwips(SSTab2, izquierda, kArribaMeses, anchoPestanas, kArribaPestanas - kArribaMeses);
    // The year tabs sit at the bottom, right under the pages.
    ui::placeInTwips(SSTab1, izquierda, kArribaPestanas + altoPestanas, anchoPestanas, kAltoBarraPestanas);

    const int anchoLista = std::max(0, anchoPestanas - 250);
    ui::placeInTwips(ListView1, 60, 60, anchoLista, std::max(0, altoPestanas - 660));
    const int arribaBusqueda = std::max(0, altoPestanas - 480);
    ui::placeInTwips(TxtBusqueda, 60, arribaBusqueda, std::max(0, anchoLista - 300), 330);
    ui::placeInTwips(verLupa, 60 + anchoLista - 270, arribaBusqueda + 30, 270, 270);
    AjustarColumnaCliente();

    for (int i : {VerCopia, VolverALista}) {
        const QRect r = twips(LblMenu[size_t(i)]);
        ui::placeInTwips(LblMenu[size_t(i)], r.x(), std::max(0, altoPestanas - 420), r.width(), r.height());
    }
}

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
    return int(text::val(text::trim(SSTab1->tabText(k)), false));
}

int FrmFacturasEmitidas::anioSeleccionado() const { return anioDeTab(SSTab1->currentIndex()); }

int FrmFacturasEmitidas::mesSeleccionado() const
{
    const int mes = SSTab2->currentIndex() + 1;
    return mes <= 12 ? mes : 0;
}

void FrmFacturasEmitidas::MostrarPestana(int pestana)
{
    if (pestana == sTab->currentIndex() || pestana < 0 || pestana >= sTab->count())
        return;
    if (pestana == PestanaDetalle && !detalleHabilitado_)
        return;
    sTab->setCurrentIndex(pestana);
    sTab_Click();
}

void FrmFacturasEmitidas::SSTab1_Click()
{
    TxtBusqueda->clear();
    TablaFacturasTemporal tabla(anioSeleccionado());
    ValorFiltro.clear();
    if (sTab->currentIndex() == PestanaDetalle)
        MostrarPestana(PestanaLista);
    else
        LlenarLista();
}

void FrmFacturasEmitidas::SSTab2_Click()
{
    if (sTab->currentIndex() == PestanaDetalle)
        MostrarPestana(PestanaLista);
    else
        LlenarLista();
}

void FrmFacturasEmitidas::sTab_Click()
{
    if (sTab->currentIndex() == PestanaDetalle) {
        LblMenu[VerCopia]->setVisible(VerCopiaFactura(true));
        if (RegistroNuevo || ListView1->rows() == 0)
            return;
        LlenarDetalle();
        return;
    }
    if (text::trim(ValorFiltro).isEmpty()) {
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
    RegistroNuevo = false;
}

// ---- the list ------------------------------------------------------------------------------

void FrmFacturasEmitidas::LlenarLista()
{
    TablaFacturasTemporal tabla(anioSeleccionado());
    ui::WaitCursor espera;
    const ConsultaListaFacturas consulta{anioSeleccionado(), mesSeleccionado(), chkPendientes->isChecked(),
                                         TxtBusqueda->text()};
    const int posicion = ListView1->selectedRow();
    ListaFacturas lista = ListaFacturas::Leer(BdPrincipal, consulta);

    ListView1->clearRows();
    LvBusqueda.clear();
    if (lista.hayFacturas) {
        detalleHabilitado_ = true;
        QList<QTreeWidgetItem *> filas;
        filas.reserve(qsizetype(lista.filas.size()));
        for (const FilaFactura &f : lista.filas)
            filas.append(ListView1->makeRow(f.columnas.first(), f.columnas.mid(1), f.etiqueta));
        ListView1->addRows(filas);
        LvBusqueda = std::move(lista.filas);
        habilitar(Nuevo, false);
        habilitar(Modificar, true);
        habilitar(Eliminar, true);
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
    if (ListView1->rows() > 0 && posicion > 0 && posicion <= ListView1->rows())
        ListView1->selectRow(posicion);
    lblcontador->setText(QString::number(ListView1->rows()) + QStringLiteral(" registros"));
    chkPendientes->setEnabled(true);
}

void FrmFacturasEmitidas::habilitar(int accion, bool si)
{
    bool existe = true;
    switch (accion) {
    case Nuevo:
        existe = false; // no new invoice is started here
        break;
    case Modificar:
    case Eliminar:
    case Grabar:
        existe = false; // the invoice record is not built yet
        break;
    case Agrupar:
        existe = VentanaRegistrada(QStringLiteral("FrmFlex3"));
        break;
    case Grafico:
        existe = VentanaRegistrada(QStringLiteral("frmGrafico"));
        break;
    default:
        break;
    }
    LblMenu[size_t(accion)]->setEnabled(si && existe);
}

QString FrmFacturasEmitidas::valorCelda(int fila, int columna) const
{
    return columna == 1 ? ListView1->rowText(fila) : ListView1->subItem(fila, columna - 1);
}

db::Money FrmFacturasEmitidas::sumaMostrada() const
{
    QStringList importes;
    for (int i = 1; i <= ListView1->rows(); ++i)
        importes << valorCelda(i, ColImporte);
    return SumaImportes(importes);
}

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
        TxtBusqueda->clear();
        return;
    }
    LlenarLista();
}

void FrmFacturasEmitidas::BuscarEnListaFacturas()
{
    if (LvBusqueda.empty())
        return;
    const QString texto = text::trim(TxtBusqueda->text());
    ListView1->clearRows();
    QList<QTreeWidgetItem *> filas;
    for (const FilaFactura &f : LvBusqueda) {
        if (CoincideBusquedaRapida(texto, f))
            filas.append(ListView1->makeRow(f.columnas.first(), f.columnas.mid(1), f.etiqueta));
    }
    ListView1->addRows(filas);
    lblcadena->setText(LineaSumaTotal(sumaMostrada()));
    TxtBusqueda->setFocus();
}

void FrmFacturasEmitidas::ListView1_ColumnClick(int columna)
{
    const QString titulo = ListView1->heading(columna).toLower();
    if (titulo.contains(QLatin1String("importe")))
        columna = ColClaveImporte;
    else if (titulo.contains(QLatin1String("fecha")))
        columna = ColFechaOrden;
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

bool FrmFacturasEmitidas::ListView1_KeyPress(QKeyEvent *event)
{
    const QString texto = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ListView1_DblClick();
        return true;
    }
    if (texto.size() != 1 || texto.at(0).unicode() < 32 || texto.at(0).unicode() == 127)
        return false;
    if (texto == QLatin1String("+"))
        return true;
    TxtBusqueda->setFocus();
    TxtBusqueda->setText(texto);
    TxtBusqueda->end(false);
    return true;
}

void FrmFacturasEmitidas::ListView1_MouseUp(QMouseEvent *event)
{
    RatonX = ui::pixelsToTwipsX(int(event->position().x()) + ListView1->header()->offset());
    if (event->button() != Qt::RightButton)
        return;
    MDIForm1 *principal = MDIForm1::actual();
    if (!principal)
        return;
    const int fila = ListView1->selectedRow();
    const int columna = columnaBajoPuntero();
    if (QAction *entrada = principal->entrada(QStringLiteral("mnu_filtro_por_seleccion"))) {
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
    const QString valor = valorCelda(seleccionada, columna);
    for (int i = ListView1->rows(); i >= 1; --i) {
        if (valorCelda(i, columna) != valor)
            delete ListView1->row(i);
    }
    lblcontador->setText(QStringLiteral("Filtrado por ") + valor + QStringLiteral("  "));
    chkPendientes->setEnabled(false);
    lblcadena->setText(LineaSumaTotal(sumaMostrada()));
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

void FrmFacturasEmitidas::LblMenu_MouseMove(int index)
{
    for (int i = 0; i < NumAcciones; ++i) {
        EtiquetaBoton *l = LblMenu[size_t(i)];
        QFont f = l->font();
        const bool encima = i == index;
        if (encima == f.underline())
            continue;
        f.setUnderline(encima);
        f.setBold(encima);
        l->setFont(f);
    }
}

void FrmFacturasEmitidas::CerrarFacturasEmitidas()
{
    IdClienteActual = 0;
    close();
}

void FrmFacturasEmitidas::AgruparPorCliente()
{
    const QString consulta = ConsultaAgrupadaPorCliente(anioSeleccionado());
    AbrirVentanaComo<VentanaFacturasAgrupadas>(QStringLiteral("FrmFlex3"), Apertura::Modal, this,
                                               [&](VentanaFacturasAgrupadas &v) { v.setConsulta(consulta); });
}

void FrmFacturasEmitidas::MostrarGrafico()
{
    DatosGrafico datos;
    datos.OrigenGrafico = QStringLiteral("FACTURAS");
    datos.PeriodoGrafico = QStringLiteral("ANUAL");
    datos.IdClienteGrafico = 0;
    datos.EjercicioHasta = text::toInt16(anioDeTab(0)).value_or(0);
    datos.EjercicioDesde = text::toInt16(anioDeTab(SSTab1->count() - 1)).value_or(0);
    AbrirVentanaComo<VentanaGrafico>(QStringLiteral("frmGrafico"), Apertura::Modal, this,
                                     [&](VentanaGrafico &g) { g.setDatosGrafico(datos); });
}

// ---- the record (the detail page) ----------------------------------------------------------

void FrmFacturasEmitidas::LlenarDetalle() {}

void FrmFacturasEmitidas::GrabarFormulario() {}

void FrmFacturasEmitidas::NuevoRegistro() {}

bool FrmFacturasEmitidas::VerCopiaFactura(bool) { return false; }

void FrmFacturasEmitidas::EliminarFacturas() {}

// ---- keys and mouse ------------------------------------------------------------------------

bool FrmFacturasEmitidas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        const int codigo = ui::windowsKeyCode(tecla);
        if (codigo == 114) { // F3
            ejecutar([this] { BuscarEnListaFacturas(); });
            return true;
        }
        if (codigo == 120) { // F9
            if (LblMenu[Grabar]->isEnabled())
                ejecutar([this] { GrabarFormulario(); });
            return true;
        }
        if (watched == ListView1) {
            bool atendida = false;
            ejecutar([&] { atendida = ListView1_KeyPress(tecla); });
            return atendida;
        }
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
            return false;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            ejecutar([this] { ListView1_DblClick(); });
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFacturasEmitidas::ejecutar(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, QStringLiteral("Aviso"), this);
    } catch (const std::exception &e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, QStringLiteral("Aviso"), this);
    }
}

} // namespace billing
