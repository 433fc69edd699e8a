/*
 * Shows the unit counts of one client and lets the user add, change and delete them. The
 * constructor builds the controls, then the unit model on the detail tab, then the controller that
 * joins list, search box, tabs and toolbar to the model's hooks, and last links the model back to
 * the controller. Toolbar clicks, the Add key and the window's save end in calls on that
 * controller. Link codes are not kept here but read from the client's record page when asked for.
 */
#include "billing/fees/windows/paginaunidades.h"

#include "billing/clients/paginasclientes.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/paginaficha.h"
#include "billing/fees/unidadesfacturacion.h"
#include "billing/clients/windows/constructorpagina.h"
#include "billing/fees/windows/modelounidades.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/mandosregistro.h"
#include "billing/widgets/panelacciones.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

namespace billing {

namespace {

namespace pc = paginas_clientes;

// By position: NUEVO, ELIMINAR and GRABAR are shown; ANTERIOR, SIGUIENTE and SALIR do nothing.
const BotonBarra kBotones[] = {
    {"NUEVO", "Nueva  unidad", QStyle::SP_FileIcon},
    {"ELIMINAR", "Eliminar unidad", QStyle::SP_TrashIcon},
    {"ANTERIOR", "", QStyle::SP_ArrowBack},
    {"SIGUIENTE", "", QStyle::SP_ArrowForward},
    {"GRABAR", "Guardar cambios", QStyle::SP_DialogSaveButton},
    {"SALIR", "", QStyle::SP_DialogCloseButton},
};

// Indices into the record page's fields, used to read and to write by position, so they must
// follow the order of that page.
constexpr int kEnlace = 8, kCodigo = 0; // the record's fields

} // namespace

PaginaUnidades::PaginaUnidades(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    ModeloTwips &g = ventana.Twips();
    ConstructorPagina c(g);
    const Colocar colocar = [&g](QWidget *w, int l, int t, int a, int h) { g.Colocar(w, l, t, a, h); };

    SSTabUnidades = CrearPestanasRegistro(pagina, "SSTabUnidades", QStringLiteral("  Lista  "),
                                          QStringLiteral("  Detalle  "));
    // The tabs at the foot: the pages' headings stand at their top.
    SSTabUnidades->setTabPosition(QTabWidget::South);
    g.Colocar(SSTabUnidades, 60, 720, 8535, 4575);
    QWidget *lista = SSTabUnidades->widget(ControladorRegistros::kPestanaLista);
    QWidget *detalle = SSTabUnidades->widget(ControladorRegistros::kPestanaDetalle);
    ToolbarUnidades = c.barra(pagina, "ToolbarUnidades", {7560, 360, 1035, 330}, kBotones,
                              [this](const QString &clave) { ToolbarUnidades_ButtonClick(clave); },
                              {"ANTERIOR", "SIGUIENTE", "SALIR"});

    Label18 = c.titulo(lista, "Label18", QStringLiteral(" Lista de unidades"), 120, 120, 8295, 255);
    ListViewUnidades = c.crear<ListView>(lista, "ListViewUnidades", 120, 360, 8295, 3495);
    ListViewUnidades->addColumn(QStringLiteral("Clave"), 1500);
    ListViewUnidades->addColumn(QStringLiteral("PeriodoYYYYMM"), 1800);
    ListViewUnidades->addColumn(QStringLiteral("Cod.Enlace"), 2400);
    ListViewUnidades->addColumn(QStringLiteral("Unidades"), 1500, Qt::AlignRight);
    TxtBusquedaListViewUnidades = c.crear<QLineEdit>(lista, "TxtBusquedaListViewUnidades", 120, 3900, 3255, 285);
    verLupa = c.crear<QLabel>(lista, "verLupa", 3480, 3900, 240, 240);
    verLupa->setToolTip(QStringLiteral("Campo de búsqueda"));
    verLupa->setPixmap(IconoLupa(ui::twipsToPixelsY(240)));
    Label21 = c.titulo(detalle, "Label21", QStringLiteral(" Detalle de unidades"), 120, 120, 8295, 255);

    // The boxes stand right of the widest caption, "Cod. Enlace".
    ModeloUnidades::Configuracion cfg{1140, 480, "Command5", {}, {}, {}};
    cfg.codigosCliente = [this] { return UnidadesFacturacion::CodigosEnlace(campoFicha(kEnlace)); };
    // Read at each call, so a new row gets the code the record page holds at that moment; with
    // several codes it is the first, with none value(0) gives an empty one.
    cfg.enlaceNuevo = [this] { return UnidadesFacturacion::CodigosEnlace(campoFicha(kEnlace)).value(0); };
    cfg.grabarHabilitado = MarcaDelAnfitrion(ventana_);
    modelo_ = std::make_unique<ModeloUnidades>(std::move(cfg), detalle, colocar);

    mandos_ = std::make_unique<BarraRegistro>(ToolbarUnidades);
    ControladorRegistros::Controles controles;
    controles.ventana = pagina;
    controles.lista = ListViewUnidades;
    controles.busqueda = TxtBusquedaListViewUnidades;
    controles.pestanas = SSTabUnidades;
    controles.mandos = mandos_.get();
    controlador_ = new ControladorRegistros(ConfiguracionDe(MarcoRegistros::UnidadesCliente), controles,
                                            modelo_->Ganchos(), pagina);
    modelo_->Enlazar(*controlador_);
}

// Defined here, where ModeloUnidades and BarraRegistro are complete types; the header only
// declares them, and unique_ptr could not delete them there.
PaginaUnidades::~PaginaUnidades() = default;

QWidget *PaginaUnidades::BarraPestana() { return ToolbarUnidades; }

QString PaginaUnidades::campoFicha(int indice) const
{
    // The cast gives null when the host is not FrmClientes; callers then see an empty field, like
    // that of a client without codes.
    const auto *v = qobject_cast<const FrmClientes *>(ventana_.Ventana());
    return v ? v->ficha().Texto(indice) : QString();
}

void PaginaUnidades::LlenarListaUnidades() { controlador_->LlenarLista(); }

void PaginaUnidades::AlEntrar()
{
    LlenarListaUnidades();
    controlador_->Descartar();
}

void PaginaUnidades::GrabarCambiosUnidades() { controlador_->GuardarRegistro(); }

void PaginaUnidades::EliminarUnidad() { controlador_->EliminarSeleccionados(); }

// Gives the client a link code if it has none, has the record saved, makes sure this page is shown
// and only then opens the new row. With an empty link field and code 57 the field becomes "000057"
// before the save, so the record is saved with the code that the row then proposes.
void PaginaUnidades::NuevaUnidad()
{
    auto *v = qobject_cast<FrmClientes *>(ventana_.Ventana());
    if (v && text::trim(v->ficha().Texto(kEnlace)).isEmpty()) {
        // The code in the record's code field: a new client gets its own.
        const auto codigo = text::toInt32(text::val(v->ficha().Texto(kCodigo)));
        if (codigo && *codigo > 0)
            v->ficha().PonerTexto(kEnlace, UnidadesFacturacion::EnlaceDeCodigo(*codigo));
    }
    // A record the save refused (it said why) gets no row.
    if (!ventana_.GrabarCliente())
        return;
    // The save of a new client loads the window again, on its first page.
    if (ventana_.PaginaActual() != pc::Unidades)
        ventana_.SeleccionarPagina(pc::Unidades);
    // Opened last, after the save and the page change, as AlEntrar refills the list and calls
    // Descartar.
    controlador_->Nuevo();
}

void PaginaUnidades::ToolbarUnidades_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    if (k == QLatin1String("NUEVO"))
        NuevaUnidad();
    else if (k == QLatin1String("ELIMINAR"))
        EliminarUnidad();
    else if (k == QLatin1String("GRABAR"))
        GrabarCambiosUnidades();
}

