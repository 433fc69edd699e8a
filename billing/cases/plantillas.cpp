/*
 * Lists the case files of client 0 and copies one, with its tasks, to a client. Aplicar reads the
 * template, numbers and inserts the new case file, copies the tasks under its key and reads the
 * result back, all in one transaction.
 */
#include "billing/cases/plantillas.h"

#include "billing/data/programvalues.h"
#include "platform/text/format.h"
#include "platform/ui/clock.h"

namespace billing {

std::vector<Expediente> Plantillas::Todas()
{
    std::vector<Expediente> r;
    for (const db::Row &f : BdPrincipal.query(QStringLiteral("SELECT * FROM EXPEDIENTES WHERE IdCliente = 0 ORDER BY Id")))
        r.push_back(Expedientes::DeFila(f));
    return r;
}

QString Plantillas::Codigo(const QString &codigo) { return text::format(QVariant(codigo), u"000000"); }

std::optional<Expediente> Plantillas::Aplicar(qint64 idPlantilla, qint32 idCliente)
{
    // Opened before the template is read, so that the template, its tasks and the next number come
    // from the same state of the database.
    db::Transaction t(BdPrincipal);
    const db::RecordSet plantilla =
        BdPrincipal.query(QStringLiteral("SELECT * FROM EXPEDIENTES WHERE Id = ? AND IdCliente = 0"), {idPlantilla});
    if (plantilla.isEmpty())
        return std::nullopt;
    const Expediente p = Expedientes::DeFila(plantilla.first());
    const QString serie = QString::number(ui::today().year());
    // Code and description are taken from the raw row, not from p, because DeFila turns Null into
    // "" and the copy would lose the difference.
    BdPrincipal.execute(QStringLiteral("INSERT INTO EXPEDIENTES (IdCliente, Codigo, Descripcion, SwAcabado, SwFacturado, "
                                       "FechaInicio, Numero, Serie) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {idCliente, plantilla.first().value("Codigo"), plantilla.first().value("Descripcion"),
                         p.swAcabado, p.swFacturado, ui::today(), Expedientes::SiguienteNumero(BdPrincipal, serie),
                         serie});
    const qint64 id = BdPrincipal.lastInsertId();
    // The first two marks put the new case file and client in place of the template's; the third
    // selects the template's tasks. IdTarea is the order number and is copied, while Id is left
    // for the table to assign.
    BdPrincipal.execute(QStringLiteral("INSERT INTO TAREAS (IdTarea, IdExpediente, IdCliente, Descripcion, SwAcabado, "
                                       "Importe, Ingresos, Gastos, Tiempo, Memo) "
                                       "SELECT IdTarea, ?, ?, Descripcion, SwAcabado, Importe, Ingresos, Gastos, Tiempo, "
                                       "Memo FROM TAREAS WHERE IdExpediente = ? ORDER BY Id"),
                        {id, idCliente, idPlantilla});
    const std::optional<Expediente> nuevo = Expedientes::Leer(id);
    t.commit();
    return nuevo;
}

} // namespace billing
