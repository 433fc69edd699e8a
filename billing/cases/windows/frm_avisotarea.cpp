/*
 * Warns about case-file tasks that have reached the deadline limit, in a fixed-size dialog, and
 * sends the same selection to a report. Crear is the way in: it reads the tasks once, and the
 * private constructor only lays out the rows it is handed. The list is therefore a snapshot, while
 * printing builds its query again at the click. The print request travels in the shared Informe
 * values, which have to be set before SolicitarInforme is called.
 */
#include "billing/cases/windows/frm_avisotarea.h"

#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/piccabeza.h"
#include "common/windows/frmreporte.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QPushButton>

namespace billing {

namespace {
const QString kTitulo = QStringLiteral("Expedientes sobre aviso");
const QString kDetalle = QStringLiteral("Relación de tareas de expedientes con fecha fin activada");
constexpr int kAncho = 9000;
} // namespace

frm_AvisoTarea *frm_AvisoTarea::Crear(QWidget *padre)
{
    // Checked before the tasks are read, so a warning that is switched off costs no query.
    if (!AvisoTareas::Activo())
        return nullptr;
    const std::vector<TareaAviso> tareas = AvisoTareas::Tareas(AvisoTareas::Limite());
    if (tareas.empty())
        return nullptr;
    // The window does not delete itself on closing: padre owns it, and with a null padre the
    // caller has to delete it.
    return new frm_AvisoTarea(tareas, padre);
}

frm_AvisoTarea::frm_AvisoTarea(const std::vector<TareaAviso> &tareas, QWidget *padre) : QDialog(padre)
{
    setObjectName(kFrmAvisoTarea);
    setWindowTitle(QStringLiteral("  ") + kTitulo);
    setFixedSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(5400));
    cabecera = new PicCabeza(this);
    cabecera->setTitulo(kTitulo);
    cabecera->setSubtitulo(kDetalle);
    cabecera->logo->setPixmap(LogoZvk(48));
    ui::placeInTwips(cabecera, 0, 0, kAncho, PicCabeza::kAlto);
    Lv = new ListView(this);
    Lv->setObjectName(QStringLiteral("Lv"));
    Lv->addColumn(QStringLiteral("Cliente"), 1000);
    Lv->addColumn(QStringLiteral("Expediente"), 1200);
    Lv->addColumn(QStringLiteral("Tarea"), 4800);
    Lv->addColumn(QStringLiteral("Fecha fin"), 1300);
    ui::placeInTwips(Lv, 120, PicCabeza::kAlto + 120, kAncho - 240, 3500);
    QList<QTreeWidgetItem *> filas;
    for (const TareaAviso &t : tareas) {
        // The first text becomes the row's own text and the rest fill the columns after it, so
        // Columnas() must keep the order of the headings above.
        const QStringList c = t.Columnas();
        filas.append(Lv->makeRow(c.at(0), c.mid(1)));
    }
    Lv->addRows(filas);
    cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    cmdImprimir->setAutoDefault(false);
    // Left edge 9000 - 2760 = 6240, right edge 7455; "Cerrar" starts at 7560, 105 twips further
    // on.
    ui::placeInTwips(cmdImprimir, kAncho - 2760, 4800, 1215, 375);
    cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    cmdCerrar->setAutoDefault(false);
    ui::placeInTwips(cmdCerrar, kAncho - 1440, 4800, 1215, 375);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { EjecutarEnVentana(this, [this] { cmdImprimir_Click(); }); });
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::close);
}

void frm_AvisoTarea::cmdImprimir_Click()
{
    InformeTitulo = kTitulo;
    InformeSubtitulo = kDetalle;
    InformeBaseDatos = RutaBaseDatos;
    // The limit is worked out again here, so a window left open past midnight can print other
    // tasks than it lists.
    InformeSQL = AvisoTareas::Seleccion(AvisoTareas::Limite());
    InformeFichero = QStringLiteral("9Fac0021.rpt");
    InformeCarpeta.clear();
    InformeModo = ModoPantalla;
    SolicitarInforme(NombreDespacho, this);
}

} // namespace billing
