/*
 * Turns what a list window holds into a report request: a row of a fixed table gives the titles
 * and template, and the typed codes become numbers from which a SELECT is built.
 * PrepararListaClientes drives the rest, choosing one of the selection builders or, for the e-mail
 * list, filling a table in a temporary database that the report then reads instead of the main
 * one. The request lives in the shared Informe variables, which are assigned together at the very
 * end. A refused or empty run therefore leaves the previous request as it was. The Validar and
 * Filtrar functions work on the field texts alone and touch no shared state.
 */
#include "billing/reports/listaclientes.h"

#include "billing/data/programvalues.h"
#include "billing/reports/seleccion.h"
#include "common/peticioninforme.h"
#include "platform/text/format.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace billing {

namespace {

// Each TipoListaClientes needs its entry here, because PrepararListaClientes uses the result of
// its search as found. The first entry also serves as the fallback of DatosDeModo, so its position
// matters.
const std::array<DatosListaClientes, 4> kListas = {{
    {TipoListaClientes::Relacion, "RELACIONCLIENTES", "Listas", "Lista de clientes", true, "Clientes",
     "Relación de clientes en alta ordenados por código.", "Relación de clientes ordenados por código. Incluye ceses.",
     "9Fac0001.rpt"},
    {TipoListaClientes::Honorarios, "RELACIONHONORARIOS", "Relación de honorarios por cliente",
     "Relación de honorarios por cliente", true, "Honorarios",
     "Lista de clientes en alta ordenados por código con detalle de los conceptos introducidos en su tabla de "
     "honorarios.",
     "Lista de clientes ordenados por código con detalle de los conceptos introducidos en su tabla de honorarios. "
     "Incluye clientes cesados.",
     "9Fac0002.rpt"},
    {TipoListaClientes::Etiquetas, "ETIQUETAS", "Etiquetas de cliente", "Etiquetas de cliente", false, "Etiquetas",
     "Listado de etiquetas", "Listado de etiquetas", "9Fac0005.rpt"},
    {TipoListaClientes::Direcciones, "DIRECCIONESYTELEFONOS", "Direcciones e-mail",
     "Direcciones de correo electrónico", true, "Direcciones e-mail",
     "Direcciones e-mail y control de envío de facturas", "Direcciones e-mail y control de envío de facturas",
     "9Fac0018.rpt"},
}};

// The text starts with " AND ", so it can only follow an existing WHERE condition, and it names
// CLIENTES directly, so the query must not give that table an alias. Without the restriction it is
// empty and leaves the statement unchanged.
QString activos(bool soloActivos)
{
    return soloActivos ? QStringLiteral(" AND ") + CondicionClienteActivo(QStringLiteral("CLIENTES")) : QString();
}

// The result is an integer, so the typed text itself never reaches the SQL that is built from it.
qint32 codigo(const QString &texto) { return NumeroEntero(ValorNumerico(texto)); }

// The leading whole number of an invoice-number field.
qint32 numeroFactura(const QString &texto) { return NumeroEntero(std::trunc(ValorNumerico(texto))); }

// Both uses pass at least one code: CodigosDeLista yields a value even for an empty text, and an
// invoice range without clients is refused before it gets here.
QString lista(const std::vector<qint32> &codigos)
{
    QStringList l;
    for (qint32 c : codigos)
        l << QString::number(c);
    return l.join(QLatin1Char(','));
}

} // namespace

// The comparison is case sensitive, so "etiquetas" is not "ETIQUETAS" and gets the first entry.
// The reference points into the constant table and stays valid while the program runs.
const DatosListaClientes &DatosDeModo(const QString &modo)
{
    for (const DatosListaClientes &d : kListas)
        if (modo == QLatin1String(d.modo))
            return d;
    return kListas[0];
}

QString ValidarDesdeCodigo(const QString &desde)
{
    return ValorNumerico(desde) < 1 ? QStringLiteral("1") : desde;
}

QString ValidarHastaCodigo(const QString &desde, const QString &hasta)
{
    // The default is applied before the comparison, so the final check sees the value that will be
    // kept. From "500", an empty field gives "999999" and "20" gives "500"; from "1000000", an
    // empty field first becomes "999999" and then "1000000".
    QString h = ValorNumerico(hasta) < 1 ? QStringLiteral("999999") : hasta;
    if (ValorNumerico(desde) > ValorNumerico(h))
        h = desde;
    return h;
}

