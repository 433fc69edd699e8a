#pragma once
// Amounts in Spanish words, for the printed receipt of a payment on account.
#include <QString>

#include <optional>

// The amount text (Spanish form, "1.234,56"; blanks are ignored) in words: the whole part,
// the unit word, "con" and the cents when there are any, and the cents word. Cents are the
// first two decimals, never rounded. With a width other than 0 the result is left-aligned
// in exactly that many characters. Throws std::invalid_argument when the whole part is not
// a number.
QString NumeroALetra(const QString &importe, int ancho = 0,
                     const std::optional<QString> &unidad = std::nullopt,
                     const std::optional<QString> &centimos = std::nullopt);

// A whole number (Spanish form) in words, "una" for one: "veintiuna", "mil una", "un
// millón", "menos doce"; anything below one is "cero". Fractions are dropped. Throws
// std::invalid_argument for a text that is not a number and std::out_of_range from a
// thousand billions (10^15) on.
QString EnteroALetra(const QString &numero);
