#pragma once
// "Listas": the client relation, the fee relation, address labels or the e-mail address list,
// as setModo says before the window is first shown. A new window at every opening, so each
// one is laid out for the kind it was given.
#include "billing/reports/listaclientes.h"
#include "billing/shell/windows/interfacesventanas.h"

#include <QDialog>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace billing {

class RangoCodigos;

class frmListaClientes : public QDialog, public VentanaListaClientes {
    Q_OBJECT
public:
    explicit frmListaClientes(QWidget *parent = nullptr);
    static QWidget *Crear(QWidget *parent);

    QLabel *Label11, *Label12;
    QGroupBox *Frame3; // " Selección"
    // "Por código de cliente", "Por número de factura", "Aleatoria por código de cliente".
    std::array<QRadioButton *, 3> Option2{};
    RangoCodigos *rango;                      // Text(0), Text(1), cmdBuscar(0), cmdBuscar(1)
    std::array<QLineEdit *, 3> txt{};         // "Factura inicial:", "Factura final:", the code list
    std::array<QPushButton *, 2> CmdListaFactura{};
    QGroupBox *Frame1; // " Opciones de proceso"
    std::array<QRadioButton *, 2> Option1{}; // "Sólo clientes en activo", "Todos los clientes"
    QFrame *Line2;
    QPushButton *cmdAceptar, *cmdCancelar;

    // The kind of list the window was opened for.
    TipoListaClientes tipo() const { return datos_->tipo; }
    // VentanaListaClientes: the kind, laid out when the window is first shown.
    void setModo(const QString &modo) override;

    void BuscarClientes(int index);
    void CmdListaFactura_Click(int index);
    void cmdAceptar_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Option2_Click();
    void txt_Change(int index);
    void disposicionCompacta();

    const DatosListaClientes *datos_;
    bool cargada_ = false;
};

} // namespace billing
