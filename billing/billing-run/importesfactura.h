#pragma once
// The amounts of one invoice of a billing run, exactly: the taxable base, VAT and withholding
// rounded half upwards (towards +infinity) to cents, or to whole units for invoices dated 2001
// or earlier, and the net amount after the supplied expenses and the payments on account.
//
//   ImportesFactura i = CalcularImportes(suma, sumaSuplidos, entregas, tipoIva, tipoIrpf, 2026);
//   i.Liquido   // base + supplied + VAT − withholding − payments on account, not rounded
#include "platform/db/money.h"

namespace billing {

struct ImportesFactura {
    db::Money EntregasACuenta; // payments on account deducted
    db::Money SumaSuplidos;    // the supplied lines with their sign inverted
    db::Money TipoIVA;         // rates applied (0 for an exempt client), to four decimals
    db::Money TipoIRPF;
    db::Money Base;
    db::Money IVA;
    db::Money IRPF;
    db::Money Liquido;
};

// `tipo` percent of `base`, rounded half upwards: floor(x·100 + 0.5)/100 after 2001,
// floor(x + 0.5) in 2001 or earlier, computed exactly (no binary floating point).
db::Money Impuesto(db::Money base, db::Money tipo, int anioFactura);

// The invoice of a client whose selected notes sum `sumaDeImporte`, of which the supplied
// ones sum −`sumaSuplidos`, with the rates applied to it.
ImportesFactura CalcularImportes(db::Money sumaDeImporte, db::Money sumaSuplidos, db::Money entregas,
                                 db::Money tipoIva, db::Money tipoIrpf, int anioFactura);

} // namespace billing
