#pragma once
// The documents linked to the client shown (a part of the record), on the second page,
// "  Documentos  ", of the documents tab control `stabDocumentos` that lies under the main tab
// control: the list LvDocumentos with each file's path, size and last-write date
// (TablaDocumentos), the caption "Documentos adjuntos del cliente: " with the client's name,
// and two image buttons that link a file chosen in the open-file dialog and remove the
// selected link (after a question; the file stays on disk). A double click opens the file
// with the program the system associates with it. The page can only be chosen while a
// stored client is shown: a new, unsaved client would link its files to code 0.
#include "billing/clients/windows/paginacliente.h"

class QLabel;
class QToolButton;
class QWidget;

namespace billing {

class ControlPestanas;
class ListView;

class ListaDocumentos : public ComplementoFicha {
public:
    // Builds its controls on the second page of `stabDocumentos`.
    ListaDocumentos(AnfitrionClientes &ventana, ControlPestanas *stabDocumentos);

    QLabel *lblDocumentosCliente = nullptr;
    ListView *LvDocumentos = nullptr;
    QToolButton *imgNuevaObserva = nullptr;
    QToolButton *imgEliminaObserva = nullptr;

    // The client's links, each with what can be read of its file now.
    void CargarLvDocumentos();
    void imgNuevaObserva_Click();
    void imgEliminaObserva_Click();
    void LvDocumentos_DblClick();

    // ComplementoFicha
    void AlLeerCampos(const db::Row &cliente) override;
    void AlDecidirEstado(EstadoCarga estado) override;
    void Cargar() override { CargarLvDocumentos(); }
    void Disponer(const MedidasVentana &m) override;

    // Texts of the design.
    static const QString TituloDialogo; // "Seleccion de fichero ..."
    static const QString FiltroDialogo; // every file, in Qt's form

private:
    AnfitrionClientes &ventana_;
    ControlPestanas *stab_;
};

} // namespace billing
