#pragma once
// The tasks of a case file (table TAREAS): ordered steps with their dates, the employee in
// charge, fees, expenses and provision of funds, notes and a finished mark.
//
//   for (const Tarea &t : Tareas::DeExpediente(id)) ...        // by order number, then Id
//   VersionFila version = Tareas::Version(idTarea);             // before the task is read
//   const auto r = Tareas::Guardar(variante, version, id, cliente, campos);
//
// Order numbers (IdTarea) are kept apart when a task is stored under a number: the case
// file's other tasks are visited by ascending Id (their creation order) with a count S from
// 0; one numbered as the stored task gets S + 1 more and raises S; every later one moves up
// by S; the stored task itself never moves and gaps stay. The renumbering and the task's row
// are one transaction. A new task needs a description: without one nothing is written, no
// other task moved.
//
// The two end dates cross over: the detail's " A fecha fija" (field 3) is FechaFin, its
// " Fecha fin " (field 4) FechaFinPrevista. The finished mark is written only by the
// completion rule (MarcarAcabadas): a case file is finished exactly when it has tasks and all
// of them are marked.
#include "billing/cases/varianteexpedientes.h"
#include "billing/data/versionfila.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace billing {

struct Tarea {
    qint64 id = 0;
    qint32 idTarea = 0; // order number
    qint32 idExpediente = 0;
    qint32 idCliente = 0;
    QString descripcion;
    QDate fechaInicio, fechaFinPrevista, fechaFin;
    bool swAcabado = false;
    db::Money importe, ingresos, gastos;
    QString memo;
    QString encargado;
};

// The task detail's fields as the store reads them.
struct CamposTarea {
    QString orden;       // field 0, its value
    QString descripcion; // field 1, its value
    QString inicio;      // field 2, the date shown
    QString fechaFija;   // field 3, the date shown (FechaFin)
    QString fechaFin;    // field 4, the date shown (FechaFinPrevista)
    QString importe;     // field 5, its value (a number with a decimal point)
    QString gastos;      // field 6
    QString encargado;   // field 7
    QString ingresos;    // field 8
    QString memo;        // the notes
};

class Tareas {
public:
    // In the tree: the order number in two digits at least, a blank, the description trimmed.
    static QString TextoNodo(const Tarea &t);
    // The durations of the detail: the days from `inicio` to `fin`, written plainly, and the
    // words that follow; nullopt when either date is none ("ddmmyy" values read as typed).
    static std::optional<QString> DuracionPrevista(const QString &inicio, const QString &fin);
    static std::optional<QString> DuracionReal(const QString &inicio, const QString &fin);

    static std::vector<Tarea> DeExpediente(qint32 idExpediente);
    static std::optional<Tarea> Leer(qint64 id);
    // The order number a new task of the case file is offered: the highest plus 1.
    static qint32 SiguienteOrden(qint32 idExpediente);

    // The renumbering: given the case file's tasks (Id, order number) by ascending Id, the
    // stored task and its number, the tasks that move with their new numbers.
    static std::vector<std::pair<qint64, qint32>>
    Renumerar(const std::vector<std::pair<qint64, qint32>> &tareas, qint64 idTareaActual, qint32 orden);

    // The version of the task a save checks: the columns it writes (the finished mark is
    // written apart), read now; and the version of a new task.
    static VersionFila Version(qint64 id);
    static VersionFila Nueva();

    enum class Resultado { Guardada, SinDescripcion, NoExiste, Cambiada };
    // Stores the task the version read (the version of a new one: a new task) of the case
    // file for `idCliente`, while its columns are as read. NoExiste: the stored task is gone;
    // Cambiada: another workstation changed it; nothing is written then, no task moved.
    // The version then holds the task stored.
    static Resultado Guardar(const VarianteExpedientes &variante, VersionFila &version, qint32 idExpediente,
                             qint32 idCliente, const CamposTarea &campos);
    static void Eliminar(qint64 id);

    // The completion rule: the marks of the case file's tasks (Id, checked) are stored, and
    // the case file is finished when there are tasks and all are checked. Returns that.
    static bool MarcarAcabadas(qint32 idExpediente, const std::vector<std::pair<qint64, bool>> &marcas);
};

} // namespace billing
