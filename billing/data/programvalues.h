#pragma once
// Program-wide values of the billing program, one each for the whole process, kept together
// in one struct so that they can be put back as a program starts them:
//
//   billing::Valores.reset();      // every value below as at start, the main database closed
//   billing::ReiniciarPrograma();  // and all else the program keeps (what tests start from)
//
// The start-up sets them when it loads the settings; every window reads them under their
// own names (EjercicioActual, BdPrincipal ...), which refer to the members of `Valores`.
#include "common/peticioninforme.h"
#include "common/reinicioprograma.h"
#include "platform/db/database.h"

#include <QString>

namespace billing {

struct ValoresPrograma {
    // Working year, four digits.
    QString EjercicioActual;
    // Names of the delivery-note and invoice tables in use ("Albaranes2026", "Facturas2026").
    QString TablaAlbaranes;
    QString TablaFacturas;
    // Full path of the main database file, and its folder.
    QString RutaBaseDatos;
    QString CarpetaDatos;
    // The open main database (AbrirBaseDatos), shared by every window.
    db::Database BdPrincipal;
    // The database file on a network file system that has been warned about in this run
    // ("" while none has).
    QString BaseEnRedAvisada;
    // User logged in; "" while nobody is.
    QString UsuarioActual;
    // The client list shows active clients only.
    bool VerSoloClientesEnAlta = false;
    // Text of the last search in a list.
    QString TextoBuscado;
    // The office's name: status bar, every report ("{@Usuario}") and receipts.
    QString NombreDespacho;
    // The current client, set by the client window when a client is selected.
    qint32 IdClienteActual = 0;
    QString NombreClienteActual;
    // The case file on display in a case-file detail (0 while a new one is not stored yet),
    // and the client last loaded in the client window's case-file page.
    qint32 IdExpedienteActual = 0;
    qint32 IdClienteExpedientes = 0;

    // The working year's last invoice number as text ("0" for none), set by the invoice
    // lists when they open; "" until then.
    QString UltimaFactura;

    // Every value as at start, the report request's too; the main database is closed.
    void reset();
};

inline ValoresPrograma Valores;

inline QString &EjercicioActual = Valores.EjercicioActual;
inline QString &TablaAlbaranes = Valores.TablaAlbaranes;
inline QString &TablaFacturas = Valores.TablaFacturas;
inline QString &RutaBaseDatos = Valores.RutaBaseDatos;
inline QString &CarpetaDatos = Valores.CarpetaDatos;
inline db::Database &BdPrincipal = Valores.BdPrincipal;
inline QString &BaseEnRedAvisada = Valores.BaseEnRedAvisada;
inline QString &UsuarioActual = Valores.UsuarioActual;
inline bool &VerSoloClientesEnAlta = Valores.VerSoloClientesEnAlta;
inline QString &TextoBuscado = Valores.TextoBuscado;
inline QString &NombreDespacho = Valores.NombreDespacho;
inline qint32 &IdClienteActual = Valores.IdClienteActual;
inline QString &NombreClienteActual = Valores.NombreClienteActual;
inline qint32 &IdExpedienteActual = Valores.IdExpedienteActual;
inline qint32 &IdClienteExpedientes = Valores.IdClienteExpedientes;
inline QString &UltimaFactura = Valores.UltimaFactura;

inline void ValoresPrograma::reset()
{
    BdPrincipal.close();
    *this = ValoresPrograma();
    Peticion.reset();
}

// The whole program as at start: Valores, and every piece of state kept elsewhere that
// registered its reset (common/reinicioprograma.h): the window and page registries, the
// shared windows, the schema check's connection ...
inline void ReiniciarPrograma()
{
    Valores.reset();
    ReiniciarRegistrados();
}

} // namespace billing
