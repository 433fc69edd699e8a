/*
 * Builds the markers of the folder transfer and judges beforehand whether a name or a content
 * would be misread. MotivoNombre() passes a name through MarcaInicio() and the reading rule of
 * CierreMarcaInicio(), while ContieneSuMarcaFin() feeds the content block by block to
 * BuscadorMarcaFin. The other functions format sizes and pick the files to send.
 */
#include "remote/envioficheros.h"

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

#include <QDir>
#include <QFileInfo>

namespace nubrisca {

QByteArray NombreEnLinea(const QString &nombre) { return text::encode(nombre, text::CodePage::Windows1252); }

QByteArray MarcaInicio(const QString &nombre) { return '[' + NombreEnLinea(nombre) + ']'; }

QByteArray MarcaFin(const QString &nombre) { return "[/" + NombreEnLinea(nombre) + ']'; }

namespace {
// `bytes` / `unidad` in hundredths, halves to even (or up), in whole numbers so that no size
// is off.
QString centesimasDe(qint64 bytes, qint64 unidad, bool porArriba = false)
{
    const qint64 enteras = bytes / unidad;
    const qint64 resto100 = bytes % unidad * 100;
    // 9000 bytes by 1024 give 8 whole and 808 left; 80800 / 1024 is 78 with 928 over, so 878
    // becomes 879, shown as "8,79". 128 bytes give 12 with exactly 512 over, a tie, and the even
    // 12 stays.
    qint64 centesimas = enteras * 100 + resto100 / unidad;
    const qint64 resto = resto100 % unidad;
    if (porArriba ? resto > 0 : 2 * resto > unidad || (2 * resto == unidad && centesimas % 2 != 0))
        ++centesimas;
    return text::numberText(static_cast<double>(centesimas) / 100.0);
}
} // namespace

QString KBytes(qint64 bytes) { return centesimasDe(bytes, 1024); }

QString MBytes(qint64 bytes, bool porArriba) { return centesimasDe(bytes, 1024 * 1024, porArriba); }

qsizetype CierreMarcaInicio(const QByteArray &pendiente, bool bloqueAparte)
{
    qsizetype cierre = -1;
    // The name "a]b" arrives as "[a]b]" and closes at 4, not at 2. A block that also holds "[/"
    // may already bring an end marker, so the first "]" decides there.
    if (bloqueAparte && pendiente.endsWith(']') && !pendiente.contains("[/"))
        cierre = pendiente.size() - 1;
    if (cierre < 0 || cierre - 1 > kNombreMaximo)
        cierre = pendiente.indexOf(']');
    return cierre;
}

QString MotivoNombre(const QString &nombre)
{
    const QString despues = QStringLiteral("; no se envía. Cámbiele el nombre y envíelo de nuevo.");
    if (!text::canEncode(nombre, text::CodePage::Windows1252))
        return QStringLiteral("El nombre del fichero ") + nombre
            + QStringLiteral(" lleva letras que no se pueden transmitir") + despues;
    // The receiver must read back this very name, whether the marker arrives alone or not.
    const QByteArray marca = MarcaInicio(nombre);
    // A file called "FIN TRANSMISION" would produce the very bytes that end the transfer.
    if (!NombreRecibidoValido(nombre) || NombreEnLinea(nombre).size() > kNombreMaximo
        || marca.startsWith(kFinTransmision) || CierreMarcaInicio(marca, true) != marca.size() - 1)
        return QStringLiteral("El nombre del fichero ") + nombre + QStringLiteral(" no se puede transmitir") + despues;
    return {};
}

bool BuscadorMarcaFin::Anadir(const QByteArray &bloque)
{
    const QByteArray visto = cola_ + bloque;
    if (visto.contains(marca_))
        return true;
    // One byte less than the marker is kept, so "[/a]" split into "[/" and "a]" is found on the
    // second call.
    cola_ = visto.right(marca_.size() - 1);
    return false;
}

// With the marker "[/a][/a]" and content ending in "[/a]", the joined bytes match at 0, before the
// 4 where the marker really starts.
bool BuscadorMarcaFin::CortaAlFinal() const { return (cola_ + marca_).indexOf(marca_) < cola_.size(); }

bool ContieneSuMarcaFin(QIODevice &fichero, const QString &nombre, QString *error)
{
    BuscadorMarcaFin buscador(MarcaFin(nombre));
    while (!fichero.atEnd()) {
        const QByteArray bloque = fichero.read(1024 * 1024);
        // An empty read before the end counts as a failure. The result is false here too, so a
        // caller can tell it from "not found" by *error alone.
        if (bloque.isEmpty()) {
            if (error)
                *error = fichero.errorString();
            return false;
        }
        if (buscador.Anadir(bloque))
            return true;
    }
    return buscador.CortaAlFinal();
}

bool NombreRecibidoValido(const QString &nombre)
{
    if (!fs::isPlainFileName(nombre))
        return false;
    for (const QChar c : nombre) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

namespace {
bool esCarpeta(const QString &ruta) { return !ruta.isEmpty() && QFileInfo(ruta).isDir(); }
bool esFichero(const QString &ruta) { return !ruta.isEmpty() && QFileInfo(ruta).isFile(); }
} // namespace

QStringList FicherosAEnviar(const QString &carpeta, const QString &fichero)
{
    // The folder wins: when it holds no files the list is empty, even if `fichero` exists.
    if (esCarpeta(carpeta)) {
        QStringList rutas;
        const QFileInfoList ficheros
            = QDir(carpeta).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &f : ficheros)
            rutas << f.absoluteFilePath();
        return rutas;
    }
    if (esFichero(fichero))
        return {QFileInfo(fichero).absoluteFilePath()};
    return {};
}

bool RutaDeEnvioValida(const QString &carpeta, const QString &fichero)
{
    return esCarpeta(carpeta) || esFichero(fichero);
}

} // namespace nubrisca
