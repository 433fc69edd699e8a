#pragma once
// The module list of the update service's main window, without the widget: its rows (the
// visible columns, the two hidden sort keys, the check mark, the state icon and the tag),
// the selected row, and a look-up by module name that ignores case. The window shows it
// through an observer; the search fills it and the download works from it.
//
//   lista.Vaciar();
//   const int fila = lista.Anadir(FilaModulo::DeLista(entrada));
//   const int f = lista.Buscar(QStringLiteral("modulo1.dll"));   // "MODULO1.DLL" too
//   lista.Seleccionar(f);
#include "updater/listaversiones.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

namespace updater {

// State icons of the rows.
enum IconoModulo : int {
    kModuloNuevo = 1,          // in the list, not in the download folder; checked
    kModuloDesactualizado = 2, // in the folder with another digest; checked
    kModuloActualizado = 3,    // digest equal, or installed; unchecked
    kModuloObsoleto = 4,       // in the folder, not in the list; unchecked, never fetched
};

// The size of a module as the list shows it: kilobytes with two decimals and " KB", or
// megabytes and " MB" above 1024 KB ("1,50 KB", "3,00 MB", "1024,00 KB" for 1 048 576).
// For a row of the version list the kilobytes are first taken to two decimals; for a local
// file the unrounded kilobytes decide.
QString TextoTamanoLista(qint64 bytes);
QString TextoTamanoLocal(qint64 bytes);

struct FilaModulo {
    QString modulo;      // "Módulo"
    QString fecha;       // "Fecha"
    QString tamano;      // "Tamaño"
    QString informacion; // "Información"
    QString claveFecha;  // hidden "YYYYMMDD"
    QString claveBytes;  // hidden "Bytes": ten digits
    bool marcada = false;
    int icono = kModuloNuevo;
    QString tag;         // the list's digest, or "OK" once installed
    qint64 bytes = 0;    // the size the list gives (0 for a local file)

    // A row of the version list: new and checked.
    static FilaModulo DeLista(const EntradaVersion &e);
    // A row for a file of the download folder the list does not name: obsolete, unchecked.
    static FilaModulo DeFichero(const QString &nombre, qint64 bytes, const QDateTime &modificado);
};

class ListaModulos {
public:
    // What the list's view hears.
    class Observador {
    public:
        virtual ~Observador() = default;
        virtual void alVaciar() {}
        virtual void alAnadir(int fila) { (void)fila; }
        virtual void alCambiar(int fila) { (void)fila; }
        virtual void alQuitar(int fila) { (void)fila; }
        // The row is selected and brought into view (-1: none).
        virtual void alSeleccionar(int fila) { (void)fila; }
        // The rows have a new order.
        virtual void alOrdenar() {}
    };

    // Columns, from 0: "Módulo", "Fecha", "Tamaño", "Información", "YYYYMMDD", "Bytes".
    enum Columna : int { kModulo, kFecha, kTamano, kInformacion, kClaveFecha, kClaveBytes, kColumnas };
    static QString TextoColumna(const FilaModulo &fila, int columna);

    void setObservador(Observador *o) { observador_ = o; }

    int Cantidad() const { return static_cast<int>(filas_.size()); }
    const FilaModulo &Fila(int fila) const { return filas_[static_cast<size_t>(fila)].datos; }

    void Vaciar();
    int Anadir(const FilaModulo &fila);
    void Quitar(int fila);
    void Marcar(int fila, bool marcada);
    void PonerIcono(int fila, int icono);
    void PonerTag(int fila, const QString &tag);

    // The first row whose module is `nombre`, case ignored; -1 when none.
    int Buscar(const QString &nombre) const;

    int Seleccionada() const { return seleccionada_; }
    void Seleccionar(int fila);

    // A click on a column heading: "Fecha" sorts on "YYYYMMDD", "Tamaño" on "Bytes", any
    // other column on itself; the order is ascending, or the reverse of the last one when
    // the list is sorted already. Texts compare without regard to case; the selected row
    // stays selected.
    void OrdenarPorColumna(int columna);
    bool Ordenada() const { return ordenada_; }
    bool Ascendente() const { return ascendente_; }
    int ColumnaOrden() const { return columnaOrden_; }

private:
    struct Entrada {
        int id;
        FilaModulo datos;
    };
    void cambiada(int fila);

    std::vector<Entrada> filas_;
    // Rows by folded module name (ids in order) and the position of each id.
    QHash<QString, std::vector<int>> porNombre_;
    QHash<int, int> posicion_;
    int siguienteId_ = 0;
    int seleccionada_ = -1;
    bool ordenada_ = false;
    bool ascendente_ = true;
    int columnaOrden_ = kModulo;
    Observador *observador_ = nullptr;
};

} // namespace updater
