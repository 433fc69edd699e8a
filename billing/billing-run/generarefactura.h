#pragma once
// The electronic invoice of one invoice of a billing run: an XML-CCI document whose element
// tree is built from the schema "efactura.xsd" (clsxml.h) and filled with the invoice's head,
// parties, delivery notes, taxes, totals and payment terms, saved in ISO-8859-1.
//
//   GenerarEFactura(xml, datos, carpeta + "/" + NombreEFactura(17) + ".TMP", programa + "/efactura.xsd");
#include "billing/billing-run/clsxml.h"
#include "billing/billing-run/procesarfacturacion.h"

#include <QDate>
#include <QString>

#include <optional>

namespace billing {

// What the electronic invoice says of one invoice.
struct DatosEFactura {
    qint32 numero = 0;
    QDate fecha;
    ImportesFactura importes;
    QString cifOrdenante;
    // The client's row: its tax identifier (none when the column holds no value) and
    // whether it pays by direct debit. No row: no receiver and no form of payment.
    bool existeCliente = false;
    std::optional<QString> cif;
    bool girar = false;
    std::vector<LineaFactura> lineas; // in IdAlbaran order
};

// Amounts as the format writes them: a leading blank for zero and positive numbers, a minus
// sign for negative ones, a point before the decimals, no trailing zeros, the exact value:
// " 116", "-7.5", " 123456.78".
QString TextoNumeroEFactura(db::Money valor);
// Rates: two integer digits at least and two decimals with a comma: "16,00", "07,50".
QString TextoTipoEFactura(db::Money tipo);
// "J" for a company's tax identifier, "F" for a person's: "F" when it begins with a digit or
// with X, Y or Z (foreigners' identifiers), or holds no value at all; "J" for the other
// letters and for an empty identifier.
QString TipoPersonaEFactura(const std::optional<QString> &identificador);

// Builds the document of `datos` with `xml` from the schema `esquema` and saves it as
// `fichero`; texts carry blanks where XML cannot hold a character. Failures are thrown (a
// schema without "XML-CCI", a document or a saved file that does not read back, a file that
// cannot be written), so that the run fails rather than keep an empty or partial file.
void GenerarEFactura(ClsXML &xml, const DatosEFactura &datos, const QString &fichero, const QString &esquema);

} // namespace billing
