#pragma once
// Page 1 of the client window, "  Honorarios ": the fees of the client shown. An inner tab
// control holds the list ("Lista", the grid Flex under its caption Label4) and the detail of
// one fee ("Detalle"); the page's toolbar ToolbarHonorarios acts on them. Each grid row and
// the detail are keyed by the fee's counter, so two fees of one concept are two fees: the
// detail holds the fee it shows (0 for a new one) and a save writes that fee or adds one and
// then holds the stored fee. Any change of the detail marks the window's unsaved changes;
// opening, saving, a new fee and Esc clear the mark.
#include "billing/clients/windows/paginacliente.h"
#include "billing/data/versionfila.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QEvent;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolBar;

namespace billing {

class ControlPestanas;
struct HonorarioEnLista;

class PaginaHonorarios : public PaginaCliente, public RecargaHonorarios {
public:
    PaginaHonorarios(AnfitrionClientes &ventana, QWidget *pagina);
    ~PaginaHonorarios() override;

    // The page's procedures.
    void CargarPestanaHonorarios();
    void CargarHonorarios();
    void DimensionarFlexHonorarios();
    void ActualizarFlexHonorarios();
    void CargarComboHonorarios();
    void NuevoHonorario();
    void EditarHonorario();
    void LeerCamposHonorarios();
    // The pending accrual code from the options (reglasdevengo.h).
    void GrabarDevengosHonorarios();
    void GrabarHonorario();
    void EliminarHonorario();
    void ToolbarHonorarios_ButtonClick(const QString &clave);
    void Flex_DblClick();
    void CmdConcepto_Click();
    void Command2_Click();
    void Option_Click(int opcion); // 1 to 7
    void Combo1_Click();

    // The fee the detail holds (0: a new one) and the pending accrual code.
    qint64 HonorarioDelDetalle() const { return idHonorario_; }
    QString DevengoPendiente() const { return pendiente_; }
    // The option selected, 1 to 7.
    int OpcionSeleccionada() const;
    bool FocoEnConcepto() const { return focoEnConcepto_; }

    // PaginaCliente
    void Cargar() override { CargarPestanaHonorarios(); }
    void Restablecer() override;
    void Grabar() override { GrabarHonorario(); }
    void Nuevo() override { NuevoHonorario(); }
    void Eliminar() override { EliminarHonorario(); }
    std::vector<FilaTecla> Teclas() override;
    QWidget *BarraPestana() override;
    void Disponer(const MedidasVentana &m) override;
    // The client's fees read again into the grid, without leaving the detail.
    void RecargarHonorarios() override;

    // Controls, under the names the window gives them.
    ControlPestanas *SSTabHonorarios = nullptr;
    QToolBar *ToolbarHonorarios = nullptr;
    QTableWidget *Flex = nullptr;
    QLabel *Label4 = nullptr;  // the list's caption
    QLabel *Label3 = nullptr;  // the detail's heading
    QLabel *Label15 = nullptr; // " Cuantificación"
    QLabel *Label16 = nullptr; // " Periodicidad"
    QLineEdit *TxtConcepto = nullptr;
    QPushButton *CmdConcepto = nullptr;
    QLabel *LblCon = nullptr;
    QLineEdit *txtImporte = nullptr;
    QCheckBox *Check5 = nullptr;     // "Es un suplido"
    QCheckBox *ChkUnitario = nullptr; // "Importe por unidades"
    QLineEdit *Text2 = nullptr;      // the unit key
    QPushButton *Command2 = nullptr;
    QGroupBox *FrameDevengo = nullptr;
    std::array<QRadioButton *, 7> Option{}; // Option1 .. Option7
    QComboBox *Combo1 = nullptr;

    static constexpr int kLista = 0, kDetalle = 1;

private:
    void construir(QWidget *pagina);
    QAction *boton(const QString &clave) const;
    bool filtrar(QObject *objeto, QEvent *evento);
    void mostrarLista();
    void cambio();
    // The fee of the grid's current row (0 for none).
    qint64 honorarioDeFila() const;
    void vaciarDetalle();
    // The detail filled with the stored fee of the counter (nothing when it is gone).
    void mostrarHonorario(qint64 id);
    // The grid and its caption from the fees read (ActualizarFlexHonorarios without showing
    // "Lista"); an empty list shows its one empty row, not selected.
    void llenarFlex();
    void ponerAnchoColumna(int columna, int twips);

    AnfitrionClientes &ventana_;
    std::vector<HonorarioEnLista> honorarios_;
    std::array<int, 5> anchos_{}; // the grid's column widths in twips
    qint64 idHonorario_ = 0;
    VersionFila version_; // of the fee the detail holds, as it was read
    QString pendiente_;
    bool focoEnConcepto_ = false;
    int rellenando_ = 0; // the program fills the detail: no change to mark
    std::unique_ptr<QObject> filtro_;
};

} // namespace billing
