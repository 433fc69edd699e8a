#pragma once
// The receipt of a payment on account: the one row of the work table RECIBOS that the receipt
// template prints (the amount in figures and in words, the payment's date and description,
// the office's name, the date of printing), and the report request that shows it.
//
//   const qint64 id = PrepararRecibo(DatosRecibo{"15/03/2026", "PROVISIÓN", "1.234,56"}, hoy, despacho);
//   if (id > 0) { PedirRecibo(id); SolicitarInforme(NombreDespacho, ventana); }
//
// RECIBOS is shared by every user of the database: the row is written in one transaction with
// the emptying of the table, and the request selects it by its counter, so a receipt never
// shows another user's payment.
#include <QDate>
#include <QString>

#include <optional>

namespace billing {

// A payment as the payments list shows it: date, description and amount ("###,##0.00").
struct DatosRecibo {
    QString fecha;
    QString descripcion;
    QString importe;
};

// A date in words: the day without a leading zero, " de ", the month's name, " de ", the year
// ("5 de Marzo de 2024").
QString FechaEnLetra(const QDate &fecha);

// Empties RECIBOS and, for a payment, adds its row (IdRecibo 1): CAMPO1 the date of printing
// in words, CAMPO5 the office in capitals, CAMPO7 and CAMPO8 the date and description each
// followed by a blank, CAMPO9 the amount "#,###,###,##0.00" and a blank, CAMPO10 the amount
// "#,###,##0.00", MEMO1 "#" + the amount in words with " euros" and " centimos", in capitals,
// + "#". The amount text is read back exactly as an amount ("1.234,56" is 1234.56). Returns
// the row's counter; 0 when there is no payment (the table is left empty). Throws db::Error,
// and std::invalid_argument for an amount text that is no amount; nothing is changed then.
qint64 PrepararRecibo(const std::optional<DatosRecibo> &datos, const QDate &hoy, const QString &despacho);

// The receipt's template: "9FacRec01.RPT" when the program folder holds "9FacRec01.rpt" (in
// any case), otherwise "9FacRec00.RPT".
QString PlantillaRecibo();

// The report request of the receipt row `id`: shown in the viewer, blank title and detail,
// the main database, the template, and the row selected by its counter.
void PedirRecibo(qint64 id);

} // namespace billing
