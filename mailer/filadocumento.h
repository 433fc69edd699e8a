#pragma once
// The documents of one year and month as rows of the main window's list, read from the
// document folder and the source databases of Valores.
//
//   const FiltroDocumentos filtro{2024, 1, QStringLiteral("31/01"), kTipoFacturas};
//   for (const FilaDocumento &f : LeerDocumentos(filtro)) ...
//
// Invoices lie in <CarpetaDocumentos><year>/ as <client, 6 digits>_<YYYYMMDD>_<number, 6
// digits>_P.PDF; payroll documents in <CarpetaDocumentos><type>/ as <employee, 7 digits>_
// <YYMM>?<kind>_<tax id, 9>… .PDF. Names, patterns and folders match without regard to case;
// a document is sent exactly when its name ends in ".ENVIADO.PDF". A file whose client or
// employee is not in the source database is left out.
#include <QString>
#include <vector>

namespace mailer {

// The list's icons.
enum IconoDocumento { kIconoPendiente = 1, kIconoEnviado = 2 };

struct FilaDocumento {
    QString destinatario; // "Destinatario": code, a blank, the name in capitals
    QString email;        // "Email"
    QString periodo;      // "Periodo"
    QString documento;    // "Documento"
    QString tamano;       // "Tamaño": whole kilobytes and " KB"
    QString fecha;        // hidden "YYYYMMDD" (invoices only)
    int icono = kIconoPendiente;
    QString ruta;         // the row's tag: the document's full path
};

struct FiltroDocumentos {
    int anio = 0;
    int mes = 13;    // 1 to 12; 13 is every month ("TODOS")
    QString busqueda; // the search box as typed
    QString tipo;     // document type: "FACTURAS" or a payroll type
};

// The rows of the documents that match the filter, in the order of their names: invoices
// when the type is "FACTURAS", payroll documents otherwise.
std::vector<FilaDocumento> LeerDocumentos(const FiltroDocumentos &filtro);

// The icon of a document by its name.
int IconoDe(const QString &nombre);
// The heading over the list: "Documentos", with the search text when there is one.
QString TextoDetalle(const QString &busqueda);
// The label under the list with the number of listed documents.
QString TextoCuenta(int documentos);

} // namespace mailer
