/*
 * Asks for a date range, a client range and whether closed case files count, then fills the list
 * and requests the report if anything was found. Velnod1 holds the dates in 0 and 1 and the
 * clients in 2 and 3, so button and loop indexes are shifted by two to reach a client field.
 * cmdImprimir_Click first replaces missing limits with defaults, then lets the number returned by
 * LlenarListaExpedientes decide between the report and a message.
 */
#include "billing/reports/windows/frmlistaexpedientes.h"

#include "billing/data/programvalues.h"
#include "billing/reports/listaexpedientes.h"
#include "billing/reports/seleccion.h"
#include "billing/reports/windows/comuninformes.h"
#include "billing/shell/windows/nombresventanas.h"
#include "common/windows/frmreporte.h"
#include "control/types.h"
#include "control/windows/velnod.h"
#include "platform/text/parse.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace billing {

frmListaExpedientes::frmListaExpedientes(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmListaExpedientes);
    setWindowTitle(QStringLiteral("Lista de expedientes"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *seleccion = new QGroupBox(QStringLiteral(" Selección"), this);
    auto *ls = new QGridLayout(seleccion);
    Velnod1[0] = CampoInforme(seleccion, QStringLiteral("Velnod1_0"), velnod::dtFecha, 6, QStringLiteral(" Fecha inicial"));
    Velnod1[1] = CampoInforme(seleccion, QStringLiteral("Velnod1_1"), velnod::dtFecha, 6, QStringLiteral(" Fecha final"));
    ls->addWidget(Velnod1[0], 0, 0);
    ls->addWidget(Velnod1[1], 1, 0);
    const QString rotulos[] = {QStringLiteral(" Cliente inicial"), QStringLiteral(" Cliente final")};
    // The shift covers names, array and grid rows alike: i = 1 builds Velnod1_3, stores it in
    // Velnod1[3], puts it in row 3 and pairs it with cmdBuscar_1.
    for (int i = 0; i < 2; ++i) {
        velnod::Velnod *campo = CampoInforme(seleccion, QStringLiteral("Velnod1_%1").arg(i + 2), velnod::dtValNum, 6,
                                             rotulos[i], 4500);
        Velnod1[size_t(i + 2)] = campo;
        cmdBuscar[size_t(i)] = BotonInforme(QStringLiteral("cmdBuscar_%1").arg(i), QStringLiteral("..."), seleccion);
        cmdBuscar[size_t(i)]->setFixedWidth(30);
        ls->addWidget(campo, i + 2, 0);
        ls->addWidget(cmdBuscar[size_t(i)], i + 2, 1);
        connect(cmdBuscar[size_t(i)], &QPushButton::clicked, this, [this, i] { BuscarClientes(i); });
        // The field pointer is captured by value, as `campo` ends with each pass. The name is
        // looked up when the field is left, so a code typed by hand gets its name too.
        connect(campo, &velnod::Velnod::LostFocus, this,
                [this, campo] { EjecutarConAviso(this, [campo] { MostrarNombreCliente(campo); }); });
    }

    auto *opciones = new QGroupBox(QStringLiteral(" Opciones"), this);
    chkcerrado = new QCheckBox(QStringLiteral("Incluir expedientes cerrados"), opciones);
    chkcerrado->setObjectName(QStringLiteral("chkcerrado"));
    chkResumen = new QCheckBox(QStringLiteral("Informe resumido"), opciones);
    chkResumen->setObjectName(QStringLiteral("chkResumen"));
    auto *lo = new QVBoxLayout(opciones);
    lo->addWidget(chkcerrado);
    lo->addWidget(chkResumen);

    cmdImprimir = BotonInforme(QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"), this);
    cmdCerrar = BotonInforme(QStringLiteral("cmdCerrar"), QStringLiteral("Cerrar"), this);
    auto *cuerpo = new QVBoxLayout;
    cuerpo->addWidget(seleccion);
    cuerpo->addWidget(opciones);
    DisponerVentanaInforme(this, QStringLiteral("Relación de expedientes"),
                           QStringLiteral("Indique los parámetros para acotar el informe"), cuerpo,
                           {cmdImprimir, cmdCerrar});

    connect(cmdImprimir, &QPushButton::clicked, this, &frmListaExpedientes::cmdImprimir_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::close);
}

QWidget *frmListaExpedientes::Crear(QWidget *parent)
{
    // The window frees itself on closing; the pointer returned here is good until then.
    auto *ventana = new frmListaExpedientes(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

void frmListaExpedientes::BuscarClientes(int index)
{
    if (ElegirCliente(Velnod1[size_t(index + 2)]))
        Velnod1[size_t(index + 2)]->setFocus();
}

void frmListaExpedientes::cmdImprimir_Click()
{
    ParametrosExpedientes p;
    // A date that cannot be parsed is treated like an empty one: the default is used and shown as
    // 010190, day, month and two-digit year for 1 January 1990, replacing what was typed.
    if (const auto d = text::toDate(Velnod1[0]->VisualText())) {
        p.fechaInicial = *d;
    } else {
        p.fechaInicial = FechaInicialExpedientes;
        Velnod1[0]->setValue(QStringLiteral("010190"));
    }
    if (const auto d = text::toDate(Velnod1[1]->VisualText())) {
        p.fechaFinal = *d;
    } else {
        // ddmmyy cannot show 2089: the field stays empty, so that a second run selects the same.
        p.fechaFinal = FechaFinalExpedientes;
        Velnod1[1]->setValue(QString());
    }
    // The defaults have to be in the fields before the numbers are read further down: a blank
    // first client becomes 001 and is then read as 1, so the screen and the selection agree.
    if (ValorDeCampo(Velnod1[2]) == 0)
        Velnod1[2]->setValue(QStringLiteral("001"));
    if (ValorDeCampo(Velnod1[3]) == 0)
        Velnod1[3]->setValue(QStringLiteral("999999"));
    p.primerCliente = NumeroEntero(ValorDeCampo(Velnod1[2]));
    p.ultimoCliente = NumeroEntero(ValorDeCampo(Velnod1[3]));
    p.incluirCerrados = chkcerrado->isChecked();
    // `p` is captured by reference and must still exist when the lambda runs, which holds as long
    // as it is called before this method returns.
    EjecutarConAviso(this, [&] {
        // The list has to be filled before the report on it is requested. A count of zero requests
        // no report and leaves the dialog open, so the user can widen the range.
        if (LlenarListaExpedientes(BdPrincipal, p) > 0) {
            PedirListaExpedientes();
            SolicitarInforme(NombreDespacho, this);
        } else {
            ui::MsgBox(QStringLiteral("Nada que listar en el intervalo seleccionado"), ui::vbInformation, {}, this);
        }
    });
}

} // namespace billing
