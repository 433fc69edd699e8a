#pragma once
// The e-mail sender's program-wide values: the mode and sources fixed at start-up, the mail
// settings in memory and the stop flag of the sending runs. They are the members of `Valores`,
// whose reset() puts them back as at start; ReiniciarPrograma() puts back the whole program.
#include "common/peticioninforme.h"
#include "common/reinicioprograma.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace mailer {

enum class Modo {
    Facturacion, // invoice PDFs of the billing program
    Nomina,      // documents published by the payroll product
};

// The alternative address source of [EMAIL_ALTERNATIVO]: all "" when BASE_ORIGEN is empty.
// TABLA_ORIGEN, NIF_CAMPO and EMAIL_CAMPO hold the names as the database spells them, and
// are "" when the database does not hold them.
struct FuenteAlternativa {
    QString BASE_ORIGEN;
    QString TABLA_ORIGEN;
    QString NIF_CAMPO;
    QString EMAIL_CAMPO;
    QString NOMBRE_CAMPO;
};

// The mail settings in memory (CargarConfiguracionCorreo).
struct ConfiguracionCorreo {
    QString CorreoServidor;
    int CorreoPuerto = 25;
    bool CorreoSSL = false;
    QString CorreoUsuario;
    QString CorreoPassword; // in clear, in memory only
    QString CorreoCuenta;
    QString CorreoAsunto;
    QString CorreoMensaje;
    QString CorreoConfirmacionLeido; // readers take its leading number
};

struct ValoresCorvessa {
    Modo modo = Modo::Facturacion;
    // The document types of the mode ("FACTURAS", or the six payroll types).
    QStringList tiposDocumento;
    // The folder holding the year or type folders of the documents, ending in "/"; "" when
    // no source was found.
    QString CarpetaDocumentos;
    // The source database file.
    QString RutaOrigen;
    // The source database, read-only: the billing database or the payroll database.
    db::Database BDOrigen;
    // The alternative address database, read-only; closed when there is none or its table
    // and columns are not in it.
    db::Database BDAlternativa;
    FuenteAlternativa Alternativa;
    ConfiguracionCorreo Correo;
    // Set by Esc anywhere in the main window; cleared by a sending run when it starts.
    bool CancelarEnvio = false;

    void reset()
    {
        BDOrigen.close();
        BDAlternativa.close();
        *this = ValoresCorvessa();
    }
};

inline ValoresCorvessa Valores;

// The whole program as at start: Valores, the report request, and every piece of state kept
// elsewhere that registered its reset (common/reinicioprograma.h), such as the actions.
inline void ReiniciarPrograma()
{
    Valores.reset();
    Peticion.reset();
    ReiniciarRegistrados();
}

inline const QString kTipoFacturas = QStringLiteral("FACTURAS");

} // namespace mailer
