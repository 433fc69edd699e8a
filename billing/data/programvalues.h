#pragma once
// Program-wide values of the billing program, one each for the whole process. The start-up
// sets them when it loads the settings; every window reads them.
#include "platform/db/database.h"

#include <QString>

namespace billing {

// Working year, four digits.
inline QString EjercicioActual;
// Names of the delivery-note and invoice tables in use ("Albaranes2026", "Facturas2026").
inline QString TablaAlbaranes;
inline QString TablaFacturas;
// Full path of the main database file, and its folder.
inline QString RutaBaseDatos;
inline QString CarpetaDatos;
// The open main database (AbrirBaseDatos), shared by every window.
inline db::Database BdPrincipal;
// User logged in; "" while nobody is.
inline QString UsuarioActual;
// The client list shows active clients only.
inline bool VerSoloClientesEnAlta = false;
// Text of the last search in a list.
inline QString TextoBuscado;
// The office's name: status bar, every report ("{@Usuario}") and receipts.
inline QString NombreDespacho;
// The current client, set by the client window when a client is selected.
inline qint32 IdClienteActual = 0;
inline QString NombreClienteActual;

// Hand-offs of the main window's commands to the windows they open.
// Kind of client list: "RELACIONCLIENTES", "RELACIONHONORARIOS", "DIRECCIONESYTELEFONOS",
// "ETIQUETAS".
inline QString ModoListaClientes;
// The billing window runs the pre-billing report (nothing saved) instead of the billing run.
inline bool EsPrefacturacion = false;
// Where the case-file window was opened from ("" = the main menu: generic case files).
inline QString OrigenExpedientes;

} // namespace billing
