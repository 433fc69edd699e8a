/*
 * Builds the dialog that collects a client range, a set of accrual types and a sort order, then
 * asks for the obligations report. The constructor lays out the widgets, wires them and fills
 * List1 through CargarLista; from then on the four buttons and the double clicks pass entries
 * between List1 and List2 by way of mover. An entry carries its id as item data, which
 * cmdAceptar_Click reads back from List2. That method copies the choices into a
 * ParametrosObligaciones, then calls PedirInformeObligaciones before SolicitarInforme.
 */
#include "billing/reports/windows/frminformeobligaciones.h"

#include "billing/data/programvalues.h"
#include "billing/reports/informeobligaciones.h"
#include "billing/reports/seleccion.h"
#include "billing/reports/windows/comuninformes.h"
#include "billing/shell/windows/nombresventanas.h"
#include "common/windows/frmreporte.h"
#include "control/types.h"
#include "control/windows/velnod.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace billing {

namespace {

// Moves entry `fila` of `de` to the end of `a`, with its item data; neither list keeps a
// selected entry.
void mover(QListWidget *de, int fila, QListWidget *a)
{
    // takeItem detaches the entry without deleting it, so it belongs to nobody until addItem hands
    // it to the other list. `fila` must be an existing row: for any other, takeItem returns null
    // and the next line would dereference it.
    QListWidgetItem *entrada = de->takeItem(fila);
    entrada->setSelected(false);
    a->addItem(entrada);
    // When a row goes away the view can make a neighbour current and selected. Row -1 undoes that,
    // so a second press of the button asks for a choice instead of moving an entry nobody picked.
    de->setCurrentRow(-1);
}

// The row of the entry selected in `lista`, -1 when none is.
int seleccionada(const QListWidget *lista)
{
    // Looks at the selection and not at the current row, because a row can be current without
    // being selected. The lists keep Qt's default single selection, so the first element is the
    // whole answer.
    const QList<QListWidgetItem *> elegidas = lista->selectedItems();
    return elegidas.isEmpty() ? -1 : lista->row(elegidas.first());
}

} // namespace

frmInformeObligaciones::frmInformeObligaciones(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmInformeObligaciones);
    setWindowTitle(QStringLiteral("Informe de obligaciones"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *clientes = new QGroupBox(QStringLiteral(" Selección de clientes"), this);
    auto *lc = new QGridLayout(clientes);
    const QString rotulos[] = {QStringLiteral(" Cliente inicial"), QStringLiteral(" Cliente final")};
    for (int i = 0; i < 2; ++i) {
        Velnod1[size_t(i)] = CampoInforme(clientes, QStringLiteral("Velnod1_%1").arg(i), velnod::dtNum, 6,
                                          rotulos[i], 4500);
        cmdLupa[size_t(i)] = BotonInforme(QStringLiteral("cmdLupa_%1").arg(i), QStringLiteral("..."), clientes);
        cmdLupa[size_t(i)]->setFixedWidth(30);
        lc->addWidget(Velnod1[size_t(i)], i, 0);
        lc->addWidget(cmdLupa[size_t(i)], i, 1);
        // `i` is captured by value because the loop variable is gone by the time the button is
        // pressed.
        connect(cmdLupa[size_t(i)], &QPushButton::clicked, this, [this, i] { BuscarClientes(i); });
        // Leaves the bool argument of Validate untouched, so this handler just refreshes the
        // client's name and never changes the outcome of the validation.
        connect(Velnod1[size_t(i)], &velnod::Velnod::Validate, this, [this, campo = Velnod1[size_t(i)]](bool &) {
            EjecutarConAviso(this, [campo] { MostrarNombreCliente(campo); });
        });
    }

    auto *devengos = new QGroupBox(QStringLiteral(" Selección de devengos"), this);
    List1 = new QListWidget(devengos);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(devengos);
    List2->setObjectName(QStringLiteral("List2"));
    cmdAgregarUno = BotonInforme(QStringLiteral("cmdAgregarUno"), QStringLiteral(">"), devengos);
    cmdAgregarTodos = BotonInforme(QStringLiteral("cmdAgregarTodos"), QStringLiteral(">>"), devengos);
    cmdEliminarUno = BotonInforme(QStringLiteral("cmdEliminarUno"), QStringLiteral("<"), devengos);
    cmdEliminarTodos = BotonInforme(QStringLiteral("cmdEliminarTodos"), QStringLiteral("<<"), devengos);
    auto *botones = new QVBoxLayout;
    botones->addStretch();
    for (QPushButton *b : {cmdAgregarUno, cmdAgregarTodos, cmdEliminarUno, cmdEliminarTodos})
        botones->addWidget(b);
    botones->addStretch();
    auto *ld = new QGridLayout(devengos);
    ld->addWidget(new QLabel(QStringLiteral("Devengos posibles"), devengos), 0, 0);
    ld->addWidget(new QLabel(QStringLiteral("Devengos a listar"), devengos), 0, 2);
    ld->addWidget(List1, 1, 0);
    ld->addLayout(botones, 1, 1);
    ld->addWidget(List2, 1, 2);

    auto *orden = new QGroupBox(QStringLiteral(" Método de ordenación"), this);
    Option1 = OpcionInforme(QStringLiteral("Option1"), QStringLiteral("Alfabéticamente"), orden);
    Option2 = OpcionInforme(QStringLiteral("Option2"), QStringLiteral("Por código de cliente"), orden);
    auto *lo = new QHBoxLayout(orden);
    lo->addWidget(Option1);
    lo->addWidget(Option2);

    cmdAceptar = BotonInforme(QStringLiteral("cmdAceptar"), QStringLiteral("Aceptar"), this);
    cmdCancelar = BotonInforme(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);
    auto *cuerpo = new QVBoxLayout;
    cuerpo->addWidget(clientes);
    cuerpo->addWidget(devengos);
    cuerpo->addWidget(orden);
    DisponerVentanaInforme(this, QStringLiteral("Informe de obligaciones"),
                           QStringLiteral("Indique los parámetros necesarios para acotar el informe"), cuerpo,
                           {cmdAceptar, cmdCancelar});

    connect(cmdAgregarUno, &QPushButton::clicked, this, &frmInformeObligaciones::cmdAgregarUno_Click);
    connect(cmdAgregarTodos, &QPushButton::clicked, this, &frmInformeObligaciones::cmdAgregarTodos_Click);
    connect(cmdEliminarUno, &QPushButton::clicked, this, &frmInformeObligaciones::cmdEliminarUno_Click);
    connect(cmdEliminarTodos, &QPushButton::clicked, this, &frmInformeObligaciones::cmdEliminarTodos_Click);
    // The signal's item argument is dropped. The handler asks for the selected row instead, which
    // after a double click is the entry under the mouse, so buttons and double clicks share one
    // path.
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmInformeObligaciones::cmdAgregarUno_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &frmInformeObligaciones::cmdEliminarUno_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmInformeObligaciones::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);

    // One of the two orders is chosen from the start, which lets cmdAceptar_Click read Option1
    // alone: unchecked means by client code.
    Option1->setChecked(true);
    CargarLista();
    ui::centerOnScreen(this);
}

