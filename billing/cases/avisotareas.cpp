/*
 * Selects the unfinished tasks due by a limit date and formats them as list rows. Activo and
 * Limite get their settings through ajuste, which passes the INI text to Numero. Tareas and
 * Seleccion share one SELECT and differ only in how the limit is put in. Both take the limit as an
 * argument, so one value from Limite keeps list and report in step even past midnight.
 */
#include "billing/cases/avisotareas.h"

#include "billing/cases/expedientes.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/shell/arranque.h"
#include "common/settingsfile.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"

#include <QRegularExpression>

namespace billing {

namespace {

const QString kSeccion = QStringLiteral("EXPEDIENTES");

// The selection, its limit given as `limite` (a parameter or a literal).
QString seleccion(const QString &limite)
{
    // date() drops the time of day, so a task planned for 15:00 on the limit day still counts.
    // Tareas reads these columns by position, so their order matters.
    return QStringLiteral(
               "SELECT TAREAS.IdCliente, TAREAS.FechaFinPrevista, EXPEDIENTES.Numero, EXPEDIENTES.Serie, "
               "TAREAS.Descripcion, TAREAS.IdTarea, EXPEDIENTES.Numero || '/' || EXPEDIENTES.Serie AS Expediente "
               "FROM (EXPEDIENTES INNER JOIN TAREAS ON EXPEDIENTES.Id = TAREAS.IdExpediente) "
               "INNER JOIN CLIENTES ON EXPEDIENTES.IdCliente = CLIENTES.IdCliente "
               "WHERE TAREAS.IdCliente > 0 AND EXPEDIENTES.Numero IS NOT NULL AND EXPEDIENTES.Serie IS NOT NULL "
               "AND TAREAS.FechaFinPrevista IS NOT NULL AND date(TAREAS.FechaFinPrevista) <= %1 "
               "AND CLIENTES.Cese IS NULL AND TAREAS.SwAcabado = 0 "
               "ORDER BY TAREAS.IdCliente")
        .arg(limite);
}

std::optional<qint16> ajuste(const char *clave)
{
    return AvisoTareas::Numero(LeerIni(ArchivoIni(), kSeccion, QString::fromUtf8(clave), QStringLiteral("0")));
}

} // namespace

// Client 42 gives "000042"; task 7 gives "07" before its description.
QStringList TareaAviso::Columnas() const
{
    Expediente e;
    e.numero = numero;
    e.serie = serie;
    return {text::formatInteger(idCliente, u"000000"), Expedientes::Nombre(e),
            text::formatInteger(idTarea, u"00") + u' ' + text::trim(descripcion),
            text::formatDate(fechaFinPrevista, text::kShortDate)};
}

// The pattern's limit of six digits keeps toInt from overflowing, and the range check does the
// rest: "40000" passes the first and fails the second.
std::optional<qint16> AvisoTareas::Numero(const QString &texto)
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]{1,6}$"));
    const QString t = text::trim(texto);
    if (!entero.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    if (n < -32768 || n > 32767)
        return std::nullopt;
    return qint16(n);
}

bool AvisoTareas::Activo()
{
    const auto dias = ajuste("DIASAVISO"), aviso = ajuste("AVISOFECHATOPE");
    // A negative DIASAVISO also counts as on; it moves the limit before today.
    return dias && aviso && *dias != 0 && *aviso != 0;
}

// An unreadable setting counts as 0 days, which makes the limit today.
QDate AvisoTareas::Limite() { return ui::today().addDays(ajuste("DIASAVISO").value_or(0)); }

std::vector<TareaAviso> AvisoTareas::Tareas(const QDate &limite)
{
    std::vector<TareaAviso> r;
    for (const db::Row &f : BdPrincipal.query(seleccion(QStringLiteral("?")), {limite})) {
        TareaAviso t;
        t.idCliente = qint32(f.integer(0));
        t.fechaFinPrevista = f.date(1);
        t.numero = qint16(f.integer(2));
        t.serie = f.text(3);
        t.descripcion = f.text(4);
        t.idTarea = qint32(f.integer(5));
        r.push_back(t);
    }
    return r;
}

QString AvisoTareas::Seleccion(const QDate &limite)
{
    // Written by the code from a date, never from typed text.
    return seleccion(u'\'' + limite.toString(Qt::ISODate) + u'\'');
}

} // namespace billing
