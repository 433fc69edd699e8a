#pragma once
// "Lista de expedientes": the case files opened within a date range by a range of clients,
// with their tasks and payments on account. A new window at every opening.
#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace velnod {
class Velnod;
}

namespace billing {

class frmListaExpedientes : public QDialog {
    Q_OBJECT
public:
    explicit frmListaExpedientes(QWidget *parent = nullptr);
    static QWidget *Crear(QWidget *parent);

    // " Fecha inicial", " Fecha final", " Cliente inicial", " Cliente final".
    std::array<velnod::Velnod *, 4> Velnod1{};
    std::array<QPushButton *, 2> cmdBuscar{}; // pickers of fields 2 and 3
    QCheckBox *chkcerrado, *chkResumen;
    QPushButton *cmdImprimir, *cmdCerrar;

    // The client picker of button `index`: a chosen client's code ("000000") and name go into
    // field index + 2, which takes the focus; without a choice nothing changes.
    void BuscarClientes(int index);
    void cmdImprimir_Click();
};

} // namespace billing
