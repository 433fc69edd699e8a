/*
 * Recomputes the taxes and net total of an invoice record and compares them with the typed
 * amounts.
 */
#include "billing/invoices/comprobacionfactura.h"

#include "billing/billing-run/importesfactura.h"
#include "platform/ui/clock.h"

namespace billing {

ComprobacionFactura ComprobacionFactura::Comprobar(const ImportesRegistro &i)
{
    const int anio = i.fecha.isValid() ? i.fecha.year() : ui::today().year();
    const db::Money iva = Impuesto(i.base, i.tipoIva, anio);
    const db::Money irpf = Impuesto(i.base, i.tipoIrpf, anio);
    // Uses the recomputed taxes, so a mistyped VAT does not alter it: base 100, supplied 10,
    // withholding 15, VAT 21 and 20 on account give 96.
    const db::Money liquido = i.base + i.suplidos - irpf + iva - i.aCuenta;
    return {i.iva == iva, i.irpf == irpf, i.liquido == liquido};
}

} // namespace billing
