/*
 * Reads, searches, checks and stores the rows of UNIDADES, keeping no state between calls. Rows
 * are read through one column list and deFila; searching and matching to a client then work in
 * memory on the rows read. A save goes through Validar and then GrabarSiSinCambios, which gets the
 * write as a function along with the caller's VersionFila, and its outcome comes back as a
 * Resultado that Motivo turns into a message.
 */
#include "billing/fees/unidadesfacturacion.h"

#include "billing/data/claveunidades.h"
#include "billing/data/programvalues.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <cmath>
#include <limits>

namespace billing {

namespace {

// deFila reads these columns by position, 0 to 4, so a change of order here must be made there
// too.
const QString kColumnas = QStringLiteral("SELECT ID, CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES FROM UNIDADES");

Unidad deFila(const db::Row &f)
{
    // The units start empty and are filled only from a non-null column, which keeps "no units"
    // apart from 0.
    Unidad u{f.integer(0), f.text(1), f.text(2), f.text(3), {}};
    if (!f.isNull(4))
        u.unidades = f.real(4);
    return u;
}

} // namespace

std::vector<Unidad> UnidadesFacturacion::Todas()
{
    const db::RecordSet rs = BdPrincipal.query(kColumnas + QStringLiteral(" ORDER BY ") + BdPrincipal.rowid(QStringLiteral("UNIDADES")));
    std::vector<Unidad> filas;
    filas.reserve(size_t(rs.size()));
    for (const db::Row &f : rs)
        filas.push_back(deFila(f));
    return filas;
}

std::optional<Unidad> UnidadesFacturacion::Leer(qint64 id)
{
    const db::RecordSet rs = BdPrincipal.query(kColumnas + QStringLiteral(" WHERE ID = ?"), {id});
    if (rs.isEmpty())
        return std::nullopt;
    return deFila(rs.at(0));
}

QString UnidadesFacturacion::TextoUnidades(const Unidad &u)
{
    // Narrowing to float drops digits that single precision never held: 12,3 read back as
    // 12.3000001907 is the same float as 12.3.
    return u.unidades ? text::numberText(float(*u.unidades)) : QString();
}

QStringList UnidadesFacturacion::TextosBusqueda(const Unidad &u)
{
    // The mask is applied only to a period that exists; an empty one stays empty and Coincide
    // passes over it.
    const QString periodo = u.periodo.isEmpty() ? QString() : text::format(QVariant(u.periodo), u"000000");
    return {ClaveUnidades::Comparable(u.clave), text::upper(periodo), text::upper(u.enlace),
            text::upper(TextoUnidades(u))};
}

bool UnidadesFacturacion::Coincide(const Unidad &u, const QString &busqueda)
{
    if (busqueda.isEmpty())
        return true;
    // The comparison is case-sensitive and finds parts of a text: "2,5" finds "12,5".
    for (const QString &t : TextosBusqueda(u))
        if (!t.isEmpty() && t.contains(busqueda))
            return true;
    return false;
}

QStringList UnidadesFacturacion::CodigosEnlace(const QString &codZvk)
{
    QStringList codigos;
    // " 000042, ,000107" gives "000042" and "000107". An empty code kept here would make
    // DelCliente accept rows that have no link code.
    for (const QString &c : codZvk.split(u',')) {
        const QString codigo = text::trim(c);
        if (!codigo.isEmpty())
            codigos << codigo;
    }
    return codigos;
}

bool UnidadesFacturacion::DelCliente(const Unidad &u, const QStringList &codigos)
{
    return codigos.contains(text::trim(u.enlace));
}

QString UnidadesFacturacion::EnlaceDeCodigo(qint32 codigoCliente) { return text::formatInteger(codigoCliente, u"000000"); }

UnidadesFacturacion::Resultado UnidadesFacturacion::Validar(const DatosUnidad &datos, double *unidades)
{
    // The first check that fails decides the answer: units "abc" with a period of seven characters
    // give UnidadesNoValidas, not PeriodoLargo.
    const std::optional<double> n = text::toDouble(datos.unidades);
    // A single-precision column: a value beyond its range is no number it can hold.
    if (!n || !std::isfinite(*n) || std::abs(*n) > double(std::numeric_limits<float>::max()))
        return Resultado::UnidadesNoValidas;
    if (text::trim(datos.periodo).size() > kLargoPeriodo)
        return Resultado::PeriodoLargo;
    if (text::trim(datos.clave).size() > kLargoClave)
        return Resultado::ClaveLarga;
    const QString enlace = text::trim(datos.enlace);
    // DelCliente compares the stored code whole with codes already split at commas, so one
    // containing a comma could match no client.
    if (enlace.contains(u','))
        return Resultado::EnlaceConComa;
    if (enlace.size() > kLargoEnlace)
        return Resultado::EnlaceLargo;
    // Written only after every check has passed; on a refusal the caller's variable keeps its
    // value.
    if (unidades)
        *unidades = *n;
    return Resultado::Grabada;
}

VersionFila UnidadesFacturacion::Version(qint64 id)
{
    return VersionFila::Leer(BdPrincipal, QStringLiteral("UNIDADES"), QStringLiteral("ID"), id);
}

VersionFila UnidadesFacturacion::Nueva() { return VersionFila::Nueva(QStringLiteral("UNIDADES"), QStringLiteral("ID")); }

UnidadesFacturacion::Grabacion UnidadesFacturacion::Grabar(const DatosUnidad &datos, VersionFila &version)
{
    double unidades = 0;
    const Resultado r = Validar(datos, &unidades);
    if (r != Resultado::Grabada)
        return {r, 0};
    // The order is that of the "?" in both statements; the UPDATE adds the ID as the fifth value.
    db::Params valores{text::trim(datos.clave), text::trim(datos.periodo), text::trim(datos.enlace), unidades};
    // A row deleted meanwhile (here, in another window, or billed) is not written again.
    switch (GrabarSiSinCambios(BdPrincipal, version, [&]() -> db::Value {
        // The function returns the key of the row written. For a new row the database gives it, so
        // it is asked for straight after the INSERT.
        if (version.EsNueva()) {
            BdPrincipal.execute(QStringLiteral("INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) "
                                               "VALUES (?, ?, ?, ?)"),
                                valores);
            return BdPrincipal.lastInsertId();
        }
        valores.push_back(version.Clave());
        BdPrincipal.execute(QStringLiteral("UPDATE UNIDADES SET CLAVE = ?, PERIODOYYYYMM = ?, EMPRESAZVK = ?, "
                                           "UNIDADES = ? WHERE ID = ?"),
                            valores);
        return version.Clave();
    })) {
    case EstadoGrabacion::Grabada: return {Resultado::Grabada, version.Clave().toInteger()};
    case EstadoGrabacion::Cambiada: return {Resultado::Cambiada, 0};
    case EstadoGrabacion::Eliminada: break;
    }
    // Reached for Eliminada alone; the other two states return inside the switch.
    return {Resultado::NoExiste, 0};
}

QString UnidadesFacturacion::Motivo(Resultado r)
{
    // The limits 6, 10 and 100 are written out in these texts, so a change to kLargoPeriodo,
    // kLargoClave or kLargoEnlace has to be made here as well.
    switch (r) {
    case Resultado::Grabada: return {};
    case Resultado::NoExiste:
        return QStringLiteral("El detalle de unidades ya no existe (se ha eliminado o facturado): no se ha grabado.");
    case Resultado::Cambiada: return TextoRegistroCambiado();
    case Resultado::UnidadesNoValidas:
        return QStringLiteral("Las unidades han de ser un número, con coma decimal (por ejemplo 12,5).");
    case Resultado::PeriodoLargo: return QStringLiteral("El periodo no puede tener más de 6 caracteres.");
    case Resultado::ClaveLarga: return QStringLiteral("La clave no puede tener más de 10 caracteres.");
    case Resultado::EnlaceConComa:
        return QStringLiteral("El código de enlace ha de ser uno solo: no puede contener comas.");
    case Resultado::EnlaceLargo: return QStringLiteral("El código de enlace no puede tener más de 100 caracteres.");
    }
    return {};
}

bool UnidadesFacturacion::Eliminar(qint64 id)
{
    return BdPrincipal.execute(QStringLiteral("DELETE FROM UNIDADES WHERE ID = ?"), {id}) > 0;
}

} // namespace billing