// The window deletes itself when it closes, so a caller must not use the returned pointer after
// that. The window is returned without being shown.
QWidget *frmInformeObligaciones::Crear(QWidget *parent)
{
    auto *ventana = new frmInformeObligaciones(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

// Clears List1 alone. Calling it once entries have been moved would list those types in both
// lists, so it belongs before any move, as in the constructor.
void frmInformeObligaciones::CargarLista()
{
    List1->clear();
    EjecutarConAviso(this, [this] {
        for (const auto &[id, texto] : DevengosPosibles(BdPrincipal)) {
            // Passing List1 as parent both appends the entry and gives the list its ownership.
            auto *entrada = new QListWidgetItem(texto, List1);
            entrada->setData(Qt::UserRole, id);
        }
    });
}

void frmInformeObligaciones::BuscarClientes(int index) { ElegirCliente(Velnod1[size_t(index)]); }

void frmInformeObligaciones::cmdAgregarUno_Click()
{
    const int fila = seleccionada(List1);
    if (fila < 0) {
        ui::MsgBox(QStringLiteral("Seleccione en 'Devengos posibles' el elemento que desea agregar"), ui::vbOKOnly,
                   {}, this);
        return;
    }
    mover(List1, fila, List2);
}

void frmInformeObligaciones::cmdAgregarTodos_Click()
{
    // Taking row 0 each time keeps the order: A, B, C moved behind an existing X give X, A, B, C.
    // Each pass shortens List1 by one, which ends the loop.
    while (List1->count() > 0)
        mover(List1, 0, List2);
}

void frmInformeObligaciones::cmdEliminarUno_Click()
{
    const int fila = seleccionada(List2);
    if (fila < 0) {
        ui::MsgBox(QStringLiteral("Seleccione en 'Devengos a listar' el elemento que desea eliminar"), ui::vbOKOnly,
                   {}, this);
        return;
    }
    // A returned entry lands at the end of List1, not at the place it came from.
    mover(List2, fila, List1);
}

void frmInformeObligaciones::cmdEliminarTodos_Click()
{
    while (List2->count() > 0)
        mover(List2, 0, List1);
}

void frmInformeObligaciones::cmdAceptar_Click()
{
    // Zero counts as not filled in. The default is written into the field, so the user sees the
    // range that was really used: 001 to 999999 when both are blank.
    if (ValorDeCampo(Velnod1[0]) == 0)
        Velnod1[0]->setValue(QStringLiteral("001"));
    if (ValorDeCampo(Velnod1[1]) == 0)
        Velnod1[1]->setValue(QStringLiteral("999999"));
    ParametrosObligaciones p;
    p.primerCliente = NumeroEntero(ValorDeCampo(Velnod1[0]));
    // A second guard on the converted number: anything below 1 becomes 1 here, or 999999 for the
    // upper limit, without rewriting the field.
    if (p.primerCliente < 1)
        p.primerCliente = 1;
    p.ultimoCliente = NumeroEntero(ValorDeCampo(Velnod1[1]));
    if (p.ultimoCliente < 1)
        p.ultimoCliente = 999999;
    // With nothing in List2 the vector stays empty, which stands for every accrual type. Otherwise
    // the ids follow the order shown.
    for (int i = 0; i < List2->count(); ++i)
        p.devengos.push_back(List2->item(i)->data(Qt::UserRole).toInt());
    p.alfabetico = Option1->isChecked();
    // `p` is captured by reference, so the lambda has to run before this method returns. If the
    // first call throws, the report window is not requested.
    EjecutarConAviso(this, [&] {
        PedirInformeObligaciones(BdPrincipal, p);
        SolicitarInforme(NombreDespacho, this);
    });
}

} // namespace billing
