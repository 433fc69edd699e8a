/*
 * Reads, numbers and saves the tasks of case files, and works out the durations shown for them.
 * Guardar turns the texts of the detail into column values, moves other tasks through Renumerar to
 * make room for the order number, and then writes the task itself. MarcarAcabadas writes the
 * finished marks separately and derives the case file's own mark from them.
 */
#include "billing/cases/tareas.h"

#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

namespace billing {

namespace {

Tarea deFila(const db::Row &f)
{
    Tarea t;
    t.id = f.integer("Id");
    t.idTarea = qint32(f.integer("IdTarea"));
    t.idExpediente = qint32(f.integer("IdExpediente"));
    t.idCliente = qint32(f.integer("IdCliente"));
    t.descripcion = f.text("Descripcion");
    t.fechaInicio = f.date("FechaInicio");
    t.fechaFinPrevista = f.date("FechaFinPrevista");
    t.fechaFin = f.date("FechaFin");
    t.swAcabado = f.logical("SwAcabado");
    t.importe = f.money("Importe");
    t.ingresos = f.money("Ingresos");
    t.gastos = f.money("Gastos");
    t.memo = f.text("Memo");
    t.encargado = f.text("Encargado");
    return t;
}

// A date as the field shows it; none for a text that is no date.
db::Value fechaMostrada(const QString &mostrada)
{
    const std::optional<QDate> d = text::toDate(text::trim(mostrada));
    return d && d->isValid() ? db::Value(*d) : db::Value();
}

// A field's amount: its number (decimal point), 0 when it holds none.
db::Money importe(const QString &valor)
{
    return db::Money::fromText(text::trim(valor)).value_or(db::Money(0));
}

// A "ddmmyy" value as a date (the shared date reading, no message).
std::optional<QDate> fechaValor(const QString &valor)
{
    bool valida = false;
    const QString fecha = ValidarFecha(text::trim(valor), false, valida);
    if (!valida || fecha.isEmpty())
        return std::nullopt;
    return text::toDate(fecha);
}

// Counts the days between the two dates, without the first: 010324 to 150324 gives 14, the same
// day gives 0 and an end before the start a negative number. Nothing is returned unless both
// values are dates.
std::optional<QString> duracion(const QString &inicio, const QString &fin, const char *palabras)
{
    const std::optional<QDate> a = fechaValor(inicio), b = fechaValor(fin);
    if (!a || !b)
        return std::nullopt;
    return QString::number(a->daysTo(*b)) + QString::fromUtf8(palabras);
}

} // namespace

QString Tareas::TextoNodo(const Tarea &t)
{
    // The order number is padded to two digits, so task 3 starts with "03".
    return text::formatInteger(t.idTarea, u"00") + u' ' + text::trim(t.descripcion);
}

std::optional<QString> Tareas::DuracionPrevista(const QString &inicio, const QString &fin)
{
    return duracion(inicio, fin, " dias previsto de duración.");
}

std::optional<QString> Tareas::DuracionReal(const QString &inicio, const QString &fin)
{
    return duracion(inicio, fin, " dias que realmente duro la tarea.");
}

std::vector<Tarea> Tareas::DeExpediente(qint32 idExpediente)
{
    std::vector<Tarea> r;
    // Tasks that share an order number are listed by Id, which keeps their sequence the same at
    // each reading.
    for (const db::Row &f : BdPrincipal.query(
             QStringLiteral("SELECT * FROM TAREAS WHERE IdExpediente = ? ORDER BY IdTarea, Id"), {idExpediente}))
        r.push_back(deFila(f));
    return r;
}

std::optional<Tarea> Tareas::Leer(qint64 id)
{
    const db::RecordSet filas = BdPrincipal.query(QStringLiteral("SELECT * FROM TAREAS WHERE Id = ?"), {id});
    if (filas.isEmpty())
        return std::nullopt;
    return deFila(filas.first());
}

// One more than the highest order number of the case file, so a task saved with it goes last and
// moves no other.
qint32 Tareas::SiguienteOrden(qint32 idExpediente)
{
    return MaximoCampo(QStringLiteral("TAREAS"), QStringLiteral("idtarea"), QStringLiteral("IDEXPEDIENTE = ?"),
                       {idExpediente})
        + 1;
}

// Goes through the list in the order given and returns only the tasks to change, with their new
// numbers. Nothing moves until a task with number `orden` is met; from there on each task is
// raised by `s`. With orden 2 and numbers 1, 2, 3, the first stays and the others become 3 and 4.
// When no task has that number, the result is empty.
std::vector<std::pair<qint64, qint32>>
Tareas::Renumerar(const std::vector<std::pair<qint64, qint32>> &tareas, qint64 idTareaActual, qint32 orden)
{
    std::vector<std::pair<qint64, qint32>> movidas;
    qint32 s = 0;
    for (const auto &[id, numero] : tareas) {
        // The task being saved gets its number from the save itself. Skipping it also means that
        // saving it with its number unchanged does not push others because of its own row.
        if (id == idTareaActual)
            continue;
        // Each further task with the same number raises the shift: 2, 2 with orden 2 become 3 and
        // 4.
        if (numero == orden)
            ++s;
        else if (s == 0)
            continue;
        movidas.emplace_back(id, numero + s);
    }
    return movidas;
}

namespace {
// This order is also that of `valores` in Guardar and of the twelve marks in both statements.
// SwAcabado is not in it, so marking a task finished leaves open versions valid. IdTarea is, so a
// task moved by another save counts as changed.
const QString kColumnasGuardadas = QStringLiteral("IdTarea, IdExpediente, IdCliente, Descripcion, FechaInicio, "
                                                  "FechaFinPrevista, FechaFin, Importe, Gastos, Ingresos, Encargado, Memo");
} // namespace

VersionFila Tareas::Version(qint64 id)
{
    // The one string serves as SQL text and as column list, so its names must stay separated by
    // exactly a comma and a blank.
    return VersionFila::Leer(BdPrincipal, QStringLiteral("TAREAS"), QStringLiteral("Id"), id,
                             kColumnasGuardadas.split(QStringLiteral(", ")));
}

VersionFila Tareas::Nueva()
{
    return VersionFila::Nueva(QStringLiteral("TAREAS"), QStringLiteral("Id"), kColumnasGuardadas.split(QStringLiteral(", ")));
}

Tareas::Resultado Tareas::Guardar(const VarianteExpedientes &variante, VersionFila &version, qint32 idExpediente,
                                  qint32 idCliente, const CamposTarea &c)
{
    // Untrimmed: as typed, without the blanks that pad the field to its length.
    const QString descripcion =
        variante.recortarDescripcionTarea ? text::trim(c.descripcion) : text::trimRight(c.descripcion);
    // Only a new task needs a description; an update may store an empty one. The test trims even
    // in a variant that keeps leading blanks.
    if (version.EsNueva() && text::trim(c.descripcion).isEmpty())
        return Resultado::SinDescripcion;
    // A text that gives no usable number leaves the order at 0.
    const qint32 orden = text::toInt32(text::val(c.orden)).value_or(0);
    // Bound by position to kColumnasGuardadas: c.fechaFin goes to FechaFinPrevista and c.fechaFija
    // to FechaFin, and Gastos comes before Ingresos.
    const db::Params valores{orden,
                             idExpediente,
                             idCliente,
                             descripcion,
                             fechaMostrada(c.inicio),
                             fechaMostrada(c.fechaFin),
                             fechaMostrada(c.fechaFija),
                             importe(c.importe),
                             importe(c.gastos),
                             importe(c.ingresos),
                             BlancoSiVacio(c.encargado),
                             text::trim(c.memo)};
    // The renumbering and the task's row are one transaction: a refusal moves no task.
    switch (GrabarSiSinCambios(BdPrincipal, version, [&]() -> db::Value {
        // 0 stands for a new task, both in Renumerar, where it excludes no stored one, and in the
        // choice between update and insert.
        const qint64 idTareaActual = version.EsNueva() ? 0 : version.Clave().toInteger();
        std::vector<std::pair<qint64, qint32>> tareas;
        // Ordered by Id, not by order number as in DeExpediente; Renumerar depends on the sequence
        // it is given.
        for (const db::Row &f : BdPrincipal.query(
                 QStringLiteral("SELECT Id, IdTarea FROM TAREAS WHERE IdExpediente = ? ORDER BY Id"), {idExpediente}))
            tareas.emplace_back(f.integer(0), qint32(f.integer(1)));
        // The others move first; the task's own row is not among them and takes `orden` in the
        // statement that follows.
        for (const auto &[id, numero] : Renumerar(tareas, idTareaActual, orden))
            BdPrincipal.execute(QStringLiteral("UPDATE TAREAS SET IdTarea = ? WHERE Id = ?"), {numero, id});
        if (idTareaActual != 0) {
            db::Params p = valores;
            p.push_back(idTareaActual);
            // The key is bound thirteenth, after the twelve column values, which is why it is
            // appended to a copy of `valores`.
            BdPrincipal.execute(QStringLiteral("UPDATE TAREAS SET (%1) = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                               "WHERE Id = ?")
                                    .arg(kColumnasGuardadas),
                                p);
            return idTareaActual;
        }
        BdPrincipal.execute(
            QStringLiteral("INSERT INTO TAREAS (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kColumnasGuardadas),
            valores);
        return BdPrincipal.lastInsertId();
    })) {
    case EstadoGrabacion::Grabada: return Resultado::Guardada;
    case EstadoGrabacion::Cambiada: return Resultado::Cambiada;
    case EstadoGrabacion::Eliminada: break;
    }
    return Resultado::NoExiste;
}

void Tareas::Eliminar(qint64 id)
{
    BdPrincipal.execute(QStringLiteral("DELETE FROM TAREAS WHERE Id = ?"), {id});
}

bool Tareas::MarcarAcabadas(qint32 idExpediente, const std::vector<std::pair<qint64, bool>> &marcas)
{
    // An empty list counts as not finished, so it clears the case file's mark. Only the marks
    // passed in are judged: a task left out of `marcas` has no influence on the result.
    bool todas = !marcas.empty();
    // Task marks and case file mark are committed together, so neither is stored without the
    // other.
    db::Transaction t(BdPrincipal);
    for (const auto &[id, marcada] : marcas) {
        // The case file is part of the condition, so an id that belongs to another one changes no
        // row.
        BdPrincipal.execute(QStringLiteral("UPDATE TAREAS SET SwAcabado = ? WHERE IdExpediente = ? AND Id = ?"),
                            {marcada, idExpediente, id});
        todas = todas && marcada;
    }
    BdPrincipal.execute(QStringLiteral("UPDATE EXPEDIENTES SET SwAcabado = ? WHERE Id = ?"), {todas, idExpediente});
    t.commit();
    return todas;
}

} // namespace billing
