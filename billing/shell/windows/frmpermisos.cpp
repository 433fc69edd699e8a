#include "billing/shell/windows/frmpermisos.h"

#include "billing/widgets/listfill.h"
#include "billing/widgets/listview.h"
#include "billing/data/programvalues.h"
#include "common/credentials.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace billing {

namespace {
const QString kAviso = QStringLiteral("Aviso");

void centrar(QWidget *w)
{
    w->adjustSize();
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        w->move(pantalla->availableGeometry().center() - w->rect().center());
}

void aviso(const QString &texto, QWidget *padre)
{
    ui::MsgBox(texto, ui::vbInformation, kAviso, padre);
}
} // namespace

bool PuedeAdministrarUsuarios() { return UsuarioActual == QLatin1String("Administrador"); }

// ---- FrmPermisos ---------------------------------------------------------------------------

FrmPermisos::FrmPermisos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPermisos"));
    setWindowTitle(QStringLiteral("Administración de permisos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto *cabecera = ui::titleLabel(QStringLiteral(" Usuarios autorizados"), this);
    cabecera->setStyleSheet(QStringLiteral("background: #1f4e9a; color: white; padding: 3px;"));

    Toolbar2 = new QToolBar(this);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const struct {
        const char *clave;
        const char *texto;
        QStyle::StandardPixmap icono;
    } botones[] = {
        {"AÑADIR", "Añadir", QStyle::SP_FileDialogNewFolder},
        {"MODIFICAR", "Modificar", QStyle::SP_FileDialogDetailedView},
        {"ELIMINAR", "Eliminar", QStyle::SP_TrashIcon},
        {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
    };
    for (const auto &b : botones) {
        const QString clave = QString::fromUtf8(b.clave);
        QAction *a = Toolbar2->addAction(style()->standardIcon(b.icono), QString::fromUtf8(b.texto));
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.texto) + QStringLiteral(" usuario"));
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar2_ButtonClick(clave); });
    }
    Toolbar2->actions().last()->setToolTip(QStringLiteral("Salir"));

    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setMinimumSize(320, 240);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ModificarUsuario(); });

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(cabecera);
    raiz->addWidget(Toolbar2);
    raiz->addWidget(ListView1);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Keys are seen by the window before its controls.
    ListView1->installEventFilter(this);
    centrar(this);
    CargarUsuarios();
}

QWidget *FrmPermisos::Crear(QWidget *parent)
{
    if (!PuedeAdministrarUsuarios()) {
        aviso(QStringLiteral("Sólo el usuario administrador puede administrar los usuarios"), parent);
        return nullptr;
    }
    auto *w = new FrmPermisos(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

void FrmPermisos::CargarUsuarios()
{
    ListView1->clearRows();
    CargarListaDesdeSql(ListView1,
                        QStringLiteral("Select idusuario,nombre from usuarios where nombre <> "
                                       "'Administrador' order by nombre;"),
                        0, nullptr, 1, false, false);
}

void FrmPermisos::AnadirUsuario()
{
    frm_usuario usuario(this);
    usuario.Tag = QStringLiteral("0");
    usuario.exec();
    CargarUsuarios();
}

void FrmPermisos::ModificarUsuario()
{
    const int fila = ListView1->selectedRow();
    if (fila == 0) {
        aviso(QStringLiteral("Primero seleccione un usuario"), this);
        return;
    }
    if (ListView1->rowText(fila).trimmed().toUpper() == QLatin1String("ADMINISTRADOR")) {
        aviso(QStringLiteral("El usuario administrador no se puede modificar"), this);
        return;
    }
    frm_usuario usuario(this);
    usuario.Tag = ListView1->tag(fila).toString();
    usuario.exec();
}

void FrmPermisos::EliminarUsuario()
{
    const int fila = ListView1->selectedRow();
    if (fila == 0)
        return;
    if (ListView1->rowText(fila).toUpper() == QLatin1String("ADMINISTRADOR")) {
        aviso(QStringLiteral("El administrador no se puede eliminar"), this);
        return;
    }
    if (ListView1->rows() < 2) {
        aviso(QStringLiteral("No se pueden dejar la aplicación sin usuarios de acceso, acción cancelada"),
              this);
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿Desea eliminar el usuario seleccionado?"),
                   ui::vbYesNo | ui::vbQuestion, kAviso, this)
        != ui::vbYes)
        return;
    try {
        BdPrincipal.execute(QStringLiteral("DELETE FROM USUARIOS WHERE IdUsuario = ?;"),
                            {ListView1->tag(fila).toLongLong()});
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, kAviso, this);
    }
    CargarUsuarios();
}

void FrmPermisos::CerrarPermisos() { close(); }

