#pragma once
// The left panels of a record window: "Acciones del programa" with the action labels
// `LblMenu` (0 "Nuevo", 1 "Modificar", 2 "Eliminar", 3 "Grabar", and after a gap 4 "Salir"),
// each with its icon at its left, and "Detalles" with the filter in force (`lblFiltro`), the
// count (`lblregistros`) and the status of the next-match search (`lblcadena`).
//
//   auto *acciones = new PanelAcciones(PICIzquierda);     // caption panel of its own size
//   acciones->Acciones()  // AccionesPrograma: clicks by index, hover mark, enabled states
#include "billing/widgets/accionesprograma.h"
#include "billing/widgets/paneltitulado.h"

#include <QPixmap>
#include <vector>

class QLabel;

namespace billing {

// The small picture beside an action label.
QPixmap IconoAccion(AccionRegistro accion);
// The magnifier beside a search box (`verLupa`), `lado` pixels square.
QPixmap IconoLupa(int lado);
// The gradient strip behind the heading of a detail page (`gradiente1`, `Image3`); shown
// scaled to its label.
QPixmap FranjaDegradada();

class PanelAcciones : public PanelTitulado {
    Q_OBJECT
public:
    static constexpr int kAncho = 3225; // twips
    static constexpr int kAlto = 2340;

    explicit PanelAcciones(QWidget *parent = nullptr);

    AccionesPrograma &Acciones() { return acciones_; }
    // The label of an action, under the name the windows give it (LblMenu(i)).
    EtiquetaBoton *LblMenu(int indice) const { return acciones_.Etiqueta(indice); }
    QLabel *Icono(int indice) const { return iconos_.at(size_t(indice)); }

private:
    AccionesPrograma acciones_;
    std::vector<QLabel *> iconos_;
};

class PanelDetalles : public PanelTitulado {
    Q_OBJECT
public:
    static constexpr int kAlto = 1980; // twips

    explicit PanelDetalles(QWidget *parent = nullptr);

    QLabel *lblFiltro;
    QLabel *lblregistros;
    QLabel *lblcadena;
};

} // namespace billing
