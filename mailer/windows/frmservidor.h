#pragma once
// The SMTP server settings window: server, port, SSL, account, user and password, saved to
// [servidor] of "ZVK.INI" and tried with a test message built from the values on screen.
#include "mailer/windows/ventanacorreo.h"

#include <array>

class QCheckBox;
class QLineEdit;

class FrmServidor : public VentanaCorreo {
    Q_OBJECT
public:
    explicit FrmServidor(QWidget *parent = nullptr);

    void Form_Load();
    void lbl_cmd_Click(int index);
    void GuardarServidor();
    void ProbarConfiguracion();

    // txt_server(0) to (4): Servidor, Puerto, Cuenta, Usuario, Contraseña.
    QLineEdit *txt_server(int index) const { return txt_server_[size_t(index)]; }
    QCheckBox *Check1() const { return check1_; }
    bool cambiado() const { return cambiado_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cambio();

    std::array<QLineEdit *, 5> txt_server_{};
    QCheckBox *check1_;
    bool cambiado_ = false;
};
