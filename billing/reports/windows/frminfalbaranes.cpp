/*
 * Asks for a range of client codes and a kind of delivery note, then fills the list and requests
 * its report. The controls stand at fixed positions in twips, and RangoCodigos supplies the two
 * code fields and the client search. cmdAceptar_Click completes the range, gathers the choices
 * into a ParametrosAlbaranes and runs the database and report steps under EjecutarConAviso.
 * Empezar, Avanzar and Terminar work the progress bar, which is hidden except while a list is
 * being prepared.
 */
#include "billing/reports/windows/frminfalbaranes.h"

#include "billing/data/programvalues.h"
#include "billing/reports/seleccion.h"
#include "billing/reports/windows/comuninformes.h"
#include "billing/reports/windows/rangocodigos.h"
#include "billing/shell/windows/nombresventanas.h"
#include "common/windows/frmreporte.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace billing {

namespace {
constexpr int kAncho = 5895; // twips, as designed
constexpr int kAnchoMarco = 5655;
} // namespace

frmINFAlbaranes::frmINFAlbaranes(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmINFAlbaranes);
    setWindowTitle(QStringLiteral("Listas"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QWidget *cabecera = CabeceraInforme(this, QStringLiteral("Listado de albaranes"),
                                        QStringLiteral("Indique los parámetros para acotar el informe"), &Label11,
                                        &Label12);
    ui::placeInTwips(cabecera, 0, 0, kAncho, 555);

    Frame3 = new QGroupBox(QStringLiteral(" Selección"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    ui::placeInTwips(Frame3, 120, 600, kAnchoMarco, 1320);
    Option2[0] = OpcionInforme(QStringLiteral("Option2_0"), QStringLiteral("Por código de cliente"), Frame3);
    ui::placeInTwips(Option2[0], 240, 300, 3500, 255);
    Option2[0]->setChecked(true);
    rango = new RangoCodigos(Frame3, 600);

    Frame1 = new QGroupBox(QStringLiteral(" Opciones de proceso"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::placeInTwips(Frame1, 120, 2040, kAnchoMarco, 1455);
    const QString opciones[] = {QStringLiteral("Todos"), QStringLiteral("Albaranes facturados"),
                                QStringLiteral("Pendientes de facturar")};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = OpcionInforme(QStringLiteral("Option1_%1").arg(i), opciones[i], Frame1);
        ui::placeInTwips(Option1[size_t(i)], 240, 330 + 345 * i, 2700, 255);
        // Runs for the button that becomes checked, not for the one released, so Option1_Click
        // sees the new choice.
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this](bool marcada) {
            if (marcada)
                Option1_Click();
        });
    }
    Check1 = new QCheckBox(QStringLiteral("Incluir los honorarios"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::placeInTwips(Check1, 3120, 675, 2400, 255);

    lblprocesa = new QLabel(QStringLiteral("Procesando . . ."), this);
    lblprocesa->setObjectName(QStringLiteral("lblprocesa"));
    ui::placeInTwips(lblprocesa, 120, 3615, 1800, 255);
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setTextVisible(false);
    ui::placeInTwips(barra, 120, 3900, kAnchoMarco, 255);
    lblprocesa->hide();
    barra->hide();

    cmdAceptar = BotonInforme(QStringLiteral("cmdAceptar"), QStringLiteral("Aceptar"), this);
    ui::placeInTwips(cmdAceptar, 3240, 4275, 1215, 375);
    cmdCancelar = BotonInforme(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);
    ui::placeInTwips(cmdCancelar, 4560, 4275, 1215, 375);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmINFAlbaranes::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);

    // Checked last because the signal runs Option1_Click, which reads Check1; that box must exist
    // by then.
    Option1[0]->setChecked(true);
    Check1->setEnabled(false);
    // The controls do not follow the window's size, since no layout manages them, so the size is
    // fixed.
    setFixedSize(ui::twipsToPixels(0, 0, kAncho, 4770).size());
    ui::centerOnScreen(this);
}

QWidget *frmINFAlbaranes::Crear(QWidget *parent)
{
    auto *ventana = new frmINFAlbaranes(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

// Fees can be included only with invoiced delivery notes. Disabling the box does not remove its
// tick, so cmdAceptar_Click checks that it is enabled as well.
void frmINFAlbaranes::Option1_Click() { Check1->setEnabled(Option1[1]->isChecked()); }

void frmINFAlbaranes::BuscarClientes(int index) { rango->BuscarClientes(index); }

void frmINFAlbaranes::cmdAceptar_Click()
{
    // An empty field, text without a number, 0 and negative values all come out below 1. Two blank
    // fields therefore become 1 to 999999, written into the fields so that the user sees the range
    // applied.
    if (ValorNumerico(rango->Text[0]->text()) < 1)
        rango->Text[0]->setText(QStringLiteral("1"));
    if (ValorNumerico(rango->Text[1]->text()) < 1)
        rango->Text[1]->setText(QStringLiteral("999999"));
    ParametrosAlbaranes p;
    p.desdeCodigo = rango->Text[0]->text();
    p.hastaCodigo = rango->Text[1]->text();
    p.opcion = Option1[1]->isChecked()   ? OpcionAlbaranes::Facturados
               : Option1[2]->isChecked() ? OpcionAlbaranes::Pendientes
                                         : OpcionAlbaranes::Todos;
    p.incluirHonorarios = Check1->isEnabled() && Check1->isChecked();
    // The order matters: the list is filled before its report is asked for and requested. An error
    // in one step skips the following ones and is shown to the user.
    EjecutarConAviso(this, [&] {
        LlenarListaAlbaranes(BdPrincipal, TablaAlbaranesDelEjercicio(), p, this);
        PedirListaAlbaranes(p);
        SolicitarInforme(NombreDespacho, this);
    });
    // Outside the guarded work, so the progress bar is hidden after a reported failure too.
    Terminar();
}

void frmINFAlbaranes::Empezar(int total)
{
    lblprocesa->show();
    barra->show();
    // One step more than the total, with the first already taken, so the bar shows a beginning at
    // once. For 10 items the range is 0 to 11, and Avanzar(10) fills it. A total of 0 gives 0 to
    // 1, not the range 0 to 0 that Qt draws as a busy indicator.
    barra->setRange(0, total + 1);
    barra->setValue(1);
    // Lets the label and bar be painted before the work goes on. User input is left waiting, so no
    // button can be pressed in the middle of it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmINFAlbaranes::Avanzar(int hechas) { barra->setValue(hechas + 1); }

void frmINFAlbaranes::Terminar()
{
    lblprocesa->hide();
    barra->hide();
}

} // namespace billing
