#pragma once
// A client's contacts (telephones, fax numbers and e-mail addresses) in CLITELEFONOS, as the
// contacts page of the client window lists, writes and deletes them. Works on the connection
// it is given (BdPrincipal in the program); engine errors are thrown as db::Error.
//
//   TablaTelefonos telefonos(BdPrincipal);
//   for (const Contacto &c : telefonos.Lista(12)) ...
//   DatosContacto d{QStringLiteral("E-mail"), QStringLiteral("ana@despacho.es"), QStringLiteral("Ana"), true};
//   VersionFila version = TablaTelefonos::Nuevo();          // or telefonos.Version(id), before Fila(id)
//   if (telefonos.Grabar(12, d, version) == TablaTelefonos::Resultado::Grabado) ...
#include "billing/data/versionfila.h"
#include "platform/db/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace billing {

// One stored contact as the page shows it: null texts read as "", a null priority as 0.
struct Contacto {
    qint64 idTelefono = 0;
    QString tipo;
    QString descripcion;
    QString numero;
    qint64 prioridad = 0;
};

// What the detail holds: the type box's text, the number (or address), the description and
// the tick of "Utilizar para envio de facturas por e-mail".
struct DatosContacto {
    QString tipo;
    QString numero;
    QString descripcion;
    bool prioridad = false;
};

class TablaTelefonos {
public:
    explicit TablaTelefonos(db::Database &bd) : bd_(bd) {}

    // The columns' size: a longer number or description is refused.
    static constexpr int LargoMaximo = 50;

    // The client's contacts, in the order the table returns them.
    std::vector<Contacto> Lista(qint32 idEmpresa) const;
    // One contact; none when there is no such row.
    std::optional<Contacto> Fila(qint64 idTelefono) const;
    // The version of the contact, read now, and that of a contact not stored yet.
    VersionFila Version(qint64 idTelefono) const;
    static VersionFila Nuevo();

    enum class Resultado {
        Grabado,
        Vacio,            // neither a number nor a description
        NumeroLargo,      // the number is over LargoMaximo characters
        DescripcionLarga, // the description is over LargoMaximo characters
        NoExiste,         // the contact edited is gone (another user deleted it)
        Cambiado,         // another workstation changed the contact since it was read
    };
    // Writes the contact of the client: a new row for the version of a new contact, else the
    // row the version read, while it is as read; the version then holds the row written.
    // `Tipo` is the first letter of the type's text in capitals, the texts are trimmed and a
    // single blank when empty, `Extension` is 0 and `Prioridad` 1 or 0 as the tick says,
    // whatever the type. Nothing is written unless the result is Grabado.
    Resultado Grabar(qint32 idEmpresa, const DatosContacto &datos, VersionFila &version);
    // Deletes the contact; false when there was no such row.
    bool Eliminar(qint64 idTelefono);

    // The stored type of a type box's text: its first letter in capitals ("Fax" and "FAX"
    // give "F"); one blank for an empty text.
    static QString TipoDeTexto(const QString &texto);
    // The name the list shows for a stored type: "Teléfono", "FAX", "E-mail", or the stored
    // letter itself for any other.
    static QString NombreTipo(const QString &tipo);

private:
    db::Database &bd_;
};

} // namespace billing
