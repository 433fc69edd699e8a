#pragma once
// The agreement indicators of the invoice record: whether the VAT amount, the withholding
// and the net total typed in the record agree with what the base, the rates, the supplied
// expenses and the payments on account give. They warn; they never change a value.
//
//   const ComprobacionFactura c = ComprobacionFactura::Comprobar(importes);
//   Image2[0] shows c.iva ? tick : cross;
#include "platform/db/money.h"

#include <QDate>

namespace billing {

// The figures of the record, as numbers.
struct ImportesRegistro {
    QDate fecha; // the invoice date: 2001 or earlier rounds taxes to whole units
    db::Money base, suplidos, tipoIva, iva, tipoIrpf, irpf, aCuenta, liquido;
};

struct ComprobacionFactura {
    bool iva = true;       // the VAT amount agrees
    bool retencion = true; // the withholding agrees
    bool liquido = true;   // the net total agrees

    // VAT = base × rate ÷ 100 and withholding likewise, rounded as the billing run rounds
    // them (Impuesto, billing/billing-run/importesfactura.h: halves upwards, whole units for
    // invoices dated 2001 or earlier; without a date, the clock's year); net = base +
    // supplied − withholding + VAT − payments on account. Any difference is a disagreement.
    static ComprobacionFactura Comprobar(const ImportesRegistro &importes);
};

} // namespace billing
