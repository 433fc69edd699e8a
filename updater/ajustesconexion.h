#pragma once
// What the settings window edits, without the window: the fields as it loads them from the
// settings in memory, their save (settings in memory, the download folder, the start at
// logon, "UPDATE.INI"), and the connection test.
//
//   AjustesConexion a = CargarAjustes();    // fill the fields
//   ... the user edits ...
//   GuardarCambios(a);
#include <QString>

namespace updater {

struct AjustesConexion {
    QString servidor;
    // The certificate file of a server with a certificate of its own ([SERVIDOR] CertificadoCA).
    QString certificado;
    QString usuario;
    QString password;
    QString ruta;
    bool soloDesactualizados = false;
    // [SERVIDOR] RESIDENTE, which the window carries but never shows.
    bool residente = false;
};

// The program started at logon: the key text and the value name of the start-up entry.
inline const QString kClaveInicio = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\");
inline const QString kValorInicio = QStringLiteral("ZVK Update");

// The program's file in the program folder, as the start-up entry runs it.
QString ProgramaTosvari();

// The fields from the settings in memory: server and password without blanks around, the
// user in capitals, the download folder (the payroll folder's "PROGRAMA" when there is
// none), MOSTRARTODOS, and RESIDENTE read from "UPDATE.INI".
AjustesConexion CargarAjustes();

// The save, in its order: the settings in memory (the folder ended in "/"); the folder made
// when missing (a folder that is no absolute path cannot be located: a message, and the
// save goes on); the start-up entry added for RESIDENTE "1" when missing, removed for "0"
// when present; then "UPDATE.INI".
void GuardarCambios(const AjustesConexion &ajustes);

// The connection test with the settings in memory; tells the user the outcome. An https://
// server is asked for the product's version list with the credentials, its certificate
// verified (a refused one is told with its reason); otherwise an FTP login to the FTP
// fall-back, on `puertoFtp` when its address names no port.
void ComprobarConexion(long puertoFtp);

} // namespace updater
