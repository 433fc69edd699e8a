#pragma once
// The rows of CLIENTES that the client record reads and writes, and the deletion of a client
// with everything that belongs to it. Works on the connection it is given (BdPrincipal in the
// program); engine errors are thrown as db::Error.
//
//   TablaClientes clientes(BdPrincipal);
//   VersionFila version = clientes.Version(12);         // version.Fila(): the row read
//   const auto g = clientes.Grabar(ficha, version);    // TablaClientes::Nueva() for a new client
//   if (g.resultado == TablaClientes::Resultado::CodigoExistente) ...
//   if (!clientes.Eliminar(12, 2026)) ...   // it has issued invoices: kept
#include "billing/clients/fichacliente.h"
#include "billing/data/versionfila.h"

#include "platform/db/database.h"

#include <optional>

namespace billing {

class TablaClientes {
public:
    explicit TablaClientes(db::Database &bd) : bd_(bd) {}

    // The whole row of the client (every column), read now; none when there is no such client.
    std::optional<db::Row> Fila(qint32 idCliente) const;
    // The client's row read now as the version a save checks (versionfila.h), and the version
    // of a client not stored yet.
    VersionFila Version(qint32 idCliente) const;
    static VersionFila Nueva();
    // The code a new client is offered: the highest stored code plus one; 1 when there is
    // no client or no code above zero.
    qint32 SiguienteCodigo() const;
    bool Existe(qint64 idCliente) const;

    // The code a record's code field holds: the number it starts with (as the program reads
    // numbers: "  12" is 12), which must be a whole number of 32 bits to be a code.
    struct Codigo {
        double valor = 0;          // the number read; 0 for no number
        std::optional<qint32> id;  // the code, when the number is one above zero
    };
    static Codigo LeerCodigo(const QString &texto);

    enum class Resultado {
        Grabado,
        SinCodigo,       // no code above zero and no negative code either (empty, 0, not a number)
        CodigoNegativo,  // a code below zero
        CodigoExistente, // a new client under a code that is taken
        Cambiado,        // another workstation changed the stored row since it was read
    };
    struct Grabacion {
        Resultado resultado;
        qint32 idCliente = 0; // the client saved
    };
    // Saves the record: a new row when `version` is that of a new client (the code is taken
    // from the first 6 characters of the code field, and must be free), else the row of the
    // version's code, which must still exist (db::Error 3021 when another user deleted it)
    // and be as the version read it (Cambiado otherwise). Check and write run in one
    // transaction; nothing is written unless the result is Grabado, and then `version` holds
    // the row written.
    Grabacion Grabar(const FichaCliente &ficha, VersionFila &version);

    // Whether an issued invoice of the client is kept in any year's invoice table
    // ("FACTURAS" and four digits), whichever the year.
    bool TieneFacturas(qint32 idCliente) const;

    // Deletes the client and its rows of every table that belongs to a client, in one
    // transaction: the client, its obligations, contacts, case files, billing work rows,
    // work invoices, fees, invoice notes, tasks, document links, payments on account,
    // additional data and case-file payments, then for each year from `ejercicio` down to
    // `ejercicio` - 5 its delivery notes of that year (the seventh year and the per-year
    // invoice states are not touched). Issued invoices are kept by law: a client with one in
    // any year's table is not deleted, nothing changes and the result is false. A failure
    // rolls everything back and is thrown.
    bool Eliminar(qint32 idCliente, int ejercicio);

    // The tables and client columns of the deletion, in their order (the per-year ones apart).
    struct TablaDelCliente {
        QString tabla;
        QString columna;
    };
    static const std::vector<TablaDelCliente> &TablasDelCliente();
    // Years of delivery-note tables the deletion reaches: the working year and the five before.
    static constexpr int AniosBorrados = 6;

private:
    db::Database &bd_;
};

} // namespace billing
