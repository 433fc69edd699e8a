#pragma once
// The report request: nine program-wide values that a screen sets before it asks the report
// viewer (frmreporte.h) for a report. They keep their values from one request to the next,
// so a requester sets every value its request relies on; the viewer reads them while it
// loads and clears only InformeCarpeta. They are the members of `Peticion`, whose reset()
// puts them back as at start. preparacioninforme.h prepares the report they describe.
#include <QString>

enum ModoInforme : qint32 {
    ModoFicheroInforme = 0, // saved report with its data, in InformeFicheroExportacion
    ModoPdf = 1,            // PDF file, in InformeFicheroExportacion
    ModoHojaCalculo = 2,    // workbook, in InformeFicheroExportacion
    ModoPantalla = 3,       // shown in the viewer until the user closes it
    ModoImpresora = 4,      // one copy on the default printer, no dialog
};

struct PeticionInforme {
    // Text of the template's parameter {@TituloInforme}.
    QString InformeTitulo;
    // Text of {@DetalleInforme}: period, filters, counts.
    QString InformeSubtitulo;
    // The database file the report reads its rows from ("\" is taken as a separator).
    QString InformeBaseDatos;
    // A complete SELECT that replaces the template's own query; "" keeps the template's. It
    // is run read-only and must be exactly one statement.
    QString InformeSQL;
    // File name of the template with its extension ("9Fac0006.rpt").
    QString InformeFichero;
    // Folder of the template; "" is the program folder. A template taken from a folder is
    // produced as it is stored: its database, query and parameters are not touched.
    QString InformeCarpeta;
    // What the viewer does with the report (ModoInforme); any other value does nothing.
    qint32 InformeModo = 0;
    // Full path of the file written by the modes that export.
    QString InformeFicheroExportacion;
    // True keeps the template's fourth area as designed; false lets it break across pages.
    bool InformeMantenerArea4 = false;

    void reset() { *this = PeticionInforme(); }
};

inline PeticionInforme Peticion;

inline QString &InformeTitulo = Peticion.InformeTitulo;
inline QString &InformeSubtitulo = Peticion.InformeSubtitulo;
inline QString &InformeBaseDatos = Peticion.InformeBaseDatos;
inline QString &InformeSQL = Peticion.InformeSQL;
inline QString &InformeFichero = Peticion.InformeFichero;
inline QString &InformeCarpeta = Peticion.InformeCarpeta;
inline qint32 &InformeModo = Peticion.InformeModo;
inline QString &InformeFicheroExportacion = Peticion.InformeFicheroExportacion;
inline bool &InformeMantenerArea4 = Peticion.InformeMantenerArea4;
