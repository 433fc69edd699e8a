/*
 * Lets the user pick a template and copies it to the client given at construction. The constructor
 * builds the controls and fills the list; each row carries the template's id as its tag, which
 * "Aplicar" reads back to make the copy. The new case file's id is kept in aplicado_ for the
 * caller to fetch once exec() has returned.
 */
#include "billing/cases/windows/frmimportarexpediente.h"

#include "billing/cases/plantillas.h"
#include "billing/data/ejecucionventana.h"
#include "billing/shell/version.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/piccabeza.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QLabel>
#include <QPushButton>

namespace billing {

namespace {
constexpr int kAncho = 7680;
}

frmImportarExpediente::frmImportarExpediente(qint32 idCliente, QWidget *parent)
    : QDialog(parent), idCliente_(idCliente)
{
    setObjectName(QStringLiteral("frmImportarExpediente"));
    setWindowTitle(QStringLiteral("Importar expediente"));
    setFixedSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(5460));
    cabecera = new PicCabeza(this);
    cabecera->setTitulo(QStringLiteral("Plantillas de expedientes"));
    cabecera->setSubtitulo(QStringLiteral("Seleccione la plantilla que desea aplicar al cliente actual"));
    cabecera->logo->setPixmap(LogoZvk(48));
    ui::placeInTwips(cabecera, 0, 0, kAncho, PicCabeza::kAlto);
    Label1 = ui::titleLabel(QStringLiteral(" Plantillas de expedientes disponibles"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::placeInTwips(Label1, 120, PicCabeza::kAlto + 120, kAncho - 240, 255);
    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->addColumn(QStringLiteral("Codigo"), 1440);
    // Takes what the first column leaves, less 300 twips: 7680 - 240 - 1440 - 300 = 5700.
    ListView1->addColumn(QStringLiteral("Descripción"), kAncho - 240 - 1440 - 300);
    ui::placeInTwips(ListView1, 120, PicCabeza::kAlto + 420, kAncho - 240, 3300);
    cmpAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    cmpAplicar->setObjectName(QStringLiteral("cmpAplicar"));
    // Without this, Enter in the dialog could press the button, as QDialog makes its push buttons
    // auto-default.
    cmpAplicar->setAutoDefault(false);
    ui::placeInTwips(cmpAplicar, kAncho - 2760, 4860, 1215, 375);
    cmCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmCerrar->setObjectName(QStringLiteral("cmCerrar"));
    cmCerrar->setAutoDefault(false);
    ui::placeInTwips(cmCerrar, kAncho - 1440, 4860, 1215, 375);
    connect(cmpAplicar, &QPushButton::clicked, this, [this] { EjecutarEnVentana(this, [this] { cmpAplicar_Click(); }); });
    connect(cmCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Needs ListView1 and its columns, so it comes after the controls are built.
    ActualizarLista(); // Form_Load
}

// Can be called again at any time: the old rows are dropped first, and the selection goes back to
// the first row, since rows count from 1.
void frmImportarExpediente::ActualizarLista()
{
    ListView1->clearRows();
    QList<QTreeWidgetItem *> filas;
    for (const Expediente &p : Plantillas::Todas())
        filas.append(ListView1->makeRow(Plantillas::Codigo(p.codigo), {p.descripcion}, QVariant::fromValue(p.id)));
    ListView1->addRows(filas);
    ListView1->selectRow(1);
}

void frmImportarExpediente::cmpAplicar_Click()
{
    // Row numbers start at 1, so 0 means that nothing is selected.
    const int fila = ListView1->selectedRow();
    if (fila == 0) {
        ui::MsgBox(QStringLiteral("Deve seleccionar un elemento de la lista"), ui::vbInformation, QStringLiteral("Aviso"),
                   this);
        return;
    }
    // Aplicar can come back empty. The dialog is accepted all the same, so callers must look at
    // Aplicado() and not at the result of exec().
    if (const std::optional<Expediente> nuevo = Plantillas::Aplicar(ListView1->tag(fila).toLongLong(), idCliente_))
        aplicado_ = qint32(nuevo->id);
    accept();
}

} // namespace billing
