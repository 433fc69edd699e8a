#pragma once
// "Lista de facturas ": the lists of issued invoices of one year (detailed, totals per
// client, clients above 3 005 euros, invoices pending collection), limited by client, number
// and dates. A new window at every opening, so each one starts from the defaults; the main
// window may choose "Facturas pendientes de cobro" (setOption9) before showing it.
#include "billing/shell/windows/interfacesventanas.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velnod {
class Velnod;
}

namespace billing {

class FrmListaFacturas : public QDialog, public VentanaListaFacturas {
    Q_OBJECT
public:
    explicit FrmListaFacturas(QWidget *parent = nullptr);
    // A window destroyed when it closes, for the window registry.
    static QWidget *Crear(QWidget *parent);

    void setOption9(bool seleccionada) override;

    QRadioButton *Option1, *Option2; // "Todos", "Uno determinado"
    QComboBox *Combo1;               // client names, IdCliente as item data
    // " Desde", " Hasta" (invoice numbers), " Fecha inicial", " Fecha final".
    std::array<velnod::Velnod *, 4> Velnod1{};
    QRadioButton *Option3, *Option4, *Option5, *Option9; // report types
    QRadioButton *Option6, *Option7, *Option8;           // "Impresora", "Pantalla", "Fichero"
    std::array<QLineEdit *, 5> Text{};                    // only Text[4], "Fecha en informe:"
    QPushButton *Command1, *Command2;                     // "Aceptar", "Cerrar"

    void Command1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
};

} // namespace billing
