#include "billing/data/identificadores.h"

#include "platform/text/strings.h"

#include <algorithm>

namespace {

const QString kLetrasDni = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

bool soloDigitos(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Remainder by 23 of a number written in digits, of any length.
int restoDe23(QStringView digitos)
{
    int resto = 0;
    for (QChar c : digitos)
        resto = (resto * 10 + (c.unicode() - u'0')) % 23;
    return resto;
}

QChar letraDni(QStringView digitos)
{
    return kLetrasDni[restoDe23(digitos)];
}

// Digit values of the rightmost characters times the weights, read from the right; a
// character that is not a digit counts 0.
int sumaPonderada(QStringView s, std::initializer_list<int> pesos)
{
    int suma = 0;
    qsizetype i = s.size();
    for (int peso : pesos) {
        if (--i < 0)
            break;
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9')
            suma += (c.unicode() - u'0') * peso;
    }
    return suma;
}

QChar digitoDeControl(int suma)
{
    const int valor = 11 - suma % 11;
    return QChar(u'0' + (valor == 10 ? 1 : valor == 11 ? 0 : valor));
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
    return QString(digitoDeControl(sumaPonderada(entidad, {6, 3, 7, 9, 10, 5, 8, 4})))
        + digitoDeControl(sumaPonderada(numero, {6, 3, 7, 9, 10, 5, 8, 4, 2, 1}));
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
        const QChar letra = letraDni(QStringView(nif).left(8));
        return ultimo == letra ? QString() : marca(letra);
    }
    // Foreigner's identifier: X, Y, Z stand for 0, 1, 2.
    if (primero == u'X' || primero == u'Y' || primero == u'Z') {
        const QChar letra = letraDni(QChar(u'0' + (primero.unicode() - u'X')) + centro.toString());
        return ultimo == letra ? QString() : marca(letra);
    }
    // Personal identifiers of Spaniards without a DNI and of foreigners without an NIE:
    // the letter of the seven digits.
    if (primero == u'K' || primero == u'L' || primero == u'M') {
        const QChar letra = letraDni(centro);
        return ultimo == letra ? QString() : marca(letra);
    }
    // Companies and entities: a control digit, a control letter, or either by the kind.
    if (QStringView(u"ABCDEFGHJNPQRSUVW").contains(primero)) {
        int suma = 0;
        for (int i = 0; i < 7; ++i) {
            const int d = centro[i].unicode() - u'0';
            suma += i % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
        }
        const int control = (10 - suma % 10) % 10;
        const QChar digito(u'0' + control);
        const QChar letra = control == 0 ? QChar(u'J') : QChar(u'A' + control - 1);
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
    return text::fitRight(numero.right(8), 8) + letraDni(digitos);
}
