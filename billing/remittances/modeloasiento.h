#pragma once
// The journal entry the journal window holds: the full entry, never shown and never
// filtered, and the shown list, a copy of it or the subset a filter leaves. Each shown line
// knows the full line it was copied from, so an edit under a filter reaches both; lines and
// cells carry bold marks (edited lines). The sums, the exports and the listing read the
// shown list.
//
//   ModeloAsiento modelo;
//   modelo.Cargar(resultado.apuntes);            // both lists, no filter
//   const SumasAsiento s = modelo.RecalcularSumas();
//   lblSumDebe = s.debe; lblSumHaber = s.haber; lblSumDif = s.descuadre (red if s.descuadrado)
//
// Lists of any length; positions are sizes, not 16-bit counters.
#include "billing/remittances/apunte.h"

#include <array>
#include <cstddef>
#include <vector>

namespace billing {

struct LineaAsiento {
    Apunte apunte;
    std::array<bool, Apunte::kColumnas> negrita{}; // per cell
    bool negritaLinea = false;                     // the line's own text
};

struct LineaMostrada : LineaAsiento {
    std::size_t origen = 0; // the line of the full entry it stands for
};

// The sum labels: "#,##0.00" with the Spanish separators.
struct SumasAsiento {
    QString debe = QStringLiteral("0,00");
    QString haber = QStringLiteral("0,00");
    QString descuadre = QStringLiteral("0,00");
    bool descuadrado = false; // the difference is not zero (shown in red)
};

class ModeloAsiento {
public:
    // Takes the lines as the full entry and shows them all.
    void Cargar(std::vector<Apunte> apuntes);
    void Vaciar();

    const std::vector<LineaAsiento> &Completo() const { return completo_; }
    const std::vector<LineaMostrada> &Mostrado() const { return mostrado_; }
    bool Vacio() const { return mostrado_.empty(); }
    // A filter is in force when the two lists differ in size.
    bool Filtrado() const { return mostrado_.size() != completo_.size(); }
    // The shown lines' records, in their order.
    std::vector<Apunte> ApuntesMostrados() const;

    // QuitarFiltroPorSeleccion: every line of the full entry shown again, in its order, with
    // its bold marks.
    void QuitarFiltro();

    // Writes the ten columns "Asiento" to "Haber" of shown line `fila` into it and into the
    // full line it stands for, and marks those cells bold.
    void Actualizar(std::size_t fila, const std::array<QString, 10> &valores);

    // Keeps the shown lines whose cell of `columna` equals that of shown line `fila`: the
    // first column exactly, the others trimmed (case counts). The value, as taken.
    QString FiltrarPorSeleccion(std::size_t fila, int columna);

    // Sorts the shown lines by the text of "orden", keeping the order of equal keys.
    void OrdenarPorOrden();

    // The running balance of every shown line ("Saldo", "0.00") and the sums, in exact
    // amounts: a blank cell counts nothing, a cell that is no amount counts nothing either.
    SumasAsiento RecalcularSumas();

private:
    std::vector<LineaAsiento> completo_;
    std::vector<LineaMostrada> mostrado_;
};

} // namespace billing
