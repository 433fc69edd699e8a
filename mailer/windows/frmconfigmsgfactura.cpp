/*
 * Edits the subject, body and read-receipt option of the document message. The constructor builds
 * the controls, connects them and loads the stored template; saving writes it back and reloads the
 * mail settings in memory. The enabled state of the "Guardar" label doubles as the mark of unsaved
 * changes, which closing the window checks.
 */
#include "mailer/windows/frmconfigmsgfactura.h"

#include "mailer/modulocorreo.h"
#include "mailer/plantillacorreo.h"
#include "common/windows/panelxp.h"
#include "mailer/windows/casillavb.h"
#include "mailer/windows/etiquetasaccion.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace mailer;

frmConfigMsgFactura::frmConfigMsgFactura(QWidget *parent)
    : VentanaCorreo(QStringLiteral("Envío de documentos por e-mail"), QStringLiteral("Configuración de mensaje"),
                    QStringLiteral("Definición del asunto y contenido del mensaje asociado al envío de documentos."), parent)
{
    setObjectName(QStringLiteral("frmConfigMsgFactura"));
    // Starts disabled: there is nothing to save until a field changes.
    lblCmd_->crear(0, QStringLiteral("Guardar"), P1(), 600, 480, QStyle::SP_DialogSaveButton)->setEnabled(false);
    EtiquetasAccion::separador(P1(), 780);
    lblCmd_->crear(1, QStringLiteral("Salir"), P1(), 600, 870, QStyle::SP_DialogCloseButton);
    setAltoP1(1300);

    encabezado(QStringLiteral("Mensaje de envio de documentos"), 240, 180);
    rotulo(QStringLiteral("Asunto"), 240, 630, 1000);
    txtAsunto_ = new QLineEdit(zona());
    txtAsunto_->setObjectName(QStringLiteral("txt_asunto"));
    ui::placeInTwips(txtAsunto_, 1200, 600, 5600, 315);
    rotulo(QStringLiteral("Mensaje"), 240, 1020, 1000);
    txtMensaje_ = new QPlainTextEdit(zona());
    txtMensaje_->setObjectName(QStringLiteral("txt_mensaje"));
    txtMensaje_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::placeInTwips(txtMensaje_, 1200, 1000, 5600, 3500);
    encabezado(QStringLiteral("Opciones"), 240, 4650);
    check1_ = new CasillaVB(QStringLiteral("Confirmación de lectura"), zona());
    check1_->setObjectName(QStringLiteral("Check1"));
    ui::placeInTwips(check1_, 1200, 5000, 3500, 315);

    // Any change enables saving, even one that is later typed back to the stored value.
    const auto habilitar = [this] { lblCmd_->etiqueta(0)->setEnabled(true); };
    connect(txtAsunto_, &QLineEdit::textChanged, this, habilitar);
    connect(txtMensaje_, &QPlainTextEdit::textChanged, this, habilitar);
    connect(check1_, &QCheckBox::stateChanged, this, habilitar);
    connect(lblCmd_, &EtiquetasAccion::Click, this, &frmConfigMsgFactura::lbl_cmd_Click);
    // Runs once the controls and label 0 exist, since it fills the former and disables the latter.
    Form_Load();
}

void frmConfigMsgFactura::Form_Load()
{
    const Plantilla p = LeerPlantilla(kPlantillaDocumento);
    txtAsunto_->setText(p.asunto);
    txtMensaje_->setPlainText(CuerpoMostrado(p.mensaje));
    check1_->setValor(p.confirmacion);
    // Must come last: filling the fields above fires the same change signals as typing and so
    // enables the label.
    lblCmd_->etiqueta(0)->setEnabled(false);
}

void frmConfigMsgFactura::GuardaDatos()
{
    // The text box gives "\n" breaks, so a typed "a\nb" is stored with CR LF between the letters.
    // A greyed box that nobody touched is written back as 2.
    GrabarPlantilla(kPlantillaDocumento,
                    {txtAsunto_->text(), CuerpoAlmacenado(txtMensaje_->toPlainText()), check1_->valor()});
    // Writing changes only the settings file; this brings the copy in memory into line with it.
    CargarConfiguracionCorreo();
}

void frmConfigMsgFactura::lbl_cmd_Click(int index)
{
    if (index == 0) {
        GuardaDatos();
        CargarConfiguracionCorreo();
        lblCmd_->etiqueta(0)->setEnabled(false);
    } else if (index == 1) {
        // Goes through closeEvent, so leaving by this label asks about unsaved changes just as
        // closing the window does.
        close();
    }
}

void frmConfigMsgFactura::closeEvent(QCloseEvent *event)
{
    // The question appears only with changes pending. Answering no drops them, and the window
    // closes with either answer.
    if (lblCmd_->etiqueta(0)->isEnabled()
        && ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYesNo | ui::vbQuestion, QStringLiteral("Aviso"), this)
               == ui::vbYes)
        GuardaDatos();
    VentanaCorreo::closeEvent(event);
}
