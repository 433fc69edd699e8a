#pragma once
// The remittance run ("Aceptar" of the remittance window) without its window: from the
// invoices of the working year it selects those charged to their clients' accounts, copies
// them into the work table FACTURAS, writes the Norma 19 file, reports the total, offers the
// list of receipts and offers to mark the invoices collected. Its questions and the report
// viewer go through the host (AnfitrionRemesa); its messages through the message-box service.
//
//   CamposRemesa campos = ...;            // the window's fields, as texts
//   ProcesoRemesa proceso(host);
//   proceso.Ejecutar(campos);             // campos comes back normalised
//
// Every receipt is checked before anything is written or emptied; a refused run, an
// unwritable file or a failing statement leaves no file, FACTURAS and Cobrada as they were.
// Typed values reach the statements as parameters.
#include "billing/remittances/anfitrioninforme.h"
#include "billing/remittances/ficheronorma19.h"
#include "billing/remittances/valornumerico.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace billing {

// The fields of the remittance window the run reads and normalises, as texts.
struct CamposRemesa {
    QString serie;            // txt(6)
    QString facturaInicial;   // txt(0)
    QString facturaFinal;     // txt(1)
    QString fechaConfeccion;  // txt(2), dd/mm/yyyy
    QString fechaCargo;       // txt(3)
    QString ordenante;        // txt(4)
    QString cif;              // txt(5)
    QString sufijo;           // Velnod1(3)
    QString entidad;          // Velnod1(1)
    QString oficina;          // Velnod1(2)
    QString cuentaAbono;      // Velnod1(0)
    QString cuentaVisible;    // Velnod1(0) as the field shows it (the report's detail line)
    QString numeroRemesa;     // txt(12)
    QString fichero;          // txt(13)
    bool porDevoluciones = false; // Option2 "Por devoluciones" (else "Remesa normal")
    bool detallado = false;       // OpcFormatoRecibo(1)
};

// The window a remittance run belongs to: the report viewer and the run's questions. Each
// question by default asks through the message-box service with the run's own text.
class AnfitrionRemesa : public AnfitrionInforme {
public:
    // Some invoice of the range is marked collected already: go on?
    virtual bool ProcederConCobradas();
    // The receipt of invoice `factura` has more lines than a detailed receipt holds (it is
    // written without them).
    virtual void AvisarDemasiadosDetalles(std::int32_t factura);
    // The file `fichero` is written with `recibos` receipts for `total`: show the list of
    // receipts?
    virtual bool QuiereRelacion(const QString &fichero, db::Money total, std::int64_t recibos);
    // Mark the remitted invoices collected?
    virtual bool MarcarCobradas();
};

class ProcesoRemesa {
public:
    // Last invoice number when neither the field nor UltimaFactura gives one.
    static constexpr std::int64_t kUltimaPorDefecto = 99999999;

    explicit ProcesoRemesa(AnfitrionRemesa &anfitrion) : anfitrion_(anfitrion) {}

    // Normalises the fields in place: first invoice at least "1", an empty last invoice
    // from UltimaFactura, the name in 40 characters, the tax identifier right-aligned in 9,
    // entity and office in 4 digits, an empty account as 20 zeros.
    static void ComprobarCampos(CamposRemesa &campos);

    // The run. Returns true when the file was written.
    bool Ejecutar(CamposRemesa &campos);

    // Of the last run that wrote a file: its path and counters.
    const QString &FicheroGenerado() const { return ruta_; }
    const std::optional<FicheroNorma19> &Fichero() const { return fichero_; }

private:
    struct Seleccion;
    // The stages of a run, in their order; those that answer false stop it there, after
    // their message or question, with no file written and the tables as they were.
    // The fields normalised and the dates checked.
    bool Preparar(CamposRemesa &campos, Seleccion &s) const;
    // Invoices of the range already collected: the host is asked.
    bool AdmitirCobradas(const Seleccion &s);
    // An output file on a floppy drive: the drive is checked.
    bool ComprobarDestino(const Seleccion &s) const;
    // The invoices to remit and their receipts.
    bool Seleccionar(const CamposRemesa &campos, Seleccion &s) const;
    // The file's header values, every receipt checked against them.
    std::optional<FicheroNorma19> ComprobarRecibos(const CamposRemesa &campos, const Seleccion &s) const;
    // The work table and the file, in one transaction.
    bool Escribir(FicheroNorma19 &fichero, const Seleccion &s);
    // After the file: the total, and the list of receipts if the host wants it.
    void OfrecerRelacion(const CamposRemesa &campos, const Seleccion &s);
    // The remitted invoices marked collected if the host wants it.
    void MarcarRemitidas(const Seleccion &s);

    // The output file's name as the user gave it ("Recibos.dat" when none).
    static QString NombreFichero(const Seleccion &s);
    std::vector<LineaRecibo> lineasDetalle(std::int32_t factura, std::int32_t cliente) const;

    AnfitrionRemesa &anfitrion_;
    QString ruta_;
    std::optional<FicheroNorma19> fichero_;
};

} // namespace billing
