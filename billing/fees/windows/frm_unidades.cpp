/*
 * Builds the unit window on the VentanaRegistros frame and runs its file import. The constructor
 * names the frame's controls, adds the import label, and creates ModeloUnidades, which supplies
 * the detail boxes and the functions the frame calls. The model must exist before Iniciar, which
 * takes both from it; Enlazar and the first filling of the list follow. From then on listing and
 * saving go through Controlador(), and a successful import fills the list again.
 */
#include "billing/fees/windows/frm_unidades.h"

#include "billing/fees/importacionunidades.h"
#include "billing/fees/windows/modelounidades.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/disposicionregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace billing {

namespace {

const QString kAviso = QStringLiteral("Aviso");
// Detail boxes: left edge and the width taken off the tab's width.
constexpr int kIzquierdaCampo = 1440, kMargenCampo = 1800;
// The import label under "Salir", the panels made room for it.
constexpr int kArribaImportar = 2160, kMasAlto = 300;

} // namespace

Frm_Unidades::Frm_Unidades(QWidget *parent)
    : VentanaRegistros({MarcoRegistros::Unidades, QStringLiteral("Unidades"),
                        QStringLiteral("Registro de unidades para computo de honorarios"), QStringLiteral("  Lista  "),
                        QStringLiteral("  Detalle  ")},
                       parent)
{
    setObjectName(kFrmUnidades);
    setWindowTitle(QStringLiteral("Unidades"));
    PicCabeza1->setObjectName(QStringLiteral("PicCabeza"));
    PicCabeza1->logo->setPixmap(LogoZvk(48));
    SSTab1->setObjectName(QStringLiteral("SSTabUnidades"));
    ListView1->setObjectName(QStringLiteral("ListViewUnidades"));
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusquedaListViewUnidades"));
    // These two point at labels of PanelXP2; no new controls are made.
    lbl_info = PanelXP2->lblregistros;
    lblFiltro = PanelXP2->lblFiltro;
    ListView1->addColumn(QStringLiteral("Clave"), 1500);
    ListView1->addColumn(QStringLiteral("PeriodoYYYYMM"), 1800);
    ListView1->addColumn(QStringLiteral("Cod.Enlace"), 2400);
    ListView1->addColumn(QStringLiteral("Unidades"), 1500, Qt::AlignRight);

    LblMenuImportar = new EtiquetaBoton(QStringLiteral("Importar"), PanelXP1);
    // kImportar serves as the name's suffix ("LblMenu_5") and as the index under which the label
    // is registered, the one the handler below compares.
    LblMenuImportar->setObjectName(QStringLiteral("LblMenu_%1").arg(kImportar));
    ui::placeInTwips(LblMenuImportar, 600, kArribaImportar, PanelAcciones::kAncho - 840, 255);
    PanelXP1->Acciones().Agregar(kImportar, LblMenuImportar);
    // The 300 added to this panel's height also go into the top of the next one, 120 + kAlto + 300
    // + 120, so the gap between them stays 120.
    ui::placeInTwips(PanelXP1, 120, 120, PanelAcciones::kAncho, PanelAcciones::kAlto + kMasAlto);
    ui::placeInTwips(PanelXP2, 120, 120 + PanelAcciones::kAlto + kMasAlto + 120, PanelAcciones::kAncho,
                     PanelDetalles::kAlto);

    // The model is handed the function that places its controls, so the shared code need not know
    // how this window measures.
    modelo_ = std::make_unique<ModeloUnidades>(
        ModeloUnidades::Configuracion{kIzquierdaCampo, 600, "CmdFindClaveUnidades", {}, {}, {}}, PaginaDetalle(),
        [](QWidget *w, int l, int t, int a, int h) { ui::placeInTwips(w, l, t, a, h); });
    const auto &t = modelo_->txtUnidades;
    // These boxes follow the tab's width less 1800: with the left edge at 1440, 360 remain free on
    // the right. The key box is not among them.
    Iniciar(modelo_->Ganchos(),
            DisposicionRegistros::AnchoMenos({t[ModeloUnidades::kPeriodo], t[ModeloUnidades::kEnlace],
                                              t[ModeloUnidades::kUnidades]},
                                             kMargenCampo));
    modelo_->Enlazar(Controlador());
    // The signal carries the index of whichever label was pressed, so other indices are ignored
    // here.
    connect(&PanelXP1->Acciones(), &AccionesPrograma::accion, this, [this](int indice) {
        if (indice == kImportar)
            ImportarUnidades();
    });
    LlenarListaUnidades();
}

// Defined here because the header only declares ModeloUnidades, and unique_ptr needs the whole
// type to delete it.
Frm_Unidades::~Frm_Unidades() = default;

void Frm_Unidades::LlenarListaUnidades() { Controlador().LlenarLista(); }

void Frm_Unidades::GrabarCambiosUnidades() { Controlador().GuardarRegistro(); }

void Frm_Unidades::ImportarUnidades()
{
    const std::optional<QString> ruta = ui::dialogs().openFile(QStringLiteral("Seleccione el fichero a importar"), {},
                                                               QStringLiteral("*.csv (*.csv)"), this);
    if (!ruta) {
        ui::MsgBox(QStringLiteral("Cancelado por el usuario"), ui::vbInformation, kAviso, this);
        return;
    }
    // The file is read before the database is involved, so an unreadable one ends here with its
    // own message.
    const std::optional<QByteArray> contenido = ImportacionUnidades::LeerFichero(*ruta);
    if (!contenido) {
        ui::MsgBox(QStringLiteral("No se localizó el fichero"), ui::vbInformation, kAviso, this);
        return;
    }
    // Declared outside the try so that a failure to start and a failure during the import reach
    // the same report through r.error.
    ResultadoImportacion r;
    try {
        r = ImportacionUnidades::Importar(*contenido);
    } catch (const db::Error &e) {
        // The transaction could not even start: nothing was imported.
        r.error = e.message();
    }
    // An empty error text is the sign of success; it decides the icon, whether the detail is
    // attached, and whether the list is filled again.
    const bool bien = r.error.isEmpty();
    ui::MessageBoxRequest aviso =
        ui::MessageBoxRequest::fromStyle(ImportacionUnidades::Informe(r), bien ? ui::vbInformation : ui::vbCritical, kAviso);
    aviso.parent = this;
    if (bien)
        aviso.detail = ImportacionUnidades::Detalle(r);
    ui::Service<ui::MessageBoxService>::get().show(aviso);
    if (bien)
        LlenarListaUnidades();
}

} // namespace billing
