/*
 * Assembles a record window in two steps. The constructor creates the header, the left panels, the
 * tabs and the search controls; Iniciar() then hands them to a controller, which runs the
 * commands, and to a layout object, which positions them. Until Iniciar() has run there is no
 * layout object and resizing moves nothing. Afterwards both the window's own resize and the
 * header's Resize signal lead to Form_Resize().
 */
#include "billing/widgets/ventanaregistros.h"

#include "billing/widgets/disposicionregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/partesregistro.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace billing {

VentanaRegistros::VentanaRegistros(const Diseno &diseno, QWidget *parent) : QWidget(parent), marco_(diseno.marco)
{
    const ConfiguracionRegistros &config = ConfiguracionDe(marco_);
    PicCabeza1 = new PicCabeza(this);
    PicCabeza1->setTitulo(diseno.titulo);
    PicCabeza1->setSubtitulo(diseno.subtitulo);
    PicCabeza1->setMargenLogo(config.margenLogo);

    PICIzquierda = new QWidget(this);
    PICIzquierda->setObjectName(QStringLiteral("PICIzquierda"));
    // The column is 240 twips wider than the panels, which leaves 120 on each side of them.
    ui::placeInTwips(PICIzquierda, 0, PicCabeza::kAlto, PanelAcciones::kAncho + 240, 4000);
    PanelXP1 = new PanelAcciones(PICIzquierda);
    ui::placeInTwips(PanelXP1, 120, 120, PanelAcciones::kAncho, PanelAcciones::kAlto);
    PanelXP2 = new PanelDetalles(PICIzquierda);
    // The second panel goes below the first with the same gap of 120: 120 + 2340 + 120 = 2580
    // twips from the top.
    ui::placeInTwips(PanelXP2, 120, 120 + PanelAcciones::kAlto + 120, PanelAcciones::kAncho, PanelDetalles::kAlto);

    SSTab1 = CrearPestanasRegistro(this, "SSTab1", diseno.pestanaLista, diseno.pestanaDetalle);
    // Needs SSTab1 to exist already, as the page is fetched from it; the list and the search
    // controls become children of that page.
    QWidget *lista = PaginaLista();

    ListView1 = new ListView(lista);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    TxtBusqueda = new QLineEdit(lista);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    ui::placeInTwips(TxtBusqueda, 120, 2000, 3000, 315);
    verLupa = new QLabel(lista);
    verLupa->setObjectName(QStringLiteral("verLupa"));
    verLupa->setToolTip(QStringLiteral("Campo de búsqueda"));
    // Drawn at the pixel size of its 255-twip box, so the picture is not scaled.
    verLupa->setPixmap(IconoLupa(ui::twipsToPixelsY(255)));
    ui::placeInTwips(verLupa, 3000, 2030, 270, 255);
}

// Defined here, where DisposicionRegistros is a complete type, which the smart pointer needs in
// order to delete it.
VentanaRegistros::~VentanaRegistros() = default;

QWidget *VentanaRegistros::PaginaLista() const { return SSTab1->widget(ControladorRegistros::kPestanaLista); }

QWidget *VentanaRegistros::PaginaDetalle() const { return SSTab1->widget(ControladorRegistros::kPestanaDetalle); }

// Must be called after construction to bring the window to life. Both arguments are moved on,
// `ganchos` to the controller and `detalle` to the layout object.
void VentanaRegistros::Iniciar(GanchosRegistros ganchos, std::function<void(int, int)> detalle)
{
    const ConfiguracionRegistros &config = ConfiguracionDe(marco_);
    // Gathers pointers to controls that the window has already built. The commands and the three
    // labels belong to the left panels, which is why they are reached through them.
    ControladorRegistros::Controles c;
    c.ventana = this;
    c.lista = ListView1;
    c.busqueda = TxtBusqueda;
    c.pestanas = SSTab1;
    c.mandos = &PanelXP1->Acciones();
    c.lblFiltro = PanelXP2->lblFiltro;
    c.lblCuenta = PanelXP2->lblregistros;
    c.lblcadena = PanelXP2->lblcadena;
    controlador_ = new ControladorRegistros(config, c, std::move(ganchos), this);
    // A click on an action label arrives as its index, and the controller runs the command with
    // that number.
    connect(&PanelXP1->Acciones(), &AccionesPrograma::accion, controlador_, &ControladorRegistros::EjecutarIndice);

    // The settings are filled in before Preparar() at the end, which works from them. Sizes and
    // margins come from the configuration of `marco_`, the same one the constructor used for the
    // logo margin.
    disposicion_ = std::make_unique<DisposicionRegistros>();
    disposicion_->ventana = this;
    disposicion_->cabecera = PicCabeza1;
    disposicion_->izquierda = PICIzquierda;
    disposicion_->pestanas = SSTab1;
    disposicion_->lista = ListView1;
    disposicion_->busqueda = TxtBusqueda;
    disposicion_->lupa = verLupa;
    disposicion_->minimo = QSize(config.anchoMinimo, config.altoMinimo);
    disposicion_->margenAltoLista = config.margenAltoLista;
    disposicion_->margenArribaBusqueda = config.margenArribaBusqueda;
    disposicion_->estirarSegundaColumna = config.estirarSegundaColumna;
    disposicion_->detalle = std::move(detalle);
    connect(PicCabeza1, &PicCabeza::Resize, this, &VentanaRegistros::Form_Resize);

    // Form_Load: 50 × 50 twips, which the minimum-size rule turns into the minimum size.
    disposicion_->Preparar();
}

// Laying out may resize the header, whose Resize signal comes back here; the flag turns that
// nested call away, so one pass finishes before another can start. The null test covers resize
// events that come before Iniciar().
void VentanaRegistros::Form_Resize()
{
    if (disponiendo_ || !disposicion_)
        return;
    disponiendo_ = true;
    disposicion_->Aplicar();
    disponiendo_ = false;
}

void VentanaRegistros::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

} // namespace billing
