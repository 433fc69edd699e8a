#pragma once
// The two message templates of the e-mail sender, as "ZVK.INI" keeps them: the document
// message (section DocumentoPORemail) and the mass notice (section AvisoPORemail), each a
// subject, a body stored in pieces (modulocorreo.h) and the read-receipt check box.
//
//   Plantilla p = LeerPlantilla(kPlantillaDocumento);   // what the window shows
//   GrabarPlantilla(kPlantillaDocumento, p);             // and then CargarConfiguracionCorreo()
#include <QString>

namespace mailer {

struct ClavesPlantilla {
    const char *seccion;
    const char *asunto;
    const char *trozos;       // stem of the body's pieces
    const char *confirmacion;
    // The check box for a stored number other than 0, 1 and 2.
    int confirmacionFueraDeRango;
    // The mass notice also writes TipoMotor=MAPI.
    bool tipoMotor;
};

// The run asks for a receipt for any number but 0, so an odd stored number shows ticked.
inline constexpr ClavesPlantilla kPlantillaDocumento{"DocumentoPORemail", "Asunto", "Mensaje", "ConfirmacionLeido", 1, false};
// Only 1 asks for a receipt for the notice, so an odd stored number shows not ticked.
inline constexpr ClavesPlantilla kPlantillaAviso{"AvisoPORemail", "AsuntoAviso", "MensajeAviso", "ConfirmacionLectura", 0, true};

struct Plantilla {
    QString asunto;
    QString mensaje;      // line breaks as CR LF
    int confirmacion = 0; // 0, 1 or 2
};

Plantilla LeerPlantilla(const ClavesPlantilla &claves);
// Writes the subject, the body's pieces (emptying the old ones) and the check box's number
// (and TipoMotor for the notice). The caller reloads the settings in memory.
void GrabarPlantilla(const ClavesPlantilla &claves, const Plantilla &plantilla);

// A body typed in a text box ("\n" line breaks) as the settings store it (CR LF), and back.
QString CuerpoAlmacenado(const QString &tecleado);
QString CuerpoMostrado(const QString &almacenado);

} // namespace mailer
