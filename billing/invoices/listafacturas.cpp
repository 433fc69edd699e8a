/*
 * Builds the list in two reads. Leer runs one query, joins client names, applies the search text
 * in memory and formats the rows that pass, adding up their bases as it goes. TotalesPorSerie then
 * queries the whole table again, without month or search, and ends with the sum Leer gathered, so
 * the label sets yearly totals beside the sum of the rows shown. The remaining functions work on
 * texts, amounts, widths or the year alone and read no database.
 */
#include "billing/invoices/listafacturas.h"

#include "billing/data/tablasejercicio.h"
#include "billing/invoices/clavefactura.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QHash>

#include <optional>

namespace billing {

// Entry n, counted from 0, describes column n + 1 of ColumnaFactura, the order in which Leer also
// appends the texts, so the three must change together.
const std::array<DefinicionColumna, NumColumnasFacturas> kColumnasFacturas = {{
    {"Número", 1411, Qt::AlignLeft},
    {"Serie", 1058, Qt::AlignLeft},
    {"Fecha", 1850, Qt::AlignHCenter},
    {"Cliente", 2540, Qt::AlignLeft},
    {"Importe", 2540, Qt::AlignRight},
    {"ImporteTexto", 0, Qt::AlignLeft},
    {"FechaYYYMMDD", 0, Qt::AlignLeft},
    {"ID", 0, Qt::AlignLeft},
}};

namespace {
const QChar kCR(u'\r');
} // namespace

ListaFacturas ListaFacturas::Leer(const db::Database &bd, const ConsultaListaFacturas &consulta)
{
    const QString tabla = TablaFacturasDe(consulta.anio);
    const QString busqueda = text::upper(text::trim(consulta.busqueda));

    // The left join keeps an invoice whose client is gone; the second IdCliente, column 5, is then
    // null and tells it from a client without a name.
    QString sql = QStringLiteral("SELECT F.IdFactura, F.Serie, F.Fecha, F.IdCliente, F.Base, "
                                 "C.IdCliente, C.nombre FROM \"%1\" AS F "
                                 "LEFT JOIN CLIENTES AS C ON C.IdCliente = F.IdCliente")
                      .arg(tabla);
    QStringList condiciones;
    db::Params parametros;
    if (consulta.mes >= 1 && consulta.mes <= 12) {
        condiciones << bd.month(QStringLiteral("F.Fecha")) + QStringLiteral(" = ?");
        parametros.push_back(consulta.mes);
    }
    if (consulta.soloPendientes)
        condiciones << QStringLiteral("F.Cobrada = 0");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY F.Serie, F.IdFactura, F.Fecha");

    ListaFacturas lista;
    // Dates, amounts, series and clients repeat across a year's invoices: each distinct one is
    // written once and its text shared by the rows (a year holds a few hundred thousand).
    struct TextosFecha {
        QString corta, orden;
    };
    QHash<QString, TextosFecha> fechas;
    struct TextosImporte {
        QString importe, clave;
    };
    QHash<qint64, TextosImporte> importes;
    QHash<QString, QString> series;
    struct TextosCliente {
        QString guardado; // the name as read, to know the same client again
        bool existe = false;
        QString nombre, mayusculas, codigo;
    };
    QHash<qint64, TextosCliente> clientes;
    const QString blanco = QStringLiteral(" ");
    const QString sinCliente = QStringLiteral("NO EXISTE CLIENTE");
    // Each row is turned into the list's as it is read.
    bd.forEachRow(sql, parametros, [&](const db::Row &r) {
        lista.hayFacturas = true;
        const bool hayNumero = !r.isNull(0);
        const qint64 numero = r.integer(0);
        const QString serieGuardada = r.text(1);
        auto serieMostrada = series.constFind(serieGuardada);
        if (serieMostrada == series.constEnd())
            serieMostrada = series.insert(serieGuardada, text::trim(serieGuardada) + blanco);
        const QString &serie = *serieMostrada;
        const QString fechaGuardada = r.text(2);
        // Keyed by the stored text, so a date is formatted once: 5 March 2024 gives "05/03/2024"
        // to show and "20240305" to sort by.
        auto fecha = fechas.constFind(fechaGuardada);
        if (fecha == fechas.constEnd()) {
            const QDate d = r.date(2);
            fecha = fechas.insert(fechaGuardada, {text::formatDate(d, text::kShortDate), text::formatDate(d, u"YYYYMMDD")});
        }
        // The texts of the client's last row, when this row has the same code and name.
        const bool existeCliente = !r.isNull(5);
        const QString nombre = r.text(6);
        // The capitals stay empty for a client that does not exist, so a search never matches the
        // words put in place of its name.
        const auto textosCliente = [&] {
            return TextosCliente{nombre, existeCliente, existeCliente ? nombre : sinCliente,
                                 existeCliente ? text::upper(nombre) : QString(), r.text(3)};
        };
        std::optional<TextosCliente> propio;
        const TextosCliente *cliente = nullptr;
        // The cache is keyed by integer codes, so a code stored any other way, a null for
        // instance, gets texts of its own that last for this row only.
        if (r.value(3).type() == db::Value::Type::Integer) {
            auto c = clientes.find(r.integer(3));
            if (c == clientes.end())
                c = clientes.insert(r.integer(3), textosCliente());
            else if (c->existe != existeCliente || c->guardado != nombre)
                *c = textosCliente();
            cliente = &*c;
        } else {
            cliente = &propio.emplace(textosCliente());
        }
        const QString numeroTexto = hayNumero ? text::formatInteger(numero, u"000000") : QString();

        if (!busqueda.isEmpty()) {
            const bool coincide = serie.contains(busqueda) || (existeCliente && cliente->mayusculas.contains(busqueda))
                || numeroTexto.contains(busqueda) || fecha->corta.contains(busqueda);
            // Returning here leaves the row function only: the row is skipped after hayFacturas
            // was set, so the labels are still written when the search keeps nothing.
            if (!coincide)
                return;
        }

        const bool hayBase = !r.isNull(4);
        const db::Money base = r.money(4);
        static const TextosImporte sinImporte;
        const TextosImporte *importe = &sinImporte;
        if (hayBase) {
            auto i = importes.constFind(base.units());
            if (i == importes.constEnd()) {
                const QString texto = base.format(u"#,##0.00");
                i = importes.insert(base.units(), {texto, ClaveOrdenImporte(base, texto)});
            }
            importe = &*i;
        }
        FilaFactura f;
        f.columnas.reserve(NumColumnasFacturas);
        f.columnas << numeroTexto << serie << fecha->corta << cliente->nombre << importe->importe << importe->clave
                   << fecha->orden << cliente->codigo;
        f.etiqueta = hayNumero ? ClaveFactura::Etiqueta(numero, serieGuardada)
                               : QLatin1Char('#') + text::trim(serieGuardada);
        lista.sumaMostrada += base;
        lista.filas.push_back(std::move(f));
    });
    if (!lista.hayFacturas)
        return lista;
    if (!busqueda.isEmpty())
        lista.filtro = QStringLiteral("Filtrado por:") + kCR + busqueda;
    lista.totales = TotalesPorSerie(bd, tabla, consulta.soloPendientes, lista.sumaMostrada);
    return lista;
}

QString TotalesPorSerie(const db::Database &bd, const QString &tabla, bool soloPendientes,
                        db::Money sumaMostrada)
{
    // Grouped as the database compares text (without regard to case); the pending totals
    // come in ascending order of series.
    const QString sql = soloPendientes
        ? QStringLiteral("SELECT Serie, SUM(Base) AS Suma FROM \"%1\" GROUP BY Serie, Cobrada "
                         "HAVING SUM(Base) <> 0 AND Cobrada = 0 ORDER BY Serie")
              .arg(tabla)
        : QStringLiteral("SELECT Serie, SUM(Base) AS Suma FROM \"%1\" GROUP BY Serie "
                         "ORDER BY Serie DESC")
              .arg(tabla);
    const db::RecordSet rs = bd.query(sql);
    QString texto;
    db::Money resto;
    // A single group needs no breakdown. Groups without series count too: "A" and a null series
    // make two rows, giving one series line and perhaps the rest line.
    if (rs.size() > 1) {
        for (const db::Row &r : rs) {
            // Each group is rounded before it is added to the rest, so the rest is a sum of
            // rounded amounts; 10,125 becomes 10,12 and 10,135 becomes 10,14.
            const db::Money suma = r.money(1).roundedToDecimals(2, db::Rounding::HalfEven);
            const QString serie = r.text(0);
            if (text::trim(serie).isEmpty())
                resto += suma;
            else
                texto += QStringLiteral("Total serie ") + serie + QStringLiteral(": ")
                    + suma.format(u"#,###,###,##0.00") + kCR;
        }
    }
    if (resto > db::Money(0))
        texto += QStringLiteral("Total resto: ") + resto.format(u"#,###,###,##0.00") + kCR;
    texto += kCR + LineaSumaTotal(sumaMostrada);
    return texto;
}

QString LineaSumaTotal(db::Money suma)
{
    return QStringLiteral("Suma total: ") + suma.format(u"#,##0.00") + QStringLiteral("     ");
}

QString ClaveOrdenImporte(db::Money base, const QString &importeTexto)
{
    // Fixed width makes text order follow the amount: 9,00 gives "000000000900" and sorts before
    // 12,50 as "000000001250", though "9,00" sorts after "12,50". A blank precedes the digits;
    // negative amounts compare among themselves as plain text.
    if (base.isNegative())
        return QLatin1Char(' ') + importeTexto;
    const QString centimos = db::Money::fromUnits(base.units() * 100).toString();
    return (QStringLiteral("000000000000") + centimos).right(12);
}

db::Money SumaImportes(const QStringList &importes)
{
    // Adds the two-decimal texts, so the result can differ from sumaMostrada, which adds the
    // stored bases.
    db::Money suma;
    for (const QString &t : importes)
        suma += db::Money::fromSpanish(t).value_or(db::Money());
    return suma;
}

bool CoincideBusquedaRapida(const QString &texto, const FilaFactura &fila)
{
    // Unlike Leer, this does not trim the text, ignores series and date, and does find the words
    // shown for a missing client.
    if (texto.isEmpty())
        return true;
    const QString buscado = text::upper(texto);
    return text::upper(fila.texto(ColNumero)).contains(buscado)
        || text::upper(fila.texto(ColCliente)).contains(buscado);
}

int ColumnaEnPosicion(const std::vector<int> &anchos, int x)
{
    // With widths 100 and 50, x 99 gives 1, x 100 gives 2 and x 150 gives 0. For x of 0 or more a
    // column of width 0 is never the answer, as it does not raise the sum.
    int suma = 0;
    for (size_t i = 0; i < anchos.size(); ++i) {
        suma += anchos[i];
        if (suma > x)
            return int(i) + 1;
    }
    return 0;
}

QString ConsultaAgrupadaPorCliente(int anio)
{
    // Agrupar reads these five columns by position and needs equal names side by side. The inner
    // join drops invoices without a client, which the list shows. ES has to be a collation known
    // to the connection that runs the statement.
    const QString t = QLatin1Char('"') + TablaFacturasDe(anio) + QLatin1Char('"');
    return QStringLiteral("SELECT CLIENTES.nombre, %1.IdFactura, %1.Fecha, %1.Base, %1.IdCliente "
                          "FROM CLIENTES INNER JOIN %1 ON CLIENTES.IdCliente = %1.IdCliente "
                          "ORDER BY CLIENTES.nombre COLLATE ES, %1.Fecha")
        .arg(t);
}

} // namespace billing