QString FiltrarListaCodigos(const QString &texto, int *cursor)
{
    // The ends are found by index instead of cutting the text, because `cursor` counts positions
    // in the untrimmed text. With "  12a,3" and the cursor at 5, just after the "a", the result is
    // "12,3" and the cursor becomes 2.
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto.at(inicio).isSpace())
        ++inicio;
    while (fin > inicio && texto.at(fin - 1).isSpace())
        --fin;
    QString limpio;
    int antes = 0;
    for (qsizetype i = inicio; i < fin; ++i) {
        const QChar c = texto.at(i);
        // Only the ASCII digits pass, not those of other scripts, and a tab between codes is
        // dropped because the plain blank is the only space kept.
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u' ') {
            limpio += c;
            if (cursor && i < *cursor)
                ++antes;
        }
    }
    // Written after the loop, since the loop still compares against the old position. A cursor
    // beyond the last kept character ends up at the end of the result.
    if (cursor)
        *cursor = antes;
    return limpio;
}

std::vector<qint32> CodigosDeLista(const QString &texto)
{
    std::vector<qint32> codigos;
    // Splitting keeps empty pieces, so "3,,7" gives 3, 0, 7 and an empty text gives a single 0.
    // Repeated codes stay in the vector; the IN condition they end up in still returns a client
    // once.
    for (const QString &pieza : texto.split(QLatin1Char(',')))
        codigos.push_back(codigo(pieza));
    return codigos;
}

QString SeleccionPorCodigo(qint32 desde, qint32 hasta, bool soloActivos)
{
    // The numbers are written into the text because InformeSQL carries a statement without
    // parameters. Both bounds are included, and a range whose start is above its end selects
    // nothing.
    return QStringLiteral("SELECT * FROM CLIENTES WHERE CLIENTES.IdCliente BETWEEN %1 AND %2%3 ORDER BY CLIENTES.IdCliente")
        .arg(desde)
        .arg(hasta)
        .arg(activos(soloActivos));
}

QString SeleccionPorCodigos(const std::vector<qint32> &codigos, bool soloActivos)
{
    // Clients come out by code, not in the order the codes were given.
    return QStringLiteral("SELECT * FROM CLIENTES WHERE CLIENTES.IdCliente IN (%1)%2 ORDER BY CLIENTES.IdCliente")
        .arg(lista(codigos), activos(soloActivos));
}

QString SeleccionHonorarios(qint32 desde, qint32 hasta, bool soloActivos)
{
    // Both joins are inner, so a client without fee lines, or a fee line whose concept does not
    // exist, is absent from the list. Ordering by HONORARIOS.ID within the client gives its lines
    // a fixed order.
    return QStringLiteral(
               "SELECT HONORARIOS.IdCliente, HONORARIOS.IdConcepto, HONORARIOS.Devengo, HONORARIOS.Importe, "
               "HONORARIOS.Suplido, CONCEPTOS.Texto, CLIENTES.Nombre FROM (HONORARIOS INNER JOIN CLIENTES ON "
               "HONORARIOS.IdCliente = CLIENTES.IdCliente) INNER JOIN CONCEPTOS ON HONORARIOS.IdConcepto = "
               "CONCEPTOS.IdConcepto WHERE HONORARIOS.IdCliente BETWEEN %1 AND %2%3 ORDER BY HONORARIOS.IdCliente, "
               "HONORARIOS.ID")
        .arg(desde)
        .arg(hasta)
        .arg(activos(soloActivos));
}

std::vector<qint32> ClientesDeFacturas(const db::Database &bd, const QString &tablaFacturas, qint32 desde,
                                       qint32 hasta)
{
    std::vector<qint32> clientes;
    // A table name cannot be a bound parameter, so it is quoted into the text, while the two
    // invoice numbers are bound.
    for (const db::Row &r : bd.query(QStringLiteral("SELECT DISTINCT IdCliente FROM %1 WHERE IdFactura BETWEEN ? AND ? "
                                                    "ORDER BY IdCliente")
                                         .arg(db::quoteName(tablaFacturas)),
                                     {desde, hasta}))
        clientes.push_back(NumeroEntero(r.real(0)));
    return clientes;
}

QString SeleccionBuscadorFacturas(const QString &tablaFacturas)
{
    // The inner join leaves out invoices whose client is not in CLIENTES.
    return QStringLiteral("SELECT F.IdFactura, F.IdFactura, F.Fecha, CLIENTES.Nombre FROM %1 AS F INNER JOIN CLIENTES "
                          "ON F.IdCliente = CLIENTES.IdCliente ORDER BY F.IdFactura")
        .arg(db::quoteName(tablaFacturas));
}

