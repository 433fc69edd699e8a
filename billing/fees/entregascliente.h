#pragma once
// The payments on account of a client (table ENTREGASACUENTA of the main database): what the
// client paid before being invoiced; the billing run marks a payment invoiced once it deducts
// it. Keys and values go into the statements bound; every operation works on BdPrincipal and
// throws db::Error.
//
//   CargarListaDesdeSql(Lv, EntregasCliente::SelectLista(id, todas), 0, ...);
//   for (const Entrega &e : EntregasCliente::Leer(id, todas)) ... e.fecha, e.importe ...
//   VersionFila version = EntregasCliente::Version(id);   // before the payment is read
//   EntregasCliente::Grabar(entrega, version);             // Cambiada: nothing written
#include "billing/data/versionfila.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct Entrega {
    qint64 id = 0; // IdEntrega; 0 for a payment not stored yet
    qint32 idCliente = 0;
    QString descripcion;
    QDate fecha;
    db::Money importe;
    bool facturado = false;
};

class EntregasCliente {
public:
    // The list's SELECT (key, date, description, amount) of the client's payments, the
    // invoiced ones too with `todas`, oldest first; the client's code is written as a number.
    static QString SelectLista(qint32 idCliente, bool todas);
    // The same payments.
    static std::vector<Entrega> Leer(qint32 idCliente, bool todas);
    static std::optional<Entrega> LeerEntrega(qint64 id);
    // The version of the payment of that code, read now, and that of one not stored yet.
    static VersionFila Version(qint64 id);
    static VersionFila Nueva();
    // Writes the payment over the stored one the version read while that is as read (else
    // nothing is written: Cambiada), or adds it when there is none (a new payment, or one
    // deleted meanwhile), in one transaction. The version then holds the payment stored, its
    // code the version's key.
    static EstadoGrabacion Grabar(const Entrega &entrega, VersionFila &version);
    static void Eliminar(qint64 id);
};

} // namespace billing
