#pragma once
// The document message template window: the subject, body and read-receipt choice of every
// document mail, saved to [DocumentoPORemail] of "ZVK.INI"; the next sending run uses them.
#include "mailer/windows/ventanacorreo.h"

class CasillaVB;
class QLineEdit;
class QPlainTextEdit;

class frmConfigMsgFactura : public VentanaCorreo {
    Q_OBJECT
public:
    explicit frmConfigMsgFactura(QWidget *parent = nullptr);

    void Form_Load();
    void lbl_cmd_Click(int index);
    void GuardaDatos();

    QLineEdit *txt_asunto() const { return txtAsunto_; }
    QPlainTextEdit *txt_mensaje() const { return txtMensaje_; }
    CasillaVB *Check1() const { return check1_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *txtAsunto_;
    QPlainTextEdit *txtMensaje_;
    CasillaVB *check1_;
};
