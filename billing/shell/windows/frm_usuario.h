#pragma once
#include "billing/data/versionfila.h"

#include <QDialog>

class QLineEdit;

namespace billing {

class EtiquetaBoton;

// The user form "Usuario del sistema": its Tag is "0" for a new user, otherwise the IdUsuario
// of the user whose password changes. A stored password is never shown: for an existing user
// empty password fields keep the stored one. For "Administrador" only the password changes.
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

    VersionFila version_; // of the user the form edits, as it was read (a new user: none)
};

} // namespace billing
