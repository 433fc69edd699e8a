#pragma once
// Page 5 of the client window ("   Obligaciones  "): the catalogue obligations that apply to
// the client shown, each with an accrual code and a note. Its own toolbar `ToolObliga` and
// the tab control `StabObliga` with the list ("  Lista ": heading, `LvObliga`, the find box
// `TxtBusquedaObliga`) and the detail ("  Detalle ": the obligation and accrual-code fields,
// filled only by their pickers, and the note), on the record pages' controller
// (ObligacionesCliente row).
//
// The detail is saved for the client it was loaded for: every load of a client (and every
// page change) drops its edits and shows the list. A save names an obligation and an accrual
// code (else it is refused, saying what is missing) and a code that fits the column.
#include "billing/clients/windows/paginacliente.h"
#include "billing/data/versionfila.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace velnod {
class Velnod;
}

namespace billing {

class BarraRegistro;
class ControladorRegistros;
class ListView;

class PaginaObligaciones : public PaginaCliente {
public:
    PaginaObligaciones(AnfitrionClientes &ventana, QWidget *pagina);
    ~PaginaObligaciones() override;

    // The page's procedures.
    void CargarPestanaObligaciones();
    void NuevaObligacion();
    void EliminarObligacion();
    void EliminarObligacionesSeleccionadas();
    void GuardarRegistroObliga();
    void BuscarSiguienteObligacion();
    void ToolObliga_ButtonClick(const QString &clave);
    void cmdBuscarObligacion_Click();
    void cmdBuscarDevengo_Click();
    ControladorRegistros &Controlador() const { return *controlador_; }

    // PaginaCliente
    void Cargar() override { CargarPestanaObligaciones(); }
    void Restablecer() override;
    void Grabar() override { GuardarRegistroObliga(); }
    void Nuevo() override { NuevaObligacion(); }
    void Eliminar() override { EliminarObligacion(); }
    std::vector<FilaTecla> Teclas() override;
    QWidget *BarraPestana() override;
    void AlDecidirEstado(EstadoCarga estado) override;
    void Disponer(const MedidasVentana &m) override;

    // Controls.
    QToolBar *ToolObliga;
    QTabWidget *StabObliga;
    QLabel *Label10; // the list's heading
    ListView *LvObliga;
    QLineEdit *TxtBusquedaObliga;
    QFrame *fraDatosObliga;
    QLabel *lbldetalle;
    QLabel *Image1;
    QPushButton *cmdBuscarObligacion;
    QPushButton *cmdBuscarDevengo;
    std::array<velnod::Velnod *, 2> Velnod1obli{};
    QLabel *Label1_11; // " Notas:"
    QPlainTextEdit *txtobli2;
    QLabel *lblcadena;
    QAction *boton(const QString &clave) const;

private:
    // Empties the detail for a new obligation with its caption.
    void vaciar(const QString &caption);
    void ponerObligacion(std::optional<qint64> codigo, const QString &descripcion);
    void ponerDevengo(const QString &clave, const QString &texto);

    AnfitrionClientes &ventana_;
    ControladorRegistros *controlador_ = nullptr;
    std::unique_ptr<BarraRegistro> mandos_;
    // What the two fields show: the fields are too short for every code.
    std::optional<qint64> obligacion_;
    QString devengo_;
    VersionFila version_; // of the client obligation the detail shows, as it was read
};

} // namespace billing
