/*
 * Carries unbilled delivery notes from one year's table into the next by copying each row and then
 * deleting the old one. MoverAlbaranesPendientes first takes the year from TablaAlbaranes, looks
 * for pending notes in the year before, asks, and finds both tables; only then does mover write,
 * inside one transaction. formaDe turns the chosen form into the question and two flags, which
 * mover adds to its WHERE as conditions.
 */
#include "billing/fees/traspasoalbaranes.h"

#include "billing/data/programvalues.h"
#include "billing/fees/albaranescliente.h"
#include "platform/db/schema.h"
#include "platform/ui/messagebox.h"

#include <QDate>

#include <vector>

namespace billing {

namespace {

const QString kAviso = QStringLiteral("Aviso");

// Each flag set to true adds one condition to the WHERE in mover; with both false only "Facturado
// = 0" remains.
struct Forma {
    QString pregunta; // before " del ejercicio "
    bool soloTecleados;
    bool soloCliente;
};

Forma formaDe(FormaTraspaso forma)
{
    if (forma == FormaTraspaso::Cliente)
        return {QStringLiteral("Esta acción moverá todos los albaranes pendientes de facturar de este cliente"), true,
                true};
    return {QStringLiteral("Esta acción moverá todos los albaranes pendientes de facturar"), false, false};
}

// The unbilled rows of the source, by number, and the columns both tables have but the number.
int mover(const QString &origen, const QString &destino, const Forma &forma, qint32 idCliente, int anio)
{
    QString donde = QStringLiteral(" WHERE Facturado = 0");
    db::Params parametros;
    if (forma.soloTecleados)
        donde += QStringLiteral(" AND ") + AlbaranesCliente::kTecleados;
    // The "?" and its value are added together, so the statement and its parameters stay in step;
    // without this flag there is no "?" and idCliente is not used.
    if (forma.soloCliente) {
        donde += QStringLiteral(" AND IdCliente = ?");
        parametros.push_back(idCliente);
    }
    // A column that only the old table has is dropped, since naming it would make the INSERT fail.
    // Fecha is left out because it gets a bound date: from IdAlbaran, Fecha, IdCliente and
    // Facturado, the list keeps the last two.
    QStringList columnas;
    for (const db::ColumnInfo &c : BdPrincipal.columns(origen))
        if (c.name.compare(QLatin1String("IdAlbaran"), Qt::CaseInsensitive) != 0
            && c.name.compare(QLatin1String("Fecha"), Qt::CaseInsensitive) != 0 && BdPrincipal.column(destino, c.name))
            columnas << db::quoteName(c.name);
    const QString lista = columnas.join(QStringLiteral(", "));
    // The same list names the target columns and the selected ones, so each value lands under its
    // own name. The first "?" is the new Fecha, the second the old number.
    const QString copiar = QStringLiteral("INSERT INTO ") + db::quoteName(destino) + QStringLiteral(" (Fecha, ") + lista
        + QStringLiteral(") SELECT ?, ") + lista + QStringLiteral(" FROM ") + db::quoteName(origen)
        + QStringLiteral(" WHERE IdAlbaran = ?");
    const QString borrar = QStringLiteral("DELETE FROM ") + db::quoteName(origen) + QStringLiteral(" WHERE IdAlbaran = ?");
    const QDate primero(anio, 1, 1);

    // Leaving by an exception skips commit(), so copies and deletions are undone together and no
    // note ends up in both tables or in neither.
    db::Transaction t(BdPrincipal);
    // The numbers are read before any row changes, and sorted so that the notes enter the new
    // table in their old order.
    const db::RecordSet filas = BdPrincipal.query(QStringLiteral("SELECT IdAlbaran FROM ") + db::quoteName(origen) + donde
                                                      + QStringLiteral(" ORDER BY IdAlbaran"),
                                                  parametros);
    int movidos = 0;
    for (const db::Row &f : filas) {
        // The copy reads the old row, so it has to run before the deletion.
        BdPrincipal.execute(copiar, {primero, f.integer(0)});
        BdPrincipal.execute(borrar, {f.integer(0)});
        ++movidos;
    }
    t.commit();
    return movidos;
}

} // namespace

bool HayAlbaranesPendientes(int anio)
{
    try {
        const QString tabla = BdPrincipal.tableName(QStringLiteral("albaranes") + QString::number(anio));
        // A null scalar means that no row matched; LIMIT 1 is enough because only existence
        // matters.
        return !tabla.isEmpty()
            && !BdPrincipal
                    .scalar(QStringLiteral("SELECT 1 FROM ") + db::quoteName(tabla) + QStringLiteral(" WHERE Facturado = 0 AND ")
                                + AlbaranesCliente::kTecleados + QStringLiteral(" LIMIT 1"))
                    .isNull();
    } catch (const db::Error &) {
        return false;
    }
}

int MoverAlbaranesPendientes(FormaTraspaso forma, qint32 idCliente, QWidget *ventana)
{
    const Forma f = formaDe(forma);
    const int anio = AlbaranesCliente::AnioDeTabla(TablaAlbaranes);
    const QString y = QString::number(anio), p = QString::number(anio - 1);
    const bool hay = forma == FormaTraspaso::Cliente ? AlbaranesCliente::HayPendientesCliente(anio - 1, idCliente)
                                                     : HayAlbaranesPendientes(anio - 1);
    if (anio == 0 || !hay) {
        ui::MsgBox(QStringLiteral("No existen albaranes pendientes de facturar en el ejercicio ") + p, ui::vbInformation,
                   kAviso, ventana);
        return 0;
    }
    // Any answer but Yes returns before a table is touched.
    if (ui::MsgBox(f.pregunta + QStringLiteral(" del ejercicio ") + p + QStringLiteral(" al ejercicio ") + y
                       + QStringLiteral("\r\n¿confirma la acción?"),
                   ui::vbYesNo | ui::vbQuestion, kAviso, ventana)
        != ui::vbYes)
        return 0;
    int movidos = 0;
    try {
        const QString origen = BdPrincipal.tableName(QStringLiteral("albaranes") + p);
        const QString destino = BdPrincipal.tableName(TablaAlbaranes);
        // Thrown inside the try so that a missing table is shown by the same box as a failing
        // statement.
        if (origen.isEmpty() || destino.isEmpty())
            throw db::Error(3078, QStringLiteral("No se encuentra la tabla de albaranes."));
        movidos = mover(origen, destino, f, idCliente, anio);
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, kAviso, ventana);
        return 0;
    }
    if (movidos == 0)
        ui::MsgBox(QStringLiteral("No existen albaranes pendientes del ejercicio ") + p, ui::vbInformation, kAviso, ventana);
    ui::MsgBox(QStringLiteral("Se han movido ") + QString::number(movidos) + QStringLiteral(" albaranes pendientes del ejercicio ")
                   + p + QStringLiteral(" al ejercicio ") + y,
               ui::vbInformation, kAviso, ventana);
    return movidos;
}

} // namespace billing
