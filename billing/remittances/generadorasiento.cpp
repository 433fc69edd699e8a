/*
 * Turns a range of invoice numbers into journal entry lines and two label texts. Generar reads the
 * bounds, fills the labels, queries the invoices, copies the rows into plain records and passes
 * them with the template to Apuntes, which has the template append lines for one invoice after
 * another. The class holds no state, so the outcome travels back in ResultadoAsiento. The labels
 * are set before the query, so an empty range still returns them, with hayFacturas false.
 */
#include "billing/remittances/generadorasiento.h"

#include "common/aviso.h"
#include "billing/data/dbaccess.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "billing/remittances/valornumerico.h"
#include "platform/fs/programdir.h"

namespace billing {

QString GeneradorAsiento::NumeroAsiento(std::int64_t n)
{
    return QString::number(n).rightJustified(3, u'0');
}

std::vector<Apunte> GeneradorAsiento::Apuntes(const std::vector<FacturaAsiento> &facturas,
                                             const PlantillaAsiento &plantilla,
                                             const std::function<void(const QString &)> &aviso)
{
    std::vector<Apunte> apuntes;
    apuntes.reserve(facturas.size() * 3);
    std::int64_t asiento = 0;
    for (const FacturaAsiento &f : facturas) {
        // Counted before the template is applied, so an invoice that yields no line still uses up
        // its number and the third one is "003" regardless.
        ++asiento;
        if (plantilla.Existe())
            plantilla.Aplicar(f, NumeroAsiento(asiento), apuntes, aviso);
    }
    return apuntes;
}

ResultadoAsiento GeneradorAsiento::Generar(const QString &primera, const QString &ultima)
{
    ResultadoAsiento r;
    const std::int64_t desde = ValorNumerico(primera);
    std::int64_t hasta = ValorNumerico(ultima);
    // Only the upper bound has a default. Bounds in reverse order, such as 50 and 10, are not
    // swapped: they match no row and end in the notice below.
    if (hasta < 1)
        hasta = kUltimaPorDefecto;
    r.label22 = QStringLiteral("Facturas del ejercicio ") + TablaFacturas.right(4);
    r.label23 = QStringLiteral("desde la nº ") + QString::number(desde) + QStringLiteral(" hasta la nº ")
        + QString::number(hasta);
    // An identifier cannot be a bound parameter, so the table name becomes part of the SQL text
    // and has to pass as a name first.
    if (!EsNombreSql(TablaFacturas))
        throw db::Error(3125, QStringLiteral("'%1' no es un nombre válido").arg(TablaFacturas));
    const db::RecordSet filas = BdPrincipal.query(
        QStringLiteral("SELECT IdFactura, Serie, IdCliente, Base, IVA, IRPF, \"%1\", Suplido FROM \"%2\" "
                       "WHERE IdFactura >= ? AND IdFactura <= ? ORDER BY IdFactura, Serie")
            .arg(esquema::Liquido, TablaFacturas),
        {desde, hasta});
    if (filas.isEmpty()) {
        Aviso(QStringLiteral("No existen facturas en el intervalo seleccionado."));
        return r;
    }
    r.hayFacturas = true;
    std::vector<FacturaAsiento> facturas;
    facturas.reserve(size_t(filas.size()));
    // Columns are read by position, so this list and the SELECT must change together.
    for (const db::Row &f : filas)
        facturas.push_back({std::int32_t(f.integer(0)), f.text(1), std::int32_t(f.integer(2)), f.money(3),
                            f.money(4), f.money(5), f.money(6), f.money(7).abs()});
    const PlantillaAsiento plantilla =
        PlantillaAsiento::Leer(fs::programFile(QString::fromLatin1(kPlantilla)));
    r.apuntes = Apuntes(facturas, plantilla, [](const QString &texto) { Aviso(texto); });
    return r;
}

} // namespace billing
