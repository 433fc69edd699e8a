/*
 * Keeps the obligations of table OBLIGACIONES and converts between their keys and padded codes.
 * Guardar needs a version from Version or Nueva, which decides between UPDATE and INSERT and lets
 * a changed row be noticed. Descripcion and Eliminar go by the key alone.
 */
#include "billing/cases/catalogoobligaciones.h"

#include "billing/data/programvalues.h"
#include "platform/text/strings.h"

namespace billing {

// Pads to at least six digits: 42 gives "000042", while 1234567 keeps its seven.
QString CatalogoObligaciones::Codigo(std::int64_t id)
{
    return QString::number(id).rightJustified(6, u'0');
}

// "000042" gives 42; empty, non-numeric, negative or overflowing text gives nullopt.
std::optional<std::int64_t> CatalogoObligaciones::ClaveDeCodigo(const QString &codigo)
{
    bool ok = false;
    const std::int64_t n = text::trim(codigo).toLongLong(&ok);
    return ok && n >= 0 ? std::optional(n) : std::nullopt;
}

// Cutting to 59 before the blank is added keeps the result within 60 characters without losing the
// blank. Empty text becomes one blank.
QString CatalogoObligaciones::TextoGuardado(const QString &texto)
{
    return text::trim(texto).left(59) + u' ';
}

std::vector<Obligacion> CatalogoObligaciones::Todas()
{
    std::vector<Obligacion> todas;
    for (const db::Row &f : BdPrincipal.query(
             QStringLiteral("SELECT IdObligacion, Descripcion FROM OBLIGACIONES ORDER BY IdObligacion")))
        todas.push_back({f.integer(0), f.text(1)});
    return todas;
}

std::optional<QString> CatalogoObligaciones::Descripcion(std::int64_t id)
{
    const db::RecordSet filas = BdPrincipal.query(
        QStringLiteral("SELECT Descripcion FROM OBLIGACIONES WHERE IdObligacion = ?"), {id});
    if (filas.isEmpty())
        return std::nullopt;
    return filas.first().text(0);
}

VersionFila CatalogoObligaciones::Version(std::int64_t id)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("OBLIGACIONES"), QStringLiteral("IdObligacion"), id);
}

VersionFila CatalogoObligaciones::Nueva()
{
    return VersionFila::Nueva(QStringLiteral("OBLIGACIONES"), QStringLiteral("IdObligacion"));
}

// Unlike a payment, an entry deleted meanwhile is not inserted again: the caller gets that state
// with key 0.
CatalogoObligaciones::Guardado CatalogoObligaciones::Guardar(VersionFila &version, const QString &texto)
{
    const QString guardado = TextoGuardado(texto);
    const EstadoGrabacion estado = GrabarSiSinCambios(BdPrincipal, version, [&]() -> db::Value {
        if (version.EsNueva()) {
            BdPrincipal.execute(QStringLiteral("INSERT INTO OBLIGACIONES (Descripcion) VALUES (?)"), {guardado});
            return BdPrincipal.lastInsertId();
        }
        BdPrincipal.execute(QStringLiteral("UPDATE OBLIGACIONES SET Descripcion = ? WHERE IdObligacion = ?"),
                            {guardado, version.Clave()});
        return version.Clave();
    });
    // The key is read only after the write, because a new entry has none until its INSERT.
    return {estado, estado == EstadoGrabacion::Grabada ? version.Clave().toInteger() : 0};
}

void CatalogoObligaciones::Eliminar(std::int64_t id)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM OBLIGACIONES WHERE IdObligacion = ?"), {id});
}

} // namespace billing
