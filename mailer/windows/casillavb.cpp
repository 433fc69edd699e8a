/*
 * Translates between the check states and the numbers 0, 1 and 2, and keeps user input to two
 * states.
 */
#include "mailer/windows/casillavb.h"

int CasillaVB::valor() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CasillaVB::setValor(int valor)
{
    setTristate(valor == 2);
    setCheckState(valor == 1 ? Qt::Checked : valor == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CasillaVB::nextCheckState()
{
    // Greyed counts as not ticked: from 2, clicks give 1, then 0.
    const bool marcar = checkState() != Qt::Checked;
    setTristate(false);
    setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}
