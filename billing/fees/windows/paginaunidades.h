#pragma once
// Page 9 of the client window, " Unidades": the unit counts of the client shown, the rows
// whose link code is one of the client's link codes (the record's link-code field, codes
// separated by commas), with a list ("Lista") searched as it is typed and the detail of one
// row ("Detalle"), on the unit model shared with the unit register (modelounidades.h). The
// page's toolbar ToolbarUnidades (NUEVO, ELIMINAR, GRABAR) and the window's "GRABAR" follow
// the detail's changes. A new row proposes the client's first link code; a client without
// one gets its code in six digits first, and the record is saved before the row is opened.
#include "billing/clients/windows/paginacliente.h"

#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace billing {

class BarraRegistro;
class ControladorRegistros;
class ListView;
class ModeloUnidades;

class PaginaUnidades : public PaginaCliente {
public:
    PaginaUnidades(AnfitrionClientes &ventana, QWidget *pagina);
    ~PaginaUnidades() override;

    // The page's procedures.
    void LlenarListaUnidades();
    void GrabarCambiosUnidades();
    void NuevaUnidad();
    void EliminarUnidad();
    void ToolbarUnidades_ButtonClick(const QString &clave);
    ModeloUnidades &Modelo() const { return *modelo_; }

    // PaginaCliente
    void AlEntrar() override;
    void Grabar() override { GrabarCambiosUnidades(); }
    std::vector<FilaTecla> Teclas() override;
    QWidget *BarraPestana() override;
    void Disponer(const MedidasVentana &m) override;

    // Controls, under the names the window gives them.
    QToolBar *ToolbarUnidades = nullptr;
    QTabWidget *SSTabUnidades = nullptr;
    QLabel *Label18 = nullptr; // the list's heading
    ListView *ListViewUnidades = nullptr;
    QLineEdit *TxtBusquedaListViewUnidades = nullptr;
    QLabel *verLupa = nullptr;
    QLabel *Label21 = nullptr; // the detail's heading

private:
    // The record's link-code field and code field (empty without a record page).
    QString campoFicha(int indice) const;

    AnfitrionClientes &ventana_;
    std::unique_ptr<ModeloUnidades> modelo_;
    std::unique_ptr<BarraRegistro> mandos_;
    ControladorRegistros *controlador_ = nullptr;
};

} // namespace billing
