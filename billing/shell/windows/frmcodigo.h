#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace billing {

// One login attempt against the users table of the main database.
enum class ResultadoAcceso {
    SinUsuarios,     // the table has no rows: nothing is said, nothing counted
    Correcto,        // UsuarioActual may be set
    ClaveIncorrecta, // the first row of that name has another password
    NoRegistrado,    // no row has exactly that name
};

// Checks `nombre` (exactly, with regard to case and blanks) and `clave` against USUARIOS on
// BdPrincipal; the first row of the name decides. A password stored in an older form
// (scrambled) that matches is replaced by a password hash. Database errors reach the caller.
ResultadoAcceso ComprobarAcceso(const QString &nombre, const QString &clave);

// The login dialog: it ends with a user logged in (UsuarioActual set) or with the end of the
// program (Cancel, Esc, its close box, the fifth failed attempt). Every press of "Aceptar"
// writes one line to the program log.
class FrmCodigo : public QDialog {
    Q_OBJECT
public:
    explicit FrmCodigo(QWidget *parent = nullptr);

    QLineEdit *TxtNombre;
    QLineEdit *TxtPass;
    QPushButton *CmdAceptar;
    QPushButton *CmdCancelar;

    void CmdAceptar_Click();
    void CmdCancelar_Click();
    // Cancel, Esc and the close box.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The first paint writes "login box painted" to the log category zvk.login.
    void paintEvent(QPaintEvent *event) override;

private:
    int intentosFallidos_ = 0;
    bool pintado_ = false;
};

} // namespace billing
