#pragma once
// A client's invoice note in NOTASFACTURA: one free text per client, kept in the client's
// first row (the table may hold more, which are left alone). The client window's notes page
// and the notes window read and write it here. Works on the connection it is given
// (BdPrincipal in the program); engine errors are thrown as db::Error.
//
//   NotasFactura notas(BdPrincipal);
//   VersionFila version = notas.Version(12);                // before the note is read
//   const std::optional<QString> nota = notas.Leer(12);    // none: the client has no row yet
//   if (notas.Grabar(12, QStringLiteral("Pago por transferencia"), version) == EstadoGrabacion::Cambiada) ...
#include "billing/data/versionfila.h"
#include "platform/db/database.h"

#include <QString>

#include <optional>

namespace billing {

class NotasFactura {
public:
    explicit NotasFactura(db::Database &bd) : bd_(bd) {}

    // The text of the client's first row ("" for an empty or null note); none when the
    // client has no row.
    std::optional<QString> Leer(qint32 idCliente) const;
    // The client's rows of notes as a save checks them (versionfila.h), read now.
    VersionFila Version(qint32 idCliente) const;
    // Stores `nota` as it stands in the client's first row, or in a new row when the client
    // has none, while the client's rows are as the version read them (none then and none now
    // included; rows gone since count as none); otherwise nothing is written (Cambiada). The
    // version then holds the rows written.
    EstadoGrabacion Grabar(qint32 idCliente, const QString &nota, VersionFila &version);

    // The text the notes window stores for what it shows: its trailing blanks removed, then
    // one blank, so that saving a note again does not lengthen it.
    static QString TextoDeVentana(const QString &texto);

private:
    std::optional<qint64> primeraFila(qint32 idCliente) const;

    db::Database &bd_;
};

} // namespace billing
