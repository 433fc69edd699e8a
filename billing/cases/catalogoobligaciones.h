#pragma once
// The catalogue of obligations (table OBLIGACIONES of the main database): the generic texts
// of the recurring tasks done for clients, each a numbered description. Keys and texts go
// into the statements bound.
//
//   for (const Obligacion &o : CatalogoObligaciones::Todas()) ...
//   const auto clave = CatalogoObligaciones::Guardar(true, 0, texto);   // the new code
//
// Descriptions are stored trimmed, cut to 59 characters and followed by one blank, so an
// empty one is a single blank and saving a description again never makes it longer.
// Deleting an obligation leaves the client obligations that use it (CLIOBLIGACIONES).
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
    // Stores `texto` as a new obligation, or as the description of `id`. The stored code;
    // nullopt when `id` is not in the table (nothing is stored then).
    static std::optional<std::int64_t> Guardar(bool nuevo, std::int64_t id, const QString &texto);
    static void Eliminar(std::int64_t id);
};

} // namespace billing