int LlenarDireccionesCorreo(const db::Database &bd, const QString &rutaTemporal, qint32 desde, qint32 hasta,
                            bool soloActivos)
{
    // The inner SELECT gives NULL for a client without an "E" contact, so that client still gets
    // its row. An ordinary join would drop it, or repeat a client with several addresses.
    const db::RecordSet clientes = bd.query(
        QStringLiteral("SELECT CLIENTES.IdCliente, CLIENTES.Nombre, CLIENTES.chkFacturaPorEmail, "
                       "(SELECT T.Numero FROM CLITELEFONOS AS T WHERE T.IdEmpresa = CLIENTES.IdCliente AND T.Tipo = 'E' "
                       "ORDER BY T.IdTelefono LIMIT 1) AS Correo FROM CLIENTES WHERE CLIENTES.IdCliente BETWEEN ? AND ?")
            + activos(soloActivos) + QStringLiteral(" ORDER BY CLIENTES.IdCliente"),
        {desde, hasta});
    db::Database temporal = db::Database::open(rutaTemporal);
    // The emptying and the new rows are committed together, also when there are no clients and
    // only the emptying remains.
    db::Transaction t(temporal);
    temporal.execute(QStringLiteral("DELETE FROM INFORMETMP2008"));
    // A client without an address leaves CAMPO4 unset, as the list's count of addresses expects.
    for (const db::Row &c : clientes)
        temporal.execute(QStringLiteral("INSERT INTO INFORMETMP2008 (CAMPO1, CAMPO4, CAMPO5) VALUES (?, ?, ?)"),
                         {text::formatInteger(c.integer(0), u"00000") + QLatin1Char(' ') + c.text(1),
                          c.isNull(3) ? db::Value() : db::Value(c.text(3).toLower()),
                          c.logical(2) ? QStringLiteral("SI") : QStringLiteral("NO ")});
    t.commit();
    return clientes.size();
}

ResultadoListaClientes PrepararListaClientes(const db::Database &bd, const ParametrosListaClientes &p,
                                             const QString &rutaTemporal)
{
    const DatosListaClientes &datos = *std::find_if(kListas.begin(), kListas.end(),
                                                    [&](const DatosListaClientes &d) { return d.tipo == p.tipo; });
    const qint32 desde = codigo(p.desdeCodigo);
    const qint32 hasta = codigo(p.hastaCodigo);
    // For the e-mail list `sql` stays empty and `base` is changed instead, as its rows are already
    // prepared in the temporary database.
    QString sql;
    QString base = RutaBaseDatos;
    // The fee and e-mail lists look only at the code range; `seleccion` counts for the relation
    // and the labels alone.
    switch (p.tipo) {
    case TipoListaClientes::Honorarios:
        sql = SeleccionHonorarios(desde, hasta, p.soloActivos);
        break;
    case TipoListaClientes::Direcciones:
        if (LlenarDireccionesCorreo(bd, rutaTemporal, desde, hasta, p.soloActivos) == 0)
            return {};
        base = rutaTemporal;
        break;
    case TipoListaClientes::Relacion:
    case TipoListaClientes::Etiquetas:
        switch (p.seleccion) {
        case SeleccionClientes::PorCodigo:
            sql = SeleccionPorCodigo(desde, hasta, p.soloActivos);
            break;
        case SeleccionClientes::Aleatoria:
            // Tested before conversion, because a blank field would otherwise become the single
            // code 0 and not a refusal.
            if (p.lista.trimmed().isEmpty())
                return {QStringLiteral("Debe seleccionar empresas separadas por comas.")};
            sql = SeleccionPorCodigos(CodigosDeLista(p.lista), p.soloActivos);
            break;
        case SeleccionClientes::PorFactura: {
            const std::vector<qint32> clientes = ClientesDeFacturas(bd, TablaFacturas, numeroFactura(p.facturaInicial),
                                                                    numeroFactura(p.facturaFinal));
            if (clientes.empty())
                return {QStringLiteral("No existen facturas en el intervalo indicado.")};
            // The active-client condition still applies here, so clients found through their
            // invoices can be left out again.
            sql = SeleccionPorCodigos(clientes, p.soloActivos);
            break;
        }
        }
        break;
    }
    // From here on nothing can refuse the run. The titles hold accented letters and are read as
    // UTF-8.
    InformeTitulo = QString::fromUtf8(datos.titulo);
    InformeSubtitulo = QString::fromUtf8(p.soloActivos ? datos.soloActivos : datos.todos);
    InformeBaseDatos = base;
    InformeSQL = sql;
    InformeFichero = QString::fromLatin1(datos.fichero);
    InformeModo = ModoPantalla;
    return {{}, true};
}

} // namespace billing
