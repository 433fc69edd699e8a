#include "billing/invoices/comprobacionfactura.h"

namespace billing {

db::Money ComprobacionFactura::Impuesto(db::Money base, db::Money tipo, QDate fecha)
{
    // Base and rate in ten-thousandths: their product is the tax × 10^10.
    const __int128 producto = __int128(base.units()) * tipo.units();
    // The step of the result in ten-thousandths: a whole or a cent.
    const std::int64_t paso = fecha.isValid() && fecha.year() <= 2001 ? db::Money::Scale : 100;
    const std::int64_t pasos = db::divideRounded(producto, std::int64_t(1000000) * paso, db::Rounding::HalfUp);
    return db::Money::fromUnits(pasos * paso);
}

ComprobacionFactura ComprobacionFactura::Comprobar(const ImportesRegistro &i)
{
    const db::Money iva = Impuesto(i.base, i.tipoIva, i.fecha);
    const db::Money irpf = Impuesto(i.base, i.tipoIrpf, i.fecha);
    const db::Money liquido = i.base + i.suplidos - irpf + iva - i.aCuenta;
    return {i.iva == iva, i.irpf == irpf, i.liquido == liquido};
}

} // namespace billing
