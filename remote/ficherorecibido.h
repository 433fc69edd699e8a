#pragma once
// A file being received into a folder. It is written into a hidden temporary file of that
// folder and takes its name only once complete, and it never replaces a file: when its name
// is taken (letter case ignored, as the suite resolves names), it takes the first free of
// "name (1).ext", "name (2).ext" ...
//
//   nubrisca::FicheroRecibido f;
//   if (!f.Abrir(carpeta)) ... f.Error() ...
//   f.Escribir(bloque);
//   const QString nombre = f.Guardar(QStringLiteral("informe.pdf")); // "informe (1).pdf" if taken
//
// Dropped, or destroyed before it is saved, it leaves nothing behind.
#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace nubrisca {

class FicheroRecibido {
public:
    FicheroRecibido();
    ~FicheroRecibido();

    // Starts a file in `carpeta`; false when it cannot be created there.
    bool Abrir(const QString &carpeta);
    bool Escribir(const QByteArray &bytes);
    // Gives the file `nombre`, or the first free name after it: the name it took, or "" on
    // failure (the file is then dropped).
    QString Guardar(const QString &nombre);
    // Drops what was written.
    void Descartar();
    bool Abierto() const { return temporal_ != nullptr; }
    // Why the last step failed.
    QString Error() const { return error_; }

    // The name tried in place of `nombre` at attempt `n`: `nombre` itself for 0, then "base
    // (n).ext", the extension being what follows the last point (none for ".perfil").
    static QString Candidato(const QString &nombre, int n);

private:
    std::unique_ptr<QTemporaryFile> temporal_;
    QString carpeta_;
    QString error_;
};

} // namespace nubrisca
