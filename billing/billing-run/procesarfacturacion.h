#pragma once
// The billing run: the pending delivery notes of the chosen clients and dates, with the fees
// that fall due in the chosen month, become numbered invoices. Until the user confirms a
// printed run it writes nothing to the main database (BdPrincipal): what it computes lives in
// memory and in the invoice report (INFORMES of "TEMPORAL.MDB", outside any transaction of
// the main database), so other workstations save as usual while its print dialog and its
// question wait. Once confirmed it takes the write lock, finds again that nobody took its
// invoice numbers and that the notes, payments on account and unit counts it used are as it
// read them (otherwise it writes nothing and says so), and writes everything in one
// transaction, committed in the seconds that takes. Screen output, pre-billing, Cancel and
// every failure write nothing.
//
//   EntradaFacturacion e;            // what the billing window holds, as typed
//   e.Text[4] = "101"; e.Text[5] = "31/01/2026"; e.salida = SalidaFacturacion::Impresora;
//   ProcesarFacturacion(e, informes, anfitrion).Ejecutar();
//
// Boxes, the clock and the report viewer are the injectable services of platform/ui and
// SalidaInformes; the window behind the run is an AnfitrionFacturacion.
//
// A run that can be saved asks first when the office's name or tax identifier is missing in
// the settings, and when the fees of its month were billed already to some of its clients;
// "No" stops it before anything changes. What it still owes to the disk after its commit
// (e-mail copies, archive images, the copies and electronic invoices written before it) is
// recorded in its transaction and written after it (ficherospendientes.h); what an earlier
// run left owing is written before anything else.
#include "billing/billing-run/importesfactura.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace billing {

enum class ClaseFichero;

// What a run produces: the invoices in the viewer (nothing saved), printed and saved, or
// shown, saved and written as electronic invoices.
enum class SalidaFacturacion { Pantalla, Impresora, EFactura };

// The billing window's values when the run starts, as typed.
struct EntradaFacturacion {
    // Fields 0 to 7: first and last client, first and last delivery-note date, first invoice
    // number, invoice date, copies, series.
    std::array<QString, 8> Text;
    bool Option2 = false;   // "Un bloque" (otherwise "Todos")
    bool Option3 = true;    // "Todos los pendientes" (otherwise the dates of fields 2 and 3)
    bool Option5 = false;   // "Archivo por factura" (otherwise "Archivo por período")
    bool chkFichero = true; // "Grabar copia"
    SalidaFacturacion salida = SalidaFacturacion::Pantalla;
    QString Combo1 = QStringLiteral("Ninguno"); // the month of fees, or "Ninguno"
    bool EsPrefacturacion = false;
};

// The report viewer as the run uses it: produces the report request in force
// (common/peticioninforme.h) as its InformeModo says (1 a PDF file, 3 shown until the user
// closes it, 4 printed) and returns when that is done. Failures are thrown (report::Error).
class SalidaInformes {
public:
    virtual ~SalidaInformes() = default;
    virtual void Solicitar() = 0;
};

// The points a run passes, in their order; the per-invoice ones once for each invoice.
enum class PuntoFacturacion {
    Iniciado,        // the report rows of the last run deleted; nothing written to the main database
    FacturaHecha,    // an invoice made (its report rows), its PDF copy or electronic invoice not yet
    CopiaEscrita,    // an invoice's PDF copy written under its temporary name
    EFacturaEscrita, // an invoice's electronic invoice written under its temporary name
    SalidaHecha,     // the invoices printed or shown
    AntesDeGrabar,   // confirmed; the write lock and the writing come next
    FacturaGrabada,  // an invoice's rows written in the transaction, not committed yet
    Grabado,         // committed; no file put in place yet
    EmailEscrito,    // an invoice's e-mail file in place
    ImagenArchivada, // an invoice's archive image in place
    Colocados,       // the PDF copies and electronic invoices in place
    Terminado,       // every file written, before the last box
};

// The window the run belongs to.
class AnfitrionFacturacion {
public:
    virtual ~AnfitrionFacturacion() = default;
    // The progress bar from 1 to `maximo`, at 1, and the status label with `estado`.
    virtual void MostrarProgreso(int maximo, const QString &estado) { (void)maximo, (void)estado; }
    virtual void AvanzarProgreso(int valor) { (void)valor; }
    virtual void OcultarProgreso() {}
    // The focus goes to "Cerrar".
    virtual void EnfocarCerrar() {}
    // The first-number field receives the next free number.
    virtual void PonerSiguienteNumero(const QString &numero) { (void)numero; }
    // The parent of the run's boxes.
    virtual QWidget *Ventana() { return nullptr; }
    // The run has reached `punto` (a test may stop it there).
    virtual void Punto(PuntoFacturacion punto) { (void)punto; }
};

// One client to invoice, as the selection sums its notes.
struct FilaResumen {
    qint64 IdCliente = 0;
    db::Money SumaDeImporte;
    int CuentaAlbaranes = 0;
    QString Remesa;
    bool sinRetencion = false; // the withholding exemption ("Sin retención", column SinIVA)
    bool sinIva = false;       // the VAT exemption ("Sin IVA", column SinIRPF)
    db::Money SumaSuplidos; // the supplied lines with their sign inverted
};

