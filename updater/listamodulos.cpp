/*
 * Builds the rows of the module list from version-list entries or local files, and keeps, finds,
 * changes and sorts them. Positions shift when rows are removed or sorted, so each row also has a
 * lasting id: porNombre_ leads from a folded name to ids, posicion_ from an id to its present
 * position. A method that moves rows has to bring both maps and seleccionada_ into line before it
 * tells the observer, which may read the list at once.
 */
#include "updater/listamodulos.h"

#include "platform/text/format.h"
#include "platform/text/parse.h"

#include <algorithm>
#include <cmath>

namespace updater {

namespace {

QString dosDecimales(double valor) { return text::formatNumber(valor, u"0.00"); }

// A count of hundredths as "0.00" writes it: "1536,00". The lists make thousands of these.
QString centesimas(qint64 valor)
{
    return QString::number(valor / 100) + QLatin1Char(',') + QString::number(valor % 100).rightJustified(2, QLatin1Char('0'));
}

// Equal width makes text order number order: "0000000900" sorts before "0000001536", while "900"
// would sort after "1536".
QString diezDigitos(qint64 bytes) { return QString::number(bytes).rightJustified(10, QLatin1Char('0')); }

// "yyyymmdd".
QString ochoDigitos(const QDate &d)
{
    // 5 March 2024 gives 20240000 + 300 + 5 = "20240305", so text order follows the calendar.
    return QString::number(d.year() * 10000 + d.month() * 100 + d.day()).rightJustified(8, QLatin1Char('0'));
}

QString plegado(const QString &nombre) { return nombre.toCaseFolded(); }

} // namespace

QString TextoTamanoLista(qint64 bytes)
{
    // The kilobytes as shown, to two decimals, decide.
    const double kb = std::round(static_cast<double>(bytes) / 1024.0 * 100.0) / 100.0;
    // For 1048577 bytes kb is 1024.00 after rounding, so the row reads "1024,00 KB";
    // TextoTamanoLocal, which does not round first, gives "1,00 MB".
    if (kb > 1024)
        return dosDecimales(kb / 1024.0) + QStringLiteral(" MB");
    // 1536 bytes are 1.5 KB, thus 150 hundredths and "1,50 KB"; llround keeps a product just short
    // of a whole number from losing a hundredth.
    return centesimas(std::llround(kb * 100)) + QStringLiteral(" KB");
}

QString TextoTamanoLocal(qint64 bytes)
{
    const double kb = static_cast<double>(bytes) / 1024.0;
    if (kb > 1024)
        return dosDecimales(kb / 1024.0) + QStringLiteral(" MB");
    return dosDecimales(kb) + QStringLiteral(" KB");
}

FilaModulo FilaModulo::DeLista(const EntradaVersion &e)
{
    FilaModulo f;
    f.modulo = e.nombre;
    f.fecha = e.fecha;
    f.tamano = TextoTamanoLista(e.bytes);
    f.informacion = e.descripcion + QLatin1Char(' ');
    // A date that cannot be read leaves claveFecha empty, and such rows come first in ascending
    // date order.
    if (const std::optional<QDate> d = text::toDate(e.fecha))
        f.claveFecha = ochoDigitos(*d);
    f.claveBytes = diezDigitos(e.bytes);
    f.marcada = true;
    f.icono = kModuloNuevo;
    f.tag = e.digest;
    f.bytes = e.bytes;
    return f;
}

FilaModulo FilaModulo::DeFichero(const QString &nombre, qint64 bytes, const QDateTime &modificado)
{
    FilaModulo f;
    f.modulo = nombre;
    f.fecha = text::formatDate(modificado, u"dd/mm/yyyy");
    f.tamano = TextoTamanoLocal(bytes);
    f.informacion = QStringLiteral(" ");
    f.claveFecha = text::formatDate(modificado, u"yyyymmdd");
    f.claveBytes = diezDigitos(bytes);
    f.marcada = false;
    f.icono = kModuloObsoleto;
    return f;
}

void ListaModulos::Vaciar()
{
    // siguienteId_ runs on, so ids from before the clearing are not given out again. With
    // ordenada_ false the next sort starts ascending.
    filas_.clear();
    ordenada_ = false;
    porNombre_.clear();
    posicion_.clear();
    seleccionada_ = -1;
    if (observador_)
        observador_->alVaciar();
}

int ListaModulos::Anadir(const FilaModulo &fila)
{
    const int id = siguienteId_++;
    const int pos = Cantidad();
    // A new row goes to the end even when the list is sorted; its id likewise goes last among
    // those of its name, which keeps them in row order.
    filas_.push_back({id, fila});
    porNombre_[plegado(fila.modulo)].push_back(id);
    posicion_.insert(id, pos);
    if (observador_)
        observador_->alAnadir(pos);
    return pos;
}

void ListaModulos::Quitar(int fila)
{
    if (fila < 0 || fila >= Cantidad())
        return;
    const Entrada e = filas_[static_cast<size_t>(fila)];
    std::vector<int> &mismos = porNombre_[plegado(e.datos.modulo)];
    std::erase(mismos, e.id);
    if (mismos.empty())
        porNombre_.remove(plegado(e.datos.modulo));
    posicion_.remove(e.id);
    filas_.erase(filas_.begin() + fila);
    // Rows behind the gap have moved up by one. The selection follows: with row 5 selected,
    // removing row 2 makes it 4, and removing row 5 itself leaves none.
    for (size_t i = static_cast<size_t>(fila); i < filas_.size(); ++i)
        posicion_[filas_[i].id] = static_cast<int>(i);
    if (seleccionada_ == fila)
        seleccionada_ = -1;
    else if (seleccionada_ > fila)
        --seleccionada_;
    if (observador_)
        observador_->alQuitar(fila);
}

void ListaModulos::cambiada(int fila)
{
    if (observador_)
        observador_->alCambiar(fila);
}

// fila must be an existing row, here and in PonerIcono and PonerTag; Quitar and Seleccionar check
// theirs.
void ListaModulos::Marcar(int fila, bool marcada)
{
    filas_[static_cast<size_t>(fila)].datos.marcada = marcada;
    cambiada(fila);
}

void ListaModulos::PonerIcono(int fila, int icono)
{
    filas_[static_cast<size_t>(fila)].datos.icono = icono;
    cambiada(fila);
}

void ListaModulos::PonerTag(int fila, const QString &tag)
{
    filas_[static_cast<size_t>(fila)].datos.tag = tag;
    cambiada(fila);
}

int ListaModulos::Buscar(const QString &nombre) const
{
    const auto it = porNombre_.constFind(plegado(nombre));
    if (it == porNombre_.constEnd() || it->empty())
        return -1;
    // The ids of a name are kept in row order, so the first one is the topmost row.
    return posicion_.value(it->front(), -1);
}

QString ListaModulos::TextoColumna(const FilaModulo &fila, int columna)
{
    switch (columna) {
    case kModulo: return fila.modulo;
    case kFecha: return fila.fecha;
    case kTamano: return fila.tamano;
    case kInformacion: return fila.informacion;
    case kClaveFecha: return fila.claveFecha;
    case kClaveBytes: return fila.claveBytes;
    default: return {};
    }
}

void ListaModulos::OrdenarPorColumna(int columna)
{
    columnaOrden_ = columna == kFecha ? kClaveFecha : columna == kTamano ? kClaveBytes : columna;
    // The direction turns on each sort after the first, also when it is for another column.
    ascendente_ = ordenada_ ? !ascendente_ : true;
    ordenada_ = true;
    const int seleccionadaId = seleccionada_ >= 0 ? filas_[static_cast<size_t>(seleccionada_)].id : -1;
    const int clave = columnaOrden_;
    const bool ascendente = ascendente_;
    // The stable sort with a strict comparison either way leaves rows with equal texts in their
    // earlier order.
    std::stable_sort(filas_.begin(), filas_.end(), [clave, ascendente](const Entrada &a, const Entrada &b) {
        const int c = QString::compare(TextoColumna(a.datos, clave), TextoColumna(b.datos, clave), Qt::CaseInsensitive);
        return ascendente ? c < 0 : c > 0;
    });
    for (size_t i = 0; i < filas_.size(); ++i)
        posicion_[filas_[i].id] = static_cast<int>(i);
    // The rows of one name stay listed in the new order.
    for (auto it = porNombre_.begin(); it != porNombre_.end(); ++it)
        std::sort(it->begin(), it->end(), [this](int a, int b) { return posicion_.value(a) < posicion_.value(b); });
    seleccionada_ = seleccionadaId >= 0 ? posicion_.value(seleccionadaId, -1) : -1;
    if (observador_) {
        observador_->alOrdenar();
        observador_->alSeleccionar(seleccionada_);
    }
}

void ListaModulos::Seleccionar(int fila)
{
    seleccionada_ = fila >= 0 && fila < Cantidad() ? fila : -1;
    if (observador_)
        observador_->alSeleccionar(seleccionada_);
}

} // namespace updater
