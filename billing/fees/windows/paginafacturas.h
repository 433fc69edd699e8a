#pragma once
// Page 8 of the client window, "  Facturas": the invoices issued to the client shown in one of
// five years (the year tabs, captioned by the window's load with the working year and the four
// before it), with their amounts and total, a mark on each invoice whose PDF image is in that
// year's archive folder, and that image opened with its default program on a double click.
// The image is found by reading the names of the folder, listed once per fill, for the
// invoice's own series, number and date and the tax identifier on the record as it stands
// (facturascliente.h). The chart button opens the client's sales chart of seven years through
// the window registry ("frmGrafico") and stays disabled while no chart window is registered.
// The page only reads; database failures are shown with their description and number.
#include "billing/clients/windows/paginacliente.h"
#include "billing/fees/facturascliente.h"

#include <vector>

class QLabel;
class QPushButton;
class QTabBar;

namespace billing {

class ListView;

class PaginaFacturas : public PaginaCliente {
public:
    PaginaFacturas(AnfitrionClientes &ventana, QWidget *pagina);

    // The page's procedures.
    void CargarFacturas();
    void ListViewFacturas_DblClick();
    void ListViewFacturas_ColumnClick(int columna);
    void cmdGrafico_Click();

    // PaginaCliente
    void Cargar() override { CargarFacturas(); }
    void AlEntrar() override;
    void Restablecer() override;
    void AlDecidirEstado(EstadoCarga estado) override;
    // The new working year's tabs, with the client's invoices of that year.
    bool AlCambiarEjercicio() override;
    void Disponer(const MedidasVentana &m) override;

    // Controls, under the names the window gives them.
    QTabBar *SSTabFacturas = nullptr; // the five year tabs
    QWidget *PictureFacturas = nullptr;
    QLabel *Label14 = nullptr;
    ListView *ListViewFacturas = nullptr;
    QPushButton *cmdGrafico = nullptr;

    static inline const QString kConsejoArchivada =
        QStringLiteral("Dispone de documento archivado. Haga doble click para abrirlo");

private:
    void construir(QWidget *pagina);
    // The year tabs: the working year and the four before it, the first selected.
    void ponerEjercicios();
    int anioSeleccionado() const;
    // The record's fields as they stand on screen: the name (1) and the tax identifier (6).
    QString textoFicha(int indice) const;
    bool manejar(const std::function<void()> &paso);

    AnfitrionClientes &ventana_;
    std::vector<FacturaCliente> facturas_; // the listed invoices, by the index each item keeps
    int anioListado_ = 0;
    int cargando_ = 0;
};

} // namespace billing
