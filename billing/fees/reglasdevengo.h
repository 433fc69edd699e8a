#pragma once
// The accrual period of a fee as the fee windows choose it: seven options, the seventh ("En el
// mes de") with a month whose name becomes the option's caption, and the accrual code each
// stores.
//
//   Option   caption          code
//   1        "Mensual"        "M"
//   2        "Bimensual"      "B"
//   3        "Trimestral"     "T"
//   4        "&Cuatrimestral" "C"
//   5        "&Semestral"     "S"
//   6        "Anual"          "A"
//   7        "En el mes de"   "1" to "12", by the month named in its caption
#include <QString>
#include <QStringList>

namespace billing {

// Option 7's caption while no month is named.
inline const QString kEnUnMes = QStringLiteral("En un mes");

// The captions of options 1 to 7 (index 0 is option 1).
const QStringList &CaptionsDevengo();

// GrabarDevengosHonorarios: the accrual code of the option chosen (1 to 7). Options 2 to 6
// give their letter; option 7 the number of the month whose name ("Enero" ... "Diciembre",
// compared exactly) is `captionOpcion7`, or `pendiente` unchanged when the caption names no
// month; any other option "M".
QString GrabarDevengosHonorarios(int opcion, const QString &captionOpcion7, const QString &pendiente);

// The number of the month named exactly by `texto`; 0 when it names none.
int MesDeCaption(const QString &texto);

// How a stored code opens: its option, and for option 7 its month. The code is taken trimmed
// and in capitals; "1" to "12" is option 7; anything else (the empty code too) option 1.
struct OpcionDevengo {
    int opcion = 1;
    int mes = 0;
};
OpcionDevengo OpcionDeDevengo(const QString &codigo);

} // namespace billing
