#include "billing/cases/windows/frmobligaciones.h"

#include "billing/cases/catalogoobligaciones.h"
#include "billing/cases/windows/partesregistro.h"
#include "billing/shell/version.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/disposicionregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>

namespace billing {

namespace {

const QString kCaptionDetalle = QStringLiteral("Descripción de la obligación ");
const QString kNoExiste = QStringLiteral("El registro seleccionado no existe");

void noExiste() { ui::MsgBox(kNoExiste, ui::vbInformation, QStringLiteral(" Aviso")); }

} // namespace

FrmObligaciones::FrmObligaciones(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmObligaciones"));
    setWindowTitle(QStringLiteral(" Obligaciones"));

    PicCabeza1 = new PicCabeza(this);
    PicCabeza1->setTitulo(QStringLiteral("Obligaciones genéricas"));
    PicCabeza1->setSubtitulo(QStringLiteral("Textos genéricos de obligaciones"));
    PicCabeza1->logo->setPixmap(LogoZvk(48));
    PicCabeza1->setMargenLogo(ConfiguracionDe(MarcoRegistros::Obligaciones).margenLogo);

    PICIzquierda = new QWidget(this);
    PICIzquierda->setObjectName(QStringLiteral("PICIzquierda"));
    ui::placeInTwips(PICIzquierda, 0, PicCabeza::kAlto, PanelAcciones::kAncho + 240, 4000);
    PanelXP1 = new PanelAcciones(PICIzquierda);
    ui::placeInTwips(PanelXP1, 120, 120, PanelAcciones::kAncho, PanelAcciones::kAlto);
    PanelXP2 = new PanelDetalles(PICIzquierda);
    ui::placeInTwips(PanelXP2, 120, 120 + PanelAcciones::kAlto + 120, PanelAcciones::kAncho,
                     PanelDetalles::kAlto);

    SSTab1 = CrearPestanasRegistro(this, "SSTab1");
    QWidget *lista = SSTab1->widget(ControladorRegistros::kPestanaLista);
    QWidget *detalle = SSTab1->widget(ControladorRegistros::kPestanaDetalle);

    ListView1 = new ListView(lista);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->addColumn(QStringLiteral("Id"), 1000);
    ListView1->addColumn(QStringLiteral("Descripción"), 4000);
    TxtBusqueda = new QLineEdit(lista);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    ui::placeInTwips(TxtBusqueda, 120, 2000, 3000, 315);
    verLupa = new QLabel(lista);
    verLupa->setObjectName(QStringLiteral("verLupa"));
    verLupa->setToolTip(QStringLiteral("Campo de búsqueda"));
    verLupa->setPixmap(IconoLupa(ui::twipsToPixelsY(255)));
    ui::placeInTwips(verLupa, 3000, 2030, 270, 255);

    gradiente1 = new QLabel(detalle);
    gradiente1->setObjectName(QStringLiteral("gradiente1"));
    gradiente1->setPixmap(FranjaDegradada());
    gradiente1->setScaledContents(true);
    ui::placeInTwips(gradiente1, 120, 120, 6000, 420);
    lbldescrip = ui::titleLabel(kCaptionDetalle, detalle);
    lbldescrip->setObjectName(QStringLiteral("lbldescrip"));
    QPalette blanco = lbldescrip->palette();
    blanco.setColor(QPalette::WindowText, Qt::white);
    lbldescrip->setPalette(blanco);
    ui::placeInTwips(lbldescrip, 240, 180, 5800, 300);
    txtObligacion = new QLineEdit(detalle);
    txtObligacion->setObjectName(QStringLiteral("txtObligacion"));
    ui::placeInTwips(txtObligacion, 120, 720, 6000, 315);
    lblAyuda = new QLabel(QStringLiteral("Introduzca aquí el texto que describa la tarea a realizar en su "
                                         "relación con los clientes. Esta descripción es la que se "
                                         "imprimirá en los informes de control."),
                          detalle);
    lblAyuda->setObjectName(QStringLiteral("lblAyuda"));
    lblAyuda->setWordWrap(true);
    lblAyuda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeInTwips(lblAyuda, 120, 1140, 6000, 900);

    GanchosRegistros g;
    g.registros = [] {
        std::vector<FilaRegistro> filas;
        for (const Obligacion &o : CatalogoObligaciones::Todas()) {
            const QString codigo = CatalogoObligaciones::Codigo(o.id);
            filas.push_back({codigo, {o.descripcion}, QVariant::fromValue(o.id),
                             {text::upper(text::trim(o.descripcion)), codigo}});
        }
        return filas;
    };
    g.eliminar = [](const QVariant &clave) { CatalogoObligaciones::Eliminar(clave.toLongLong()); };
    g.vaciarDetalle = [this] {
        txtObligacion->clear();
        lbldescrip->setText(kCaptionDetalle);
    };
    g.llenarDetalle = [this](const QVariant &clave) {
        const auto descripcion = CatalogoObligaciones::Descripcion(clave.toLongLong());
        if (!descripcion) {
            noExiste();
            return;
        }
        lbldescrip->setText(kCaptionDetalle + QString::number(clave.toLongLong()));
        txtObligacion->setText(*descripcion);
        controlador_->HabilitarGrabar(false); // loading is not an edit
    };
    g.guardarDetalle = [this](bool nuevo, const QVariant &clave) -> std::optional<QVariant> {
        // A record that is not in the table (the detail opened with no row selected, or the
        // row deleted meanwhile) has no row to edit: refused, nothing stored.
        const auto guardado = CatalogoObligaciones::Guardar(nuevo, clave.toLongLong(), txtObligacion->text());
        if (!guardado) {
            noExiste();
            return std::nullopt;
        }
        lbldescrip->setText(kCaptionDetalle + QString::number(*guardado));
        return QVariant::fromValue(*guardado);
    };
    g.preguntaGuardar = [](const QVariant &clave) {
        return QStringLiteral("¿No ha guardado los datos de la obligación ") + QString::number(clave.toLongLong())
            + QStringLiteral("\r¿Desea guardar los cambios?");
    };
    g.primerCampo = [this] { return txtObligacion; };

    ControladorRegistros::Controles c;
    c.ventana = this;
    c.lista = ListView1;
    c.busqueda = TxtBusqueda;
    c.pestanas = SSTab1;
    c.mandos = &PanelXP1->Acciones();
    c.lblFiltro = PanelXP2->lblFiltro;
    c.lblCuenta = PanelXP2->lblregistros;
    c.lblcadena = PanelXP2->lblcadena;
    const ConfiguracionRegistros &config = ConfiguracionDe(MarcoRegistros::Obligaciones);
    controlador_ = new ControladorRegistros(config, c, std::move(g), this);
    connect(&PanelXP1->Acciones(), &AccionesPrograma::accion, controlador_, &ControladorRegistros::EjecutarIndice);
    connect(txtObligacion, &QLineEdit::textChanged, controlador_, &ControladorRegistros::CampoCambiado);

    disposicion_ = std::make_unique<DisposicionRegistros>();
    disposicion_->ventana = this;
    disposicion_->cabecera = PicCabeza1;
    disposicion_->izquierda = PICIzquierda;
    disposicion_->pestanas = SSTab1;
    disposicion_->lista = ListView1;
    disposicion_->busqueda = TxtBusqueda;
    disposicion_->lupa = verLupa;
    disposicion_->minimo = QSize(config.anchoMinimo, config.altoMinimo);
    disposicion_->detalle = [this](int ancho, int) {
        const int w = ancho - 550;
        if (w < 0)
            return;
        for (QWidget *c : {static_cast<QWidget *>(gradiente1), static_cast<QWidget *>(txtObligacion),
                           static_cast<QWidget *>(lblAyuda)}) {
            const QRect r = ui::pixelsToTwips(c->geometry());
            ui::placeInTwips(c, r.x(), r.y(), w, r.height());
        }
    };
    connect(PicCabeza1, &PicCabeza::Resize, this, &FrmObligaciones::Form_Resize);

    // Form_Load: 50 × 50 twips, which the minimum-size rule turns into the minimum size.
    disposicion_->Preparar();
    controlador_->LlenarLista();
}

FrmObligaciones::~FrmObligaciones() = default;

void FrmObligaciones::Form_Resize()
{
    if (disponiendo_ || !disposicion_)
        return;
    disponiendo_ = true;
    disposicion_->Aplicar();
    disponiendo_ = false;
}

void FrmObligaciones::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

} // namespace billing
