/*
 * Prepares the delivery note list in two parts: LlenarListaAlbaranes copies the selected notes,
 * already formatted as text, into the work table INFORMETMP, and PedirListaAlbaranes sets the
 * report request. The option and the fee flag in ParametrosAlbaranes steer both, so the two calls
 * need the same parameters for the subtitle to describe the rows stored.
 */
#include "billing/reports/listaalbaranes.h"

#include "billing/data/programvalues.h"
#include "billing/data/tablasejercicio.h"
#include "billing/reports/seleccion.h"
#include "common/peticioninforme.h"
#include "platform/text/format.h"

namespace billing {

namespace {

// The IS NULL test is needed because NULL <> 'H' is not true in SQL. The outer parentheses keep
// the ORs together when other conditions are joined with AND, and the prefix A must be the alias
// used in the query.
const QString kNoEsHonorario = QStringLiteral("(A.Tipo IS NULL OR A.Tipo = '' OR A.Tipo <> 'H')");

// The fee flag counts only together with Facturados; with the other two options it is ignored.
bool conHonorarios(const ParametrosAlbaranes &p)
{
    return p.opcion == OpcionAlbaranes::Facturados && p.incluirHonorarios;
}

QString marca(bool si) { return si ? QStringLiteral("X") : QStringLiteral(" "); }

} // namespace

// Reads EjercicioActual at each call, so the name follows a change of the current year.
QString TablaAlbaranesDelEjercicio() { return TablaAlbaranesDe(EjercicioActual); }

QString CondicionAlbaranes(const ParametrosAlbaranes &p)
{
    switch (p.opcion) {
    case OpcionAlbaranes::Todos: return kNoEsHonorario;
    case OpcionAlbaranes::Facturados:
        return p.incluirHonorarios ? QStringLiteral("A.Facturado <> 0")
                                   : QStringLiteral("A.Facturado <> 0 AND ") + kNoEsHonorario;
    // No fee filter applies here: an unbilled note of type H is selected too.
    case OpcionAlbaranes::Pendientes: return QStringLiteral("A.Facturado = 0");
    }
    return {};
}

int LlenarListaAlbaranes(db::Database &bd, const QString &tabla, const ParametrosAlbaranes &p,
                         ProgresoAlbaranes *progreso)
{
    // The notes are read before INFORMETMP is touched. The two-argument arg fills both places in
    // one pass, so a percent sign in the table name or the condition is not taken for a
    // placeholder. The code limits arrive as typed, are converted to whole numbers and are both
    // included in the range.
    const db::RecordSet notas = bd.query(
        QStringLiteral("SELECT CLIENTES.IdCliente, CLIENTES.Nombre, A.Fecha, A.Texto, A.Importe, A.Suplido, "
                       "A.Facturado, A.IdAlbaran, A.Tipo FROM %1 AS A INNER JOIN CLIENTES ON A.IdCliente = "
                       "CLIENTES.IdCliente WHERE CLIENTES.IdCliente BETWEEN ? AND ? AND %2 ORDER BY A.IdAlbaran")
            .arg(db::quoteName(tabla), CondicionAlbaranes(p)),
        {NumeroEntero(ValorNumerico(p.desdeCodigo)), NumeroEntero(ValorNumerico(p.hastaCodigo))});
    // Emptying the work table and refilling it are committed together, so the previous list is
    // replaced as a whole. With no notes the table is still emptied and 0 is returned.
    db::Transaction t(bd);
    bd.execute(QStringLiteral("DELETE FROM INFORMETMP"));
    // An empty selection skips both Empezar and Terminar; otherwise Avanzar receives 1 up to the
    // number of notes.
    if (progreso && !notas.isEmpty())
        progreso->Empezar(notas.size());
    int hechas = 0;
    for (const db::Row &n : notas) {
        const QDate fecha = n.date("Fecha");
        // The values follow the column list by position: Suplido, Facturado and the fee mark go to
        // Texto5, Texto6 and Texto7 as X or a blank. An invalid date leaves just the blank in
        // Texto4.
        bd.execute(QStringLiteral("INSERT INTO INFORMETMP (Texto1, Texto2, Texto3, Texto4, Memo1, Valor1, Texto5, "
                                  "Texto6, Texto7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {text::formatInteger(n.integer("IdCliente"), u"000000"), n.text("Nombre"),
                    text::formatInteger(n.integer("IdAlbaran"), u"00000"),
                    (fecha.isValid() ? text::formatDate(fecha, text::kShortDate) : QString()) + QLatin1Char(' '),
                    n.text("Texto") + QLatin1Char(' '), n.money("Importe").roundedToDecimals(2),
                    marca(n.logical("Suplido")), marca(n.logical("Facturado")),
                    marca(n.text("Tipo").compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)});
        if (progreso)
            progreso->Avanzar(++hechas);
    }
    t.commit();
    if (progreso && !notas.isEmpty())
        progreso->Terminar();
    return notas.size();
}

void PedirListaAlbaranes(const ParametrosAlbaranes &p)
{
    InformeTitulo = QStringLiteral("Albaranes");
    switch (p.opcion) {
    case OpcionAlbaranes::Todos:
        InformeSubtitulo = QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes. Incluye "
                                          "facturados y pendientes de facturar.");
        break;
    case OpcionAlbaranes::Facturados:
        InformeSubtitulo = p.incluirHonorarios
            ? QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes facturados "
                             "incluyendo los generados por honorarios.")
            : QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes facturados. No "
                             "incluye los generados por honorarios.");
        break;
    case OpcionAlbaranes::Pendientes:
        InformeSubtitulo = QStringLiteral("Lista de clientes ordenada por código con detalle de sus albaranes "
                                          "pendientes de facturar");
        break;
    }
    InformeBaseDatos = RutaBaseDatos;
    // The statement is cleared so that none remains from an earlier request; the rows for this
    // list are put in INFORMETMP beforehand.
    InformeSQL.clear();
    InformeFichero = conHonorarios(p) ? QStringLiteral("9Fac0004.rpt") : QStringLiteral("9Fac0003.rpt");
    InformeModo = ModoPantalla;
}

} // namespace billing
