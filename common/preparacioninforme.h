#pragma once
// Preparing the report of the request in force (the values of peticioninforme.h), for the
// report viewer and for what produces reports without a window (the billing run's PDF files):
//
//   report::Report r = PrepararInformePeticion(RutaPlantillaPeticion(), NombreDespacho, true);
//   report::writePdf(r.run(), InformeFicheroExportacion);
#include "platform/report/report.h"

#include <QString>

// The template file the request names: InformeFichero in InformeCarpeta, or in the program
// folder when InformeCarpeta is empty, spelt as it exists.
QString RutaPlantillaPeticion();

// Opens the template at `ruta` and, unless the request takes it from a folder of its own
// (such a template is produced as it is stored), points it at InformeBaseDatos and
// InformeSQL and passes {@Usuario} (`usuario`), {@TituloInforme} and {@DetalleInforme}. With
// `ajustar` the report's fourth area may break across pages unless InformeMantenerArea4.
// InformeCarpeta is cleared. Throws report::Error.
report::Report PrepararInformePeticion(const QString &ruta, const QString &usuario, bool ajustar);
