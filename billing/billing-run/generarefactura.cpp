/*
 * Turns one invoice into an XML file: a tree is created from the schema, filled by path, saved and
 * parsed again. GenerarEFactura does the whole sequence, and the three text functions before it
 * give amounts, rates and person types the form the elements take. The ClsXML object holds the two
 * file paths, so they are set before the tree is created or saved. A failure at any stage is
 * thrown to the caller.
 */
#include "billing/billing-run/generarefactura.h"

#include "platform/text/format.h"
#include "platform/text/strings.h"

#include <QFile>

namespace billing {

namespace {

const QString kFactura = QStringLiteral("XML-CCI\\FACTURAS\\Factura\\");
// Built from kFactura, which has to stay above it: globals of one source file are initialised in
// the order they are written.
const QString kDetalle = kFactura + QStringLiteral("Detalles\\Detalles");

QString fechaEFactura(QDate fecha) { return text::formatDate(fecha, u"YYYYMMDD"); }

} // namespace

QString TextoNumeroEFactura(db::Money valor)
{
    // Zero is not negative, so it gets the blank too; a negative value has its minus sign in that
    // place.
    return valor.isNegative() ? valor.toString() : QLatin1Char(' ') + valor.toString();
}

// Rates are counted in ten-thousandths, hence the 4: 16 percent is 160000 units and comes out as
// "16,00".
QString TextoTipoEFactura(db::Money tipo) { return text::formatFixed(tipo.units(), 4, u"00.00"); }

QString TipoPersonaEFactura(const std::optional<QString> &identificador)
{
    // No value and an empty text are different cases with opposite results, and both must be
    // settled before the first character is read below, since an empty string has none.
    if (!identificador)
        return QStringLiteral("F");
    if (identificador->isEmpty())
        return QStringLiteral("J");
    // Companies' identifiers begin with a letter; persons' with a digit, or with X, Y or Z.
    const QChar primera = text::upper(identificador->left(1)).at(0);
    // The list leaves out X, Y and Z, so "x1234567" is raised to "X" and gives "F", while
    // "b1234567" gives "J". Whatever is not listed, digits included, falls to "F".
    return QStringView(u"ABCDEFGHIJKLMNÑOPQRSTUVW").contains(primera) ? QStringLiteral("J") : QStringLiteral("F");
}

void GenerarEFactura(ClsXML &xml, const DatosEFactura &d, const QString &fichero, const QString &esquema)
{
    // The caller keeps one ClsXML for all the invoices of a run, so both paths are set again on
    // each call; the path given here is also the one saved to and read back at the end.
    xml.setFicheroXML(fichero);
    xml.setFicheroXSD(esquema);
    ClsXML::Documento doc = xml.CrearEsquema(QStringLiteral("XML-CCI"));
    // Every path below starts at XML-CCI, so a tree without a root is refused before anything is
    // filled or saved.
    if (doc->root().isNull())
        throw xml::Error(QStringLiteral("El esquema %1 no declara el elemento XML-CCI").arg(esquema));
    // `ocurrencia` counts from zero and picks one among repeated groups; only the detail lines
    // pass it, and the other elements use the first.
    const auto poner = [&](const QString &ruta, const QString &valor, int ocurrencia = 0) {
        xml.ValorNodo(doc->node(), ruta, valor, ocurrencia);
    };
    const ImportesFactura &i = d.importes;

    poner(QStringLiteral("XML-CCI\\CABECERA\\VersionCodificacion"), QStringLiteral("1:00"));
    poner(QStringLiteral("XML-CCI\\CABECERA\\Modalidad"), QStringLiteral("I"));
    poner(QStringLiteral("XML-CCI\\CABECERA\\TipoEmisorFactura"), QStringLiteral("EM"));
    poner(QStringLiteral("XML-CCI\\LOTE\\NumeroTotalFacturas"), QStringLiteral("1"));
    // Base plus VAT, before withholding. With notes of 1100 of which 100 are supplied, Base is
    // 1000; with VAT 210, withholding 150 and 50 paid on account, this is 1210 and Liquido is 1000
    // + 100 + 210 - 150 - 50 = 1110.
    poner(QStringLiteral("XML-CCI\\LOTE\\TotalFacturas\\ImporteTotal"), TextoNumeroEFactura(i.Base + i.IVA));
    poner(QStringLiteral("XML-CCI\\LOTE\\TotalAPagar\\ImporteTotal"), TextoNumeroEFactura(i.Liquido));
    poner(QStringLiteral("XML-CCI\\LOTE\\TotalAEjecutar\\ImporteTotal"), TextoNumeroEFactura(i.Liquido));
    const QString emisor = QStringLiteral("XML-CCI\\SUJETOS\\Emisor\\IdentificacionFiscal\\");
    // cifOrdenante is a plain string, so the optional made from it always holds a value: an empty
    // issuer identifier gives "J", not the "F" of a missing one.
    poner(emisor + QStringLiteral("TipoPersona"), TipoPersonaEFactura(d.cifOrdenante));
    poner(emisor + QStringLiteral("TipoResidencia"), QStringLiteral("R"));
    poner(emisor + QStringLiteral("NumeroDocumento"), QStringLiteral("ES") + d.cifOrdenante);
    // Without a client row the receiver's elements stay as the schema's tree has them.
    if (d.existeCliente) {
        const QString receptor = QStringLiteral("XML-CCI\\SUJETOS\\Receptor\\IdentificacionFiscal\\");
        poner(receptor + QStringLiteral("TipoPersona"), TipoPersonaEFactura(d.cif));
        poner(receptor + QStringLiteral("TipoResidencia"), QStringLiteral("R"));
        poner(receptor + QStringLiteral("NumeroDocumento"), QStringLiteral("ES") + d.cif.value_or(QString()));
    }
    // The number goes through the amount format and so carries its leading blank: 123 is written "
    // 123".
    poner(kFactura + QStringLiteral("CabeceraFactura\\NumeroFactura"), TextoNumeroEFactura(db::Money::fromInt(d.numero)));
    poner(kFactura + QStringLiteral("CabeceraFactura\\SerieFactura"), text::formatDate(d.fecha, u"yyyy"));
    poner(kFactura + QStringLiteral("CabeceraFactura\\TipoDocumentoFactura"), QStringLiteral("FC"));
    poner(kFactura + QStringLiteral("CabeceraFactura\\Clase"), QStringLiteral("OO"));
    poner(kFactura + QStringLiteral("EmisionFactura\\FechaExpedición"), fechaEFactura(d.fecha));
    poner(kFactura + QStringLiteral("EmisionFactura\\MonedaOperacion"), QStringLiteral("EUR"));
    poner(kFactura + QStringLiteral("EmisionFactura\\MonedaImpuesto"), QStringLiteral("EUR"));

    // One detail group per note: the schema's first, then a copy for each further note.
    int posicion = 0;
    for (const LineaFactura &l : d.lineas) {
        // The copy must exist before its fields are written, because `posicion` addresses it.
        // Three notes make two copies and fill groups 0, 1 and 2; with no notes the schema's own
        // group stays unfilled.
        if (posicion > 0)
            xml.CloneNode(doc->node(), kDetalle);
        const QString pedido = QStringLiteral("Pedido ") + QString::number(l.IdAlbaran);
        // A note without an amount counts as zero.
        const QString importe = TextoNumeroEFactura(l.Importe.value_or(db::Money()));
        poner(kDetalle + QStringLiteral("\\ReferenciaOperacionEmisor"), pedido, posicion);
        poner(kDetalle + QStringLiteral("\\ReferenciaOperacionReceptor"), pedido, posicion);
        poner(kDetalle + QStringLiteral("\\Albaranes\\albaran\\numeroalbaran"),
              TextoNumeroEFactura(db::Money::fromInt(l.IdAlbaran)), posicion);
        poner(kDetalle + QStringLiteral("\\Descripcion"), l.Texto, posicion);
        // The quantity is fixed at one, which is why unit price, total cost and gross amount below
        // share one text.
        poner(kDetalle + QStringLiteral("\\Cantidad"), QStringLiteral("1"), posicion);
        poner(kDetalle + QStringLiteral("\\PrecioUnitarioSinImpuestos"), importe, posicion);
        poner(kDetalle + QStringLiteral("\\CosteTotal"), importe, posicion);
        poner(kDetalle + QStringLiteral("\\ImporteBruto"), importe, posicion);
        ++posicion;
    }

    // Both taxes fill the same structure over the same base, differing in group, class, rate and
    // amount. The withholding group is written even when its rate is zero.
    for (const auto &[grupo, clase, tipo, cuota] :
         {std::tuple{QStringLiteral("ImpuestosRepercutidos"), QStringLiteral("IVA"), i.TipoIVA, i.IVA},
          std::tuple{QStringLiteral("ImpuestosRetenidos"), QStringLiteral("IRPF"), i.TipoIRPF, i.IRPF}}) {
        const QString impuesto = kFactura + grupo + QStringLiteral("\\Impuesto\\");
        poner(impuesto + QStringLiteral("ClaseImpuesto"), clase);
        poner(impuesto + QStringLiteral("PorcentajeImpuesto"), TextoTipoEFactura(tipo));
        poner(impuesto + QStringLiteral("BaseImponible\\ImporteTotal"), TextoNumeroEFactura(i.Base));
        poner(impuesto + QStringLiteral("Cuota\\ImporteTotal"), TextoNumeroEFactura(cuota));
    }
    const QString totales = kFactura + QStringLiteral("TotalesFactura\\");
    poner(totales + QStringLiteral("TotalImporteBruto"), TextoNumeroEFactura(i.Base));
    poner(totales + QStringLiteral("TotalImporteBrutoAntesImpuestos"), TextoNumeroEFactura(i.Base));
    poner(totales + QStringLiteral("TotalImpuestosRepercutidos"), TextoNumeroEFactura(i.IVA));
    poner(totales + QStringLiteral("TotalImpuestosRetenidos"), TextoNumeroEFactura(i.IRPF));
    // Supplied expenses and payments on account are not part of this figure: in the example above
    // it is 1000 + 210 - 150 = 1060, against a Liquido of 1110.
    poner(totales + QStringLiteral("TotalAPagar"), TextoNumeroEFactura(i.Base + i.IVA - i.IRPF));
    const QString vencimiento = kFactura + QStringLiteral("DatosDeCobro\\Vencimiento\\");
    // The due date is the invoice date itself.
    poner(vencimiento + QStringLiteral("FechaVencimiento"), fechaEFactura(d.fecha));
    poner(vencimiento + QStringLiteral("ImporteVencimiento"), TextoNumeroEFactura(i.Liquido));
    if (d.existeCliente)
        poner(vencimiento + QStringLiteral("FormaPago"),
              d.girar ? QStringLiteral("ReciboDomiciliado") : QStringLiteral("Cheque"));

    // Both passes work on the tree in memory, so they have to come before the save for their
    // result to reach the file.
    xml.BlanquearCerosXML(doc->node());
    xml.FormatoXML(doc);
    // The serialiser writes the declaration of version 1.0 and ISO-8859-1 itself.
    doc->save(xml.FicheroXML(), "ISO-8859-1");
    // What was saved must read back as the document built, never as an empty one.
    QFile guardado(xml.FicheroXML());
    // The billing run passes a temporary name here, so an exception from these checks ends the run
    // and leaves an earlier file of the same number in place.
    if (!guardado.open(QIODevice::ReadOnly))
        throw xml::Error(QStringLiteral("No se puede leer el fichero %1: %2").arg(xml.FicheroXML(), guardado.errorString()));
    const xml::Document::Parsed leido = xml::Document::parse(guardado.readAll());
    // A parse can fail outright or give a document without a root; either one counts as
    // unreadable, and the parser's line goes with the error.
    if (!leido.ok || leido.document.root().isNull())
        throw xml::Error(QStringLiteral("El fichero %1 no se puede leer: %2").arg(xml.FicheroXML(), leido.reason), leido.line);
}

} // namespace billing
