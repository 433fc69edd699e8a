#pragma once
// The lists of issued invoices of one year ("Lista de facturas "). For every report the
// selected invoices of the year's invoice table, and the state rows of the number range, are
// copied into the main database's work tables FACTURAS and ESTADOFACTURAS, which the report
// templates read; then the report request is filled for the chosen report.
//
//   ParametrosListaFacturas p;
//   p.desde = 1; p.hasta = 0;                          // 0: up to the year's last number
//   p.fechaInicial = "01/01/2024"; p.fechaFinal = "31/12/2024";
//   p.tipo = TipoListaFacturas::Detallado;
//   const ResultadoListaFacturas r = PrepararListaFacturas(BdPrincipal, p);
//   if (!r.aviso.isEmpty()) Aviso(r.aviso);            // nothing was changed
//   else if (r.informe) SolicitarInforme(NombreDespacho, this);
#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace billing {

enum class TipoListaFacturas {
    Detallado,        // "Detallado": each invoice with its state rows
    PendientesCobro,  // "Facturas pendientes de cobro"
    Mayor3005,        // "Clientes con facturación superior a 3.005 euros"
    AcumuladoCliente, // "Acumulado por cliente"
};

// What "Aceptar" reads from the window.
struct ParametrosListaFacturas {
    // Numeric values of " Desde" and " Hasta". Below 1 the first number is 1 and the last is
    // the highest number of the year's invoice table.
    double desde = 0;
    double hasta = 0;
    // The dates as the fields show them (dd/mm/yyyy); anything that is no date is refused.
    QString fechaInicial;
    QString fechaFinal;
    // "Uno determinado", and the code of the client chosen in the list (none chosen: the
    // run stops without a word).
    bool unCliente = false;
    std::optional<qint32> cliente;
    TipoListaFacturas tipo = TipoListaFacturas::Detallado;
};

struct ResultadoListaFacturas {
    // A refusal for the user ("Aviso"); the work tables are then unchanged.
    QString aviso;
    // The work tables hold the run's rows and the report request is filled.
    bool informe = false;
};

// Checks the dates, refuses a year without invoice or state tables, empties the work tables
// and copies the selection into them, and fills the request: the viewer shows the report
// (InformeModo 3) on the main database (RutaBaseDatos) with the template's own query;
// InformeMantenerArea4 is true for "Detallado" only.
ResultadoListaFacturas PrepararListaFacturas(db::Database &bd, const ParametrosListaFacturas &p);

// The selection `seleccion` (on the invoice table `tabla`) with the threshold condition added:
// " AND (rowid IN (0, ...))" (the row number of Database::rowid()) naming the rows of the invoices dated from `fechaInicial` to
// `fechaFinal` and numbered from `desde` to `hasta` whose client's tax identifier totals 3005
// or more (base plus VAT) over those invoices, and, for clients without a tax identifier,
// each such invoice of 3005 or more by itself. The leading 0 keeps the list well-formed.
QString Opcion_mayor3005(const db::Database &bd, const QString &seleccion, const QString &tabla,
                         const QDate &fechaInicial, const QDate &fechaFinal, qint32 desde,
                         qint32 hasta);

// Copies every row of `origen` that meets `condicion` (its values in `parametros`) into
// `destino`, over the columns both tables have, matched by name; returns the rows copied.
std::int64_t CopiarFilas(db::Database &bd, const QString &destino, const QString &origen,
                         const QString &condicion, const db::Params &parametros);

// What the window shows when it opens: the working year's last invoice number ("0" when the
// table has none or is missing), the first and last day of the working year as the date
// fields hold them (ddmmyy) and today as dd/mm/yyyy.
struct DefectosListaFacturas {
    QString ultimaFactura;
    QString fechaInicial;
    QString fechaFinal;
    QString hoy;
};
DefectosListaFacturas CargarDefectosListaFacturas(const db::Database &bd, const QString &tablaFacturas);

} // namespace billing
