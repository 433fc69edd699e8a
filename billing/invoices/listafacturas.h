#pragma once
// The issued-invoices list of one year's invoice table: the invoices of a month (or of the
// whole year), only those not collected when asked, and of those the ones that a search
// text lets through, each as the eight column texts of the list and its tag; with them the
// totals per series of the whole year.
//
//   const ListaFacturas lista = ListaFacturas::Leer(BdPrincipal, {2024, 3, false, QStringLiteral("garc")});
//   for (const FilaFactura &f : lista.filas) ... f.texto(ColCliente) ... f.etiqueta
//   if (lista.hayFacturas) lblcadena = lista.totales;
//
// Texts are written the Spanish way through platform/text: the number "000000", the date
// "dd/mm/yyyy", the amount "#,##0.00".
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace billing {

// The list's columns, numbered from 1 as the list numbers them (1 is the row's text).
enum ColumnaFactura : int {
    ColNumero = 1,
    ColSerie,
    ColFecha,
    ColCliente,
    ColImporte,
    ColClaveImporte, // sort key of the amount
    ColFechaOrden,   // the date as YYYYMMDD, sort key of the date
    ColIdCliente,    // the invoice's client code
    NumColumnasFacturas = ColIdCliente,
};

struct DefinicionColumna {
    const char *titulo; // UTF-8
    int anchoTwips;
    Qt::AlignmentFlag alineacion;
};
// Headings, widths in twips and alignments; the three key columns have width 0.
extern const std::array<DefinicionColumna, NumColumnasFacturas> kColumnasFacturas;

// One invoice as the list shows it.
struct FilaFactura {
    QStringList columnas; // the eight texts, columns 1 to 8
    QString etiqueta;     // ClaveFactura::Etiqueta

    const QString &texto(int columna) const { return columnas.at(columna - 1); }
};

struct ConsultaListaFacturas {
    int anio = 0;
    int mes = 0; // 1 to 12; 0 for the whole year
    bool soloPendientes = false;
    QString busqueda; // as typed: trimmed of blanks and put in capitals by the reading
};

class ListaFacturas {
public:
    // Reads the year's table (TablaFacturasDe(anio)) joined with the clients, ordered by
    // series, number and date. A row is kept when the search text is empty or occurs in
    // its series followed by one blank, in its client's name in capitals (a client that
    // exists), in its number or in its date, character for character. The totals are read
    // only when the statement returned rows. A failing statement throws db::Error.
    static ListaFacturas Leer(const db::Database &bd, const ConsultaListaFacturas &consulta);

    // Whether the statement returned rows, whether or not the search text kept any.
    bool hayFacturas = false;
    std::vector<FilaFactura> filas;
    // The sum of the bases of the rows kept.
    db::Money sumaMostrada;
    // The totals label (lines separated by CR) and the search label ("Filtrado por:", CR and
    // the search text, or empty); both only when hayFacturas.
    QString totales;
    QString filtro;
};

// The totals label of a year's table: "Total serie " with the series as stored, ": " and the
// sum of its bases ("#,###,###,##0.00", cents rounded half to even) for every series of
// the whole table (only those whose pending invoices sum to other than 0 when
// `soloPendientes`), written only when there are two or more; the sums without series as
// one "Total resto: " line when they add up to more than 0; an empty line; LineaSumaTotal.
QString TotalesPorSerie(const db::Database &bd, const QString &tabla, bool soloPendientes,
                        db::Money sumaMostrada);
// "Suma total: ", the sum "#,##0.00" and five blanks.
QString LineaSumaTotal(db::Money suma);

// The sort key of an amount: a base of 0 or more as its cents in twelve digits with leading
// zeros (the last twelve characters); a negative one as a blank and its shown text, so
// that negative amounts sort before all others.
QString ClaveOrdenImporte(db::Money base, const QString &importeTexto);

// The sum of amounts read back from their shown texts ("1.234,50"); a text that is no
// amount counts 0.
db::Money SumaImportes(const QStringList &importes);

// Whether the search of the list's copy keeps a row: an empty text keeps every row,
// otherwise the number or the client's name, in capitals, must contain it in capitals.
bool CoincideBusquedaRapida(const QString &texto, const FilaFactura &fila);

// The column (1-based) under a horizontal position, given the columns' widths in order: the
// first whose running sum of widths exceeds `x`; 0 when none does.
int ColumnaEnPosicion(const std::vector<int> &anchos, int x);

// The statement of the grouped-by-client view of a year: client name, invoice number, date,
// base and client code, ordered by client name (Spanish order) and date.
QString ConsultaAgrupadaPorCliente(int anio);

} // namespace billing
