#pragma once
// The generic table editor without its window: the records of a SELECT on the main
// database, the field each column gets in the record form, and the writing of a record
// (added, changed by its key, deleted) through bound values.
#include "billing/data/programvalues.h"
#include "platform/db/database.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace billing {

// A column of the editor's SELECT and the field the record form gives it.
struct CampoBuscador {
    QString nombre;          // as the result names it
    db::ColumnType tipo;     // kind and declared text length
    bool contador = false;   // auto-number: shown disabled, never written
    QString tabla, origen;   // where the column comes from ("" for expressions)

    bool esColor() const;    // named COLOR, any case
    // Width of its column in the list, in twips, by the column's kind.
    int anchoLista() const;
    // The field's data type (Velnod DataTypeConstants) and length; 0 leaves the length the
    // data type imposes. A text field holds the column's declared size, up to the longest
    // a field can hold.
    short tipoDato() const;
    short longitud() const;
};

// The longest text a record-form field holds.
inline constexpr short kLongitudMaximaCampo = 64;

// Messages of the writes the editor refuses itself, shown like the database's refusals.
// 3027: the SELECT does not name one table whose columns it lists.
// 3421: a value that is not of the column's kind; 6: a number outside the column's range;
// 3163: a text longer than the column.

class TablaBuscador {
public:
    TablaBuscador(db::Database bd, QString select);

    const QString &select() const { return select_; }
    // Runs the SELECT: its columns and rows. A failing statement throws db::Error.
    void Cargar();
    const std::vector<CampoBuscador> &campos() const { return campos_; }
    const db::RecordSet &filas() const { return filas_; }

    // The column of the key a record is changed by: the first auto-number; -1 when none.
    int columnaClave() const;

    // The text a list cell shows for a field: "" for null, numbers and dates the Spanish way,
    // yes/no as "Verdadero"/"Falso".
    static QString TextoCelda(const db::Row &fila, int columna);

    // Converts a field's value (its text, or a Boolean or date) to the column's kind;
    // blanks around a text are dropped. Throws db::Error (3421, 6, 3163).
    db::Value ValorColumna(int columna, const QVariant &valor) const;

    // Adds a record with the values of every column but the auto-numbers (one value per
    // column, in column order); returns the key the database gave it. Throws db::Error.
    std::int64_t Anadir(const std::vector<QVariant> &valores);
    enum class Modificacion {
        Modificado,
        NoEncontrado, // no record has that key
        Cambiado,     // another workstation changed the record since the list was read
    };
    // Writes the values of every column but the auto-numbers into the record whose key
    // column holds `clave` (blanks dropped), while its columns still hold what the last
    // Cargar() read of it; nothing is written otherwise. Throws db::Error (3027 without a
    // key column).
    Modificacion Modificar(const QVariant &clave, const std::vector<QVariant> &valores);
    // Deletes the first record whose first column equals `clave`; false when none does.
    bool Eliminar(const db::Value &clave);

private:
    QString tablaEditable() const; // the one table the columns come from; throws 3027
    db::Database bd_;
    QString select_;
    std::vector<CampoBuscador> campos_;
    db::RecordSet filas_;
};

} // namespace billing
