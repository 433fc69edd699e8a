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

QString KBytes(qint64 bytes)
{
    // Hundredths of a kilobyte, halves to even, in whole numbers so that no size is off.
    qint64 centesimas = bytes * 100 / 1024;
    const qint64 resto = bytes * 100 % 1024;
    if (resto > 512 || (resto == 512 && centesimas % 2 != 0))
        ++centesimas;
    return text::numberText(static_cast<double>(centesimas) / 100.0);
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
