/*
 * Translates between accrual options 1 to 7 and their codes: a letter for options 1 to 6, the
 * month's number as text for option 7. Both directions index kLetras by option minus one, so its
 * order must match the options.
 */
#include "billing/fees/reglasdevengo.h"

#include "billing/data/conversiones.h"
#include "platform/text/strings.h"

namespace billing {

namespace {
// The letters of options 1 to 6.
constexpr char16_t kLetras[] = u"MBTCSA";
} // namespace

const QStringList &CaptionsDevengo()
{
    static const QStringList captions{QStringLiteral("Mensual"),        QStringLiteral("Bimensual"),
                                      QStringLiteral("Trimestral"),     QStringLiteral("&Cuatrimestral"),
                                      QStringLiteral("&Semestral"),     QStringLiteral("Anual"),
                                      QStringLiteral("En el mes de")};
    return captions;
}

int MesDeCaption(const QString &texto)
{
    // The match is exact, case included; the caption "En el mes de" names no month and gives 0.
    for (int mes = 1; mes <= 12; ++mes)
        if (texto == NombreMes(mes))
            return mes;
    return 0;
}

QString GrabarDevengosHonorarios(int opcion, const QString &captionOpcion7, const QString &pendiente)
{
    // Option 4 gives kLetras[3], "C". Option 1 is left to the final return, which also answers "M"
    // for numbers outside 1 to 7.
    if (opcion >= 2 && opcion <= 6)
        return QString(QChar(kLetras[opcion - 1]));
    if (opcion == 7) {
        const int mes = MesDeCaption(captionOpcion7);
        return mes > 0 ? QString::number(mes) : pendiente;
    }
    return QStringLiteral("M");
}

OpcionDevengo OpcionDeDevengo(const QString &codigo)
{
    // " c " gives option 4 and "3" gives option 7 with month 3, while "03" matches nothing and
    // gets the default.
    const QString c = text::upper(text::trim(codigo));
    for (int opcion = 1; opcion <= 6; ++opcion)
        if (c == QString(QChar(kLetras[opcion - 1])))
            return {opcion, 0};
    for (int mes = 1; mes <= 12; ++mes)
        if (c == QString::number(mes))
            return {7, mes};
    return {};
}

} // namespace billing
