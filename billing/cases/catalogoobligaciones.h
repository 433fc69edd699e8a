#pragma once
// The catalogue of obligations (table OBLIGACIONES of the main database): the generic texts
// of the recurring tasks done for clients, each a numbered description. Keys and texts go
// into the statements bound.
//
//   for (const Obligacion &o : CatalogoObligaciones::Todas()) ...
//   VersionFila version = CatalogoObligaciones::Nueva();        // or Version(id), before Descripcion(id)
//   const auto g = CatalogoObligaciones::Guardar(version, texto);   // g.id: the new code
//
// Descriptions are stored trimmed, cut to 59 characters and followed by one blank, so an
// empty one is a single blank and saving a description again never makes it longer.
// Deleting an obligation leaves the client obligations that use it (CLIOBLIGACIONES).
#include "billing/data/versionfila.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace billing {

struct Obligacion {
    std::int64_t id = 0;
    QString descripcion; // as stored; "" when it has none
};

class CatalogoObligaciones {
public:
    // The code as the list shows it: at least six digits ("000007").
    static QString Codigo(std::int64_t id);
    // The code of a list row's text ("000007" → 7); nullopt for a text that is no code.
    static std::optional<std::int64_t> ClaveDeCodigo(const QString &codigo);
    // The description as it is stored.
    static QString TextoGuardado(const QString &texto);

    // Every obligation, by code. Throws db::Error.
    static std::vector<Obligacion> Todas();
    // The description of `id`; nullopt when there is no such obligation.
    static std::optional<QString> Descripcion(std::int64_t id);
    // The version of the obligation, read now, and that of one not stored yet.
    static VersionFila Version(std::int64_t id);
    static VersionFila Nueva();
    struct Guardado {
        EstadoGrabacion estado;
        std::int64_t id = 0; // the stored code, when Grabada
    };
    // Stores `texto` as a new obligation (the version of a new one), or as the description of
    // the obligation the version read while it is as read. Nothing is stored when it is not
    // in the table (Eliminada) or another workstation changed it (Cambiada).
    static Guardado Guardar(VersionFila &version, const QString &texto);
    static void Eliminar(std::int64_t id);
};

} // namespace billing
