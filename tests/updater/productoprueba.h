#pragma once
// A product folder on the update server for the tests, as both servers serve it: over
// HTTP "<CODE>/versiones.md6" and "<CODE>/ZLIB/ZLB<module>", over FTP the same in lower
// case. Modules are compressed with zlib-flate, their digests taken with md5sum.
//
//   test::ProductoPrueba producto;
//   producto.publicar("ABC.DLL", bytes);
//   producto.escribirLista();
//   test::HttpFixture http(producto.raizHttp());
#include "platform/text/codepage.h"
#include "tests/support/tool.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>

namespace test {

// `n` bytes of any value, the same for the same seed.
inline QByteArray bytesAleatorios(qsizetype n, quint32 semilla)
{
    QByteArray r(n, Qt::Uninitialized);
    QRandomGenerator gen(semilla);
    for (char &c : r)
        c = static_cast<char>(gen.bounded(256));
    return r;
}

class ProductoPrueba {
public:
    explicit ProductoPrueba(const QString &codigo = QStringLiteral("ZVKFACTURACION")) : codigo_(codigo)
    {
        QDir().mkpath(raizHttp() + QLatin1Char('/') + codigo + QStringLiteral("/ZLIB"));
        QDir().mkpath(raizFtp() + QLatin1Char('/') + codigo.toLower() + QStringLiteral("/zlib"));
    }

    QString raizHttp() const { return dir_.filePath(QStringLiteral("http")); }
    QString raizFtp() const { return dir_.filePath(QStringLiteral("ftp")); }

    // The digest the version list gives for `datos`: md5sum of the whole file up to 10000
    // bytes, else of records 2, KB/2 (half to even) and KB.
    static QString digesto(const QByteArray &datos)
    {
        QByteArray muestra = datos;
        if (datos.size() > 10000) {
            const qint64 kb = datos.size() / 1024;
            const qint64 medio = static_cast<qint64>(std::nearbyint(static_cast<double>(kb) / 2.0));
            muestra.clear();
            for (const qint64 r : {qint64(2), medio, kb})
                muestra += datos.mid((r - 1) * 1024, 1024);
        }
        return QString::fromLatin1(runTool(QStringLiteral("md5sum"), {}, muestra).left(32));
    }

    static QByteArray linea(const QString &nombre, const QString &digest, qint64 bytes,
                            const QString &fecha = QStringLiteral("15/01/2008"),
                            const QString &descripcion = QStringLiteral("Módulo de prueba"))
    {
        return text::encode(nombre + QLatin1Char('*') + digest + QLatin1Char('<') + fecha + QLatin1Char('|')
                                + QStringLiteral("%1").arg(bytes, 10, 10, QLatin1Char('0')) + QLatin1Char('"')
                                + descripcion,
                            text::CodePage::Windows1252);
    }

    // The module on both servers, and its line in the list.
    void publicar(const QString &nombre, const QByteArray &datos)
    {
        lineas_ << linea(nombre, digesto(datos), datos.size());
        ponerComprimido(nombre, runTool(QStringLiteral("zlib-flate"), {QStringLiteral("-compress")}, datos));
    }
    // Only the line, or only the compressed copy (which may be anything).
    void anadirLinea(const QByteArray &l) { lineas_ << l; }
    void ponerComprimido(const QString &nombre, const QByteArray &zlb)
    {
        escribir(raizHttp() + QLatin1Char('/') + codigo_ + QStringLiteral("/ZLIB/ZLB") + nombre, zlb);
        escribir(raizFtp() + QLatin1Char('/') + codigo_.toLower() + QStringLiteral("/zlib/zlb") + nombre.toLower(), zlb);
    }
    void quitarComprimido(const QString &nombre)
    {
        QFile::remove(raizHttp() + QLatin1Char('/') + codigo_ + QStringLiteral("/ZLIB/ZLB") + nombre);
        QFile::remove(raizFtp() + QLatin1Char('/') + codigo_.toLower() + QStringLiteral("/zlib/zlb") + nombre.toLower());
    }

    QByteArray lista() const
    {
        QByteArray l = "ZEVKORA, UPDATE VERSION 6\r\n";
        for (const QByteArray &x : lineas_)
            l += x + "\r\n";
        return l;
    }
    // "versiones.md6" on both servers.
    void escribirLista()
    {
        escribir(raizHttp() + QLatin1Char('/') + codigo_ + QStringLiteral("/versiones.md6"), lista());
        escribir(raizFtp() + QLatin1Char('/') + codigo_.toLower() + QStringLiteral("/versiones.md6"), lista());
    }

    static void escribir(const QString &ruta, const QByteArray &datos)
    {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(datos);
    }

private:
    QTemporaryDir dir_;
    QString codigo_;
    QList<QByteArray> lineas_;
};

} // namespace test
