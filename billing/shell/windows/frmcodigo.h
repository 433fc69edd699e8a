#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace billing {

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
