/*
 * Converts between typed text and the program's dates, numbers, month names and file names. The
 * functions share no state and can be called in any order. Only ValidarFecha can speak to the
 * user, and only when its caller asks for that.
 */
#include "billing/data/conversiones.h"

#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"

namespace {

const char *const kNombresMes[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

} // namespace

QString ValidarFecha(const QString &entrada, bool aviso, bool &valida)
{
    // Empty input, a single character or a leading number of 0 gives "" and stays valid without
    // aviso; with aviso it is refused.
    valida = true;
    QString fecha = entrada;
    int separadores = 0;
    for (QChar &c : fecha) {
        if (QStringView(u"/.;:-_").contains(c)) {
            c = u'/';
            ++separadores;
        }
    }
    bool rechazada = false;
    bool vacia = false;
    if (separadores == 0) {
        // Undivided digits are cut by length: "050324" becomes "05/03/24" and "05032024" becomes
        // "05/03/2024".
        if (fecha.size() == 6)
            fecha = fecha.left(2) + u'/' + fecha.mid(2, 2) + u'/' + fecha.mid(4, 2);
        else if (fecha.size() == 8)
            fecha = fecha.left(2) + u'/' + fecha.mid(2, 2) + u'/' + fecha.mid(4, 4);
        else if (fecha.size() <= 1)
            vacia = true;
        else
            rechazada = true;
    } else if (separadores != 2) {
        rechazada = true;
    }
    if (!rechazada && (vacia || text::val(fecha) == 0)) {
        if (!aviso)
            return {};
        rechazada = true;
    }
    if (!rechazada) {
        // Always day, month, year: a first part of more than two digits is no day.
        const qsizetype primera = fecha.indexOf(u'/');
        const auto leida = primera >= 0 && primera <= 2 ? text::toDate(fecha) : std::nullopt;
        if (leida)
            return text::formatDate(*leida, text::kShortDate);
    }
    if (aviso)
        ui::MsgBox(QStringLiteral("La fecha introducida no es valida"), ui::vbOKOnly);
    valida = false;
    // Refused text goes back with its separators already turned into slashes.
    return fecha;
}

double TextoANumero(const QString &texto)
{
    // "12,5" is read as 12.5. The text must carry no thousands separator, since commas and points
    // end up alike.
    QString numero = texto;
    numero.replace(u',', u'.');
    return text::val(numero, false);
}

QString BlancoSiVacio(const QString &texto)
{
    const QString limpio = text::trim(texto);
    return limpio.isEmpty() ? QStringLiteral(" ") : limpio;
}

QString LimpiarNombreFichero(const QString &texto)
{
    if (text::trim(texto).isEmpty())
        return texto;
    QString nombre = text::blankControls(texto);
    nombre.replace(u'\\', u'_');
    nombre.replace(u'/', u'_');
    // These are dropped, not replaced: "a/b?.pdf" becomes "a_b.pdf".
    for (QChar quitado : {u'*', u'?', u'"', u'<', u'>'})
        nombre.remove(quitado);
    nombre.replace(u'|', u'_');
    return nombre;
}

QString FormatoPuntoDecimal(double valor)
{
    // The pattern has no thousands separator, so a comma here can only be the decimal mark.
    return text::trim(text::formatNumber(valor, u"######0.00")).replace(u',', u'.');
}

QString FormatoPuntoDecimal(db::Money valor)
{
    // Formats the whole units with four implied decimals, without passing through a double: 123400
    // gives "12.34".
    return text::trim(text::formatFixed(valor.units(), 4, u"######0.00")).replace(u',', u'.');
}

QString NombreMes(int mes)
{
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(kNombresMes[mes - 1]) : QStringLiteral(" ");
}

QString NombreFicheroDeRuta(const QString &ruta)
{
    // With no separator both searches give -1, so the whole text is returned; a path ending in one
    // gives "".
    const qsizetype separador = std::max(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/'));
    return ruta.mid(separador + 1);
}
