#pragma once
// A record window on the frame of controladorregistros.h, built whole: the header strip
// (PicCabeza1, whose logo the window gives), the left column (PICIzquierda) with the action labels (PanelXP1) and the
// "Detalles" panel (PanelXP2), and the two-tab control (SSTab1) whose list tab holds the list,
// its search box and the magnifier; the controller drives them and the layout of
// disposicionregistros.h follows the window's size. The window adds its list columns and its
// detail fields (on PaginaDetalle()), then finishes the frame with its hooks:
//
//   FrmObligaciones::FrmObligaciones(QWidget *parent)
//       : VentanaRegistros({MarcoRegistros::Obligaciones, "Obligaciones genéricas", ...}, parent)
//   {
//       ListView1->addColumn(...);
//       txtObligacion = new QLineEdit(PaginaDetalle());
//       GanchosRegistros g; ...
//       Iniciar(std::move(g), [this](int ancho, int alto) { ...the detail's widths... });
//       connect(txtObligacion, &QLineEdit::textChanged, &Controlador(), &ControladorRegistros::CampoCambiado);
//       Controlador().LlenarLista();
//   }
#include "billing/widgets/controladorregistros.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace billing {

class ListView;
class PanelAcciones;
class PanelDetalles;
class PicCabeza;
struct DisposicionRegistros;

class VentanaRegistros : public QWidget {
    Q_OBJECT
public:
    // What tells one window from another before its own controls.
    struct Diseno {
        MarcoRegistros marco;
        QString titulo;         // of the header strip
        QString subtitulo;
        QString pestanaLista;   // captions of the two tabs, blanks kept
        QString pestanaDetalle;
    };

    VentanaRegistros(const Diseno &diseno, QWidget *parent = nullptr);
    ~VentanaRegistros() override;

    ControladorRegistros &Controlador() const { return *controlador_; }
    QWidget *PaginaLista() const;
    QWidget *PaginaDetalle() const;

    PicCabeza *PicCabeza1;
    QWidget *PICIzquierda;
    PanelAcciones *PanelXP1;
    PanelDetalles *PanelXP2;
    QTabWidget *SSTab1;
    ListView *ListView1;
    QLineEdit *TxtBusqueda;
    QLabel *verLupa;

protected:
    // The controller over the window's hooks and the layout with the detail's rule (given the
    // tab control's width and height in twips); the window opens at its minimum size.
    void Iniciar(GanchosRegistros ganchos, std::function<void(int ancho, int alto)> detalle);
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Resize();

    MarcoRegistros marco_;
    ControladorRegistros *controlador_ = nullptr;
    std::unique_ptr<DisposicionRegistros> disposicion_;
    bool disponiendo_ = false;
};

} // namespace billing
