#pragma once
// "Listas" of delivery notes ("Listado de albaranes"): the notes of a range of clients from the
// working year's table: all but the fee lines, the invoiced ones (with or without the fee
// lines) or those still to invoice. A new window at every opening.
#include "billing/reports/listaalbaranes.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace billing {

class RangoCodigos;

class frmINFAlbaranes : public QDialog, private ProgresoAlbaranes {
    Q_OBJECT
public:
    explicit frmINFAlbaranes(QWidget *parent = nullptr);
    static QWidget *Crear(QWidget *parent);

    QLabel *Label11, *Label12;
    QGroupBox *Frame3;                       // " Selección"
    std::array<QRadioButton *, 1> Option2{}; // "Por código de cliente", always chosen
    RangoCodigos *rango;                     // Text(0), Text(1), cmdBuscar(0), cmdBuscar(1)
    QGroupBox *Frame1;                       // " Opciones de proceso"
    // "Todos", "Albaranes facturados", "Pendientes de facturar".
    std::array<QRadioButton *, 3> Option1{};
    QCheckBox *Check1; // "Incluir los honorarios"
    QLabel *lblprocesa;
    QProgressBar *barra;
    QPushButton *cmdAceptar, *cmdCancelar;

    void BuscarClientes(int index);
    void cmdAceptar_Click();

private:
    void Option1_Click();
    // ProgresoAlbaranes
    void Empezar(int total) override;
    void Avanzar(int hechas) override;
    void Terminar() override;
};

} // namespace billing
