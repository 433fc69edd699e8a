#pragma once
#include <QDialog>
#include <QLabel>

class QLineEdit;
class QToolBar;

namespace billing {

class ListView;

// Whether the logged-in user may administer users: only "Administrador".
bool PuedeAdministrarUsuarios();

// The user list "Administración de permisos". The built-in "Administrador" is never listed.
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
    void CerrarPermisos();
    // A toolbar button's command by its key ("AÑADIR", "MODIFICAR", "ELIMINAR", "SALIR").
    void Toolbar2_ButtonClick(const QString &clave);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A label that acts as a button: clicked on release, bold while the mouse is over it.
class EtiquetaBoton : public QLabel {
    Q_OBJECT
public:
    EtiquetaBoton(const QString &texto, QWidget *parent);
    void setResaltada(bool si);
    bool resaltada() const { return font().bold(); }

signals:
    void clicked();
    // The mouse moved over the label.
    void encima();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

// The user form "Usuario del sistema": its Tag is "0" for a new user, otherwise the IdUsuario
// of the user whose password changes. A stored password is never shown: for an existing user
// empty password fields keep the stored one.
class frm_usuario : public QDialog {
    Q_OBJECT
public:
    explicit frm_usuario(QWidget *parent = nullptr);

    QString Tag;
    QLineEdit *txtUsuario;
    QLineEdit *txtpassword;
    QLineEdit *txtRpassword;
    EtiquetaBoton *cmdValidar;
    EtiquetaBoton *cmdSalir;

    // Saves; the form stays open after a refusal or a failed write.
    void cmdValidar_Click();

    int exec() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Fills or clears the fields for the Tag; false when the user is not in the table.
    bool Cargar();
};

} // namespace billing
