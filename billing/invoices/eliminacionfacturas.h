#pragma once
// Deleting issued invoices of a year undoes what the billing run did for each: its fee lines
// ("H" notes) go, its other delivery notes become pending again, its rows go from the year's
// invoice table with the files a run still owed for it, and after that its archive images,
// its e-mail copies (pending or sent) and the PDF copy of its number (when no other invoice of
// the year has that number) are deleted. Each invoice is one transaction; its files go only
// once it is committed.
//
//   EliminacionFacturas eliminacion(BdPrincipal, 2024, CarpetaDatos, *NombresPdf());
//   const auto informe = eliminacion.Eliminar({{15, "A"}, QDate(2024, 2, 3), 42});
//
// Delivery notes carry the invoice's number only, not its series: an invoice that shares
// number and client with an invoice of another series of the year is refused (Gemela),
// since its notes cannot be told apart.
#include "billing/invoices/clavefactura.h"
#include "billing/invoices/nombrespdffacturas.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace billing {

// An invoice as the list names it: key, date and client.
struct FacturaSeleccionada {
    ClaveFactura clave;
    QDate fecha;
    qint32 cliente = 0;
};

class EliminacionFacturas {
public:
    EliminacionFacturas(db::Database &bd, int anio, QString carpetaDatos, const NombresPdfFacturas &nombres);

    struct Informe {
        bool eliminada = false;
        // The invoice of another series with the same number and client (refused), as
        // Descripcion writes it.
        QString gemela;
        // The payments on account the invoice had deducted, which stay marked as invoiced.
        db::Money aCuenta;
        // Files that could not be deleted after the commit.
        QStringList ficherosNoBorrados;
    };

    // Deletes one invoice. A failing statement rolls the invoice back whole and throws its
    // db::Error; nothing of it is then changed.
    Informe Eliminar(const FacturaSeleccionada &factura);

    // "000015 de la serie A", "000015 sin serie".
    static QString Descripcion(const ClaveFactura &clave);

private:
    db::Database &bd_;
    int anio_;
    QString carpetaDatos_;
    const NombresPdfFacturas &nombres_;
};

} // namespace billing