std::vector<FilaTecla> PaginaUnidades::Teclas()
{
    return {{ui::vbKeyAdd, [this] {
                 ToolbarUnidades_ButtonClick(QStringLiteral("NUEVO"));
                 return true;
             }}};
}

// Fits the controls to the window, in twips. The order matters, because steps read measures set by
// earlier ones: tabs, heading, list width, magnifier, search box, list height. With TW 9000 and TH
// 6000 the tabs become 8640 by 5220, heading and list 8400 wide, the magnifier goes to top 4320
// and left 8280, the search box is 8100 wide and the list 3900 high.
void PaginaUnidades::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    Paso(m.TW - 360, [&](int v) { g[SSTabUnidades].setWidth(v); });
    Paso(m.TH - g[SSTabUnidades].Top() - 60, [&](int v) { g[SSTabUnidades].setHeight(v); });
    Paso(g[SSTabUnidades].Width() - 240, [&](int v) { g[Label18].setWidth(v); });
    Paso(g[Label18].Width(), [&](int v) { g[ListViewUnidades].setWidth(v); });
    // Measured from the list's top, not its height, which is itself derived from the search box
    // further down; using the height here would make the two depend on each other.
    Paso(g[SSTabUnidades].Height() - g[ListViewUnidades].Top() - 300 - g[verLupa].Height(),
         [&](int v) { g[verLupa].setTop(v); });
    Paso(g[Label18].Left() + g[Label18].Width() - g[verLupa].Width(), [&](int v) { g[verLupa].setLeft(v); });
    Paso(g[verLupa].Top(), [&](int v) { g[TxtBusquedaListViewUnidades].setTop(v); });
    Paso(g[verLupa].Left() - 60 - g[TxtBusquedaListViewUnidades].Left(),
         [&](int v) { g[TxtBusquedaListViewUnidades].setWidth(v); });
    Paso(g[TxtBusquedaListViewUnidades].Top() - 60 - g[ListViewUnidades].Top(),
         [&](int v) { g[ListViewUnidades].setHeight(v); });
    // 1260 is the boxes' left edge, 1140 in the model's configuration, plus a margin of 120: tabs
    // of 8640 give boxes of 7380.
    for (int i : {ModeloUnidades::kPeriodo, ModeloUnidades::kEnlace, ModeloUnidades::kUnidades})
        Paso(g[SSTabUnidades].Width() - 1260, [&](int v) { g[modelo_->txtUnidades[size_t(i)]].setWidth(v); });
    Paso(m.TW - g[ToolbarUnidades].Width() - 120, [&](int v) { g[ToolbarUnidades].setLeft(v); });
    Paso(g[SSTabUnidades].Width() - 240, [&](int v) { g[Label21].setWidth(v); });
}

} // namespace billing
