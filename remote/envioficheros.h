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
// Names travel without their folder, in Windows-1252; content travels unchanged. The
// receiver finds the markers in the byte stream, so the sender leaves out what it would
// misread: a name that Windows-1252 cannot carry or that would read as another, and a
// file whose content holds its own end marker.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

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
// The same in megabytes of 1024 kilobytes: 1572864 bytes are "1,5". `porArriba` rounds up
// instead, so that a size over a limit never shows as the limit itself.
QString MBytes(qint64 bytes, bool porArriba = false);

// Where the start marker at the head of `pendiente` (which begins with "[") ends: the
// position of its "]", or -1 while it is not all there. A marker that came as a block of its
// own is the whole block, so that a name may hold "]"; within a longer run of bytes it ends
// at the first "]".
qsizetype CierreMarcaInicio(const QByteArray &pendiente, bool bloqueAparte);

// Why a file of that name cannot be sent ("" when it can), as the sender says it: a name
// that Windows-1252 cannot carry, one the receiver refuses, or one it would read otherwise.
QString MotivoNombre(const QString &nombre);

// Looks for an end marker in content given block by block, as it stands on the connection
// with the marker after it.
class BuscadorMarcaFin {
public:
    explicit BuscadorMarcaFin(const QByteArray &marca) : marca_(marca) { }
    // Whether the marker has appeared in the content given so far, this block included.
    bool Anadir(const QByteArray &bloque);
    // Whether the marker sent after the content would show up earlier than where it stands.
    bool CortaAlFinal() const;

private:
    QByteArray marca_;
    QByteArray cola_; // the last bytes given, fewer than the marker
};

// Whether the content of `fichero` (open for reading) holds the end marker of `nombre`:
// the receiver would cut it there. Reads to the end; false with *error when it cannot.
bool ContieneSuMarcaFin(QIODevice &fichero, const QString &nombre, QString *error = nullptr);

// Whether a name received over the network may become a file of the reception folder: a
// plain name (not empty, not "." or "..", no separator) without control characters.
bool NombreRecibidoValido(const QString &nombre);

// What "Conectar" sends: with a folder, the ordinary files directly inside it (no
// subfolders, no hidden files), in the order the system lists them; otherwise the one file.
QStringList FicherosAEnviar(const QString &carpeta, const QString &fichero);

// Whether the folder exists or else the file exists (an empty text names neither).
bool RutaDeEnvioValida(const QString &carpeta, const QString &fichero);

} // namespace nubrisca
