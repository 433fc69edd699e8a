/*
 * Keeps the template case files: it plugs their reading, deleting and storing into the
 * record-window frame as hooks and sizes the detail to the tab. The frame's controller drives the
 * hooks, and the row key they pass around is the case file's id. Showing and storing are handed on
 * to the DetalleExpediente component, which sees this window as its host. The component has to
 * exist before the hooks can run, and the list is filled last, once Iniciar has taken them.
 */
#include "billing/cases/windows/frmexpedientes2.h"

#include "billing/cases/expedientes.h"
#include "billing/cases/windows/detalletarea.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/piccabeza.h"
#include "control/windows/velnod.h"
#include "platform/text/strings.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

namespace billing {

namespace {

// A control's width changed, in twips.
void ancho(QWidget *w, int twips)
{
    // Position and height are read back from the control's present box, so only the width changes.
    Paso(twips, [w](int v) {
        const QRect r = ui::boxInTwips(w);
        ui::placeInTwips(w, r.x(), r.y(), v, r.height());
    });
}

} // namespace

FrmExpedientes2::FrmExpedientes2(QWidget *parent)
    : VentanaRegistros({MarcoRegistros::ExpedientesGenericos, QStringLiteral("Expedientes genéricos"),
                        QStringLiteral("Mantenimiento de expedientes genéricos"), QStringLiteral("  Lista "),
                        QStringLiteral("  Detalle ")},
                       parent)
{
    setObjectName(kFrmExpedientes2);
    setWindowTitle(QStringLiteral(" Expedientes genericos"));
    PicCabeza1->logo->setPixmap(LogoZvk(48));
    ListView1->addColumn(QStringLiteral("Código"), 1440);
    ListView1->addColumn(QStringLiteral("Descripción"), 4000);
    detalle_ = new DetalleExpediente(VentanaExpedientes::Generica, *this, PaginaDetalle(), ui::placeInTwips);

    GanchosRegistros g;
    // The last member holds the texts for the filter: a description " Alta " is matched as "ALTA",
    // while the code goes in unchanged.
    g.registros = [] {
        std::vector<FilaRegistro> filas;
        for (const Expediente &e : Expedientes::DeCliente(0))
            filas.push_back({e.codigo, {e.descripcion}, QVariant::fromValue(e.id),
                             {text::upper(text::trim(e.descripcion)), e.codigo}});
        return filas;
    };
    g.eliminar = [](const QVariant &clave) { Expedientes::Eliminar(clave.toLongLong()); };
    g.vaciarDetalle = [this] { detalle_->Vaciar(); };
    // Mostrar gives false when the case file cannot be shown; the controller is then told to
    // reject the detail.
    g.llenarDetalle = [this](const QVariant &clave) {
        if (!detalle_->Mostrar(clave.toInt()))
            Controlador().RechazarDetalle();
    };
    // The new-record flag and the key are ignored, because the detail component itself knows
    // whether a case file or a task is being stored.
    g.guardarDetalle = [this](bool, const QVariant &) { return detalle_->GrabarExpedienteOTarea(); };
    g.preguntaGuardar = [](const QVariant &) {
        return QStringLiteral("No ha guardado los datos del expediente\r¿Desea guardar los cambios?");
    };
    g.primerCampo = [this] { return detalle_->Velnod1Ex[0]; };
    g.antesDeVolverALista = [this] { detalle_->Tarea().Command2Exp_Click(); };
    Iniciar(std::move(g), [this](int a, int h) { disponerDetalle(a, h); });
    // It opens wide enough for the detail as designed (the frames take the tab's width less 250
    // twips); the main window's frame shrinks it where its area is narrower.
    const int ancho = ui::boxInTwips(PICIzquierda).width() + 300 + DetalleExpediente::AnchoDiseno + 250;
    // Only widens: a window already wide enough keeps its size. The local ancho hides the helper
    // function of that name in this constructor.
    if (ui::pixelsToTwipsX(width()) < ancho)
        resize(ui::twipsToPixelsX(ancho), height());
    // The next match shows no status here.
    PanelXP2->lblcadena->hide();
    Controlador().LlenarLista();
}

// Works from the outside in, as later steps read boxes that earlier ones have set: tab, then list
// frame and tree, then the task frame laid over the tree, then the controls inside it. Moving a
// step up makes it measure the old size.
void FrmExpedientes2::disponerDetalle(int anchoPestanas, int altoPestanas)
{
    DetalleExpediente &d = *detalle_;
    DetalleTarea &t = d.Tarea();
    for (QWidget *w : {static_cast<QWidget *>(d.fraLista), static_cast<QWidget *>(d.Label1_15),
                       static_cast<QWidget *>(d.TreeView1)})
        ancho(w, anchoPestanas - 250);
    const QRect arbol = ui::boxInTwips(d.TreeView1);
    Paso(altoPestanas - arbol.y() - 450,
         [&](int v) { ui::placeInTwips(d.TreeView1, arbol.x(), arbol.y(), arbol.width(), v); });
    // Follows the frame just widened: with a tab of 9000 twips fraLista gets 8750 and these two
    // 6200, give or take pixel rounding.
    for (QWidget *w : {static_cast<QWidget *>(d.Velnod1Ex[1]), static_cast<QWidget *>(d.tv_importes)})
        ancho(w, ui::boxInTwips(d.fraLista).width() - 2550);
    // The task frame takes the tree's exact box, so it covers the tree when shown; the tree must
    // have its final size by now.
    ui::placeInTwips(t.FraExpe, ui::boxInTwips(d.TreeView1).x(), ui::boxInTwips(d.TreeView1).y(), ui::boxInTwips(d.TreeView1).width(),
                     ui::boxInTwips(d.TreeView1).height());
    const int marco = ui::boxInTwips(t.FraExpe).width();
    ancho(t.Label3Exp, marco);
    for (int i : {1, 7})
        ancho(t.Velnod2Ex[size_t(i)], marco - 400);
    ancho(t.Velnod2Ex[3], marco - 4480);
    const QRect encargado = ui::boxInTwips(t.Velnod2Ex[7]);
    const QRect boton = ui::boxInTwips(t.Command1Exp);
    // The button sits over the last 250 twips of field 7, so that field's new width has to be set
    // first. In a frame of 8750 the field is 8350 wide and the button starts 8100 to the right of
    // the field's left edge.
    ui::placeInTwips(t.Command1Exp, encargado.x() + encargado.width() - 250, boton.y(), boton.width(), boton.height());
    for (QWidget *w : {static_cast<QWidget *>(t.Frame4Exp), static_cast<QWidget *>(t.Label7Exp)})
        ancho(w, marco - 4000);
    ancho(t.Text1, marco - 4150);
    const QRect cerrar = ui::boxInTwips(t.Command2Exp);
    // Keeps the right edge 120 twips inside the frame: a button 300 wide in a frame of 8750 goes
    // to 8330.
    Paso(marco - cerrar.width() - 120,
         [&](int v) { ui::placeInTwips(t.Command2Exp, v, cerrar.y(), cerrar.width(), cerrar.height()); });
}

} // namespace billing
