/*
 * Parses a text template into typed lines and applies them to an invoice to produce journal lines.
 * Leer reads and decodes the file, DeTexto splits it, and analizar classifies each line once;
 * Aplicar then walks the stored lines for every invoice without changing them. Malformed lines are
 * not reported while parsing: they are kept with their type, and the message comes when Aplicar
 * reaches them, so once per invoice.
 */
#include "billing/remittances/plantillaasiento.h"

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QFile>
#include <QFileInfo>

namespace billing {

namespace {
const QString kLineaMala =
    QStringLiteral("Una linea del fichero de configuración del asiento no tiene el formato adecuado");
const QString kMalGenerado = QStringLiteral("Fichero de configuración mal generado");
} // namespace

const std::array<QString, Apunte::kColumnas> &CabecerasApunte()
{
    // The position in this array is the column index of Apunte, so the order must match its
    // constants.
    static const std::array<QString, Apunte::kColumnas> cabeceras{
        QStringLiteral("Asiento"), QStringLiteral("Cuenta"), QStringLiteral("Subcuenta"),
        QStringLiteral(" "),       QStringLiteral(" "),      QStringLiteral(" "),
        QStringLiteral(" "),       QStringLiteral("Descripción"), QStringLiteral("Debe"),
        QStringLiteral("Haber"),   QStringLiteral("Saldo"),  QStringLiteral("orden")};
    return cabeceras;
}

QString PlantillaAsiento::TextoImporte(db::Money importe)
{
    // Rounded as an exact amount before becoming a double, so a tie is settled on the decimal
    // digits: 10.125 gives 10.12 and 10.135 gives 10.14.
    return text::numberText(importe.roundedToDecimals(2, db::Rounding::HalfEven).toDouble());
}

PlantillaAsiento PlantillaAsiento::Leer(const QString &ruta)
{
    PlantillaAsiento p;
    QFile f(ruta);
    // The isFile test also turns away a folder of that name. Reading stops at kTamanoMaximo bytes,
    // and anything beyond is not parsed.
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly))
        return p; // no template: no line for any invoice
    p = DeTexto(text::decodeUtf8OrWindows1252(f.read(kTamanoMaximo)));
    return p;
}

PlantillaAsiento PlantillaAsiento::DeTexto(const QString &texto)
{
    PlantillaAsiento p;
    p.existe_ = true;
    QStringList lineas = texto.split(u'\n');
    // Only one empty piece is dropped. A further blank line at the end stays, is classed as Corta
    // and raises its message.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast(); // the end of the last line, not a line of its own
    for (QString &l : lineas) {
        if (l.endsWith(u'\r'))
            l.chop(1);
        p.lineas_.push_back(analizar(l));
    }
    return p;
}

