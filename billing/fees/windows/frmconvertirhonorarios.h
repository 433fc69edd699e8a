#pragma once
// The fee conversion window: the amounts of the fees of a range of client codes (of active
// clients only, or of all) multiplied or divided by a factor, or the factor added or
// subtracted, after a question that names the operation and the factor as its field shows
// it. The range fields are corrected as they are left; no factor, or a division by zero, is
// refused before the question; the change runs in one transaction (ConversorHonorarios) and
// an amount out of range is refused with nothing changed.
#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velnod {
class Velnod;
}

namespace billing {

class frmConvertirHonorarios : public QDialog {
    Q_OBJECT
public:
    explicit frmConvertirHonorarios(QWidget *parent = nullptr);

    // The window's procedures.
    void BuscarClientes(int indice);
    // The correction of a range field on leaving it.
    void Text_Validate(int indice);
    void cmdAceptar_Click();

    // Controls, under the names the window gives them.
    std::array<QLineEdit *, 2> Text{};      // "Desde código:", "Hasta código:"
    std::array<QPushButton *, 2> cmdBuscar{};
    std::array<QRadioButton *, 2> Option1{}; // active clients only, all clients
    std::array<QRadioButton *, 4> Option2{}; // multiply, divide, add, subtract
    velnod::Velnod *Velnod1 = nullptr;      // the factor
    QPushButton *cmdAceptar = nullptr;
    QPushButton *cmdCancelar = nullptr;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construir();
};

} // namespace billing
