/*
 * Builds the mail server settings window, fills it from the stored settings and lets the user test
 * or save what is on screen. Each edit goes through cambio, which raises cambiado_ and enables
 * "Guardar"; closing with the flag up asks first. Testing and saving both read the screen through
 * enPantalla, so a test runs on values that need not have been saved. The action labels report
 * their number to lbl_cmd_Click.
 */
#include "mailer/windows/frmservidor.h"

#include "common/windows/panelxp.h"
#include "mailer/enviodocumentos.h"
#include "mailer/windows/etiquetasaccion.h"
#include "platform/fs/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace mailer;

namespace {

// top and ancho are in twips. The check box has a fixed size in the constructor and ignores ancho,
// hence the 0 in its row.
struct Campo {
    int index; // of txt_server; -1 is the check box
    const char *caption;
    int top;
    int ancho;
};
// From the top, in the tab order.
const Campo kCampos[] = {
    {0, "Servidor", 600, 4200}, {1, "Puerto", 960, 900}, {-1, "SSL", 1320, 0},
    {2, "Cuenta", 1680, 4200},  {3, "Usuario", 2040, 4200}, {4, "Contraseña", 2400, 4200},
};
// The certificate file, under the password.
constexpr int kTopCertificado = 2760;

} // namespace

FrmServidor::FrmServidor(QWidget *parent)
    : VentanaCorreo(QStringLiteral("Configuración de servidor"), QStringLiteral("Configuración del servidor"),
                    QStringLiteral("Indique los parámetros del servidor de correo a utilizar para el envio de "
                                   "documentos y comunicaciones"),
                    parent)
{
    setObjectName(QStringLiteral("FrmServidor"));
    // The numbers given to the labels are the ones lbl_cmd_Click switches on: 0 saves, 2 tests, 1
    // closes. "Guardar" starts disabled and cambio enables it.
    lblCmd_->crear(0, QStringLiteral("Guardar"), P1(), 600, 480, QStyle::SP_DialogSaveButton)->setEnabled(false);
    lblCmd_->crear(2, QStringLiteral("Probar configuración"), P1(), 600, 780, QStyle::SP_MediaPlay);
    EtiquetasAccion::separador(P1(), 1080);
    lblCmd_->crear(1, QStringLiteral("Salir"), P1(), 600, 1170, QStyle::SP_DialogCloseButton);
    setAltoP1(1600);
    encabezado(QStringLiteral("Datos del servidor de correo"), 240, 180);

    QWidget *anterior = nullptr;
    for (const Campo &c : kCampos) {
        // A caption sits 30 twips lower than its field: "Puerto" at 960 has its label at 990.
        rotulo(QString::fromUtf8(c.caption), 240, c.top + 30, 1300);
        QWidget *w;
        if (c.index < 0) {
            check1_ = new QCheckBox(zona());
            check1_->setObjectName(QStringLiteral("Check1"));
            ui::placeInTwips(check1_, 1600, c.top, 300, 315);
            w = check1_;
        } else {
            auto *t = new QLineEdit(zona());
            t->setObjectName(QStringLiteral("txt_server%1").arg(c.index));
            ui::placeInTwips(t, 1600, c.top, c.ancho, 315);
            txt_server_[size_t(c.index)] = t;
            w = t;
            connect(t, &QLineEdit::textChanged, this, &FrmServidor::cambio);
        }
        // The first field has no predecessor; each later one is chained to the one before, and the
        // certificate controls join the end of the chain below.
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
    rotulo(QStringLiteral("Certificado"), 240, kTopCertificado + 30, 1300);
    txtCertificado_ = new QLineEdit(zona());
    txtCertificado_->setObjectName(QStringLiteral("txtCertificado"));
    txtCertificado_->setToolTip(QStringLiteral("Archivo del certificado de un servidor con certificado propio"));
    ui::placeInTwips(txtCertificado_, 1600, kTopCertificado, 4200, 315);
    cmdCertificado_ = new QPushButton(QStringLiteral("..."), zona());
    cmdCertificado_->setObjectName(QStringLiteral("cmdCertificado"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a text field
    // could then press it and open the file chooser.
    cmdCertificado_->setAutoDefault(false);
    ui::placeInTwips(cmdCertificado_, 5860, kTopCertificado, 420, 315);
    setTabOrder(anterior, txtCertificado_);
    setTabOrder(txtCertificado_, cmdCertificado_);
    connect(txtCertificado_, &QLineEdit::textChanged, this, &FrmServidor::cambio);
    connect(cmdCertificado_, &QPushButton::clicked, this, &FrmServidor::ElegirCertificado);
    // The password shows "@" for each character and cannot be copied out.
    QLineEdit *clave = txt_server_[4];
    clave->setEchoMode(QLineEdit::Password);
    clave->setStyleSheet(QStringLiteral("lineedit-password-character: 64"));
    clave->setContextMenuPolicy(Qt::NoContextMenu);
    connect(check1_, &QCheckBox::toggled, this, &FrmServidor::cambio);
    connect(lblCmd_, &EtiquetasAccion::Click, this, &FrmServidor::lbl_cmd_Click);
    // Runs last because it fills the widgets made above; the connections exist by now, so loaded
    // values pass through cambio too.
    Form_Load();
}

void FrmServidor::cambio()
{
    cambiado_ = true;
    lblCmd_->etiqueta(0)->setEnabled(true);
}

// setText and setChecked signal only when the value differs from the one shown, so in a new window
// with empty settings and SSL off "Guardar" stays disabled.
void FrmServidor::Form_Load()
{
    const DatosServidor d = LeerServidor();
    txt_server_[0]->setText(d.servidor);
    txt_server_[1]->setText(d.puerto);
    txt_server_[2]->setText(d.cuenta);
    txt_server_[3]->setText(d.usuario);
    txt_server_[4]->setText(d.password);
    txtCertificado_->setText(d.certificado);
    check1_->setChecked(d.ssl);
    // Loading has enabled "Guardar" through the change handlers; only the flag is cleared.
    cambiado_ = false;
}

void FrmServidor::lbl_cmd_Click(int index)
{
    switch (index) {
    case 0:
        GuardarServidor();
        break;
    case 1:
        close();
        break;
    case 2:
        ProbarConfiguracion();
        break;
    default:
        break;
    }
}

DatosServidor FrmServidor::enPantalla() const
{
    DatosServidor d;
    d.servidor = txt_server_[0]->text();
    d.puerto = txt_server_[1]->text();
    d.ssl = check1_->isChecked();
    d.cuenta = txt_server_[2]->text();
    d.usuario = txt_server_[3]->text();
    d.password = txt_server_[4]->text();
    d.certificado = txtCertificado_->text();
    return d;
}

// The field may hold a Windows path, so it is converted before its folder is taken as the starting
// point. Cancelling leaves the field alone; choosing a different file counts as an edit through
// textChanged.
void FrmServidor::ElegirCertificado()
{
    const QString actual = fs::fromWindowsPath(txtCertificado_->text().trimmed());
    const std::optional<QString> elegido = ui::dialogs().openFile(
        QStringLiteral("Certificado del servidor de correo"), actual.isEmpty() ? QString() : QFileInfo(actual).path(),
        QStringLiteral("Certificados (*.pem *.crt *.cer *.der);;Todos los archivos (*)"), this);
    if (elegido)
        txtCertificado_->setText(*elegido);
}

void FrmServidor::GuardarServidor()
{
    QString error;
    if (!GrabarServidor(enPantalla(), &error))
        ui::MsgBox(QStringLiteral("No se ha podido guardar la contraseña: ") + error, ui::vbOKOnly | ui::vbExclamation,
                   QStringLiteral("Aviso"), this);
    lblCmd_->etiqueta(0)->setEnabled(false);
    cambiado_ = false;
}

void FrmServidor::ProbarConfiguracion()
{
    const DatosServidor d = enPantalla();
    bool ok;
    {
        // espera lives only in this inner block, so it is gone before the failure message below
        // appears.
        ui::WaitCursor espera;
        ok = ProbarServidor(
            d, [this](const QString &texto, qint64 numero) { oMail_Error(texto, numero, this); },
            [this] { ui::MsgBox(QStringLiteral("Mensaje enviado"), ui::vbOKOnly | ui::vbInformation, QString(), this); });
    }
    if (!ok)
        ui::MsgBox(QStringLiteral("El programa no fue capaz de enviar el mensaje, revise la configuración"),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso"), this);
}

// "Salir" arrives here too, through close(). The flag is tested first, so an unchanged window
// closes without a question. Answering no drops the edits, and either answer goes on to the base
// handler.
void FrmServidor::closeEvent(QCloseEvent *event)
{
    if (cambiado_
        && ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYesNo | ui::vbQuestion, QStringLiteral("Aviso"), this)
               == ui::vbYes)
        GuardarServidor();
    VentanaCorreo::closeEvent(event);
}
