/*
 * Converts a client's row into the texts and flags of the client page and back into column values
 * for storing. Reading joins the four account columns into one text and writing splits it again,
 * so both sides must agree on the widths 4, 4, 2 and 10.
 */
#include "billing/clients/fichacliente.h"

#include "billing/data/conversiones.h"
#include "billing/data/esquema.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"

namespace billing {

namespace {

// A null column is shown as one blank.
QString textoDe(const db::Row &fila, const QString &columna)
{
    const db::Value &v = fila.value(columna);
    return v.isNull() ? QStringLiteral(" ") : v.toText();
}

// Accepts ASCII digits only, because isDigit is also true for digits of other scripts; an empty
// text is not a number.
bool soloDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// One part of the account as the page shows it: digits made `ancho` long.
QString parteCuenta(const db::Row &fila, const char *columna, int ancho)
{
    // With a width of 4, "49" becomes "0049". A null part gives a single blank, and a part holding
    // anything but digits is returned as stored.
    const db::Value &v = fila.value(columna);
    if (v.isNull())
        return QStringLiteral(" ");
    const QString t = v.toText();
    return soloDigitos(t) && t.size() < ancho ? t.rightJustified(ancho, u'0') : t;
}

// The first `n` characters, through BlancoSiVacio.
QString cortado(const QString &texto, int n) { return BlancoSiVacio(texto.left(n)); }

} // namespace

FichaCliente FichaCliente::DeFila(const db::Row &fila)
{
    FichaCliente f;
    f.codigo = QString::number(fila.integer("IdCliente"));
    f.nombre = textoDe(fila, QStringLiteral("nombre"));
    f.direccion = textoDe(fila, esquema::Direccion);
    f.codigoPostal = textoDe(fila, esquema::CodPostal);
    f.ciudad = textoDe(fila, QStringLiteral("Ciudad"));
    f.provincia = textoDe(fila, QStringLiteral("Provincia"));
    f.cif = textoDe(fila, QStringLiteral("CIF"));
    f.cuenta = UnirCuenta(fila);
    f.remesa = textoDe(fila, QStringLiteral("Remesa"));
    f.grupo = textoDe(fila, QStringLiteral("Grupo"));
    const QDate cese = fila.isNull("Cese") ? QDate() : fila.date("Cese");
    // Without a cease date the field keeps its default.
    if (cese.isValid()) {
        bool valida = true;
        f.cese = ValidarFecha(text::formatDate(cese, text::kShortDate), false, valida);
    }
    f.notas = textoDe(fila, QStringLiteral("Notas"));
    f.girar = fila.logical("Girar");
    f.sinRetencion = fila.logical("SinIVA");
    f.sinIva = fila.logical("SinIRPF");
    f.facturaPorEmail = fila.logical("chkFacturaPorEmail");
    const QString enlace = text::trim(fila.text("CodZVK"));
    // A link code is kept only when its numeric value is above zero, so a stored "0" is treated as
    // no link.
    if (text::val(enlace) > 0)
        f.codigoEnlace = enlace;
    return f;
}

// The client's code is not among the columns, so the caller has to identify the row itself.
std::vector<std::pair<QString, db::Value>> FichaCliente::Columnas() const
{
    const PartesCuenta c = DividirCuenta(cuenta);
    bool valida = true;
    const std::optional<QDate> fechaCese = text::toDate(ValidarFecha(cese, false, valida));
    // Texts are cut to a fixed length before storing: a postcode of six characters loses the last
    // one. Notes are not cut, and the group is stored in capitals. The cease date is null unless
    // the text passes ValidarFecha and yields a date.
    return {
        {QStringLiteral("nombre"), cortado(nombre, 50)},
        {esquema::Direccion, cortado(direccion, 50)},
        {esquema::CodPostal, cortado(codigoPostal, 5)},
        {QStringLiteral("Ciudad"), cortado(ciudad, 50)},
        {QStringLiteral("Provincia"), cortado(provincia, 20)},
        {QStringLiteral("CIF"), cortado(cif, 9)},
        {QStringLiteral("Banco"), c.banco},
        {QStringLiteral("AGENCIA"), c.agencia},
        {QStringLiteral("CCC"), c.ccc},
        {QStringLiteral("Cuenta"), c.cuenta},
        {QStringLiteral("Remesa"), cortado(remesa, 4)},
        {QStringLiteral("Grupo"), BlancoSiVacio(text::upper(grupo.left(255)))},
        {QStringLiteral("Cese"), valida && fechaCese ? db::Value(*fechaCese) : db::Value()},
        {QStringLiteral("Notas"), BlancoSiVacio(notas)},
        {QStringLiteral("Girar"), girar},
        {QStringLiteral("SinIVA"), sinRetencion},
        {QStringLiteral("SinIRPF"), sinIva},
        {QStringLiteral("chkFacturaPorEmail"), facturaPorEmail},
        {QStringLiteral("CodZVK"), text::trim(codigoEnlace)},
    };
}

// Fills with zeros on the left up to 20 characters and then cuts: "12" gives "0000", "0000", "00"
// and "0000000012". Characters beyond the twentieth are dropped. An empty or blank text gives
// empty parts and not zeros.
FichaCliente::PartesCuenta FichaCliente::DividirCuenta(const QString &valor)
{
    const QString digitos = text::trim(valor);
    if (digitos.isEmpty())
        return {};
    const QString v = digitos.rightJustified(20, u'0');
    return {v.mid(0, 4), v.mid(4, 4), v.mid(8, 2), v.mid(10, 10)};
}

// An account with four null parts comes out as four blanks, which DividirCuenta trims back to
// empty parts.
QString FichaCliente::UnirCuenta(const db::Row &fila)
{
    return parteCuenta(fila, "Banco", 4) + parteCuenta(fila, "AGENCIA", 4) + parteCuenta(fila, "CCC", 2)
        + parteCuenta(fila, "Cuenta", 10);
}

} // namespace billing
