/*
 * Lets the user pick an invoice by opening the generic search window on a statement that joins the
 * working year's invoices with their clients, and returns the text chosen there.
 */
#include "billing/remittances/windows/elegirfactura.h"

#include "billing/data/programvalues.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"

namespace billing {

QString SelectEleccionFactura()
{
    // The table name is the program's own ("Facturas" and the working year's four digits).
    return QStringLiteral("SELECT F.IdFactura, F.IdFactura, F.Fecha, C.nombre FROM ") + TablaFacturas
        + QStringLiteral(" F INNER JOIN CLIENTES C ON C.IdCliente = F.IdCliente ORDER BY F.IdFactura");
}

QString ElegirFactura(QWidget *padre)
{
    // The window receives the address of this local variable, so it must be opened modally: the
    // choice has to be made before this function returns.
    EleccionBuscador eleccion;
    const QString select = SelectEleccionFactura();
    if (!AbrirVentanaComo<VentanaBuscador>(kFrmBuscador, Apertura::Modal, padre,
                                           [&select, &eleccion](VentanaBuscador &b) {
                                               b.Solover(true);
                                               b.setTag(select);
                                               b.setEleccion(&eleccion);
                                           }))
        return {};
    return eleccion.texto;
}

} // namespace billing
