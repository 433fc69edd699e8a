#pragma once
// Names of the files the billing run reads and writes, built and read back in one place: the
// invoice template, the PDF copy of a printed invoice, the electronic invoice, the e-mail
// hand-off files and the invoice images of the archive. The readers of the archive and of
// the hand-off folder find an invoice's files by reading these names, never by wildcards.
//
//   NombreImagenFactura("A", 123, QDate(2024, 1, 31), "B12345678", "EMPRESA SL")
//       // "A_000123_20240131_B12345678 EMPRESA SL.PDF"
//   LeerNombreImagenFactura(nombre)->esDe("a", 123)   // true
#include <QDate>
#include <QString>

#include <optional>

namespace billing {

// The file name of the invoice template set in [Facturación] RptFactura: "9facDemo" when the
// setting is empty or blank, with ".rpt" added unless the name already ends in it (in any
// case). "9Fac0001" gives "9Fac0001.rpt", "Mia.RPT" stays "Mia.RPT".
QString NombrePlantillaFactura(const QString &ajuste);
// The same from the settings file `ficheroIni`.
QString PlantillaFacturaDeIni(const QString &ficheroIni);

// Whether a series typed for a run can name files: letters, digits and "-" only, or none at
// all (blanks around it do not count).
bool SerieAdmitida(const QString &serie);

// The ending of a file the run writes before it is placed under its final name:
// "Fac000042.PDF.TMP". Lists of "*.PDF" do not show such files.
inline constexpr QLatin1StringView kSufijoTemporal(".TMP");

// The PDF copy of a printed invoice: "Fac" + the number with six digits at least + ".PDF".
QString NombreCopiaFactura(qint64 numero);
// The electronic invoice: the number with eight digits at least + ".xml".
QString NombreEFactura(qint64 numero);

// A file of the e-mail hand-off folder (FacturasPorEmail/<year>): the client code and the
// number with six digits at least, the invoice date as yyyymmdd: "000042_20240131_000123_P.PDF"
// while it waits, "000042_20240131_000123_P.ENVIADO.PDF" once the mailer has sent it.
QString NombreFacturaEmail(qint64 cliente, QDate fecha, qint64 numero);
struct FicheroFacturaEmail {
    QString cliente; // the digits as written ("000042")
    QString fecha;   // eight characters
    QString numero;  // the digits as written ("000123")
    bool enviado = false;
    // Whether it is a file of that client and invoice number, whatever its date.
    bool esDe(qint64 cliente, qint64 numero) const;
};
std::optional<FicheroFacturaEmail> LeerNombreFacturaEmail(const QString &nombre);

// An invoice image of the archive (Facturas<year>): the series and "_" (nothing without a
// series), the number with six digits at least, "_", the invoice date as yyyymmdd, "_", the
// client's tax identifier, one blank, the client's name, ".PDF"; the identifier and the name
// go through LimpiarNombreFichero (a line break of a name is a blank).
// "A_000123_20240131_B12345678 EMPRESA SL.PDF".
QString NombreImagenFactura(const QString &serie, qint64 numero, QDate fecha, const QString &cif,
                            const QString &nombre);
struct ImagenFactura {
    QString serie;  // as written; "" without a series
    QString numero; // the digits as written
    QString fecha;  // eight characters
    QString resto;  // tax identifier, blank and name, without ".PDF"
    // Whether it is the image of that invoice: series without regard to case (blanks
    // around it disregarded), number compared as written.
    bool esDe(const QString &serie, qint64 numero) const;
};
// The parts of an image's name; nothing for a name of another kind ("Fac000123.PDF").
std::optional<ImagenFactura> LeerNombreImagenFactura(const QString &nombre);

// Whether the file `nombre` is the archive image of the invoice of that series and number
// (ImagenFactura::esDe), read from the name, never taken as a pattern: of the date `fecha`
// when it is valid, and written under the tax identifier `cif` when one is given, which is
// compared without blanks around it, without regard to case and followed by the blank that
// ends it. An identifier that NombreImagenFactura could not write as it is ("*", "../x")
// matches no file.
//
//   EsImagenDeFactura("a_000007_20240303_B12345678 NOMBRE.pdf", "A", 7, {2024, 3, 3}, "B12345678") // true
bool EsImagenDeFactura(const QString &nombre, const QString &serie, qint64 numero, QDate fecha = {},
                       const std::optional<QString> &cif = std::nullopt);

} // namespace billing
