/*
 * Computes the control digits of Spanish bank codes and checks or rewrites tax identifiers. The
 * arithmetic is left to the text library; the code here pads the inputs, turns verdicts into short
 * marks and lays out the fixed-width result. No state is kept between calls.
 */
#include "billing/data/identificadores.h"

#include "platform/text/checkdigits.h"
#include "platform/text/strings.h"

namespace {

// The digit is added to the character '0', so the result must lie between 0 and 9.
QChar digitoDeControl(QStringView digitos, int posiciones)
{
    return QChar(u'0' + text::bankControlDigit(digitos, posiciones));
}

// Text already as wide as `ancho` or wider comes back uncut; "12" in four places gives "0012".
QString rellenar(const QString &s, int ancho)
{
    return s.size() >= ancho ? s : QString(ancho - s.size(), u'0') + s;
}

QString marca(QChar correcto)
{
    return QStringLiteral("* ") + correcto;
}

} // namespace

QString CalcularDigitosControl(const QString &banco, const QString &sucursal, const QString &cuenta)
{
    // Bank and branch are checked together as eight digits, the account alone as ten, and each
    // part yields one of the two digits.
    const QString entidad = rellenar(banco, 4) + rellenar(sucursal, 4);
    const QString numero = rellenar(cuenta, 10);
    return QString(digitoDeControl(entidad, 8)) + digitoDeControl(numero, 10);
}

QString ValidarNif(const QString &identificador)
{
    const text::TaxIdVerdict veredicto = text::taxIdVerdict(text::upper(text::trim(identificador)));
    switch (veredicto.status) {
    case text::TaxIdStatus::WrongLength: return QStringLiteral("*");
    // The trailing blank is what tells a wrong form from a wrong length.
    case text::TaxIdStatus::WrongForm: return QStringLiteral("* ");
    case text::TaxIdStatus::WrongControl: return marca(veredicto.control);
    case text::TaxIdStatus::Valid:
    case text::TaxIdStatus::Unchecked: break;
    }
    return {};
}

QString NormalizarNif(const QString &identificador)
{
    QString digitos;
    // Takes the leading digits, skipping blanks, and stops at the first other character, so "12
    // 345 678-Z" gives "12345678". A typed letter is dropped and computed anew below.
    for (QChar c : identificador) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        digitos += c;
    }
    if (digitos.isEmpty()) {
        const QString nif = text::upper(text::trim(identificador));
        if (!nif.isEmpty() && QStringView(u"ABEFGHPSX").contains(nif[0]))
            return nif;
        return QString(9, u' ');
    }
    // The number as a number (no leading zeros), in eight places.
    QString numero = digitos;
    // Stops at one character so that "000" still leaves "0".
    while (numero.size() > 1 && numero[0] == u'0')
        numero.remove(0, 1);
    return text::fitRight(numero.right(8), 8) + text::nifLetter(digitos);
}
