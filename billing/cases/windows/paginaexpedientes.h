#pragma once
// Page 7 of the client window ("  Expdtes.  "): the client's case files. Its own toolbar
// `ToolEx` and the tab control `sstab1Expe` with the list ("  Lista ": `Label13`, `LvEx`, the
// find box `TxtBusquedaEx`) and the detail of one case file ("  Detalle ": DetalleExpediente).
// The list and its tabs run on the record pages' controller (ExpedientesCliente row); the
// window's frame routes its toolbar, its keys and its load here.
//
// Entering the detail needs a selected row or a new case file: with neither the list stays
// (the detail would show whatever case file was on display before, maybe another client's).
// Every load of a client, every page change and every new-client state drop the detail's
// edits and show the list (the frame has asked about them already); a client being entered
// lists nothing.
#include "billing/cases/windows/detalleexpediente.h"
#include "billing/clients/windows/paginacliente.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace billing {

class BarraRegistro;
class ControladorRegistros;
class ListView;

class PaginaExpedientes : public PaginaCliente, public AnfitrionExpedientes {
public:
    PaginaExpedientes(AnfitrionClientes &ventana, QWidget *pagina);
    ~PaginaExpedientes() override;

    // The page's procedures.
    void CargarExpedientesCliente();
    void NuevoExpediente();
    void EliminarExpediente();
    void BuscarSiguienteExpediente();
    // "IMPORTAR": a template applied to the client shown (refused for a client not stored
    // yet); the new case file is listed, selected and made current.
    void ImportarPlantillaExpediente();
    void ToolEx_ButtonClick(const QString &clave);
    DetalleExpediente &Detalle() const { return *detalle_; }
    ControladorRegistros &Controlador() override { return *controlador_; }

    // PaginaCliente
    void Cargar() override { CargarExpedientesCliente(); }
    void Restablecer() override;
    void Grabar() override;
    void Nuevo() override { NuevoExpediente(); }
    void Eliminar() override { EliminarExpediente(); }
    std::vector<FilaTecla> Teclas() override;
    QWidget *BarraPestana() override;
    void AlDecidirEstado(EstadoCarga estado) override;
    void Disponer(const MedidasVentana &m) override;

    // AnfitrionExpedientes
    QWidget *Ventana() override;
    qint32 ClienteExpedientes() const override;

    // Controls.
    QToolBar *ToolEx;
    QTabWidget *sstab1Expe;
    QLabel *Label13;
    ListView *LvEx;
    QLineEdit *TxtBusquedaEx;
    QLabel *lblcadena; // the window's status label of the next-match searches
    QAction *boton(const QString &clave) const;

private:
    AnfitrionClientes &ventana_;
    ControladorRegistros *controlador_ = nullptr;
    std::unique_ptr<BarraRegistro> mandos_;
    DetalleExpediente *detalle_ = nullptr;
};

} // namespace billing