PlantillaAsiento::Linea PlantillaAsiento::analizar(const QString &texto)
{
    Linea l;
    // The order of the tests matters: length first, so a lone "/" is Corta, and comments before
    // the search for "|", so a comment may contain bars.
    if (texto.size() < 2) {
        l.tipo = Tipo::Corta;
        return l;
    }
    if (texto.startsWith(QLatin1String("//"))) {
        l.tipo = Tipo::Comentario;
        return l;
    }
    qsizetype fin = texto.indexOf(u'|');
    if (fin < 0)
        return l; // Fin
    const QString lado = text::upper(text::trim(texto.left(fin)));
    if (lado != QLatin1String("D") && lado != QLatin1String("H")) {
        l.tipo = Tipo::MalGenerada;
        return l;
    }
    l.debe = lado == QLatin1String("D");
    // Fields 2 to 4, each ended by its "|".
    QString campos[3];
    // Each pass starts after the bar where the last one stopped. "D|430|C0000|Factura #|LIQUIDO"
    // gives "430", "C0000" and "Factura #", and leaves fin on the bar before "LIQUIDO".
    for (QString &campo : campos) {
        const qsizetype desde = fin + 1;
        fin = texto.indexOf(u'|', desde);
        if (fin < 0)
            return l; // Fin
        campo = texto.mid(desde, fin - desde);
    }
    l.cuenta = text::trim(campos[0]);
    l.subcuenta = text::upper(text::trim(campos[1]));
    l.subcuentaCliente = l.subcuenta.startsWith(u'C');
    // The description is the one field not trimmed, so its spaces reach the journal line.
    l.descripcion = campos[2];
    // The closing bar of the fifth field is optional, and whatever follows it is ignored.
    const qsizetype quinto = texto.indexOf(u'|', fin + 1);
    const QString importe = text::upper(text::trim(
        quinto < 0 ? texto.mid(fin + 1) : texto.mid(fin + 1, quinto - fin - 1)));
    static const std::pair<const char *, Importe> claves[] = {
        {"LIQUIDO", Importe::Liquido}, {"BASE", Importe::Base}, {"IVA", Importe::Iva},
        {"SUPLIDOS", Importe::Suplidos}, {"RETENCION", Importe::Retencion}};
    l.tipo = Tipo::Registro;
    // A text that matches no key leaves the amount as Fijo, which sends it to the number parsing
    // below.
    for (const auto &[clave, tipo] : claves)
        if (importe == QLatin1String(clave))
            l.importe = tipo;
    if (l.importe == Importe::Fijo) {
        // A number in the Spanish form; anything else has no value: a malformed record.
        const std::optional<db::Money> numero = db::Money::tryFromSpanish(importe);
        if (!numero)
            l.tipo = Tipo::MalGenerada;
        else
            l.fijo = *numero;
    }
    return l;
}

void PlantillaAsiento::Aplicar(const FacturaAsiento &f, const QString &asiento,
                               std::vector<Apunte> &apuntes,
                               const std::function<void(const QString &)> &aviso) const
{
    // A short line is reported and skipped, whereas a malformed one ends the template for this
    // invoice. Lines already appended stay in apuntes in both cases.
    for (const Linea &l : lineas_) {
        switch (l.tipo) {
        case Tipo::Corta:
            aviso(kLineaMala);
            continue;
        case Tipo::Comentario:
            continue;
        case Tipo::Fin:
            return;
        case Tipo::MalGenerada:
            aviso(kMalGenerado);
            return;
        case Tipo::Registro:
            break;
        }
        db::Money importe;
        switch (l.importe) {
        case Importe::Liquido: importe = f.liquido; break;
        case Importe::Base: importe = f.base; break;
        case Importe::Iva: importe = f.iva; break;
        case Importe::Suplidos: importe = f.suplido.abs(); break;
        case Importe::Retencion: importe = f.irpf; break;
        case Importe::Fijo: importe = l.fijo; break;
        }
        // Applies to fixed amounts too: a template line with 0 never produces a journal line.
        if (importe.isZero())
            continue; // no VAT, withholding or supplied expenses: no line for that key
        const QString texto = TextoImporte(importe);
        Apunte a;
        a[Apunte::Asiento] = asiento;
        a[Apunte::Cuenta] = l.cuenta;
        // The client number is padded to the full width of the template's text, its "C" included:
        // "C0000" and client 57 give "00057". A longer number is not cut.
        a[Apunte::Subcuenta] = l.subcuentaCliente
            ? QString::number(f.cliente).rightJustified(l.subcuenta.size(), u'0')
            : l.subcuenta;
        for (int c = Apunte::Libre1; c <= Apunte::Libre4; ++c)
            a[c] = QStringLiteral(" ");
        // replace works in place, hence the copy: the template's own text must keep its "#" for
        // the next invoice. Every "#" becomes the number.
        a[Apunte::Descripcion] = QString(l.descripcion).replace(u'#', QString::number(f.numero));
        // The side comes from the template alone, so a negative amount stays on its side with its
        // sign. The blank on the other side counts as no amount when the model sums.
        a[Apunte::Debe] = l.debe ? texto : QStringLiteral(" ");
        a[Apunte::Haber] = l.debe ? QStringLiteral(" ") : texto;
        a[Apunte::Saldo] = QStringLiteral(" ");
        // Entry "001" gets "00101", the same for all its lines.
        a[Apunte::Orden] = asiento + QStringLiteral("01");
        apuntes.push_back(std::move(a));
    }
}

} // namespace billing
