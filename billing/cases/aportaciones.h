#pragma once
// The payments on account of a case file (table APORTACIONES): per client and case file, a
// date, a reason and an amount. They are not the payments on account of the billing data.
//
//   for (const Aportacion &a : Aportaciones::DeExpediente(cliente, expediente)) ...  // oldest first
//   Aportaciones::Guardar(id, {fecha, motivo, importe, cliente, expediente});
//
// The reason is stored trimmed, followed by one blank and cut to 20 characters (a reason of
// 20 characters loses that blank).
#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct Aportacion {
    qint64 id = 0;
    QDate fecha;
    QString motivo;
    db::Money importe;
    qint32 idCliente = 0;
    qint32 idExpediente = 0;
};

class Aportaciones {
public:
    static std::vector<Aportacion> DeExpediente(qint32 idCliente, qint32 idExpediente);
    static std::optional<Aportacion> Leer(qint64 id);
    // Stores the payment: the row of `id`, or a new one when there is none (a new payment,
    // or one deleted meanwhile). The stored row's key.
    static qint64 Guardar(qint64 id, const Aportacion &a);
    static void Eliminar(qint64 id);

    static QString MotivoGuardado(const QString &motivo);
    // The amount as the amount field is given it for editing, read back exactly by the field:
    // a decimal point, no grouping, a digit or the sign first ("0150.5", "0.5", "-150.5").
    static QString ImporteEdicion(db::Money importe);
};

} // namespace billing
