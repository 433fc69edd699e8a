/*
 * Edits one user in a modal dialog: the caller sets Tag and then calls exec, which loads the
 * fields through Cargar before anything is shown. Cargar also keeps in version_ the row as it was
 * read, and cmdValidar_Click passes it to GrabarUsuario so that a row changed in the meantime is
 * noticed. The dialog closes with accept only after a write that reported no such change and
 * raised no db::Error. The two label-buttons take their highlight from the mouse handlers, as they
 * are not real push buttons.
 */
#include "billing/shell/windows/frm_usuario.h"

#include "common/aviso.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/data/versionfila.h"
#include "billing/shell/usuarios.h"
#include "billing/widgets/etiquetaboton.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace billing {

namespace {
const QString kAviso = QStringLiteral("Aviso");

} // namespace

frm_usuario::frm_usuario(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_usuario"));
    setWindowTitle(QStringLiteral("Usuario del sistema"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Without tracking, mouseMoveEvent would come only while a mouse button is held, and a label
    // would stay highlighted after the pointer left it.
    setMouseTracking(true);

    auto *titulo = ui::titleLabel(QStringLiteral("Datos del usuario"), this);
    auto *indicacion = new QLabel(QStringLiteral("Introduzca los datos para autenticar al usuario"), this);
    auto *seleccion = new QLabel(QStringLiteral("Selección"), this);

    // Makes one input box with its length limit; a hidden one shows character 42, an asterisk, for
    // each letter typed.
    const auto campo = [this](const char *nombre, int largo, bool oculto) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setMaxLength(largo);
        if (oculto) {
            t->setEchoMode(QLineEdit::Password);
            t->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        }
        return t;
    };
    txtUsuario = campo("txtUsuario", 15, false);
    // The login dialog FrmCodigo limits its password box to 8 characters too. A longer password
    // accepted here could not be typed there, so change both limits together.
    txtpassword = campo("txtpassword", 8, true);
    txtRpassword = campo("txtRpassword", 8, true);

    cmdValidar = new EtiquetaBoton(QStringLiteral("Validar"), this);
    cmdValidar->setObjectName(QStringLiteral("cmdValidar"));
    cmdSalir = new EtiquetaBoton(QStringLiteral("Cancelar"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    connect(cmdValidar, &EtiquetaBoton::clicked, this, &frm_usuario::cmdValidar_Click);
    connect(cmdSalir, &EtiquetaBoton::clicked, this, &QDialog::reject);
    // Each label switches the other one off, so that moving straight from one to the other leaves
    // a single highlight.
    connect(cmdValidar, &EtiquetaBoton::encima, this, [this] {
        cmdValidar->setResaltada(true);
        cmdSalir->setResaltada(false);
    });
    connect(cmdSalir, &EtiquetaBoton::encima, this, [this] {
        cmdSalir->setResaltada(true);
        cmdValidar->setResaltada(false);
    });

    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Nombre de usuario:"), this), 0, 0);
    campos->addWidget(txtUsuario, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Contraseña acceso:"), this), 1, 0);
    campos->addWidget(txtpassword, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Verif. contraseña:"), this), 2, 0);
    campos->addWidget(txtRpassword, 2, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(seleccion);
    botones->addStretch();
    botones->addWidget(cmdValidar);
    botones->addSpacing(16);
    botones->addWidget(cmdSalir);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo);
    raiz->addWidget(indicacion);
    raiz->addLayout(campos);
    raiz->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtUsuario, txtpassword);
    setTabOrder(txtpassword, txtRpassword);
    // Centring comes last, when the layout that decides the size of the dialog is complete.
    ui::centerOnScreen(this);
}

bool frm_usuario::Cargar()
{
    txtpassword->clear();
    txtRpassword->clear();
    // Text that is empty or not a number converts to 0, so such a Tag opens the form for a new
    // user, just as "0" does.
    const qint64 id = Tag.trimmed().toLongLong();
    // Starts as a new row, which is what GrabarUsuario receives for a new user; for an existing
    // one it is replaced below.
    version_ = VersionFila::Nueva(QStringLiteral("USUARIOS"), QStringLiteral("IdUsuario"));
    if (id == 0) {
        txtUsuario->clear();
        txtUsuario->setReadOnly(false);
        return true;
    }
    // The name of an existing user is fixed. exec also reads this flag to choose the first field:
    // the password here, the name for a new user.
    txtUsuario->setReadOnly(true);
    version_ = VersionUsuario(id);
    // The row is read further down only once it is known to exist.
    if (!version_.Existia()) {
        Aviso(QStringLiteral("El usuario no ha sido localizado en la base de datos"), this);
        return false;
    }
    txtUsuario->setText(version_.Fila()->text("Nombre"));
    return true;
}

int frm_usuario::exec()
{
    bool cargado = false;
    // There are two ways to fail: the load did not run to its end, or it ran and found no user.
    // Either way the caller gets Rejected and the dialog is never shown.
    if (!EjecutarEnVentana(this, [&] { cargado = Cargar(); }) || !cargado)
        return Rejected;
    (txtUsuario->isReadOnly() ? txtpassword : txtUsuario)->setFocus();
    return QDialog::exec();
}

void frm_usuario::cmdValidar_Click()
{
    // Two empty boxes count as equal, which lets an existing user through without a new password.
    if (txtpassword->text() != txtRpassword->text()) {
        Aviso(QStringLiteral("Las contraseñas no coinciden"), this);
        return;
    }
    if (txtUsuario->text().isEmpty()) {
        Aviso(QStringLiteral("No ha indicado nombre de usuario"), this);
        return;
    }
    try {
        // The try block also covers the Cargar call below, so a db::Error raised while reading the
        // user again is shown in the same message box. Cargar empties both password boxes, and
        // they have to be typed again.
        if (GrabarUsuario(version_, txtUsuario->text(), txtpassword->text()) == EstadoGrabacion::Cambiada) {
            // Nothing written: the form keeps what was typed, unless the stored user is read again.
            if (PreguntarReleerRegistro(this))
                Cargar();
            return;
        }
    } catch (const db::Error &e) {
        ui::MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), ui::vbCritical,
                   kAviso, this);
        return;
    }
    accept();
}

void frm_usuario::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled before the base class and closes the form without saving.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // The label-buttons are not buttons: Enter presses nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void frm_usuario::mouseMoveEvent(QMouseEvent *event)
{
    // Over the form's background neither label is emphasised.
    cmdValidar->setResaltada(false);
    cmdSalir->setResaltada(false);
    QDialog::mouseMoveEvent(event);
}

} // namespace billing
