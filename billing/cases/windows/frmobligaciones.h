#pragma once
// The catalogue of obligations: a child window of the main window on the record-window frame
// (header, action labels, "Detalles" panel, list and detail tabs) over OBLIGACIONES.
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace billing {

class ControladorRegistros;
class ListView;
class PanelAcciones;
class PanelDetalles;
class PicCabeza;
struct DisposicionRegistros;

class FrmObligaciones : public QWidget {
    Q_OBJECT
public:
    explicit FrmObligaciones(QWidget *parent = nullptr);
    ~FrmObligaciones() override;

    ControladorRegistros &Controlador() const { return *controlador_; }

    // Controls, under the names the window gives them.
    PicCabeza *PicCabeza1;
    QWidget *PICIzquierda;
    PanelAcciones *PanelXP1;
    PanelDetalles *PanelXP2;
    QTabWidget *SSTab1;
    ListView *ListView1;
    QLineEdit *TxtBusqueda;
    QLabel *verLupa;
    QLabel *gradiente1;
    QLabel *lbldescrip;
    QLineEdit *txtObligacion;
    QLabel *lblAyuda;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();

    ControladorRegistros *controlador_ = nullptr;
    std::unique_ptr<DisposicionRegistros> disposicion_;
    bool disponiendo_ = false;
};

} // namespace billing
