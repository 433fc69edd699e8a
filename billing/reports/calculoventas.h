#pragma once
// The figures of the sales chart: a grid of years (rows, ascending) by periods (columns), read
// from the per-year tables of the main database.
//
//   CalculoVentas calculo(BdPrincipal, 2020, 2026);
//   QString periodo = "trimestral";
//   const RejillaVentas r = calculo.CalcularVentasFacturas(periodo, idCliente);   // periodo: "TRIMESTRAL"
//   r.valores[fila][columna] ...
//
// A year whose table is missing, or cannot be read, gives a row of zeros; nothing is reported.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace billing {

struct RejillaVentas {
    QString titulo;        // the chart's title
    QString tituloVentana; // the window's title the view sets; "" leaves it as it is
    QStringList filas;     // the years, four digits
    QStringList columnas;  // the periods
    std::vector<std::vector<db::Money>> valores; // [row][column]
};

class CalculoVentas {
public:
    CalculoVentas(const db::Database &bd, int desde, int hasta);

    // Sum of Base of the invoices of each year ("Facturas<yyyy>") per period: "ANUAL" the whole
    // table, "TRIMESTRAL" the four quarters, anything else the twelve months; only those of
    // `idCliente` when it is above 0. `periodo` becomes the view's name ("ANUAL",
    // "TRIMESTRAL", "MENSUAL"). One client's negative quarter or month shows as 0.
    RejillaVentas CalcularVentasFacturas(QString &periodo, qint32 idCliente) const;
    // Sum of Importe of the delivery notes of each year ("Albaranes<yyyy>"): the fee lines
    // (Tipo "H") in "Honorarios", every other note in "Albaranes"; only those of `idCliente`
    // when it is 1 or more.
    RejillaVentas CalcularVentasAlbaranes(qint32 idCliente) const;

private:
    // Sum of `campo` over `tabla` where `condicion` holds; 0 for no rows. Throws db::Error.
    db::Money suma(const QString &tabla, const QString &campo, const QString &condicion,
                   const db::Params &parametros) const;

    const db::Database &bd_;
    int desde_, hasta_;
};

} // namespace billing
