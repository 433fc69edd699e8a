#pragma once
// The journal-entry window: a range of invoices of the working year becomes a journal entry
// (generadorasiento.h) that the user looks at, corrects line by line, filters, exports as the
// accounting import file or a workbook, or prints (exportacionasiento.h). A child window of the
// main window on the record-window frame's header and action labels.
#include "billing/remittances/anfitrioninforme.h"
#include "billing/remittances/modeloasiento.h"

#include <QWidget>
#include <array>
#include <map>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace billing {

class AccionesPrograma;
class EtiquetaBoton;
class ListView;
class PanelTitulado;
class PicCabeza;

class FrmAsientoContable : public QWidget, private AnfitrionInforme {
    Q_OBJECT
public:
    // The list columns' widths in twips ("Descripción" is worked out, "orden" hidden).
    static constexpr std::array<int, Apunte::kColumnas> kAnchos{1058, 1411, 1587, 441, 441, 441, 441,
                                                                 3000, 1764, 1764, 1764, 0};

    explicit FrmAsientoContable(QWidget *parent = nullptr);
    ~FrmAsientoContable() override;

    const ModeloAsiento &Modelo() const { return modelo_; }

    // The window's procedures, under their names.
    void Form_Activate();
    void lbl_cmd_Click(int indice);
    void CmdListaFactura_Click(int indice);
    void Combo1_Click();
    void CargarApunte();          // double click, Enter on the list, the "Apunte" tab
    void Command1_Click();        // "Actualizar apunte"
    void RecalcularSumas();
    void FiltrarPorSeleccion();
    void QuitarFiltroPorSeleccion();
    void ListView2_MouseUp(Qt::MouseButton boton, const QPoint &posicion);
    // The column under `XUltimoClic` (0-based); -1 right of the last one.
    int ColumnaBajoClic() const;

    // Controls, under the names the window gives them.
    PicCabeza *Cabecera;
    QLabel *Label24;
    PanelTitulado *PanelSeleccion, *PanelOpciones, *PanelInformacion;
    std::map<int, QLineEdit *> txt;            // 0 and 1
    std::array<QPushButton *, 2> CmdListaFactura{};
    QDateEdit *DTPicker1;
    QComboBox *Combo1;
    AccionesPrograma *Acciones;                // lbl_cmd(0) to lbl_cmd(5)
    EtiquetaBoton *lbl_cmd(int indice) const;
    QLabel *Label22, *Label23, *lblSumDebe, *lblSumHaber, *lblSumDif;
    QTabWidget *SSTab1;
    ListView *ListView2;
    std::array<QLineEdit *, 10> Text1{};
    QPushButton *Command1;
    QLabel *Image3;
    QMenu *mnu_popup;
    QAction *mnu_filtrar_por, *mnu_quitar_filtro;

    QString FormatoActual;
    int XUltimoClic = 0;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void MostrarInforme() override;
    void Form_Resize();
    void SSTab1_Click(int nueva);
    void GenerarAsientoContable();
    void MostrarLista();
    void mostrarSumas(const SumasAsiento &s);

    ModeloAsiento modelo_;
    int pestanaAnterior_ = 0;
    bool cambiandoPestana_ = false;
    bool activando_ = false;
};

} // namespace billing
