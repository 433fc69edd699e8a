#pragma once
#include <QDialog>

class QLineEdit;
class QToolBar;

namespace billing {

class ListView;

// The user list "Administración de permisos". The built-in "Administrador" is never listed;
// "Contraseña" changes his own password (only "Administrador" opens the window).
// Opened through Crear(), which refuses every user but "Administrador".
class FrmPermisos : public QDialog {
    Q_OBJECT
public:
    explicit FrmPermisos(QWidget *parent = nullptr);
    // The window for the registry: nullptr, after telling the user, unless the user logged in
    // is "Administrador".
    static QWidget *Crear(QWidget *parent);

    ListView *ListView1;
    QToolBar *Toolbar2;

    void CargarUsuarios();
    void AnadirUsuario();
    void ModificarUsuario();
    void EliminarUsuario();
    void CambiarClaveAdministrador();
    void CerrarPermisos();
    // A toolbar button's command by its key ("AÑADIR", "MODIFICAR", "ELIMINAR", "CLAVE",
    // "SALIR").
    void Toolbar2_ButtonClick(const QString &clave);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace billing
