/*
 * Selects the fees of active clients that fall due in one month and turns them into lines of the
 * delivery-note table. Vencidos reads them, LineaDe works out the amount of each, Calcular gathers
 * the lines and the unit rows they use up, and Escribir alone changes the database. No transaction
 * is opened here, so the caller has to see that deletions and insertions succeed or fail together.
 */
#include "billing/billing-run/devengohonorarios.h"

#include "billing/data/claveunidades.h"
#include "billing/data/conversiones.h"
#include "billing/data/redondeo.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QStringList>

#include <algorithm>

namespace billing {

namespace {

// The months of the codes with fixed months; T and S when their setting is empty.
struct MesesDeCodigo {
    const char16_t *codigo;
    std::initializer_list<const char16_t *> meses;
};
// The lists live as long as the table because each is initialised in place; a braced list assigned
// to an entry later would refer to an array already gone.
const MesesDeCodigo kMesesFijos[] = {
    {u"B", {u"Febrero", u"Abril", u"Junio", u"Agosto", u"Octubre", u"Diciembre"}},
    {u"T", {u"Marzo", u"Junio", u"Septiembre", u"Diciembre"}},
    {u"S", {u"Junio", u"Diciembre"}},
    {u"C", {u"Abril", u"Agosto", u"Diciembre"}},
    {u"A", {u"Diciembre"}},
};

bool entre(const MesesDeCodigo &m, const QString &mes)
{
    for (const char16_t *nombre : m.meses)
        if (mes == QStringView(nombre))
            return true;
    return false;
}

} // namespace

bool VenceEnMes(const QString &devengo, const QString &mes, const QString &trimestral,
                const QString &semestral)
{
    const QString codigo = text::upper(devengo);
    if (codigo == QLatin1String("M"))
        return true;
    // A plain search for the month's name inside the setting, so the separator does not matter. A
    // setting that is filled in replaces the default months below.
    if (codigo == QLatin1String("T") && !trimestral.isEmpty())
        return trimestral.contains(mes);
    if (codigo == QLatin1String("S") && !semestral.isEmpty())
        return semestral.contains(mes);
    for (const MesesDeCodigo &m : kMesesFijos)
        if (codigo == QStringView(m.codigo))
            return entre(m, mes);
    // A numeric code names its month without padding: "3" is due in the third month, "03" in none.
    for (int n = 1; n <= 12; ++n)
        if (codigo == QString::number(n))
            return mes == NombreMes(n);
    return false;
}

struct DevengoHonorarios::Honorario {
    qint64 cliente = 0;
    qint64 concepto = 0;
    db::Money importe;
    bool suplido = false;
    QString clave;
    QString texto;
    QString codigos; // the client's link codes (CodZVK)
};

DevengoHonorarios::DevengoHonorarios(db::Database &bd, QString tablaAlbaranes, QString mes,
                                     QString trimestral, QString semestral, QDate hoy)
    : bd_(bd), tabla_(std::move(tablaAlbaranes)), mes_(std::move(mes)),
      trimestral_(std::move(trimestral)), semestral_(std::move(semestral)), hoy_(hoy)
{
}

std::vector<DevengoHonorarios::Honorario> DevengoHonorarios::Vencidos(double desde, double hasta) const
{
    // The order settles which fee takes shared unit rows first, as well as the order of the lines.
    // The inner joins leave out a fee whose concept or client has no record.
    const db::RecordSet honorarios = bd_.query(
        QStringLiteral("SELECT H.IdCliente, H.IdConcepto, H.Devengo, H.Importe, H.Suplido, H.CLAVE, "
                       "K.Texto, C.CodZVK FROM (HONORARIOS AS H "
                       "INNER JOIN CONCEPTOS AS K ON K.IdConcepto = H.IdConcepto) "
                       "INNER JOIN CLIENTES AS C ON C.IdCliente = H.IdCliente "
                       "WHERE H.IdCliente >= ? AND H.IdCliente <= ? AND (C.Cese IS NULL OR CAST(C.Cese AS TEXT) = '') "
                       "ORDER BY H.IdCliente, H.%1, K.%2")
            .arg(bd_.rowid(QStringLiteral("HONORARIOS")), bd_.rowid(QStringLiteral("CONCEPTOS"))),
        {desde, hasta});
    std::vector<Honorario> vencidos;
    for (const db::Row &fila : honorarios) {
        if (!VenceEnMes(fila.text("Devengo"), mes_, trimestral_, semestral_))
            continue;
        Honorario h;
        h.cliente = fila.integer("IdCliente");
        h.concepto = fila.integer("IdConcepto");
        h.importe = fila.money("Importe");
        h.suplido = fila.logical("Suplido");
        h.clave = fila.text("CLAVE");
        h.texto = fila.text("Texto");
        h.codigos = fila.text("CodZVK");
        vencidos.push_back(std::move(h));
    }
    return vencidos;
}

int DevengoHonorarios::GenerarAlbaranesHonorarios(double desde, double hasta)
{
    return int(Escribir(Calcular(desde, hasta)).size());
}

DevengoHonorarios::Calculo DevengoHonorarios::Calcular(double desde, double hasta) const
{
    Calculo c;
    // `c.unidades` is both result and filter: nothing is deleted yet, so the query offers the same
    // rows to every fee, and the list keeps a second fee with the same key from counting them
    // again.
    for (const Honorario &h : Vencidos(desde, hasta))
        if (std::optional<Linea> l = LineaDe(h, c.unidades))
            c.lineas.push_back(std::move(*l));
    return c;
}

std::vector<qint64> DevengoHonorarios::Escribir(const Calculo &c)
{
    // Column 0 is the ID because of the SELECT in LineaDe; the two have to change together.
    for (const db::Row &u : c.unidades)
        bd_.execute(QStringLiteral("DELETE FROM UNIDADES WHERE ID = ?"), {u.value(0)});
    std::vector<qint64> claves;
    claves.reserve(c.lineas.size());
    const QString insercion = QStringLiteral("INSERT INTO ") + db::quoteName(tabla_)
                              + QStringLiteral(" (IdCliente, Fecha, Texto, Importe, Suplido, Tipo, ORDEN) "
                                               "VALUES (?, ?, ?, ?, ?, 'H', ?)");
    for (const Linea &l : c.lineas) {
        bd_.execute(insercion, {l.idCliente, hoy_, l.texto, l.importe, l.suplido, l.orden});
        claves.push_back(bd_.lastInsertId());
    }
    return claves;
}

std::vector<qint64> DevengoHonorarios::ClientesConHonorarios(double desde, double hasta) const
{
    std::vector<qint64> clientes;
    for (const Honorario &h : Vencidos(desde, hasta))
        clientes.push_back(h.cliente);
    // A client appears once for each due fee, and `unique` drops only neighbours. A client may be
    // listed although LineaDe yields no line for its fee.
    std::sort(clientes.begin(), clientes.end());
    clientes.erase(std::unique(clientes.begin(), clientes.end()), clientes.end());
    return clientes;
}

std::optional<DevengoHonorarios::Linea> DevengoHonorarios::LineaDe(const Honorario &h,
                                                                  std::vector<db::Row> &consumidas) const
{
    // Rounded before multiplying: 2.346 becomes 2.35, and 100 units give 235.00, not 234.60. The
    // product is not rounded again here.
    db::Money importe = RedondearMoneda(h.importe, 2);
    const QString clave = text::trim(h.clave);
    if (!clave.isEmpty()) {
        // Splitting an empty text would still give one empty piece, and the query would then look
        // for units with an empty code.
        if (text::trim(h.codigos).isEmpty())
            return std::nullopt;
        // The pieces stand as they are: "A1, B2" names "A1" and " B2". The rows of the key are
        // picked here: the database would fold the case of A to Z only. A row consumed by an
        // earlier fee counts no more.
        double unidades = 0;
        for (const QString &codigo : h.codigos.split(u',')) {
            const db::RecordSet filas = bd_.query(
                QStringLiteral("SELECT ID, CLAVE, EMPRESAZVK, UNIDADES FROM UNIDADES WHERE EMPRESAZVK = ? ORDER BY ID"), {codigo});
            for (const db::Row &f : filas) {
                if (!ClaveUnidades::Iguales(f.text(1), clave))
                    continue;
                // This also covers a code repeated within one client's list, as in "A1,A1".
                if (std::any_of(consumidas.begin(), consumidas.end(),
                                [&](const db::Row &u) { return u.value(0) == f.value(0); }))
                    continue;
                unidades += f.real(3); // an empty count adds nothing
                consumidas.push_back(f);
            }
        }
        importe = importe * unidades;
        // Zero also when no unit row matched. A fee without a key skips this test and gives a line
        // even for a zero amount.
        if (importe.isZero())
            return std::nullopt;
    }
    // Ten digits make the text sort as the number does: 27 becomes "0000000027".
    return Linea{h.cliente, text::trim(h.texto) + QLatin1Char(' '), importe, h.suplido,
                 text::formatInteger(h.concepto, u"0000000000")};
}

} // namespace billing
