#pragma once
// "Informe de obligaciones": each active client's obligations in a range of client codes,
// of every accrual type or of those moved into "Devengos a listar", ordered by name or code.
// A new window at every opening.
#include <QDialog>

#include <array>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace velnod {
class Velnod;
}

namespace billing {

class frmInformeObligaciones : public QDialog {
    Q_OBJECT
public:
    explicit frmInformeObligaciones(QWidget *parent = nullptr);
    static QWidget *Crear(QWidget *parent);

    // " Cliente inicial", " Cliente final", and their pickers.
    std::array<velnod::Velnod *, 2> Velnod1{};
    std::array<QPushButton *, 2> cmdLupa{};
    QListWidget *List1; // "Devengos posibles": Texto shown, IdDevengo as item data
    QListWidget *List2; // "Devengos a listar"
    QPushButton *cmdAgregarUno, *cmdAgregarTodos, *cmdEliminarUno, *cmdEliminarTodos;
    QRadioButton *Option1, *Option2; // "Alfabéticamente", "Por código de cliente"
    QPushButton *cmdAceptar, *cmdCancelar;

    // The client picker for field `index`: a chosen client's code ("000000") and name go
    // into the field; without a choice nothing changes.
    void BuscarClientes(int index);
    // Fills List1 with the accrual types of DEVENGOS.
    void CargarLista();

    void cmdAceptar_Click();
    void cmdAgregarUno_Click();
    void cmdAgregarTodos_Click();
    void cmdEliminarUno_Click();
    void cmdEliminarTodos_Click();
};

} // namespace billing
