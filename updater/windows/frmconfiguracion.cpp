/*
 * Builds the connection settings dialog, fills it from the stored settings and writes them back on
 * request. The constructor creates and connects the controls and then calls cargar; GuardarCambios
 * does the reverse, from the boxes to an AjustesConexion. Editing a text box raises modificado_,
 * which decides whether "Cerrar" asks about saving. "Comprobar conexión" is a label that acts as a
 * link: the event filter handles its highlight and click, and the dialog's own mouse movement
 * removes the highlight.
 */
#include "updater/windows/frmconfiguracion.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"
#include "updater/ajustesconexion.h"
#include "updater/funciones.h"
#include "updater/windows/iconostosvari.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace updater {

namespace {

// Places a section heading at the common left edge of 240; the controls under it start at 360.
QLabel *encabezado(const QString &texto, QWidget *padre, int top)
{
    QLabel *l = ui::titleLabel(texto, padre);
    ui::placeInTwips(l, 240, top, 5520, 285);
    return l;
}

} // namespace

frmConfiguracion::frmConfiguracion(QWidget *parent, long puertoFtp) : QDialog(parent), puertoFtp_(puertoFtp)
{
    setObjectName(QStringLiteral("frmConfiguracion"));
    setWindowTitle(QStringLiteral(" Configuración"));
    setFixedSize(ui::twipsToPixelsX(6135), ui::twipsToPixelsY(6490));
    // Without tracking, mouseMoveEvent would come only with a button held down, and the link would
    // stay bold after the pointer left it.
    setMouseTracking(true);

    // The banner.
    auto *banda = new QFrame(this);
    // A plain frame doesn't paint its background, so the white set in the palette would not show
    // without this.
    banda->setAutoFillBackground(true);
    QPalette pb = banda->palette();
    pb.setColor(QPalette::Window, Qt::white);
    banda->setPalette(pb);
    ui::placeInTwips(banda, 0, 0, 6135, 840);
    QLabel *titulo = ui::titleLabel(QStringLiteral("Configuración de la conexión"), banda, 3);
    ui::placeInTwips(titulo, 240, 240, 4800, 375);
    auto *logo = new QLabel(banda);
    logo->setPixmap(LogoTosvari(40));
    ui::placeInTwips(logo, 5295, 120, 600, 600);
    auto *raya = new QFrame(this);
    raya->setFrameShape(QFrame::HLine);
    raya->setFrameShadow(QFrame::Sunken);
    ui::placeInTwips(raya, 0, 840, 6135, 30);

    encabezado(QStringLiteral("Datos del servidor de actualización"), this, 1000);
    ui::labelInTwips(QStringLiteral("Servidor de conexión:"), this, 360, 1380, 1740);
    txtServer = new QLineEdit(this);
    ui::placeInTwips(txtServer, 2160, 1330, 3600, 315);
    LblComprobarConexion = new QLabel(QStringLiteral("Comprobar conexión"), this);
    LblComprobarConexion->setObjectName(QStringLiteral("LblComprobarConexion"));
    QPalette azul = LblComprobarConexion->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    LblComprobarConexion->setPalette(azul);
    LblComprobarConexion->setCursor(Qt::PointingHandCursor);
    LblComprobarConexion->setMouseTracking(true);
    // Brings the label's mouse events to eventFilter, as a QLabel has no click signal.
    LblComprobarConexion->installEventFilter(this);
    ui::placeInTwips(LblComprobarConexion, 2160, 1700, 2400, 255);
    // The certificate file of an https:// server with a certificate of its own.
    ui::labelInTwips(QStringLiteral("Certificado:"), this, 360, 2060, 1740);
    txtCertificado = new QLineEdit(this);
    txtCertificado->setObjectName(QStringLiteral("txtCertificado"));
    txtCertificado->setToolTip(QStringLiteral("Archivo del certificado de un servidor https con certificado propio"));
    ui::placeInTwips(txtCertificado, 2160, 2010, 3180, 315);
    cmdBuscaCertificado = new QPushButton(QStringLiteral("..."), this);
    cmdBuscaCertificado->setObjectName(QStringLiteral("cmdBuscaCertificado"));
    // Buttons in a QDialog are auto-default, so Enter in a text box would press one of them. The
    // four buttons here turn that off.
    cmdBuscaCertificado->setAutoDefault(false);
    ui::placeInTwips(cmdBuscaCertificado, 5400, 2010, 375, 315);
    Check1 = new QCheckBox(QStringLiteral("Verificar conexión con ping"), this);
    Check1->setChecked(true);
    ui::placeInTwips(Check1, 360, 2410, 3600, 285);

    encabezado(QStringLiteral("Datos de autenticación"), this, 2830);
    ui::labelInTwips(QStringLiteral("Usuario:"), this, 360, 3210, 1740);
    txtUser = new QLineEdit(this);
    ui::placeInTwips(txtUser, 2160, 3160, 2400, 315);
    ui::labelInTwips(QStringLiteral("Contraseña:"), this, 360, 3590, 1740);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    // "*" for every character; a password field copies nothing.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    txtPassword->setContextMenuPolicy(Qt::NoContextMenu);
    ui::placeInTwips(txtPassword, 2160, 3540, 2400, 315);

    encabezado(QStringLiteral("Carpeta de descargas de la aplicación"), this, 4010);
    txtruta = new QLineEdit(this);
    ui::placeInTwips(txtruta, 360, 4350, 4980, 315);
    cmdBuscaRuta = new QPushButton(QStringLiteral("..."), this);
    cmdBuscaRuta->setAutoDefault(false);
    ui::placeInTwips(cmdBuscaRuta, 5400, 4350, 375, 315);

    encabezado(QStringLiteral("Opciones"), this, 4830);
    ChkMostrarModulos = new QCheckBox(QStringLiteral("Mostrar exclusivamente los módulos desactualizados"), this);
    ui::placeInTwips(ChkMostrarModulos, 360, 5190, 5400, 285);
    ChkResidente = new QCheckBox(QStringLiteral("Dejar residente el programa"), this);
    // Hidden, but cargar still fills it and GuardarCambios still reads it, so the stored value
    // survives a save.
    ChkResidente->setVisible(false);

    CmdSiguiente = new QPushButton(QStringLiteral("Aceptar"), this);
    CmdSiguiente->setAutoDefault(false);
    ui::placeInTwips(CmdSiguiente, 3240, 5890, 1215, 375);
    CmdCancelar = new QPushButton(QStringLiteral("Cerrar"), this);
    CmdCancelar->setAutoDefault(false);
    ui::placeInTwips(CmdCancelar, 4560, 5890, 1215, 375);

    for (QLineEdit *e : {txtServer, txtCertificado, txtUser, txtPassword, txtruta})
        connect(e, &QLineEdit::textChanged, this, [this] { modificado_ = true; });
    connect(cmdBuscaRuta, &QPushButton::clicked, this, [this] {
        const QString carpeta = SeleccionarCarpeta(this);
        // An empty or one-character result leaves the present folder unchanged.
        if (carpeta.size() > 1)
            txtruta->setText(carpeta);
    });
    connect(cmdBuscaCertificado, &QPushButton::clicked, this, &frmConfiguracion::ElegirCertificado);
    connect(CmdSiguiente, &QPushButton::clicked, this, [this] {
        GuardarCambios();
        accept();
    });
    // Asks only if a text box has changed, and saves only on Yes. Either way the dialog ends with
    // reject(), so its result doesn't tell the caller whether anything was saved.
    connect(CmdCancelar, &QPushButton::clicked, this, [this] {
        if (modificado_
            && ui::MsgBox(QStringLiteral("Se ha modificado la configuración del programa\r¿Desea guardar los cambios?"),
                          ui::vbYesNo + ui::vbInformation, QString(), this)
                == ui::vbYes)
            GuardarCambios();
        reject();
    });
    // Runs last, because it needs the controls to exist and has to lower modificado_ after the
    // connections above have raised it.
    cargar();
}

