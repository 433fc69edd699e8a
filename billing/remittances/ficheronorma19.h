#pragma once
// The Norma 19 direct-debit file: records of 162 characters and CR LF in Windows-1252, from
// the remittance's header values and its receipts already read (with their delivery-note
// lines for the detailed format).
//
//   FicheroNorma19 fichero(datos);
//   const QStringList faltas = fichero.Comprobar(recibos);   // empty: every field fits
//   if (faltas.isEmpty()) {
//       const QByteArray bytes = fichero.Componer(recibos, avisoDeMasDeDiezLineas);
//       GuardarFichero(ruta, bytes, &error);                  // whole or not at all
//   }
//
// Amounts are exact: a net amount becomes cents rounded half away from zero, and the totals
// are the sum of the receipts' cents, so they always agree with the records.
#include "platform/db/money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace billing {

// The header values of a remittance, as the window holds them once its fields are
// normalised.
struct DatosRemesa {
    QString cif;             // presenter and ordering party: the first 9 characters are used
    QString sufijo;          // digits; written as 3 ("000" when empty)
    QDate fechaConfeccion;   // creation date of the file
    QDate fechaCargo;        // charge date
    QString ordenante;       // ordering-party name, 40 characters
    QString entidad;         // receiving entity, 4 digits
    QString oficina;         // receiving office, 4 digits
    QString cuentaAbono;     // credit account, 20 digits
    bool detallado = false;  // receipts with the detail of their delivery notes
    // The concept of plain receipts ([Remesas] Texto): "?" writes "SEGUN FACTURA NUM. " and
    // the invoice number.
    QString conceptoRecibos = QStringLiteral("?");
};

// One delivery-note line of a detailed receipt: its label (the line's text, or its
// concept's) and its amount.
struct LineaRecibo {
    QString etiqueta;
    db::Money importe;
};

// One receipt: an invoice and the bank data of its client, as read (null texts as "").
struct ReciboRemesa {
    std::int32_t numeroFactura = 0;
    QString serie;
    std::int32_t codigoCliente = 0;
    QString nombre;
    QString cifCliente;
    QDate fechaFactura;
    db::Money base, cuotaIva, cuotaIrpf, liquido;
    // The rates; none when the column holds no value (the detailed receipt's label then
    // begins with "% IVA ").
    std::optional<db::Money> tipoIva, tipoIrpf;
    QString banco, agencia, digitos, cuenta;
    // The grouped delivery-note lines in their order (detailed format only).
    std::vector<LineaRecibo> lineas;
};

class FicheroNorma19 {
public:
    // Lines a detailed receipt holds; one with more is written as a plain record.
    static constexpr int kMaximoLineas = 10;
    static constexpr int kLongitudRegistro = 162;

    explicit FicheroNorma19(DatosRemesa datos);

    // What keeps the file from being written, one text per fault: a header value that does
    // not fit its field, and per receipt ("Factura 57, cliente 000012 GARCIA: ...") a
    // negative or over-long amount, a client without name, an account that is missing (an
    // account number of zeros included), not digits or all zeros, a text Windows-1252 cannot
    // hold; last, a total beyond 10 digits. Control characters are no fault: every text is
    // written with them as blanks.
    // Empty when the file can be written.
    QStringList Comprobar(const std::vector<ReciboRemesa> &recibos) const;

    // The whole file for receipts that Comprobar accepted. `masDeDiezLineas` is told of every
    // detailed receipt with more lines than the grid holds, which is written as one plain
    // record. The counters below are those of the file composed.
    QByteArray Componer(const std::vector<ReciboRemesa> &recibos,
                        const std::function<void(const ReciboRemesa &)> &masDeDiezLineas = {});

    // The records one at a time, into Contenido(): "5180", "5380", "5680" (needs the
    // receipt), "5880", "5980". A receipt updates the counters.
    void GenerarRegistro(const QString &codigo, const ReciboRemesa *recibo = nullptr,
                         const std::function<void(const ReciboRemesa &)> &masDeDiezLineas = {});
    const QByteArray &Contenido() const { return contenido_; }
    void Empezar(); // empties the content and sets the counters to zero

    std::int64_t ContadorRegistros() const { return contadorRegistros_; }
    std::int64_t ContadorRecibos() const { return contadorRecibos_; }
    // Sum of the receipts' amounts, in cents.
    std::int64_t ImporteRemesa() const { return importeRemesa_; }

    // The net amount of a receipt in cents (half away from zero).
    static std::int64_t Centimos(db::Money importe);

private:
    // `concepto` null: "SEGUN FACTURA NUM. " and the invoice number.
    void registroIndividual(const ReciboRemesa &r, const QString *concepto);
    void GenerarRegistroDetallado(const ReciboRemesa &r);
    // A new record at the end of the content with its code, the tax identifier and the
    // suffix written; the place of its next field.
    char *nuevoRegistro(const char *codigo);

    DatosRemesa datos_;
    QByteArray prefijo_; // tax identifier and suffix, as every record carries them
    QByteArray contenido_;
    std::int64_t contadorRegistros_ = 0;
    std::int64_t contadorRecibos_ = 0;
    std::int64_t importeRemesa_ = 0;
};

} // namespace billing
