/*
 * Asks for user and password before the program can be used. CmdAceptar_Click logs the attempt,
 * has ComprobarAcceso judge it and either stores the name in UsuarioActual and accepts, or shows a
 * message and counts the failure. The ways out without a login go through ui::exitProcess, and
 * reject is overridden so that Esc and the close box do the same as the Cancel button. An event
 * filter on the two input boxes makes the arrow keys move the focus.
 */
#include "billing/shell/windows/frmcodigo.h"

#include "billing/data/ejecucionventana.h"
#include "billing/data/programlog.h"
#include "billing/data/programvalues.h"
#include "billing/shell/usuarios.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

// Log category for this dialog, so its messages can be switched on or off by name.
Q_LOGGING_CATEGORY(lcLogin, "zvk.login")

namespace billing {

FrmCodigo::FrmCodigo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCodigo"));
    setWindowTitle(ui::applicationTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // A white Window colour in the palette paints the background, and child widgets that set no
    // palette of their own inherit it.
    setAutoFillBackground(true);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);

    auto *titulo = ui::titleLabel(QStringLiteral("Registro de acceso"), this, 4);
    auto *indicacion = new QLabel(QStringLiteral("Introduzca usuario y contraseña"), this);

    TxtNombre = new QLineEdit(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    TxtPass = new QLineEdit(this);
    TxtPass->setObjectName(QStringLiteral("TxtPass"));
    TxtPass->setEchoMode(QLineEdit::Password);
    TxtPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // The same limit of 8 as the password boxes of frm_usuario, where the passwords are set.
    TxtPass->setMaxLength(8);
    CmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));

    auto *marco = new QFrame(this);
    marco->setFrameShape(QFrame::StyledPanel);
    auto *campos = new QGridLayout(marco);
    campos->addWidget(new QLabel(QStringLiteral("Usuario:"), marco), 0, 0);
    // The boxes were created as children of the dialog; adding them to this layout makes marco
    // their parent.
    campos->addWidget(TxtNombre, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Clave de acceso:"), marco), 1, 0);
    campos->addWidget(TxtPass, 1, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo);
    raiz->addWidget(indicacion);
    raiz->addWidget(marco);
    raiz->addLayout(botones);
    // This chain serves the Tab key and also the arrow keys, which eventFilter translates into
    // steps along it.
    setTabOrder(TxtNombre, TxtPass);
    setTabOrder(TxtPass, CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    TxtNombre->installEventFilter(this);
    TxtPass->installEventFilter(this);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCodigo::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmCodigo::CmdCancelar_Click);

    ui::centerOnScreen(this);
    TxtNombre->setFocus();
}

// Down moves to the next widget of the tab chain and Up to the previous one: Down in TxtNombre
// leads to TxtPass, and from there to CmdAceptar. Returning true swallows the key, so the input
// box does not see it.
bool FrmCodigo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Down || tecla == Qt::Key_Up) {
            focusNextPrevChild(tecla == Qt::Key_Down);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmCodigo::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Qt repaints the dialog whenever it needs to; the flag keeps the log to one line per dialog.
    if (!pintado_) {
        pintado_ = true;
        qCInfo(lcLogin, "login box painted");
    }
}

void FrmCodigo::CmdAceptar_Click()
{
    const QString nombre = TxtNombre->text();
    try {
        // Logged before the check, so refused attempts leave a trace too. The line holds the name
        // typed, not the password.
        EscribirLog(NombreDespacho + QStringLiteral(" INTENTA ACCEDER CON ") + nombre);
    } catch (const LogError &e) {
        // A log that cannot be written gives a warning and does not stop the login.
        qCWarning(lcLogin) << e.description();
    }
    ResultadoAcceso resultado{};
    // When the check itself could not be completed there is no verdict: the dialog stays open and
    // the attempt is not counted as failed.
    if (!EjecutarEnVentana(this, [&] { resultado = ComprobarAcceso(nombre, TxtPass->text()); }))
        return;
    QString fallo;
    switch (resultado) {
    // With this result the method shows no message of its own and counts no failure; the dialog
    // stays open.
    case ResultadoAcceso::SinUsuarios:
        return;
    case ResultadoAcceso::Correcto:
        // The name is stored before accept, so it is in place when the caller's exec returns.
        UsuarioActual = nombre;
        accept();
        return;
    case ResultadoAcceso::ClaveIncorrecta:
        fallo = QStringLiteral("Clave incorrecta");
        break;
    case ResultadoAcceso::NoRegistrado:
        fallo = QStringLiteral("No es un usuario registrado");
        break;
    }
    ui::MsgBox(fallo + QStringLiteral("\rConsulte al administrador del sistema"),
               ui::vbExclamation | ui::vbOKOnly, QString(), this);
    // The counter is tested before it grows. Failures one to four find 0, 1, 2 and 3 and let the
    // user try again; the fifth finds 4 and goes on to end the program. The counter is not reset
    // while the dialog lives.
    if (intentosFallidos_ <= 3) {
        ++intentosFallidos_;
        return;
    }
    ui::exitProcess(0);
    QDialog::reject();
}

void FrmCodigo::CmdCancelar_Click()
{
    ui::exitProcess(0);
    // The base version is named explicitly: a plain reject would call the override below, which
    // leads back here without end.
    QDialog::reject();
}

void FrmCodigo::reject() { CmdCancelar_Click(); }

} // namespace billing
