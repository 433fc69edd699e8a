#pragma once
// Page 4 of the client window, "  Notas  ": the client's invoice note (NotasFactura) in one
// text box. Any change of the text marks the page changed ("GRABAR" enabled); a load and a
// save clear the mark. A note that cannot be stored is said (description and number) and the
// mark stays, so that nothing claims a save that did not happen; one that cannot be read is
// said and leaves the box empty, the load clearing the mark as ever, so that leaving the page
// offers nothing to store over it.
#include "billing/clients/windows/paginacliente.h"
#include "billing/data/versionfila.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace billing {

class PaginaNotas : public PaginaCliente {
public:
    PaginaNotas(AnfitrionClientes &ventana, QWidget *pagina);

    QLabel *Label9 = nullptr;
    QPlainTextEdit *TxtNotas = nullptr;

    void LoadNotas() { CargarNotas(); }
    void CargarNotas();
    // False when the note was not stored.
    bool GrabarNotas();

    // PaginaCliente
    void Cargar() override { LoadNotas(); }
    void AlEntrar() override;
    void Grabar() override { GrabarNotas(); }
    void Disponer(const MedidasVentana &m) override;

private:
    AnfitrionClientes &ventana_;
    VersionFila version_; // the client's note as it was read; none when it could not be read
};

} // namespace billing
