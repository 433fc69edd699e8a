#pragma once
// The mass fee window: "Añadir honorario" gives the fee described (concept, amount, supplied
// flag, accrual period) to every client checked in its list, writing over the first fee of
// that concept a client has; "Eliminar honorario" takes every fee of the concept named from
// the clients checked in its own list. Both lists hold every client, ceased ones too, and are
// filled again (their checks cleared) when their tab is entered; the right button's menu
// checks, unchecks or inverts the list of the tab shown. The concept code and amount are read
// as the fee page reads them and refused before the question when the columns cannot hold
// them; each "Aplicar" runs in one transaction, a failure rolled back and shown.
#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace billing {

class ControlPestanas;
class ListView;

class FrmHonorarioMasivo : public QDialog {
    Q_OBJECT
public:
    explicit FrmHonorarioMasivo(QWidget *parent = nullptr);

    // The window's procedures.
    void LlenarListasClientes(ListView *lista);
    void CargarComboHonorarios();
    void GrabarDevengosHonorarios();
    void cmdAceptar_Click();
    void Command2_Click();
    void CmdConcepto_Click();
    void Command3_Click();
    void Option_Click(int opcion); // 1 to 7
    void Combo1_Click();
    // Checks (1), unchecks (0) or inverts (-1) every item of the list of the tab shown.
    void MarcarLista(int como);

    QString DevengoPendiente() const { return pendiente_; }

    // Controls, under the names the window gives them.
    ControlPestanas *SSTab1 = nullptr;
    ListView *lvClientes = nullptr; // "Añadir honorario"
    ListView *ListView1 = nullptr;  // "Eliminar honorario"
    QLineEdit *TxtConcepto = nullptr;
    QPushButton *CmdConcepto = nullptr;
    QLabel *LblCon = nullptr;
    QLineEdit *txtImporte = nullptr;
    QCheckBox *Check5 = nullptr;
    QGroupBox *FrameDevengo = nullptr;
    std::array<QRadioButton *, 7> Option{}; // Option1 .. Option7
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdAceptar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *Label8 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;
    QMenu *mnu_popup = nullptr;
    QAction *mnu_seleccionar_todo = nullptr;
    QAction *mnu_deseleccionar_todo = nullptr;
    QAction *mnu_invertir_seleccion = nullptr;

    static constexpr int kAnadir = 0, kEliminar = 1;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construir();
    ListView *listaMostrada() const;
    // The codes of the checked items, first to last.
    std::vector<qint32> marcados(const ListView *lista) const;
    bool sinClientes(const ListView *lista);
    int opcionSeleccionada() const;
    // Asks the question; on Yes runs the change, then reports its end or its failure.
    void aplicar(const QString &pregunta, const std::function<void()> &cambio);

    QString pendiente_;
};

} // namespace billing
