#include "billing/billing-run/importesfactura.h"

namespace billing {

db::Money Impuesto(db::Money base, db::Money tipo, int anioFactura)
{
    // Rate and base are ten-thousandths, so their product counts 10^-8; the tax, a hundredth
    // of it, counts 10^-10 currency units: 10^8 of them make a cent, 10^10 a whole unit.
    const __int128 producto = static_cast<__int128>(tipo.units()) * base.units();
    if (anioFactura > 2001)
        return db::Money::fromUnits(db::divideRounded(producto, 100000000, db::Rounding::HalfUp)) * 100;
    return db::Money::fromUnits(db::divideRounded(producto, 10000000000, db::Rounding::HalfUp)) * 10000;
}

ImportesFactura CalcularImportes(db::Money sumaDeImporte, db::Money sumaSuplidos, db::Money entregas,
                                 db::Money tipoIva, db::Money tipoIrpf, int anioFactura)
{
    ImportesFactura i;
    i.EntregasACuenta = entregas;
    i.SumaSuplidos = sumaSuplidos;
    i.TipoIVA = tipoIva;
    i.TipoIRPF = tipoIrpf;
    i.Base = sumaDeImporte + sumaSuplidos;
    i.IVA = Impuesto(i.Base, tipoIva, anioFactura);
    i.IRPF = Impuesto(i.Base, tipoIrpf, anioFactura);
    i.Liquido = i.Base - sumaSuplidos + i.IVA - i.IRPF - entregas;
    return i;
}

} // namespace billing
