#pragma once
// The data-entry fields of the record windows and pages, described as rows of a table and built in
// one place: index in its control array, caption, data type, length and decimals, the box in
// twips and the width of a caption beside the field (0: the caption above it).
//
//   const DefinicionCampo kCampos[] = {{0, " Código", velnod::dtChar, 15, 0, 120, 300, 2000, 435, 0}, ...};
//   for (const DefinicionCampo &d : kCampos)
//       Velnod1Ex[d.indice] = CrearCampo(fraLista, d, colocar);
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace velnod {
class Velnod;
}

namespace billing {

struct DefinicionCampo {
    int indice;
    const char *caption;
    short tipo;
    short longitud;
    unsigned char decimales;
    int left, top, width, height; // twips, in the container
    int anchoEtiqueta;            // twips; 0: the caption above the data
};

// Places a control in twips (the window's own placing: its geometry model, or the plain
// twips helper).
using Colocar = std::function<void(QWidget *control, int left, int top, int width, int height)>;

// The field, named "<array>_<index>" ("Velnod1Ex_9"), placed by `colocar`.
velnod::Velnod *CrearCampo(QWidget *contenedor, const char *arreglo, const DefinicionCampo &d,
                           const Colocar &colocar);

// Writes a value from code; a value the field refuses empties it.
void PonerValor(velnod::Velnod *campo, const QVariant &valor);
// A date as a date field is given it ("ddmmyy"; "" for none).
QString ValorFecha(const QDate &fecha);
// The field's value as text, without blanks around it.
QString ValorCampo(const velnod::Velnod *campo);

// One step of a layout pass: `poner` gets the computed size or position unless it is
// negative; the step is then skipped and the control keeps what it had.
void Paso(int twips, const std::function<void(int)> &poner);

} // namespace billing
