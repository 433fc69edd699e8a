#pragma once
// The settings file of the update service, "UPDATE.INI" in the program folder (its name,
// sections and keys matched without regard to case):
//
//   [SERVIDOR]       url, urlftp (the addresses, updater/direccionservidor.h), CertificadoCA
//                    (a certificate file trusted beside the system's store), PING, RESIDENTE
//   [USUARIO]        USUARIO (scrambled), password (encrypted with the installation key)
//   [RUTAS]          <product code> = download folder of that product
//   [REGISTROS]      MOSTRARTODOS
//   [Actualizacion]  Ultima (dd/mm/yyyy)
//
// The file is created readable by its owner only.
#include <QString>

namespace updater {

// The built-in address of the update server, written on a first start.
QString ServidorPorDefecto();

// The path of "UPDATE.INI".
QString ArchivoUpdateIni();

// [REGISTROS] MOSTRARTODOS as a Boolean: a number (not 0 is true), or "True", "False",
// "Verdadero", "Falso" in any case; anything else is `defecto`.
bool LeerBooleano(const QString &texto, bool defecto);

// Start-up: loads the settings into the program-wide values for the product already in
// CodigoProducto. Without the file, it is created holding only [SERVIDOR] url with the
// built-in address and the credentials stay empty. The certificate file is converted from
// the system's form. The user name is unscrambled, the
// password decrypted (an older scrambled one still reads; one that cannot be read is taken
// as empty and logged), the download folder converted from the system's form and ended in
// "/".
void CargarConfiguracion();

// Writes one key, creating the file owner-only when it is missing.
void GrabarUpdateIni(const QString &seccion, const QString &clave, const QString &valor);

// The settings window's save, in its order: url, CertificadoCA (when there is one or was
// one), the scrambled user, the encrypted password, the product's download folder, MOSTRARTODOS, RESIDENTE. False (with the reason
// in *error) when the password could not be encrypted; the other keys are written all the
// same, and the stored password is left as it was.
bool GrabarConfiguracion(bool residente, QString *error = nullptr);

} // namespace updater
