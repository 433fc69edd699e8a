/*
 * Reads the clients in code order with a fixed statement and filters them in memory, comparing the
 * capitals of search text, name and group.
 */
#include "billing/clients/busquedaclientes.h"

#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace billing {

namespace {
// Capitals character by character; a text of ASCII letters only takes the quick way.
QString mayusculas(const QString &texto)
{
    for (QChar c : texto)
        if (c.unicode() >= 128)
            return text::upper(texto);
    return texto.toUpper();
}

// Pads 12 to "000012"; a longer code keeps all its digits. Negative codes take the other way
// because plain padding would put zeros before the sign.
QString conSeisCifras(std::int64_t codigo)
{
    return codigo >= 0 ? QString::number(codigo).rightJustified(6, u'0') : text::formatInteger(codigo, u"000000");
}
} // namespace

ResultadoBusqueda BusquedaClientes::Buscar(const db::Database &bd, bool soloEnAlta, const QString &busqueda)
{
    const db::RecordSet rs = bd.query(
        soloEnAlta ? QStringLiteral("SELECT IdCliente, nombre, Grupo FROM CLIENTES WHERE Cese IS NULL ORDER BY IdCliente")
                   : QStringLiteral("SELECT IdCliente, nombre, Grupo, Cese FROM CLIENTES ORDER BY IdCliente"));
    ResultadoBusqueda r;
    // Taken before filtering, so a search without matches is not mistaken for a mode without
    // clients.
    r.hayClientes = !rs.isEmpty();
    r.filas.reserve(size_t(rs.size()));
    const QString buscado = text::upper(text::trim(busqueda));
    for (const db::Row &fila : rs) {
        const std::int64_t id = fila.integer(0);
        const QString nombre = text::trim(fila.text(1));
        QString codigo = conSeisCifras(id);
        if (!buscado.isEmpty() && !mayusculas(nombre).contains(buscado) && !mayusculas(fila.text(2)).contains(buscado)
            && !codigo.contains(buscado))
            continue;
        // The cease date is selected only in the mode listing every client, so the mode is tested
        // before column 3 is touched.
        r.filas.push_back({qint32(id), std::move(codigo), nombre + u' ', !soloEnAlta && !fila.isNull(3)});
    }
    return r;
}

QString BusquedaClientes::Titulo(bool soloEnAlta, int filas)
{
    return (soloEnAlta ? QStringLiteral("Lista de clientes en alta (") : QStringLiteral("Lista de clientes  ("))
        + QString::number(filas) + QLatin1Char(')');
}

} // namespace billing
