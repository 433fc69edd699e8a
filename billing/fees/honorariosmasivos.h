#pragma once
// One fee given to many clients, or one concept's fees taken from many, in one transaction
// each: a failure rolls every client back and is thrown as db::Error (shown as "<description>
// [<number>]"). The creation writes over the first fee of the concept of each client in table
// order, keeping its unit key, or adds a fee without one; the deletion removes every fee of the
// concept of each client. Keys and values go into the statements bound; BdPrincipal.
//
//   const DetalleLeido d = LeerDetalleHonorario(entrada);   // the fee as typed (honorarioscliente.h)
//   if (d.honorario) HonorariosMasivos::Crear(*d.honorario, marcados);
#include "billing/fees/honorarioscliente.h"

#include <QString>

#include <vector>

namespace billing {

struct ClienteMasivo {
    qint32 id = 0;
    QString nombre; // "" when null
};

class HonorariosMasivos {
public:
    // Every client, ceased ones too, in code order.
    static std::vector<ClienteMasivo> Clientes();
    // The fee's concept, amount, supplied flag and accrual code for each client of `clientes`
    // (the fee's own client and key are not used).
    static void Crear(const Honorario &honorario, const std::vector<qint32> &clientes);
    static void Eliminar(qint16 concepto, const std::vector<qint32> &clientes);
};

} // namespace billing
