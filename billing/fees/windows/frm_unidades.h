#pragma once
// The unit register: a child window of the main window on the record-window frame (header,
// action labels, "Detalles" panel, list and detail tabs) over the unit counts of every
// client, on the unit model shared with the client window's units page (modelounidades.h).
// Each command opens a new window. The sixth action label, "Importar", reads counts from a
// file (importacionunidades.h) and reports the lines imported and those left out.
#include "billing/widgets/ventanaregistros.h"

#include <memory>

class QLabel;

namespace billing {

class EtiquetaBoton;
class ModeloUnidades;

class Frm_Unidades : public VentanaRegistros {
    Q_OBJECT
public:
    explicit Frm_Unidades(QWidget *parent = nullptr);
    ~Frm_Unidades() override;

    // The public procedures of the window.
    void LlenarListaUnidades();
    void GrabarCambiosUnidades();
    void ImportarUnidades();
    ModeloUnidades &Modelo() const { return *modelo_; }

    static constexpr int kImportar = 5; // the action label's index

    // Controls, under the names the window gives them.
    QLabel *lbl_info;  // the count, in PanelXP2
    QLabel *lblFiltro; // the search applied, in PanelXP2
    EtiquetaBoton *LblMenuImportar;

private:
    std::unique_ptr<ModeloUnidades> modelo_;
};

} // namespace billing