void FrmPermisos::Toolbar2_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    if (k == QStringLiteral("AÑADIR"))
        AnadirUsuario();
    else if (k == QLatin1String("MODIFICAR"))
        ModificarUsuario();
    else if (k == QLatin1String("ELIMINAR"))
        EliminarUsuario();
    else if (k == QLatin1String("SALIR"))
        CerrarPermisos();
}

bool FrmPermisos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ModificarUsuario();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            CerrarPermisos();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmPermisos::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CerrarPermisos();
        return;
    }
    // Enter has no default button to press here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// ---- EtiquetaBoton -------------------------------------------------------------------------

EtiquetaBoton::EtiquetaBoton(const QString &texto, QWidget *parent) : QLabel(texto, parent)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void EtiquetaBoton::setResaltada(bool si)
{
    QFont f = font();
    if (f.bold() == si)
        return;
    f.setBold(si);
    setFont(f);
}

void EtiquetaBoton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept(); // the form below must not take it for a move over its background
    emit encima();
}

void EtiquetaBoton::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---- frm_usuario ---------------------------------------------------------------------------

frm_usuario::frm_usuario(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_usuario"));
    setWindowTitle(QStringLiteral("Usuario del sistema"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setMouseTracking(true);

    auto *titulo = ui::titleLabel(QStringLiteral("Datos del usuario"), this);
    auto *indicacion = new QLabel(QStringLiteral("Introduzca los datos para autenticar al usuario"), this);
    auto *seleccion = new QLabel(QStringLiteral("Selección"), this);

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
    txtpassword = campo("txtpassword", 8, true);
    txtRpassword = campo("txtRpassword", 8, true);

    cmdValidar = new EtiquetaBoton(QStringLiteral("Validar"), this);
    cmdValidar->setObjectName(QStringLiteral("cmdValidar"));
    cmdSalir = new EtiquetaBoton(QStringLiteral("Cancelar"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    connect(cmdValidar, &EtiquetaBoton::clicked, this, &frm_usuario::cmdValidar_Click);
    connect(cmdSalir, &EtiquetaBoton::clicked, this, &QDialog::reject);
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
    centrar(this);
}

bool frm_usuario::Cargar()
{
    txtpassword->clear();
    txtRpassword->clear();
    const qint64 id = Tag.trimmed().toLongLong();
    if (id == 0) {
        txtUsuario->clear();
        txtUsuario->setReadOnly(false);
        return true;
    }
    txtUsuario->setReadOnly(true);
    const db::RecordSet filas = BdPrincipal.query(
        QStringLiteral("SELECT * FROM USUARIOS WHERE IdUsuario = ?;"), {id});
    if (filas.isEmpty()) {
        aviso(QStringLiteral("El usuario no ha sido localizado en la base de datos"), this);
        return false;
    }
    txtUsuario->setText(filas.first().text("Nombre"));
    return true;
}

int frm_usuario::exec()
{
    try {
        if (!Cargar())
            return Rejected;
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, kAviso, this);
        return Rejected;
    }
    (txtUsuario->isReadOnly() ? txtpassword : txtUsuario)->setFocus();
    return QDialog::exec();
}

void frm_usuario::cmdValidar_Click()
{
    if (txtpassword->text() != txtRpassword->text()) {
        aviso(QStringLiteral("Las contraseñas no coinciden"), this);
        return;
    }
    if (txtUsuario->text().isEmpty()) {
        aviso(QStringLiteral("No ha indicado nombre de usuario"), this);
        return;
    }
    try {
        const qint64 id = Tag.trimmed().toLongLong();
        const bool existe = id != 0
            && !BdPrincipal.query(QStringLiteral("SELECT IdUsuario FROM USUARIOS WHERE IdUsuario = ?;"),
                                  {id})
                    .isEmpty();
        // An existing user whose password fields stay empty keeps the stored password.
        const bool cambiaClave = !existe || !txtpassword->text().isEmpty();
        QString hash;
        if (cambiaClave) {
            hash = credentials::hashPassword(txtpassword->text());
            if (hash.isEmpty())
                throw db::Error(0, QStringLiteral("No se pudo proteger la contraseña"));
        }
        if (!existe)
            BdPrincipal.execute(QStringLiteral("INSERT INTO USUARIOS (Nombre, Pass, PalabraPaso, "
                                               "Permiso) VALUES (?, ?, 'T', 1);"),
                                {txtUsuario->text(), hash});
        else if (cambiaClave)
            BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET Pass = ?, PalabraPaso = 'T', "
                                               "Permiso = 1 WHERE IdUsuario = ?;"),
                                {hash, id});
        else
            BdPrincipal.execute(QStringLiteral("UPDATE USUARIOS SET PalabraPaso = 'T', Permiso = 1 "
                                               "WHERE IdUsuario = ?;"),
                                {id});
    } catch (const db::Error &e) {
        ui::MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), ui::vbCritical,
                   kAviso, this);
        return;
    }
    accept();
}

void frm_usuario::keyPressEvent(QKeyEvent *event)
{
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
