#pragma once
// The import of unit counts from a text file written by other programs (spreadsheets and the
// like): Windows-1252 text, one count per line (ended CR LF or LF), fields separated by every
// ";" (quotes mean nothing): unit key, period, link code, units; fields after the fourth are
// ignored.
//
//   key        trimmed and in capitals, character by character; at most 10 characters
//   period     trimmed; six characters whose leading number is above 0 ("202401", "2024-1")
//   link code  trimmed, stored as written ("000042"); its leading number above 0, one code
//   units      a plain number above 0 whose decimal separator is a comma or a point ("7",
//              "2,5", "2.5"); a text with both, or with more than one, is no number
//
// A line that breaks a rule is not imported and is reported with its number and the reason
// (a header line too). The file is one transaction: each line imported replaces the rows of
// its key (as keys compare, claveunidades.h), period and link code (without regard to case)
// with its own row, so a later line wins over an earlier one and importing a file twice
// leaves the same rows. A database error rolls the whole file back and names the line it
// happened on.
//
//   const ResultadoImportacion r = ImportacionUnidades::Importar(ImportacionUnidades::LeerFichero(ruta).value());
//   MsgBox(ImportacionUnidades::Informe(r) ...);
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct LineaUnidades {
    int linea = 0; // its number in the file, from 1
    QString clave, periodo, enlace;
    double unidades = 0;
};

struct LineaDescartada {
    int linea = 0;
    QString motivo; // "faltan campos", "unidades no válidas" ...
};

struct ResultadoImportacion {
    int importadas = 0;
    std::vector<LineaDescartada> descartadas;
    // A database error: the line it happened on and its message; nothing was imported.
    int lineaError = 0;
    QString error;
};

class ImportacionUnidades {
public:
    // The file's bytes; nullopt when it is not a regular file that can be read.
    static std::optional<QByteArray> LeerFichero(const QString &ruta);
    // The lines to import, in file order; the others into `descartadas`.
    static std::vector<LineaUnidades> Analizar(const QByteArray &contenido, std::vector<LineaDescartada> &descartadas);
    // The units field read by the rule above; nullopt when it is no number above 0.
    static std::optional<double> LeerUnidades(const QString &campo);
    // Imports the file's contents into UNIDADES of BdPrincipal in one transaction.
    static ResultadoImportacion Importar(const QByteArray &contenido);

    // What the user is told: the text of the closing message, and the list of the lines not
    // imported ("Línea 1: unidades no válidas", one per line; "" when none).
    static QString Informe(const ResultadoImportacion &r);
    static QString Detalle(const ResultadoImportacion &r);
};

} // namespace billing
