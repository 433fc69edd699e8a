/*
 * Spells numbers in Spanish by splitting them on the long scale: billions of 10^12, then millions,
 * then the rest. Each part goes through the thousands step and then the hundreds step, which looks
 * words up in the tables. A flag passed down says whether a noun such as "mil" or "millones"
 * follows, which decides between "un" and "una". The amount function cuts the text at the decimal
 * comma and spells both sides separately.
 */
#include "billing/data/numeroletra.h"

#include "platform/text/parse.h"
#include "platform/text/strings.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// The tables are indexed by the digit itself, with an empty word at 0. "una" is the form for a
// number that ends the text.
const char *const kUnidades[] = {"", "una", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
const char *const kDecenas[] = {"", "diez", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta",
                                "setenta", "ochenta", "noventa"};
// Prefixes for a ten followed by a unit; the blanks are part of the entry, so 34 is "treinta y "
// plus "cuatro".
const char *const kDecenasConUnidad[] = {"", "dieci", "veinti", "treinta y ", "cuarenta y ", "cincuenta y ",
                                         "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
// "ciento" serves 101 to 199; exactly 100 is handled apart as "cien".
const char *const kCentenas[] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                 "seiscientos", "setecientos", "ochocientos", "novecientos"};
const char *const kOnceAQuince[] = {"once", "doce", "trece", "catorce", "quince"};

// 1 to 999 in words. Before "mil", "millón" and "billón" the one is masculine and short
// ("veintiún mil", "treinta y un millones").
QString grupo(int n, bool delante)
{
    // For 221 this gives centena 2, resto 21, decena 2 and unidad 1.
    const int centena = n / 100, resto = n % 100, decena = resto / 10, unidad = resto % 10;
    QString palabras = QString::fromLatin1(n == 100 ? "cien" : kCentenas[centena]);
    QString cola;
    // The order of the cases matters: round tens first, then 11 to 15, which have words of their
    // own, and only then the endings in one. Otherwise 11 before "mil" would become "dieciun".
    // With `delante`, 21 gives "veintiún", 31 "treinta y un" and 1 plain "un"; without it, 21
    // gives "veintiuna".
    if (unidad == 0)
        cola = QString::fromLatin1(kDecenas[decena]);
    else if (resto >= 11 && resto <= 15)
        cola = QString::fromLatin1(kOnceAQuince[resto - 11]);
    else if (unidad == 1 && delante)
        cola = decena == 2 ? QStringLiteral("veintiún")
                           : QString::fromLatin1(kDecenasConUnidad[decena]) + QStringLiteral("un");
    else
        cola = QString::fromLatin1(kDecenasConUnidad[decena]) + QString::fromLatin1(kUnidades[unidad]);
    if (!cola.isEmpty())
        palabras += (palabras.isEmpty() ? QString() : QStringLiteral(" ")) + cola;
    return palabras;
}

// 1 to 999 999: "mil" alone for one thousand.
QString hastaUnMillon(std::int64_t n, bool delante)
{
    const int miles = int(n / 1000), resto = int(n % 1000);
    QString palabras;
    // Spanish says "mil", not "un mil", so one thousand skips the group step.
    if (miles == 1)
        palabras = QStringLiteral("mil");
    else if (miles > 1)
        palabras = grupo(miles, true) + QStringLiteral(" mil");
    // Only the last group takes the caller's `delante`, because the thousands always stand before
    // "mil". For 2001 before "millones" the result is "dos mil un".
    if (resto > 0)
        palabras += (palabras.isEmpty() ? QString() : QStringLiteral(" ")) + grupo(resto, delante);
    return palabras;
}

// 1 or more, below 10^15.
QString palabrasDe(std::int64_t n)
{
    // Billions are 10^12 here, so the millions part can reach 999 999. For 2 001 000 021 the parts
    // are 0, 2001 and 21, giving "dos mil un millones veintiuna".
    const std::int64_t billones = n / 1000000000000, millones = n / 1000000 % 1000000, resto = n % 1000000;
    QStringList partes;
    if (billones == 1)
        partes << QStringLiteral("un billón");
    else if (billones > 1)
        partes << hastaUnMillon(billones, true) + QStringLiteral(" billones");
    if (millones == 1)
        partes << QStringLiteral("un millón");
    else if (millones > 1)
        partes << hastaUnMillon(millones, true) + QStringLiteral(" millones");
    if (resto > 0)
        partes << hastaUnMillon(resto, false);
    return partes.join(u' ');
}

} // namespace

QString EnteroALetra(const QString &numero)
{
    const auto valor = text::toDouble(numero);
    if (!valor)
        throw std::invalid_argument("No es un número: " + numero.toStdString());
    // The sign is put aside and the fraction cut, not rounded: -12.7 is spelt from 12, and "menos"
    // is added at the end.
    const double n = std::trunc(std::fabs(*valor));
    if (n < 1)
        return QStringLiteral("cero");
    // Below this limit a double holds whole numbers exactly, so the conversion to an integer loses
    // nothing.
    if (n >= 1e15)
        throw std::out_of_range("Número demasiado grande: " + numero.toStdString());
    const QString palabras = palabrasDe(std::int64_t(n));
    return *valor < 0 ? QStringLiteral("menos ") + palabras : palabras;
}

QString NumeroALetra(const QString &importe, int ancho, const std::optional<QString> &unidad,
                     const std::optional<QString> &centimos)
{
    // Without a unit word a single blank remains, which keeps the number apart from "con"; when
    // nothing follows, it is trimmed off.
    const QString palabraUnidad =
        unidad ? QStringLiteral(" ") + text::trim(*unidad) + QStringLiteral(" ") : QStringLiteral(" ");
    const QString palabraCentimos = centimos ? QStringLiteral(" ") + text::trim(*centimos) : QString();
    const QChar separador = u','; // decimals of the Spanish number format

    QString cifra = importe;
    cifra.remove(u' ');
    QString resultado;
    const qsizetype corte = cifra.indexOf(separador);
    if (corte < 0) {
        resultado = text::trimRight(EnteroALetra(cifra) + palabraUnidad);
    } else {
        const QString entero = cifra.left(corte);
        // Padding before the cut makes "5" into "50" and an empty fraction into "00", while "567"
        // is cut to "56".
        const QString cents = (cifra.mid(corte + 1) + QStringLiteral("00")).left(2);
        // Zero cents are left out altogether. With the units "euros" and "céntimos", "1.234,56"
        // becomes "mil doscientos treinta y cuatro euros con cincuenta y seis céntimos".
        if (text::val(cents) < 1)
            resultado = text::trimRight(EnteroALetra(entero) + palabraUnidad);
        else
            resultado = text::trimRight(EnteroALetra(entero) + palabraUnidad + QStringLiteral("con ")
                                        + EnteroALetra(cents) + palabraCentimos);
    }
    return ancho != 0 ? text::fitLeft(resultado, ancho) : resultado;
}
