#pragma once
// The update service's settings window, " Configuración": the server with the certificate
// file of an https:// server with a certificate of its own, the credentials, the product's
// download folder and whether only outdated modules stay listed; "Aceptar" saves
// (settings in memory, the folder, the start at logon, "UPDATE.INI"), "Cerrar" asks first
// when a text was changed, Esc closes without asking. "Comprobar conexión" tests an FTP
// login with the settings in effect (not the unsaved edits).
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace updater {

class frmConfiguracion final : public QDialog {
    Q_OBJECT
public:
    // `puertoFtp`: the FTP port of the connection test.
    explicit frmConfiguracion(QWidget *parent = nullptr, long puertoFtp = 21);

    // Saves the fields (see GuardarCambios in ajustesconexion.h).
    void GuardarCambios();
    bool Modificado() const { return modificado_; }
    // "..." of the certificate: the file dialog.
    void ElegirCertificado();

    QLineEdit *txtServer;
    QLineEdit *txtCertificado;
    QPushButton *cmdBuscaCertificado;
    QLineEdit *txtUser;
    QLineEdit *txtPassword;
    QLineEdit *txtruta;
    QPushButton *cmdBuscaRuta;
    QCheckBox *ChkMostrarModulos;
    QCheckBox *ChkResidente;
    QCheckBox *Check1;
    QLabel *LblComprobarConexion;
    QPushButton *CmdSiguiente;
    QPushButton *CmdCancelar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void cargar();
    void negrita(bool si);

    long puertoFtp_;
    bool modificado_ = false;
};

} // namespace updater
