#pragma once
// The commands of the journal window that act on a generated entry, without the window: the
// export to an interchange file (the accounting import file or a workbook), the deletion of
// earlier export files, the listing through the report viewer and the opening of the last file
// written. They read the shown list of the entry's model; questions and messages go through the
// message-box service.
//
//   ExportacionAsiento::GenerarFicheroIntercambio(modelo, lblSumDif, Combo1, DTPicker1);
//   ExportacionAsiento::ImprimirAsiento(modelo, Label22, Label23, anfitrion);
//   ExportacionAsiento::VerUltimoFichero();
#include "billing/remittances/anfitrioninforme.h"
#include "billing/remittances/modeloasiento.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace billing {

class ExportacionAsiento {
public:
    // The export files of the program folder, in the order they are deleted.
    // "ASIENTOS.TXT", "ASIENTOS.LOT", "ASIENTOS.XLSX" and the earlier workbook "ASIENTOS.XLS".
    static const QStringList &FicherosIntercambio();
    // The workbook's name as it is written: an OOXML workbook, named after its format.
    static constexpr const char *kLibro = "asientos.xlsx";

    // GenerarFicheroIntercambio: "Primero genere el asiento" for an empty entry; the questions
    // for an unbalanced entry (`descuadre` is the difference shown) and for a filter in force;
    // the shown list sorted by "orden"; the lines checked for the chosen format before any
    // earlier file is deleted (for the workbook: a "Debe" or "Haber" that is no amount); the
    // files deleted; the workbook ("EXCEL", any case) or the accounting import file written;
    // "Proceso concluido" once the file is in place. A refusal or failure is told instead and
    // keeps the earlier files of a refusal. True when written.
    static bool GenerarFicheroIntercambio(ModeloAsiento &modelo, const QString &descuadre,
                                          const QString &formato, QDate fecha);
    // Deletes the export files in any letter case; failures are let be.
    static void BorrarFicherosIntercambio();
    // The workbook of the shown lines: one row each, "Asiento" to "Haber" (columns A to J), no
    // header; texts trimmed, "Debe" and "Haber" as numbers shown with two decimals, blank
    // ones as empty cells. False, with the file and the reason told, when it cannot be written.
    static bool GenerarFicheroExcel(const ModeloAsiento &modelo);

    // ImprimirAsiento: "Nada que mostrar" for an empty entry; otherwise INFORMETMP emptied and
    // filled with one row per shown line (blank amounts as null) and "9Fac0020.RPT" requested
    // ("LISTADO DE ASIENTOS", "Listado de " + label22 + " " + label23). A failure is shown as
    // its number and description in an error box "Aviso".
    static void ImprimirAsiento(const ModeloAsiento &modelo, const QString &label22, const QString &label23,
                                AnfitrionInforme &anfitrion);

    // "Ver último fichero generado": "asientos.txt", else "asientos.lot", else "asientos.xlsx"
    // (any case) opened with its default program; "Primero genere un fichero de intercambio"
    // when there is none.
    static void VerUltimoFichero();
};

} // namespace billing
