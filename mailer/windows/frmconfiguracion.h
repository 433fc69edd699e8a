#pragma once
// The mass notice window: the notice (subject, body, read receipt) kept in [AvisoPORemail] of
// "ZVK.INI" and stored whenever the window is left, and the checkable list of recipients (the
// billing clients with an e-mail contact, ticked by a filter over their control codes, or the
// rows of the alternative address source in payroll mode); "Enviar" mails the notice to every
// ticked row.
#include "mailer/avisosmasivos.h"
#include "mailer/windows/ventanacorreo.h"

class CasillaVB;
class ListaCorreo;
class PanelXP;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

class frmConfiguracion : public VentanaCorreo, public mailer::VentanaAvisos {
    Q_OBJECT
public:
    explicit frmConfiguracion(QWidget *parent = nullptr);

    void Form_Load();
    void lbl_cmd_Click(int index);
    void GuardaDatos();
    // "TODO", "NADA" or "INVERTIR" on every row.
    void Seleccion(QString &strSeleccion);
    void CargarClientesConEmail(const QString &filtro);
    void CargarDestinatariosAlternativos();

    PanelXP *P2() const { return p2_; }
    QLineEdit *txtFiltro() const { return txtFiltro_; }
    QLineEdit *txtAsuntoAviso() const { return txtAsunto_; }
    QPlainTextEdit *txtMensajeAviso() const { return txtMensaje_; }
    CasillaVB *Check1() const { return check1_; }
    QTabWidget *SSTab1() const { return ssTab1_; }
    ListaCorreo *Lv() const { return lv_; }
    QMenu *Menu() const { return menu_; }

    // VentanaAvisos.
    QWidget *ventana() override { return this; }
    int filas() const override;
    bool marcada(int fila) const override;
    QString texto(int fila) const override;
    QString email(int fila) const override;
    QString asunto() const override;
    QString mensaje() const override;
    int confirmacion() const override;
    bool cancelado() const override { return cancelado_; }
    void setCancelado(bool cancelado) override { cancelado_ = cancelado; }
    void mostrarInforme() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void teclaEscape() override { cancelado_ = true; }

private:
    void llenar(const std::vector<mailer::Destinatario> &destinatarios);

    PanelXP *p2_;
    QLineEdit *txtFiltro_;
    QTabWidget *ssTab1_;
    QLineEdit *txtAsunto_;
    QPlainTextEdit *txtMensaje_;
    CasillaVB *check1_;
    ListaCorreo *lv_;
    QMenu *menu_;
    bool cancelado_ = false;
};
