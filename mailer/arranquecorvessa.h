#pragma once
// The e-mail sender's start-up without its window: the mode and the sources, read once from
// "ZVK.INI" into Valores, and the temporary database of the result report.
//
//   if (!AbrirOrigen()) { ui::exitProcess(0); return; }   // its messages are shown
//   ... the window shows, its tabs are set ...
//   PrepararBaseTemporal();
//   CargarConfiguracionCorreo();
//
// Paths read from the settings are converted once, here ("\" separators, any case). The
// billing mode's documents lie in the folder "FacturasPorEmail" beside the billing database
// (a database named without a folder lies in the program folder); the payroll mode's in the
// folder "publicar" of the payroll data folder, whose database is "zvkmerl.mdb".
#include <QString>
#include <QStringList>

namespace mailer {

// The document types of the payroll mode, in their order.
QStringList TiposNomina();

// Reads [EMAIL_ALTERNATIVO], [clsEmpleado] RutaFicheros and [Facturación] BaseDatos, fixes the
// mode, CarpetaDocumentos and RutaOrigen, and opens BDOrigen and, when usable, BDAlternativa,
// both read-only. The alternative source is used only when its file opens and holds the
// table TABLA_ORIGEN with the columns NIF_CAMPO and EMAIL_CAMPO; otherwise it is left unused,
// without a message. With no billing database configured it shows "No se ha podido localizar
// la aplicación de origen"; with a source that is missing or does not open, "Ruta de la BBDD
// no configurada"; then it returns false and the program must end.
bool AbrirOrigen();

// Creates "TEMPORAL.MDB" in the program folder when it is missing, and its table
// "INFORMETMP2008" when that is missing; an existing file and table are left as they are.
// Failures throw db::Error.
void PrepararBaseTemporal();
// The temporary database of the program folder (its spelling as it exists).
QString RutaBaseTemporal();

// The statement that reads the address column of the alternative source for one tax
// identifier (a parameter), with the names as the database spells them, quoted; "" when the
// alternative source is not in use.
QString ConsultaEmailAlternativo();

} // namespace mailer
