#pragma once
// The change of the fee amounts of a range of clients by a factor: multiplied, divided, added
// or subtracted, every result exact to the ten-thousandth the currency column keeps (100 / 3
// is 33.3333), inside one transaction: an amount that would leave the currency range is
// refused (db::MoneyError, number 6) before anything is written. Fees without an amount stay
// without one. The range ends and the client condition go into the statement bound;
// BdPrincipal.
//
//   if (const QString r = ConversorHonorarios::Rechazo(op, factorTecleado, factor); !r.isEmpty()) ...
//   ConversorHonorarios::Aplicar({desde, hasta, soloActivos, op, factor});
#include "platform/db/money.h"

#include <QString>

namespace billing {

enum class OperacionConversion { Multiplicar, Dividir, Sumar, Restar };

struct ConversionHonorarios {
    double desde = 1;
    double hasta = 999999;
    bool soloActivos = true; // only clients without a cease date
    OperacionConversion operacion = OperacionConversion::Multiplicar;
    db::Money factor;
};

class ConversorHonorarios {
public:
    // The question's description, the factor as the field shows it: "multiplicará los
    // honorarios actuales por 1,050", "sumará 5 a los honorarios actuales" ...
    static QString Descripcion(OperacionConversion operacion, const QString &factorVisible);
    // Why the change cannot run ("" when it can): no factor typed, or a division by zero.
    static QString Rechazo(OperacionConversion operacion, bool factorVacio, db::Money factor);

    // The range fields as leaving them corrects them: "Desde código" below 1 becomes "1";
    // "Hasta código" below 1 becomes "999999", then "Desde código" when that is greater.
    static QString CorregirDesde(const QString &desde);
    static QString CorregirHasta(const QString &desde, const QString &hasta);

    // Changes the amounts of the fees whose client code lies in the range (both ends
    // included); the number of fees changed.
    static int Aplicar(const ConversionHonorarios &conversion);
    // One amount changed.
    static db::Money Convertir(db::Money importe, OperacionConversion operacion, db::Money factor);
};

} // namespace billing
