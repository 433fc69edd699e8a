/*
 * Shows the list of users and runs the commands on it: add, change, delete, and change of the
 * administrator's password. Toolbar clicks, double clicks and keys on the list end in the same
 * command methods. Those that need a user take the selected row, where 0 stands for no selection,
 * and use the key kept in that row's tag. The edit dialog frm_usuario learns whom to edit from its
 * Tag, which has to be set before exec().
 */
#include "billing/shell/windows/frmpermisos.h"

#include "common/aviso.h"
#include "billing/data/ejecucionventana.h"
#include "billing/shell/usuarios.h"
#include "billing/shell/windows/frm_usuario.h"

#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/listfill.h"
#include "billing/widgets/listview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace billing {

namespace {
const QString kAviso = QStringLiteral("Aviso");

} // namespace

// ---- FrmPermisos ---------------------------------------------------------------------------

FrmPermisos::FrmPermisos(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmPermisos);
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
        {"CLAVE", "Contraseña", QStyle::SP_DialogApplyButton},
        {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
    };
    // The key serves three purposes: object name, action data and the argument of
    // Toolbar2_ButtonClick. The lambda holds its own copy, since `clave` ends with each turn of
    // the loop.
    for (const auto &b : botones) {
        const QString clave = QString::fromUtf8(b.clave);
        QAction *a = Toolbar2->addAction(style()->standardIcon(b.icono), QString::fromUtf8(b.texto));
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.texto) + QStringLiteral(" usuario"));
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar2_ButtonClick(clave); });
    }
    // The loop gives each button a tooltip ending in " usuario", which does not fit these two. The
    // first is found by position, so "SALIR" has to stay last in the table.
    Toolbar2->actions().last()->setToolTip(QStringLiteral("Salir"));
    // Found by the object name set in the loop; the result is used directly, so the key "CLAVE"
    // has to stay in the table.
    Toolbar2->findChild<QAction *>(QStringLiteral("CLAVE"))->setToolTip(QStringLiteral("Cambiar la contraseña del administrador"));

    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setMinimumSize(320, 240);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ModificarUsuario(); });

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(cabecera);
    raiz->addWidget(Toolbar2);
    raiz->addWidget(ListView1);
    // The window keeps the size its layout asks for, so the list's minimum size of 320 by 240 is
    // what makes it larger or smaller.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Keys are seen by the window before its controls.
    ListView1->installEventFilter(this);
    ui::centerOnScreen(this);
    CargarUsuarios();
}

QWidget *FrmPermisos::Crear(QWidget *parent)
{
    // Asked before anything is built, so a refused user causes no window and no query.
    if (!PuedeAdministrarUsuarios()) {
        Aviso(QStringLiteral("Sólo el usuario administrador puede administrar los usuarios"), parent);
        return nullptr;
    }
    auto *w = new FrmPermisos(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

void FrmPermisos::CargarUsuarios()
{
    // The rows are built anew, so a row number taken before this call no longer applies
    // afterwards.
    ListView1->clearRows();
    CargarListaDesdeSql(ListView1, kSqlUsuariosListados, 0, nullptr, 1, false, false);
}

void FrmPermisos::AnadirUsuario()
{
    frm_usuario usuario(this);
    // "0" stands for a user that does not exist yet; ModificarUsuario passes a real key here.
    usuario.Tag = QStringLiteral("0");
    usuario.exec();
    CargarUsuarios();
}

void FrmPermisos::ModificarUsuario()
{
    const int fila = ListView1->selectedRow();
    if (fila == 0) {
        Aviso(QStringLiteral("Primero seleccione un usuario"), this);
        return;
    }
    // Spaces and case are ignored: " administrador " is recognised too.
    if (ListView1->rowText(fila).trimmed().toUpper() == QLatin1String("ADMINISTRADOR")) {
        Aviso(QStringLiteral("El usuario administrador no se puede modificar"), this);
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
        Aviso(QStringLiteral("El administrador no se puede eliminar"), this);
        return;
    }
    // With two users listed one may go; with one left the deletion is refused.
    if (ListView1->rows() < 2) {
        Aviso(QStringLiteral("No se pueden dejar la aplicación sin usuarios de acceso, acción cancelada"),
              this);
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿Desea eliminar el usuario seleccionado?"),
                   ui::vbYesNo | ui::vbQuestion, kAviso, this)
        != ui::vbYes)
        return;
    EjecutarEnVentana(this, [&] { BorrarUsuario(ListView1->tag(fila).toLongLong()); });
    CargarUsuarios();
}

void FrmPermisos::CambiarClaveAdministrador()
{
    qint64 id = 0;
    // Two different endings: false means the look-up failed and nothing more is said here, while
    // an id still at 0 means it ran and found no administrator.
    if (!EjecutarEnVentana(this, [&] { id = IdAdministrador(); }))
        return;
    if (id == 0) {
        Aviso(QStringLiteral("El usuario no ha sido localizado en la base de datos"), this);
        return;
    }
    frm_usuario usuario(this);
    usuario.Tag = QString::number(id);
    usuario.exec();
}

void FrmPermisos::CerrarPermisos() { close(); }

void FrmPermisos::Toolbar2_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    // The source text is UTF-8, where "Ñ" takes two bytes; QLatin1String would read them as two
    // characters and the comparison would fail.
    if (k == QStringLiteral("AÑADIR"))
        AnadirUsuario();
    else if (k == QLatin1String("MODIFICAR"))
        ModificarUsuario();
    else if (k == QLatin1String("ELIMINAR"))
        EliminarUsuario();
    else if (k == QLatin1String("CLAVE"))
        CambiarClaveAdministrador();
    else if (k == QLatin1String("SALIR"))
        CerrarPermisos();
}

bool FrmPermisos::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the list's own handling, so Enter opens the edit dialog
    // once and Escape closes once.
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
    // Reached when the focus is not on the list. Escape goes the way of the "Salir" button instead
    // of QDialog's reject().
    if (event->key() == Qt::Key_Escape) {
        CerrarPermisos();
        return;
    }
    // Enter has no default button to press here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace billing
