#pragma once
// The issued invoices of a year grouped by client: a grey bold group row per client name with
// the total of its bases, followed by a row per invoice (number, date, base); groups collapse
// and expand by a double click or all at once from the toolbar, and "Abrir ficha" makes the
// selected invoice's client the current client and closes. Shown modally by the issued
// invoices' "Agrupar", which hands it its statement:
//
//   AbrirVentanaComo<VentanaFacturasAgrupadas>(kFrmFlex3, Apertura::Modal, this,
//       [&](VentanaFacturasAgrupadas &v) { v.setConsulta(ConsultaAgrupadaPorCliente(2024)); });
//
// The grid is addressed as the flexible grid it stands for: row 0 the headings, column 0 the
// group markers (the table's fixed vertical header), rows and columns from 1 the cells.
#include "billing/invoices/windows/ventanafacturasagrupadas.h"

#include <QWidget>

class QAction;
class QLabel;
class QTableWidget;
class QToolBar;

namespace billing {

class FrmFlex3 : public QWidget, public VentanaFacturasAgrupadas {
    Q_OBJECT
public:
    explicit FrmFlex3(QWidget *parent = nullptr);
    ~FrmFlex3() override;

    // The statement the next fill runs (read-only, on the main database file).
    void setConsulta(const QString &select) override { consulta_ = select; }
    QString consulta() const { return consulta_; }

    // Fills the grid anew from the statement; with no row (or a statement that cannot run)
    // "No existen registros a procesar" and the window closes. Runs at every showing and
    // activation, never inside itself.
    void Llenar();
    // The toolbar's keys: "COMPRIMIR", "DESCOMPRIMIR", "FICHA", "SALIR" (in any case).
    void Toolbar2_ButtonClick(const QString &clave);
    void ComprimirGrupos();
    void DescomprimirGrupos();
    void AbrirFicha();
    void CerrarPantalla();
    // A double click on flexible-grid row `fila` (0 the headings).
    void fg3_DblClick(int fila);
    void AjustarControles();

    // The grid as a flexible grid.
    int Rows() const;
    QString TextMatrix(int fila, int columna) const;
    int RowSel() const; // the current row, 0 when none
    void setRow(int fila);
    bool Oculta(int fila) const;
    bool EsGrupo(int fila) const;
    // The width of column `columna` in twips (0 for the markers' column).
    int ColWidth(int columna) const;

    QWidget *Toolbar1;
    QToolBar *Toolbar2;
    QWidget *Picture2;
    QLabel *Label1;
    QTableWidget *fg3;
    QAction *boton(const QString &clave) const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fg3_Click();
    void ponerMarca(int fila, const QString &marca);
    void mostrarDetalles(int grupo, bool ver);
    // Every group expanded (markers "-") or collapsed ("+"), and the two buttons swapped.
    void abrirTodos(bool abiertos);

    QString consulta_;
    bool llenando_ = false;
    bool cerrando_ = false;
};

} // namespace billing
