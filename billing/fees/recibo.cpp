/*
 * Writes the work row of a receipt, picks its template and fills the report request.
 * PrepararRecibo comes first, and the counter it returns is what PedirRecibo puts into its query.
 * The request lives in shared Informe variables, so another request made before the report is run
 * would overwrite it.
 */
#include "billing/fees/recibo.h"

#include "billing/data/conversiones.h"
#include "billing/data/numeroletra.h"
#include "billing/data/programvalues.h"
#include "common/peticioninforme.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/strings.h"

#include <stdexcept>

namespace billing {

QString FechaEnLetra(const QDate &fecha)
{
    // Pads the year to four digits: 987 becomes "0987".
    return QString::number(fecha.day()) + QStringLiteral(" de ") + NombreMes(fecha.month()) + QStringLiteral(" de ")
        + QString::number(fecha.year()).rightJustified(4, u'0');
}

qint64 PrepararRecibo(const std::optional<DatosRecibo> &datos, const QDate &hoy, const QString &despacho)
{
    std::optional<db::Money> importe;
    QString letra;
    if (datos) {
        // Read before the transaction opens, so an invalid text throws while the table is still
        // untouched.
        importe = db::Money::fromSpanish(datos->importe);
        if (!importe)
            throw std::invalid_argument("importe no válido");
        letra = NumeroALetra(datos->importe, 0, QStringLiteral(" euros"), QStringLiteral(" centimos"));
    }
    db::Transaction t(BdPrincipal);
    BdPrincipal.execute(QStringLiteral("DELETE FROM RECIBOS"));
    qint64 id = 0;
    if (datos) {
        BdPrincipal.execute(
            QStringLiteral("INSERT INTO RECIBOS (IdRecibo, CAMPO1, CAMPO5, MEMO1, CAMPO7, CAMPO8, CAMPO9, CAMPO10) "
                           "VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
            {FechaEnLetra(hoy), text::upper(despacho), QStringLiteral("#") + text::upper(letra) + u'#',
             datos->fecha + u' ', datos->descripcion + u' ', importe->format(u"#,###,###,##0.00") + u' ',
             importe->format(u"#,###,##0.00")});
        // IdRecibo is 1 on every receipt, so the row is identified by its counter, read straight
        // after the insert.
        id = BdPrincipal.lastInsertId();
    }
    t.commit();
    return id;
}

QString PlantillaRecibo()
{
    // The search ignores case, but the name returned is a fixed spelling and not the one found on
    // disk.
    return fs::findEntry(fs::programDir(), QStringLiteral("9FacRec01.rpt")).isEmpty() ? QStringLiteral("9FacRec00.RPT")
                                                                                        : QStringLiteral("9FacRec01.RPT");
}

void PedirRecibo(qint64 id)
{
    InformeModo = ModoPantalla;
    InformeTitulo = QStringLiteral(" ");
    InformeSubtitulo = QStringLiteral(" ");
    // The request carries plain SQL without bound values; the id is an integer, so it adds nothing
    // but a number.
    InformeSQL = QStringLiteral("SELECT * FROM RECIBOS WHERE Id = ") + QString::number(id);
    InformeFichero = PlantillaRecibo();
    // Cleared so that the folder of an earlier request does not carry over.
    InformeCarpeta.clear();
    InformeBaseDatos = RutaBaseDatos;
}

} // namespace billing
