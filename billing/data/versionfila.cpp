/*
 * Detects whether a record changed between being read and being saved. A version holds the table,
 * the key, the compared columns and the rows as read. The save opens a transaction, runs the same
 * query again, compares the two results and only then calls the caller's write. After the commit
 * the version takes over the new rows, so the same window can save again without reading first.
 */
#include "billing/data/versionfila.h"

#include "platform/db/schema.h"
#include "platform/ui/messagebox.h"

namespace billing {

namespace {

// "rowid" names the column that numbers the table's rows, whatever the engine calls it.
QString columnaSql(const db::Database &bd, const QString &tabla, const QString &columna)
{
    // The row number column is asked of the database and not quoted here; other names are quoted
    // as identifiers.
    return columna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ? bd.rowid(tabla) : db::quoteName(columna);
}

} // namespace

// The key stays null, which is what marks the record as new.
VersionFila VersionFila::Nueva(const QString &tabla, const QString &columnaClave, const QStringList &columnas)
{
    VersionFila v;
    v.tabla_ = tabla;
    v.columna_ = columnaClave;
    v.columnas_ = columnas;
    return v;
}

// `clave` must not be null, since a null key would make the version count as new and its save
// would skip the comparison.
VersionFila VersionFila::Leer(const db::Database &bd, const QString &tabla, const QString &columnaClave,
                              const db::Value &clave, const QStringList &columnas)
{
    VersionFila v = Nueva(tabla, columnaClave, columnas);
    v.clave_ = clave;
    v.filas_ = v.filasDe(bd, clave);
    return v;
}

// `fila` must hold its values in the order of `columnas`, because the comparison goes by position.
// A row read with other columns or another order would make the save report a change.
VersionFila VersionFila::DeFila(const QString &tabla, const QString &columnaClave, const db::Value &clave,
                                const db::Row &fila, const QStringList &columnas)
{
    VersionFila v = Nueva(tabla, columnaClave, columnas);
    v.clave_ = clave;
    v.filas_.push_back(fila);
    return v;
}

// Used for the first reading, the check and the reading after the write, so all three give the
// same columns in the same order. The key travels as a bound parameter, while table and column
// names are part of the statement.
VersionFila::Filas VersionFila::filasDe(const db::Database &bd, const db::Value &clave) const
{
    QStringList lista;
    for (const QString &c : columnas_)
        lista << columnaSql(bd, tabla_, c);
    const db::RecordSet rs = bd.query(QStringLiteral("SELECT ") + (lista.isEmpty() ? QStringLiteral("*") : lista.join(u", "))
                                          + QStringLiteral(" FROM ") + db::quoteName(tabla_) + QStringLiteral(" WHERE ")
                                          + columnaSql(bd, tabla_, columna_) + QStringLiteral(" = ?"),
                                      {clave});
    return Filas(rs.begin(), rs.end());
}

// Every value exactly as stored: its type too, texts with their case.
bool VersionFila::iguales(const Filas &a, const Filas &b)
{
    // A differing number of rows already counts as a change.
    if (a.size() != b.size())
        return false;
    for (size_t f = 0; f < a.size(); ++f) {
        if (a[f].size() != b[f].size())
            return false;
        for (int c = 0; c < a[f].size(); ++c)
            if (!(a[f].value(c) == b[f].value(c)))
                return false;
    }
    return true;
}

EstadoGrabacion GrabarSiSinCambios(db::Database &bd, VersionFila &version, const std::function<db::Value()> &escribir)
{
    if (version.tabla_.isEmpty())
        throw db::Error(21, QStringLiteral("No hay ningún registro que grabar"));
    // Must come before the row is read again: with the write lock held, no other seat can change
    // the row between the check and the commit. The early returns below leave without committing.
    db::Transaction t(bd);
    if (!version.EsNueva()) {
        const VersionFila::Filas ahora = version.filasDe(bd, version.clave_);
        if (ahora.empty())
            return EstadoGrabacion::Eliminada;
        // If no row was there at first reading but one exists now, the answer is still Eliminada,
        // as the window never showed that row.
        if (!VersionFila::iguales(ahora, version.filas_))
            return version.filas_.empty() ? EstadoGrabacion::Eliminada : EstadoGrabacion::Cambiada;
    }
    const db::Value clave = escribir();
    // Read with the key the write returned, which for a new record is known only now, and before
    // the commit, so the version holds what this save stored and not a later change by another
    // seat.
    VersionFila::Filas escritas = version.filasDe(bd, clave);
    t.commit();
    // Updated only after the commit has succeeded; an exception earlier leaves the version as it
    // was.
    version.clave_ = clave;
    version.filas_ = std::move(escritas);
    return EstadoGrabacion::Grabada;
}

QString TextoRegistroCambiado()
{
    return QStringLiteral("Otro puesto de trabajo ha modificado este registro después de que usted lo abriera: "
                          "no se ha guardado nada.\n\n¿Desea volver a leerlo? Se mostrarán los datos guardados "
                          "y se perderán los cambios que ha escrito aquí.");
}

bool PreguntarReleerRegistro(QWidget *ventana)
{
    // Only an explicit Yes gives true; any other result leaves the window's data alone.
    return ui::MsgBox(TextoRegistroCambiado(), ui::vbYesNo | ui::vbExclamation, QStringLiteral("Aviso"), ventana)
        == ui::vbYes;
}

} // namespace billing
