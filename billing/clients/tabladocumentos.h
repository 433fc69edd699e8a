#pragma once
// The documents linked to a client in CLIDOCUMENTOS: the full path of each file, never the
// file itself (the program does not copy, move or delete linked files). Works on the
// connection it is given (BdPrincipal in the program); engine errors are thrown as db::Error.
//
//   TablaDocumentos documentos(BdPrincipal);
//   documentos.Anadir(12, QStringLiteral("/srv/despacho/Contrato de O'Neill.pdf"));
//   for (const DocumentoCliente &d : documentos.Lista(12)) {
//       const DatosFichero f = TablaDocumentos::Fichero(d.documento);   // "1,5 Kbs.", "03/02/2026"
//   }
#include "platform/db/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace billing {

// One link: its identity and the path as it was stored.
struct DocumentoCliente {
    qint64 id = 0;
    QString documento;
};

// What the list shows of a linked file: its size with its unit and its last-write date
// ("DD/MM/YYYY"); both empty for a file that is gone or cannot be read.
struct DatosFichero {
    QString tamano;
    QString fecha;
};

class TablaDocumentos {
public:
    explicit TablaDocumentos(db::Database &bd) : bd_(bd) {}

    // The client's links, in the order the table returns them.
    std::vector<DocumentoCliente> Lista(qint32 idCliente) const;
    // Links the file to the client (one file may be linked any number of times).
    void Anadir(qint32 idCliente, const QString &documento);
    // Removes the link; false when there was no such row. The file stays where it is.
    bool Eliminar(qint64 id);

    // A size in bytes as text: divided by 1024 while it is 1024 or more (four decimals kept
    // at each division, halves to even), then rounded to two decimals (halves to even),
    // with the decimal comma and without trailing zeros, and its unit: " bytes", " Kbs.",
    // " Mb.", " Gb.", " Tb.". None from 1024 to the fifth power bytes on.
    static std::optional<QString> Tamanio(qint64 bytes);
    // Size and date of the file a stored path names (a "\" in it read as "/").
    static DatosFichero Fichero(const QString &documento);

private:
    db::Database &bd_;
};

} // namespace billing
