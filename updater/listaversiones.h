#pragma once
// The version list "versiones.md6" of a product, as the update server sends it: Windows-1252
// text, lines ended by CR LF, the header line "ZEVKORA, UPDATE VERSION 6", then one line
// per module (longer than 60 characters once its blanks around are removed):
//
//   MODULO1.DLL*0f1e2d3c4b5a69788796a5b4c3d2e1f0<15/01/2008|0000245760"Cálculo de retenciones
//   name        * digest (32 hex digits)         < date     | size (10)  " description
//
// Each group is found at the first occurrence of its marker. Shorter lines are skipped
// silently; a long line that lacks a marker, or whose name is no plain file name (empty,
// ".", "..", a separator or a control character), is skipped and named in Descartadas().
//
//   const ListaVersiones lista = ListaVersiones::Leer(bytesDelFichero);
//   if (!lista.CabeceraValida()) ...
//   for (const EntradaVersion &e : lista.Entradas()) ...
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace updater {

struct EntradaVersion {
    QString nombre;      // file name of the module, blanks around removed
    QString digest;      // the 32 characters after "*", blanks removed
    QString fecha;       // the 10 characters after "<" (dd/mm/yyyy)
    qint64 bytes = 0;    // the digits that the 10 characters after "|" begin with, blanks before them passed by
    QString descripcion; // everything after the first '"'
};

class ListaVersiones {
public:
    static const QString kCabecera;
    // A module line is longer than this once trimmed.
    static constexpr int kLargoMinimo = 60;

    static ListaVersiones Leer(const QByteArray &datos);

    bool CabeceraValida() const { return cabeceraValida_; }
    const std::vector<EntradaVersion> &Entradas() const { return entradas_; }
    // One text per long line skipped, saying why, for the log.
    const QStringList &Descartadas() const { return descartadas_; }

private:
    bool cabeceraValida_ = false;
    std::vector<EntradaVersion> entradas_;
    QStringList descartadas_;
};

} // namespace updater
