#pragma once
// The e-mail sender's shared routines: its settings-file helpers, the escapes and pieces in
// which multi-line texts are stored, the loading of the mail settings into memory, the result
// table of "TEMPORAL.MDB" and opening a document with its default program.
//
//   CargarConfiguracionCorreo();                     // Valores.Correo from "ZVK.INI"
//   GrabarCuerpo(ArchivoIniCorreo(), "DocumentoPORemail", "Mensaje", texto);
//   if (!ExisteTablaEnBase(temporal, "INFORMETMP2008"))
//       CrearTablaInforme(temporal, "INFORMETMP2008", "INFORMETMP2008");
//
// Keys of "ZVK.INI" that the e-mail sender reads or writes (section names without regard to
// case):
//
// | section             | keys                                                             |
// |---------------------|------------------------------------------------------------------|
// | `servidor`          | `Servidor`, `Puerto` ("25"), `cuenta`, `Usuario`, `Password`     |
// |                     | (encrypted service password), `SSL` ("0")                        |
// | `DocumentoPORemail` | `Asunto`, `Mensaje0`, `Mensaje1` ... (stored body),              |
// |                     | `ConfirmacionLeido`                                              |
// | `AvisoPORemail`     | `AsuntoAviso`, `MensajeAviso0` ... (stored body),                |
// |                     | `ConfirmacionLectura`, `TipoMotor`                               |
// | `EMAIL_ALTERNATIVO` | `BASE_ORIGEN`, `TABLA_ORIGEN`, `NIF_CAMPO`, `EMAIL_CAMPO`,       |
// |                     | `NOMBRE_CAMPO` (read only)                                       |
// | `Facturación`       | `BaseDatos` (read only)                                          |
// | `clsEmpleado`       | `RutaFicheros` (read only)                                       |
#include <QString>

class QWidget;

namespace mailer {

// The longest value LeerIniCorreo returns.
inline constexpr int kMaxValorIniCorreo = 255;
// The longest piece of a stored body, escapes included.
inline constexpr int kMaxTrozoCuerpo = 200;

// "ZVK.INI" in the program folder.
QString ArchivoIniCorreo();

// The value of a key, or `defecto`; a longer value comes back cut to 255 characters. Values
// come back without surrounding blanks and without one pair of enclosing quotes.
QString LeerIniCorreo(const QString &file, const QString &section, const QString &key,
                      const QString &defecto);
// Writes a key, creating what is missing; CR and LF of the value are written as blanks.
void GrabarIniCorreo(const QString &file, const QString &section, const QString &key,
                     const QString &value);

// With `codificar`, every `caracter` of the text becomes its escape (line feed "[CR]",
// carriage return "[LF]", apostrophe "[CS]"); without it, every escape becomes the character.
// A character without an escape is removed when encoding and changes nothing when decoding.
QString CodificarTexto(const QString &texto, QChar caracter, bool codificar);

// A multi-line text stored as the keys <stem>0, <stem>1 ... of a section: line feeds and
// carriage returns escaped, cut into pieces of at most 200 characters. A piece that begins or
// ends with a blank, or has a quote at both ends, is written between double quotes, which
// every reader of the file strips, so that it reads back whole. Writing first empties the old
// pieces up to the first empty one; reading stops at the first empty piece.
QString LeerCuerpo(const QString &file, const QString &section, const QString &stem);
void GrabarCuerpo(const QString &file, const QString &section, const QString &stem,
                  const QString &texto);

// The leading decimal number of a stored value as a whole number (0 when there is none),
// halves to even, kept within the range of an int.
int NumeroIni(const QString &valor);

// Fills Valores.Correo from "ZVK.INI". The password is read as a service password: an
// encrypted value is decrypted, an older scrambled one read back; one that cannot be read
// loads as "" (the reason is logged, never the value).
void CargarConfiguracionCorreo();

// Whether the database file holds a table of exactly that name (case counts). A file that
// cannot be opened throws db::Error.
bool ExisteTablaEnBase(const QString &file, const QString &table);
// Creates the table `table` with the columns of `layout`; the only layout is
// "INFORMETMP2008" (ID counter, CAMPO1 to CAMPO40 text of 100), any other creates nothing.
// Failures throw db::Error.
void CrearTablaInforme(const QString &file, const QString &table, const QString &layout);

// Results of AbrirConAplicacion: above 32 on success.
inline constexpr int kAbiertoConAplicacion = 33;
inline constexpr int kFicheroNoEncontrado = 2;
inline constexpr int kSinAplicacion = 31;

// Opens the document `file` with its default program (a path from the settings or a list;
// "\" separators and any case). `parametros` are not passed to a document. Returns 33 when
// the system took it, 2 when no such file exists, 31 when the system could not open it.
int AbrirConAplicacion(QWidget *owner, const QString &file, const QString &parametros = {});

} // namespace mailer
