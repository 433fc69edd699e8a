#pragma once
#include "billing/widgets/listview.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace billing {

// The shared picker window: lists the rows of a catalogue, filters them as the user types
// in its quick-search box, sorts them by a clicked heading and keeps the chosen row's code
// and description after it closes, until the next fill.
class frmSelector : public QDialog {
    Q_OBJECT
public:
    // The one window of the program, created on first use.
    static frmSelector &instancia();

    explicit frmSelector(QWidget *parent = nullptr);

    // Fills the window for one use from a SELECT on the main database: the first field is
    // the code, the second the description. `cabeceras` and `anchos` (twips) are joined by
    // "|". With `seisDigitos` a whole-number code shows with at least six digits. Errors of
    // the database reach the caller.
    void CargarLV(const QString &titulo, const QString &select, const QString &cabeceras,
                  const QString &anchos, bool seisDigitos);
    // The same from rows already read: each row holds the fields' texts ("" for null).
    void CargarFilas(const QString &titulo, const QList<QStringList> &filas,
                     const QString &cabeceras, const QString &anchos, bool seisDigitos);

    // Takes the selected row as the result and closes the window.
    void AsignarYSalir();

    QString CodigoSeleccionado() const { return codigo_; }
    QString DescripcionSeleccionada() const { return descripcion_; }

    ListView *Lv;
    ListView *ListView1; // every row of the fill, never shown: the source of the quick search
    QLineEdit *TxtBusqueda;
    QLabel *lblTitulo;
    QPushButton *CmdAplicar;
    QPushButton *CmdSalir;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void empezarCarga(const QString &titulo, const QString &cabeceras, const QString &anchos);
    void busquedaRapida();
    void ordenarPorColumna(int columna);
    static void copiarFilas(const ListView *desde, ListView *hasta);

    QString codigo_;
    QString descripcion_;
};

} // namespace billing
