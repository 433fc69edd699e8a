#pragma once
// The row of one issued invoice as the record of the issued-invoices window reads and saves
// it, in the invoice table of a year, named by its number and series (ClaveFactura).
//
//   VersionFila version = RegistroFactura::Version(BdPrincipal, 2024, {57, "A"});   // before the rows
//   const db::RecordSet filas = RegistroFactura::Filas(BdPrincipal, 2024, {57, "A"});
//   RegistroFactura::Grabar(BdPrincipal, 2024, {57, "A"}, false, valores, version);
//
// The row match: the number, and the series as the database compares text (case aside)
// with trailing blanks disregarded, so that the run's stored form "A " is series "A"; an
// empty series matches a missing series and one stored as blanks. Number and series are
// bound parameters; table names are built from the year.
#include "billing/data/versionfila.h"
#include "billing/invoices/clavefactura.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

namespace billing {

// What a save writes. Amounts go in as given (nothing is recomputed); `Suplido` as stored,
// zero or negative.
struct ValoresFactura {
    qint64 IdFactura = 0; // written on a new row only
    QDate Fecha;
    qint32 IdCliente = 0;
    db::Money Base, Suplido, TipoIVA, IVA, TipoIRPF, IRPF, Liquido, ACuenta;
    qint16 Remesa = 0;
    qint16 Devuelta = 0;
    bool Cobrada = false;
    // Written only when not empty and not the stored series (trailing blanks and case
    // aside), so a save keeps the stored form.
    QString Serie;
};

class RegistroFactura {
public:
    // The condition of the row match ("IdFactura = ? AND ...") and its parameters.
    static QString Condicion(const ClaveFactura &clave, db::Params &parametros);

    // The matching rows of the year's table, in the table's order.
    static db::RecordSet Filas(const db::Database &bd, int anio, const ClaveFactura &clave);

    // The refusal of a new row without a number of 1 or more.
    static constexpr const char *kSinNumero = "No se puede grabar una factura sin un número mayor que cero.";

    // The version of the row a save of the record writes (the last matching row), read now;
    // the version of no row when none matches.
    static VersionFila Version(const db::Database &bd, int anio, const ClaveFactura &clave);

    // Updates the row the version read while it is as read (Cambiada otherwise), or adds a
    // row when `nuevo` is set, or when no row matched then and none matches now (also when
    // the row read is gone: Cambiada if another row matches now). A new row needs a number
    // from 1 to 2147483647: otherwise std::invalid_argument (kSinNumero) is thrown and
    // nothing is written. One transaction: the row is saved whole or not at all, and the
    // version then holds it.
    static EstadoGrabacion Grabar(db::Database &bd, int anio, const ClaveFactura &clave, bool nuevo,
                                  const ValoresFactura &valores, VersionFila &version);

    // Whether the table holds an invoice with that number, in any series.
    static bool NumeroExiste(const db::Database &bd, const QString &tabla, qint64 numero);
};

} // namespace billing
