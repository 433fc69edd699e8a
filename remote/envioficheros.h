#pragma once
// What the two ends of a folder transfer share: the messages on the connection and the way
// sizes are shown.
//
//   sender                                 receiver
//   "[" name "]"                      ->
//                                     <-   "[SIGUIENTE]"
//   content, 8192 bytes at a time     ->
//   "[/" name "]"                     ->
//                                     <-   "[SIGUIENTE]"   (once the file is saved)
//   ... the next file ...
//   "[FIN TRANSMISION]"               ->
//
// Names travel without their folder, in Windows-1252; content travels unchanged.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nubrisca {

inline constexpr qint64 kBloqueFichero = 8192;
inline const QByteArray kSiguiente = QByteArrayLiteral("[SIGUIENTE]");
inline const QByteArray kFinTransmision = QByteArrayLiteral("[FIN TRANSMISION]");
// The longest file name a start marker may carry, in bytes.
inline constexpr int kNombreMaximo = 255;

QByteArray NombreEnLinea(const QString &nombre);
QByteArray MarcaInicio(const QString &nombre);
QByteArray MarcaFin(const QString &nombre);

// A size in kilobytes of 1024 bytes, rounded to two decimals (halves to the even digit) and
// written the Spanish way: 9000 bytes are "8,79", 0 bytes "0", 1 MB "1024".
QString KBytes(qint64 bytes);

// Whether a name received over the network may become a file of the reception folder: a
// plain name (not empty, not "." or "..", no separator) without control characters.
bool NombreRecibidoValido(const QString &nombre);

// What "Conectar" sends: with a folder, the ordinary files directly inside it (no
// subfolders, no hidden files), in the order the system lists them; otherwise the one file.
QStringList FicherosAEnviar(const QString &carpeta, const QString &fichero);

// Whether the folder exists or else the file exists (an empty text names neither).
bool RutaDeEnvioValida(const QString &carpeta, const QString &fichero);

} // namespace nubrisca
