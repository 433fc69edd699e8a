#pragma once
// The payments on account of a case file (table APORTACIONES): per client and case file, a
// date, a reason and an amount. They are not the payments on account of the billing data.
//
//   for (const Aportacion &a : Aportaciones::DeExpediente(cliente, expediente)) ...  // oldest first
//   VersionFila version = Aportaciones::Version(id);        // before the payment is read
//   Aportaciones::Guardar({0, fecha, motivo, importe, cliente, expediente}, version);
//
// The reason is stored trimmed, followed by one blank and cut to 20 characters (a reason of
// 20 characters loses that blank).
#include "billing/data/versionfila.h"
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
    // The version of the payment, read now, and that of one not stored yet.
    static VersionFila Version(qint64 id);
    static VersionFila Nueva();
    // Stores the payment: the row the version read while it is as read (else nothing is
    // written: Cambiada), or a new one when there is none (a new payment, or one deleted
    // meanwhile), in one transaction. The version then holds the row stored, its key the
    // version's.
    static EstadoGrabacion Guardar(const Aportacion &a, VersionFila &version);
    static void Eliminar(qint64 id);

    static QString MotivoGuardado(const QString &motivo);
    // The amount as the amount field is given it for editing, read back exactly by the field:
    // a decimal point, no grouping, a digit or the sign first ("0150.5", "0.5", "-150.5").
    static QString ImporteEdicion(db::Money importe);
};

} // namespace billing