void frmConfiguracion::cargar()
{
    const AjustesConexion a = CargarAjustes();
    txtServer->setText(a.servidor);
    txtCertificado->setText(a.certificado);
    txtUser->setText(a.usuario);
    txtPassword->setText(a.password);
    txtruta->setText(a.ruta);
    ChkMostrarModulos->setChecked(false);
    ChkMostrarModulos->setChecked(a.soloDesactualizados);
    ChkResidente->setChecked(a.residente);
    // Filling the boxes raised their changes.
    modificado_ = false;
}

// Starts from a default AjustesConexion and copies each field, so a setting added to that type
// must be copied here and in cargar or a save would reset it to its default.
void frmConfiguracion::GuardarCambios()
{
    AjustesConexion a;
    a.servidor = txtServer->text();
    a.certificado = txtCertificado->text();
    a.usuario = txtUser->text();
    a.password = txtPassword->text();
    a.ruta = txtruta->text();
    a.soloDesactualizados = ChkMostrarModulos->isChecked();
    a.residente = ChkResidente->isChecked();
    // The qualified name is needed: inside the class, the plain name finds this method, which
    // takes no argument.
    updater::GuardarCambios(a);
}

// Opens the file dialog in the folder of the present certificate: "C:/certs/srv.pem" gives
// "C:/certs", and an empty box gives no starting folder.
void frmConfiguracion::ElegirCertificado()
{
    const QString actual = txtCertificado->text().trimmed();
    const std::optional<QString> elegido = ui::dialogs().openFile(
        QStringLiteral("Certificado del servidor de actualizaciones"), actual.isEmpty() ? QString() : QFileInfo(actual).path(),
        QStringLiteral("Certificados (*.pem *.crt *.cer *.der);;Todos los archivos (*)"), this);
    // Cancelling returns no value and the box keeps its text. A different path raises modificado_
    // through textChanged.
    if (elegido)
        txtCertificado->setText(*elegido);
}

// Called on every mouse move, so it leaves the font alone when nothing changes.
void frmConfiguracion::negrita(bool si)
{
    QFont f = LblComprobarConexion->font();
    if (f.bold() == si)
        return;
    f.setBold(si);
    LblComprobarConexion->setFont(f);
}

bool frmConfiguracion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LblComprobarConexion) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            negrita(true);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The highlight goes before the test starts, whichever button was released; only the
            // left one runs the test. The release is consumed in both cases, while moves and
            // entries continue to the label.
            negrita(false);
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                ComprobarConexion(puertoFtp_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached when the pointer is over the dialog's own surface, which means it has left the link.
void frmConfiguracion::mouseMoveEvent(QMouseEvent *event)
{
    negrita(false);
    QDialog::mouseMoveEvent(event);
}

} // namespace updater
