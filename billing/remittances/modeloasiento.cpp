/*
 * Keeps a journal entry as two lists, the full lines and the shown ones, and computes balances and
 * sums over the shown list. Cargar fills the full list and rebuilds the shown one from it;
 * filtering and sorting then change only the shown list, while an edit follows the line's origin
 * index to reach both. Balances depend on the shown order and are not refreshed by the other
 * methods, so RecalcularSumas has to run after a load, filter, sort or edit.
 */
#include "billing/remittances/modeloasiento.h"

#include "platform/db/money.h"
#include "platform/text/strings.h"

#include <algorithm>

namespace billing {

namespace {
// The amount of a "Debe" or "Haber" cell; nullopt for a blank one or one that is no amount.
std::optional<db::Money> importe(const QString &celda)
{
    const QString t = text::trim(celda);
    if (t.isEmpty())
        return std::nullopt;
    return db::Money::tryFromSpanish(t);
}
} // namespace

void ModeloAsiento::Cargar(std::vector<Apunte> apuntes)
{
    completo_.clear();
    completo_.reserve(apuntes.size());
    for (Apunte &a : apuntes)
        completo_.push_back({std::move(a), {}, false});
    QuitarFiltro();
}

void ModeloAsiento::Vaciar()
{
    completo_.clear();
    mostrado_.clear();
}

std::vector<Apunte> ModeloAsiento::ApuntesMostrados() const
{
    std::vector<Apunte> a;
    a.reserve(mostrado_.size());
    for (const LineaMostrada &l : mostrado_)
        a.push_back(l.apunte);
    return a;
}

void ModeloAsiento::QuitarFiltro()
{
    mostrado_.clear();
    mostrado_.reserve(completo_.size());
    for (std::size_t i = 0; i < completo_.size(); ++i) {
        LineaMostrada m;
        // The cast assigns just the part both types share; origen is set apart. The index stays
        // valid because the full list is never reordered or shortened without the shown one being
        // rebuilt or emptied.
        static_cast<LineaAsiento &>(m) = completo_[i];
        m.origen = i;
        mostrado_.push_back(std::move(m));
    }
}

void ModeloAsiento::Actualizar(std::size_t fila, const std::array<QString, 10> &valores)
{
    LineaMostrada &m = mostrado_.at(fila);
    LineaAsiento &c = completo_.at(m.origen);
    // Indices 0 to 9 end at "Haber", so "Saldo" and "orden" keep their old text and no bold mark.
    for (int i = 0; i < 10; ++i) {
        for (LineaAsiento *l : {static_cast<LineaAsiento *>(&m), &c}) {
            l->apunte[i] = valores[size_t(i)];
            l->negrita[size_t(i)] = true;
        }
    }
    m.negritaLinea = c.negritaLinea = true;
}

QString ModeloAsiento::FiltrarPorSeleccion(std::size_t fila, int columna)
{
    // A copy, not a reference: the erasing below moves the lines, and the value is still needed
    // for the return.
    const QString valor = mostrado_.at(fila).apunte[columna];
    const QString comparado = columna == Apunte::Asiento ? valor : text::trim(valor);
    // Walking from the last line to the first, as the list is walked.
    for (std::size_t i = mostrado_.size(); i-- > 0;) {
        const QString &celda = mostrado_[i].apunte[columna];
        if ((columna == Apunte::Asiento ? celda : text::trim(celda)) != comparado)
            mostrado_.erase(mostrado_.begin() + std::ptrdiff_t(i));
    }
    return valor;
}

void ModeloAsiento::OrdenarPorOrden()
{
    // Lines generated for one invoice share the same key, so a stable sort is what keeps them in
    // template order.
    std::stable_sort(mostrado_.begin(), mostrado_.end(), [](const LineaMostrada &a, const LineaMostrada &b) {
        return a.apunte[Apunte::Orden] < b.apunte[Apunte::Orden];
    });
}

SumasAsiento ModeloAsiento::RecalcularSumas()
{
    db::Money debe, haber, saldo;
    // One pass carries the balance down the list: a debit of 121 followed by credits of 100 and 21
    // leaves 121, 21 and 0. The text goes into the shown line only, so QuitarFiltro brings back
    // the "Saldo" of the full entry.
    for (LineaMostrada &l : mostrado_) {
        if (const auto d = importe(l.apunte[Apunte::Debe])) {
            saldo += *d;
            debe += *d;
        }
        if (const auto h = importe(l.apunte[Apunte::Haber])) {
            haber += *h;
            saldo -= *h;
        }
        l.apunte[Apunte::Saldo] = saldo.format(u"0.00");
    }
    SumasAsiento s;
    const db::Money sumaDebe = debe.roundedToDecimals(2, db::Rounding::HalfEven);
    const db::Money sumaHaber = haber.roundedToDecimals(2, db::Rounding::HalfEven);
    s.debe = sumaDebe.format(u"#,##0.00");
    s.haber = sumaHaber.format(u"#,##0.00");
    // Taken from the rounded sums, so the difference agrees with the two totals displayed.
    const db::Money diferencia = sumaDebe - sumaHaber;
    s.descuadre = diferencia.format(u"#,##0.00");
    s.descuadrado = !diferencia.isZero();
    return s;
}

} // namespace billing
