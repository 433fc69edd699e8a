#pragma once
// The SMTP server settings window: server, port, SSL, account, user, password and the
// certificate file of a server with a certificate of its own, saved to [servidor] of
// "ZVK.INI" and tried with a test message built from the values on screen.
#include "mailer/configuracionservidor.h"
#include "mailer/windows/ventanacorreo.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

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
    // The certificate file ([servidor] CertificadoCA) and its "..." button, which chooses it.
    QLineEdit *txtCertificado() const { return txtCertificado_; }
    QPushButton *cmdCertificado() const { return cmdCertificado_; }
    void ElegirCertificado();
    bool cambiado() const { return cambiado_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cambio();
    mailer::DatosServidor enPantalla() const;

    std::array<QLineEdit *, 5> txt_server_{};
    QCheckBox *check1_;
    QLineEdit *txtCertificado_;
    QPushButton *cmdCertificado_;
    bool cambiado_ = false;
};
