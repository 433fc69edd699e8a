#pragma once
// Journal-entry lines of the tests, written as the generation writes them: the four free
// columns and "Saldo" a single blank, "orden" the entry number and "01".
#include "billing/remittances/apunte.h"

namespace remtest {

inline billing::Apunte apunte(const char *asiento, const char *cuenta, const char *subcuenta,
                              const char *descripcion, const char *debe, const char *haber)
{
    billing::Apunte a;
    a[billing::Apunte::Asiento] = QString::fromUtf8(asiento);
    a[billing::Apunte::Cuenta] = QString::fromUtf8(cuenta);
    a[billing::Apunte::Subcuenta] = QString::fromUtf8(subcuenta);
    for (int c = billing::Apunte::Libre1; c <= billing::Apunte::Libre4; ++c)
        a[c] = QStringLiteral(" ");
    a[billing::Apunte::Descripcion] = QString::fromUtf8(descripcion);
    a[billing::Apunte::Debe] = QString::fromUtf8(debe);
    a[billing::Apunte::Haber] = QString::fromUtf8(haber);
    a[billing::Apunte::Saldo] = QStringLiteral(" ");
    a[billing::Apunte::Orden] = QString::fromUtf8(asiento) + QStringLiteral("01");
    return a;
}

} // namespace remtest
