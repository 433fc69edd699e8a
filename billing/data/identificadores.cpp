#include "billing/data/identificadores.h"

#include "platform/text/checkdigits.h"
#include "platform/text/strings.h"

#include <algorithm>

namespace {

bool soloDigitos(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QChar digitoDeControl(QStringView digitos, int posiciones)
{
    return QChar(u'0' + text::bankControlDigit(digitos, posiciones));
}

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
    const QString entidad = rellenar(banco, 4) + rellenar(sucursal, 4);
    const QString numero = rellenar(cuenta, 10);
    return QString(digitoDeControl(entidad, 8)) + digitoDeControl(numero, 10);
}

QString ValidarNif(const QString &identificador)
{
    const QString nif = text::upper(text::trim(identificador));
    if (nif.size() != 9)
        return QStringLiteral("*");
    const QChar primero = nif[0], ultimo = nif[8];
    const QStringView centro = QStringView(nif).mid(1, 7);
    if (!soloDigitos(centro) || soloDigitos(nif))
        return QStringLiteral("* ");

    // Personal identifier: eight digits and the letter of the number.
    if (primero.isDigit() && primero.unicode() < 0x80) {
        const QChar letra = text::nifLetter(QStringView(nif).left(8));
        return ultimo == letra ? QString() : marca(letra);
    }
    // Foreigner's identifier: X, Y, Z stand for 0, 1, 2.
    if (primero == u'X' || primero == u'Y' || primero == u'Z') {
        const QChar letra = text::nifLetter(QChar(u'0' + (primero.unicode() - u'X')) + centro.toString());
        return ultimo == letra ? QString() : marca(letra);
    }
    // Personal identifiers of Spaniards without a DNI and of foreigners without an NIE:
    // the letter of the seven digits.
    if (primero == u'K' || primero == u'L' || primero == u'M') {
        const QChar letra = text::nifLetter(centro);
        return ultimo == letra ? QString() : marca(letra);
    }
    // Companies and entities: a control digit, a control letter, or either by the kind.
    if (QStringView(u"ABCDEFGHJNPQRSUVW").contains(primero)) {
        const int control = text::companyControlValue(centro);
        const QChar digito(u'0' + control);
        const QChar letra = text::companyControlLetter(control);
        if (QStringView(u"ABEH").contains(primero))
            return ultimo == digito ? QString() : marca(digito);
        if (QStringView(u"NPQRSW").contains(primero))
            return ultimo == letra ? QString() : marca(letra);
        return ultimo == digito || ultimo == letra ? QString() : marca(digito);
    }
    // A sign or a decimal point where a digit belongs is a wrong form; other kinds of
    // identifier are not checked.
    if (QStringView(u"+-.,").contains(primero))
        return QStringLiteral("* ");
    return {};
}

QString NormalizarNif(const QString &identificador)
{
    QString digitos;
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
    while (numero.size() > 1 && numero[0] == u'0')
        numero.remove(0, 1);
    return text::fitRight(numero.right(8), 8) + text::nifLetter(digitos);
}
