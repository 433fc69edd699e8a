/*
 * Reads, writes and deletes contact rows in CLITELEFONOS. The two readers share one column list
 * and one conversion from row to struct. A save cleans and checks the texts first, then hands its
 * INSERT or UPDATE to GrabarSiSinCambios together with the version the caller holds, and
 * translates the outcome into a Resultado. The caller therefore obtains a version, from Version or
 * Nuevo, before it calls Grabar.
 */
#include "billing/clients/tablatelefonos.h"

#include "billing/data/conversiones.h"
#include "platform/text/strings.h"

namespace billing {

namespace {

// Reads by column name, so a name changed here must change in kColumnas too.
Contacto contactoDe(const db::Row &fila)
{
    Contacto c;
    c.idTelefono = fila.integer("IdTelefono");
    c.tipo = fila.text("Tipo");
    c.descripcion = fila.text("Descripcion");
    c.numero = fila.text("Numero");
    c.prioridad = fila.integer("Prioridad");
    return c;
}

// Ends in a blank so that a WHERE clause can be appended directly.
const QString kColumnas = QStringLiteral("SELECT IdTelefono, Tipo, Descripcion, Numero, Prioridad FROM CLITELEFONOS ");

} // namespace

std::vector<Contacto> TablaTelefonos::Lista(qint32 idEmpresa) const
{
    std::vector<Contacto> lista;
    for (const db::Row &fila : bd_.query(kColumnas + QStringLiteral("WHERE IdEmpresa = ? ORDER BY IdTelefono"), {idEmpresa}))
        lista.push_back(contactoDe(fila));
    return lista;
}

std::optional<Contacto> TablaTelefonos::Fila(qint64 idTelefono) const
{
    const db::RecordSet rs = bd_.query(kColumnas + QStringLiteral("WHERE IdTelefono = ?"), {idTelefono});
    if (rs.isEmpty())
        return std::nullopt;
    return contactoDe(rs.first());
}

VersionFila TablaTelefonos::Version(qint64 idTelefono) const
{
    return VersionFila::Leer(bd_, QStringLiteral("CLITELEFONOS"), QStringLiteral("IdTelefono"), idTelefono);
}

VersionFila TablaTelefonos::Nuevo() { return VersionFila::Nueva(QStringLiteral("CLITELEFONOS"), QStringLiteral("IdTelefono")); }

TablaTelefonos::Resultado TablaTelefonos::Grabar(qint32 idEmpresa, const DatosContacto &datos, VersionFila &version)
{
    // Lengths are checked after trimming, so 50 characters with blanks around them are accepted
    // and 51 are refused.
    const QString numero = text::trim(datos.numero);
    const QString descripcion = text::trim(datos.descripcion);
    if (numero.isEmpty() && descripcion.isEmpty())
        return Resultado::Vacio;
    if (numero.size() > LargoMaximo)
        return Resultado::NumeroLargo;
    if (descripcion.size() > LargoMaximo)
        return Resultado::DescripcionLarga;
    // In the order of the placeholders of both statements below; Extension is the fixed 0.
    db::Params valores{idEmpresa, TipoDeTexto(datos.tipo), BlancoSiVacio(descripcion), BlancoSiVacio(numero),
                       0, datos.prioridad ? 1 : 0};
    switch (GrabarSiSinCambios(bd_, version, [&]() -> db::Value {
        if (version.EsNueva()) {
            bd_.execute(QStringLiteral("INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero, Extension, "
                                       "Prioridad) VALUES (?, ?, ?, ?, ?, ?)"),
                        valores);
            // The key of the new row goes back as the result, where an update gives back the key
            // it already had.
            return bd_.lastInsertId();
        }
        // The key goes last because the WHERE placeholder follows the six assigned columns.
        valores.push_back(version.Clave());
        bd_.execute(QStringLiteral("UPDATE CLITELEFONOS SET IdEmpresa = ?, Tipo = ?, Descripcion = ?, Numero = ?, "
                                   "Extension = ?, Prioridad = ? WHERE IdTelefono = ?"),
                    valores);
        return version.Clave();
    })) {
    case EstadoGrabacion::Grabada: return Resultado::Grabado;
    case EstadoGrabacion::Cambiada: return Resultado::Cambiado;
    // Leaves the switch for the common return: a row that has disappeared is reported as NoExiste.
    case EstadoGrabacion::Eliminada: break;
    }
    return Resultado::NoExiste;
}

bool TablaTelefonos::Eliminar(qint64 idTelefono)
{
    return bd_.execute(QStringLiteral("DELETE FROM CLITELEFONOS WHERE IdTelefono = ?"), {idTelefono}) > 0;
}

QString TablaTelefonos::TipoDeTexto(const QString &texto)
{
    const QString t = text::trim(texto);
    // "  fax " gives "F"; blanks alone give the single blank.
    return t.isEmpty() ? QStringLiteral(" ") : text::upper(t.left(1));
}

QString TablaTelefonos::NombreTipo(const QString &tipo)
{
    if (tipo == QLatin1String("T"))
        return QStringLiteral("Teléfono");
    if (tipo == QLatin1String("F"))
        return QStringLiteral("FAX");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("E-mail");
    return tipo;
}

} // namespace billing
