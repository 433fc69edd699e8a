#pragma once
// One line of a journal entry: twelve text columns, from "Asiento" to "orden", amounts as
// text with a decimal comma. The journal window's lists, the accounting import file, the
// workbook and the listing all read lines of this form.
#include <QString>

#include <array>

namespace billing {

struct Apunte {
    enum Columna : int {
        Asiento = 0,     // entry number, at least three digits ("001")
        Cuenta = 1,
        Subcuenta = 2,
        Libre1 = 3,      // 3 to 6: a single blank each
        Libre4 = 6,
        Descripcion = 7,
        Debe = 8,        // amount with a decimal comma, or a single blank
        Haber = 9,
        Saldo = 10,      // the running balance the sums write
        Orden = 11,      // entry number followed by "01": the export's sort key
    };
    static constexpr int kColumnas = 12;

    std::array<QString, kColumnas> columnas;

    QString &operator[](int c) { return columnas[size_t(c)]; }
    const QString &operator[](int c) const { return columnas[size_t(c)]; }
    friend bool operator==(const Apunte &, const Apunte &) = default;
};

// The captions of the twelve columns, as the lists head them (the four free ones blank).
const std::array<QString, Apunte::kColumnas> &CabecerasApunte();

} // namespace billing