// One delivery note of an invoice, as the work table holds it.
struct LineaFactura {
    qint64 IdAlbaran = 0;
    QDate Fecha;
    QString Texto;
    std::optional<db::Money> Importe;
    bool Suplido = false;
    std::optional<QString> Tipo;  // "H" for a fee line; none for a hand-written note
    std::optional<QString> ORDEN; // the line's place among those of its kind
};

// An invoice the run made, with what the later steps of the run read of it.
struct FacturaProceso {
    qint32 numero = 0;
    qint64 IdCliente = 0;
    ImportesFactura importes;
    QString nombre; // the client's name and tax identifier
    QString cif;
    bool cifNulo = false; // the identifier's column holds no value
    bool girar = false;
    bool porEmail = false;
    bool existeCliente = false;
    std::vector<LineaFactura> lineas; // in IdAlbaran order
};

// The stored form of a series: in capitals, one blank after it, cut to three characters;
// no series is one blank (" b" gives "B ", "ABCD" gives "ABC").
QString SerieGrabada(const QString &serie);

class ProcesarFacturacion {
public:
    ProcesarFacturacion(EntradaFacturacion entrada, SalidaInformes &informes,
                        AnfitrionFacturacion &anfitrion);
    virtual ~ProcesarFacturacion();

    // How a run ended.
    enum class Fin {
        NoIniciado,    // not run yet
        Rechazado,     // refused: series, template, or invoice numbers (rolled back)
        Detenido,      // the user stopped it at a question before it began: nothing changed
        SinEsquema,    // electronic output without "efactura.xsd"
        Pantalla,      // screen output: rolled back
        Prefacturacion,// pre-billing: rolled back
        Cancelado,     // the user cancelled at the question: rolled back
        Grabado,       // committed
        Error,         // a failure, shown; rolled back
    };

    void Ejecutar();

    Fin fin() const { return fin_; }
    // The clients of the selection, in client order (after a run).
    const std::vector<FilaResumen> &Resumen() const { return resumen_; }
    // The VAT and withholding rates of the settings, to four decimals (a missing VAT setting
    // is kTipoIVAPorDefecto, a missing withholding 0).
    db::Money TipoIVA() const { return tipoIva_; }
    db::Money TipoIRPF() const { return tipoIrpf_; }
    // Fee lines first on the invoices ([PRIMERAIMPRESION] HONORARIOS = 1).
    bool HonorariosPrimero() const { return honorariosPrimero_; }
    // The invoices of the run, in client order.
    const std::vector<FacturaProceso> &Facturas() const { return facturas_; }

protected:
    // The end of the run, after the invoices are made: output, confirmation, commit or
    // rollback, the PDF files. Failures it throws are the run's failures.
    virtual void Completar();
    // The writing, once confirmed: the write lock taken, the checks made again, every row
    // written and committed. A change by another workstation (refused, told) and a failure
    // (shown) write nothing (false).
    bool Grabar();
    // Rolls the transaction back; the run's files are not put in place.
    void Deshacer();

private:
    struct Estado;
    bool Admitido();
    // The questions before a run that can be saved; false when the user stops it.
    bool Confirmado();
    // The working year of the settings (the current year for 0); 0 when it is no year of
    // four digits.
    int Ejercicio() const;
    // What earlier saved runs still owe to the disk, written with its box.
    void CompletarAnteriores();
    void Preparar();
    bool NumeracionAdmitida();
    // The first invoice of the run's numbers its series holds already ("La factura 7 de la
    // serie A ya existe"); "" when none.
    QString NumeroOcupado() const;
    // Under the write lock: what another workstation changed of what the run read ("" when
    // nothing); `ajenos` receives the notes the selection takes now that the run did not.
    QString Cambio(std::set<qint64> &ajenos) const;
    void Escribir(const std::set<qint64> &ajenos);
    // Deletes what killed runs left in the run's folders; with the write lock held.
    void BorrarRestos();
    void Facturar();
    void FacturarCliente(const FilaResumen &fila, std::vector<LineaFactura> lineas);
    void FilasInforme(const FacturaProceso &factura, const std::vector<LineaFactura> &lineas,
                      const db::Row *cliente);
    // The report request of the invoices: the rows `sql` selects (all with ""), in `modo`.
    void PeticionFacturas(const QString &sql, qint32 modo);
    void CopiaFactura(const FacturaProceso &factura);
    void EFactura(const FacturaProceso &factura);
    void SalidaFacturas();
    void InformePrefacturacion();
    // In the transaction: a file the saved run will owe to the disk, and the e-mail copy and
    // archive image of an invoice.
    void AnotarFichero(ClaseFichero clase, const QString &definitivo, const FacturaProceso &factura);
    void AnotarFicheros(const FacturaProceso &factura);
    void Cerrar();
    void MostrarError(std::exception_ptr fallo);
    QString Ini(const QString &seccion, const QString &clave, const QString &defecto = {}) const;

    EntradaFacturacion entrada_;
    SalidaInformes &informes_;
    AnfitrionFacturacion &anfitrion_;
    std::unique_ptr<Estado> estado_;
    Fin fin_ = Fin::NoIniciado;
    std::vector<FilaResumen> resumen_;
    std::vector<FacturaProceso> facturas_;
    db::Money tipoIva_;
    db::Money tipoIrpf_;
    bool honorariosPrimero_ = false;
};

} // namespace billing
