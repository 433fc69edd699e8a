#include "billing/cases/catalogoobligaciones.h"

#include "billing/data/programvalues.h"
#include "platform/text/strings.h"

namespace billing {

QString CatalogoObligaciones::Codigo(std::int64_t id)
{
    return QString::number(id).rightJustified(6, u'0');
}

std::optional<std::int64_t> CatalogoObligaciones::ClaveDeCodigo(const QString &codigo)
{
    bool ok = false;
    const std::int64_t n = text::trim(codigo).toLongLong(&ok);
    return ok && n >= 0 ? std::optional(n) : std::nullopt;
}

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

std::optional<std::int64_t> CatalogoObligaciones::Guardar(bool nuevo, std::int64_t id,
                                                          const QString &texto)
{
    const QString guardado = TextoGuardado(texto);
    if (nuevo) {
        BdPrincipal.execute(QStringLiteral("INSERT INTO OBLIGACIONES (Descripcion) VALUES (?)"), {guardado});
        return BdPrincipal.lastInsertId();
    }
    if (BdPrincipal.execute(QStringLiteral("UPDATE OBLIGACIONES SET Descripcion = ? WHERE IdObligacion = ?"),
                            {guardado, id})
        == 0)
        return std::nullopt;
    return id;
}

void CatalogoObligaciones::Eliminar(std::int64_t id)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM OBLIGACIONES WHERE IdObligacion = ?"), {id});
}

} // namespace billing
