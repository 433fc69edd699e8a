#pragma once
// The report viewer: one window per report request (peticioninforme.h). While it loads it
// opens the request's template, points it at the request's database and query, passes the
// three texts {@Usuario}, {@TituloInforme} and {@DetalleInforme}, and then exports, prints
// or shows the report as InformeModo says.
//
//   InformeTitulo = "Albaranes"; InformeSubtitulo = ...; InformeBaseDatos = RutaBaseDatos;
//   InformeSQL = ""; InformeFichero = "9Fac0003.rpt"; InformeModo = ModoPantalla;
//   SolicitarInforme(NombreDespacho, this);   // returns once the viewer has closed
#include "common/peticioninforme.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace report {
class PreviewWidget;
class Report;
} // namespace report

// How a program's viewer loads.
struct OpcionesVisor {
    // Text of {@Usuario}: the office name in the billing program, the mail user in the
    // e-mail sender.
    QString usuario;
    // A missing template is told to the user ("El informe que desea mostrar no tiene el
    // reporter en el directorio") and the window shows empty; false lets the engine's error
    // reach the requester.
    bool avisarSinPlantilla = true;
    // Before the output, the fourth area of the report may break across pages unless
    // InformeMantenerArea4 is true.
    bool ajustarInforme = true;

    // The billing program's viewer.
    static OpcionesVisor facturacion(const QString &nombreDespacho) { return {nombreDespacho, true, true}; }
    // The e-mail sender's viewer: no missing-template message, no adjustment.
    static OpcionesVisor correo(const QString &usuarioCorreo) { return {usuarioCorreo, false, false}; }
};

// Milliseconds the viewer waits, letting windows repaint, before it shows a report on
// screen (counted from the start of its load).
inline int EsperaVisorMs = 2000;

class frmReporte : public QDialog {
    Q_OBJECT
public:
    explicit frmReporte(OpcionesVisor opciones, QWidget *parent = nullptr);
    ~frmReporte() override;

    // Loads the request in force and produces its output. Failures of the engine (a
    // template it cannot read, a database it cannot open, a statement it refuses, an
    // output that cannot be written or printed) are thrown as report::Error and stop the
    // load where they happen. The hourglass shows during the load and is restored on every
    // path.
    void Cargar();
    // Whether the window closed itself while loading (the export or print is done); such
    // a window is never shown.
    bool CerradoAlCargar() const { return cerrado_; }

    // The preview that fills the window.
    report::PreviewWidget *crViewer() const { return crViewer_; }
    // The report opened by the load; nullptr before it or when the template was missing.
    const report::Report *Informe() const { return informe_.get(); }

private:
    OpcionesVisor opciones_;
    report::PreviewWidget *crViewer_;
    std::unique_ptr<report::Report> informe_;
    bool cerrado_ = false;
};

// Requests a report with the request in force: creates a new viewer, loads it, shows it
// modally when it stays open, and releases it. Returns when the window has closed: at
// once for the modes that export or print. report::Error reaches the caller.
void SolicitarInforme(const OpcionesVisor &opciones, QWidget *padre = nullptr);
// The billing program's request: {@Usuario} is the office name.
inline void SolicitarInforme(const QString &nombreDespacho, QWidget *padre = nullptr)
{
    SolicitarInforme(OpcionesVisor::facturacion(nombreDespacho), padre);
}
