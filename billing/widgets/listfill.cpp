/*
 * Turns the result of a SELECT into rows of a ListView, and offers a text search and a column
 * width adjustment for such lists. A fill first empties the list, then reads the records and
 * builds the rows detached from it; columns are made from the result's header before the rows go
 * in with one addRows() call. With a progress bar the whole record set is read first, because its
 * size sets the range. Without one, rows are built while the statement runs. The search and the
 * width helper rely on ListView's numbering from 1.
 */
#include "billing/widgets/listfill.h"

#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "platform/text/format.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProgressBar>
#include <optional>

namespace billing {

namespace {
Q_LOGGING_CATEGORY(lcListas, "zvk.widgets.lists")

// Width of a new column for a field, and whether it counts in the total of set widths.
struct Ancho {
    int twips;
    bool cuenta;
    // Becomes right alignment when the fill adds the column.
    bool derecha = false;
};

// `indice` is the position among the fields of the result, not among the shown columns. With field
// 0 as a hidden key, no shown Long column gets the 800 twips.
Ancho anchoDeCampo(const db::Column &campo, int indice)
{
    switch (campo.type.kind) {
    case db::ColumnKind::Integer:
        return {300, true};
    case db::ColumnKind::Long:
    case db::ColumnKind::Counter:
        if (campo.name.toUpper() == QLatin1String("IDEXPEDIENTE"))
            return {0, false};
        if (indice == 0)
            return {800, true};
        return {ListView::kDefaultColumnWidth, false};
    case db::ColumnKind::Date:
        return {1200, true};
    default:
        return {1500, true, campo.name.toUpper() == QLatin1String("IMPORTE")};
    }
}

// The row text: "000000" as the list writes it.
QString textoDeFila(const db::Row &fila, int c)
{
    const db::Value &v = fila.value(c);
    const db::ColumnKind tipo = fila.header().at(c).type.kind;
    // Whole numbers of 0 or more are padded directly: 42 gives "000042", and 1234567 keeps its
    // seven digits, since padding never cuts. Negative numbers, dates, yes/no values and other
    // types go through the general formatter.
    if (v.type() == db::Value::Type::Integer && v.toInteger() >= 0 && tipo != db::ColumnKind::Date
        && tipo != db::ColumnKind::Logical)
        return QString::number(v.toInteger()).rightJustified(6, QLatin1Char('0'));
    return text::format(fila.typed(c), u"000000");
}

QString textoDeSubelemento(const db::Row &fila, int c)
{
    const db::Value &v = fila.value(c);
    if (v.isNull())
        return {};
    if (fila.header().at(c).type.kind == db::ColumnKind::Logical)
        return v.toLogical() ? QStringLiteral("SI") : QStringLiteral("NO");
    return TextoDeCampo(fila, c);
}
} // namespace

namespace {

// How the rows of a result become rows of the list: which fields show, which one is the tag.
class FilasDeLista {
public:
    // A key index outside the header leaves `clave_` at -1, so rows get an empty tag and no field
    // is hidden. The list is held by reference and must outlive this object.
    FilasDeLista(const ListView &lista, const db::Header &cabecera, qint16 columnaClave, bool mostrarClave)
        : lista_(lista), clave_(columnaClave >= 0 && columnaClave < cabecera.size() ? columnaClave : -1),
          ultimo_(cabecera.size() - 1)
    {
        for (int c = 0; c < cabecera.size(); ++c)
            if (mostrarClave || c != columnaClave)
                mostrados_.push_back(c);
    }

    const std::vector<int> &mostrados() const { return mostrados_; }

    // Builds one row that is not yet in the list; whoever calls owns it until addRows() takes it.
    QTreeWidgetItem *fila(const db::Row &fila) const
    {
        QStringList textos;
        textos.reserve(qsizetype(mostrados_.size()));
        for (size_t i = 0; i < mostrados_.size(); ++i)
            textos.append(i == 0 ? textoDeFila(fila, mostrados_[i]) : textoDeSubelemento(fila, mostrados_[i]));
        const QVariant tag = clave_ >= 0 ? QVariant(TextoDeCampo(fila, clave_)) : QVariant();
        const db::Value &marca = fila.value(ultimo_);
        // The type is tested first, so a number, even 0, checks the row; an empty text alone
        // unchecks it.
        const bool marcada = !(marca.type() == db::Value::Type::Text && marca.toText().isEmpty());
        return lista_.makeRow(std::move(textos), tag, marcada);
    }

private:
    const ListView &lista_;
    std::vector<int> mostrados_;
    int clave_;
    int ultimo_;
};

} // namespace

void CargarListaDesdeSql(ListView *lista, const QString &sql, qint16 columnaClave,
                         QProgressBar *barra, qint16 columnaAjuste, bool mostrarClave,
                         bool conservarCabeceras)
{
    // Done before the statement runs, so after a failure the list has no columns either, unless
    // the headings are kept.
    if (!conservarCabeceras)
        lista->clearColumns();
    lista->clearRows();

    // Without a progress bar, which must know the count first, the rows become the list's
    // straight from the statement.
    std::shared_ptr<const db::Header> cabecera;
    // Set in the progress bar branch alone, so a value here later also means that `barra` is not
    // null.
    std::optional<db::RecordSet> registros;
    QList<QTreeWidgetItem *> nuevas;
    try {
        if (barra) {
            registros = BdPrincipal.query(sql);
            cabecera = std::make_shared<db::Header>(registros->header());
        } else {
            // The header arrives with the first row, so the converter is made then and reused for
            // the rest. It stays unset when the result has no rows.
            std::optional<FilasDeLista> filas;
            cabecera = BdPrincipal.forEachRow(sql, {}, [&](const db::Row &fila) {
                if (!filas)
                    filas.emplace(*lista, fila.header(), columnaClave, mostrarClave);
                nuevas.append(filas->fila(fila));
            });
        }
    } catch (const db::Error &e) {
        // The list is left empty, as for a query without rows; the failure is logged.
        qCWarning(lcListas).noquote() << "list not filled:" << e.message();
        // These rows were never added to the list, so nothing else would delete them.
        qDeleteAll(nuevas);
        return;
    }
    const FilasDeLista filas(*lista, *cabecera, columnaClave, mostrarClave);

    if (!conservarCabeceras) {
        int total = 0;
        for (int c : filas.mostrados()) {
            const db::Column &campo = cabecera->at(c);
            const Ancho ancho = anchoDeCampo(campo, c);
            lista->addColumn(campo.name.toUpper(), ancho.twips,
                             ancho.derecha ? Qt::AlignRight : Qt::AlignLeft);
            if (ancho.cuenta)
                total += ancho.twips;
        }
        // `ajuste` counts shown columns from 1, and a number past the last one changes nothing.
        // Example: in a list 9000 twips wide with columns of 1200, 1500 and 1500, the total is
        // 4200 and the last becomes 1500 + 9000 - 4200 - 300 = 6000, before rounding to pixels.
        const int ajuste = columnaAjuste > 0 ? columnaAjuste : lista->columns();
        if (ajuste <= lista->columns() && lista->widthTwips() > total)
            lista->setColumnWidthTwips(ajuste, lista->columnWidthTwips(ajuste)
                                                   + lista->widthTwips() - total - 300);
    }

    if (registros) {
        const int n = registros->size();
        // The bar starts at 1 and moves once per row, so it ends on its maximum: with 3 rows it
        // goes 1, 2, 3, 4.
        barra->setRange(0, n + 1);
        barra->setValue(1);
        nuevas.reserve(n);
        int contador = 0;
        for (const db::Row &fila : *registros) {
            barra->setValue(barra->value() + 1);
            // Lets the window repaint every 256 rows. User input is held back so that a click or
            // key cannot start another action while the fill is half done.
            if (++contador % 256 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            nuevas.append(filas.fila(fila));
        }
    }
    lista->addRows(nuevas);
    if (barra)
        barra->setValue(barra->maximum());
    // In a sorted list addRows() has already sorted, so this is the first row in sorted order.
    if (lista->rows() > 0)
        lista->selectRow(1);
}

// To find successive matches the caller selects the returned row and searches again with
// `desdeElPrincipio` false. An empty `texto` matches the first row looked at.
int BuscarEnLista(ListView *lista, QString &texto, bool desdeElPrincipio)
{
    texto = texto.toUpper();
    const auto nadaMas = [&texto](const QString &mensaje) {
        ui::MsgBox(mensaje, ui::vbInformation, QStringLiteral("Buscando"));
        texto.clear();
        TextoBuscado.clear();
        return -1;
    };
    if (lista->rows() == 0)
        return nadaMas(QStringLiteral("No se encontraron mas equivalencias en la lista."));

    const int seleccionada = lista->selectedRow();
    // With row 4 selected the search starts at row 5; with the last row selected the loop does not
    // run and the search ends as not found.
    const int desde = desdeElPrincipio || seleccionada == 0 ? 1 : seleccionada + 1;
    // Sub-items beyond the last heading are not searched, but a column of width 0 is.
    const int subElementos = lista->columns() - 1;
    for (int r = desde; r <= lista->rows(); ++r) {
        if (lista->rowText(r).toUpper().contains(texto))
            return r;
        for (int s = 1; s <= subElementos; ++s)
            if (lista->subItem(r, s).toUpper().contains(texto))
                return r;
    }
    const QString buscado = texto;
    // Going back to the first row means that a following search from the selection starts at row
    // 2.
    lista->selectRow(1);
    return nadaMas(QStringLiteral("No se encontraron mas equivalencias de ") + buscado
                   + QLatin1Char('.'));
}

void AjustarUltimaColumna(ListView *lista)
{
    int suma = 0;
    for (int c = 1; c <= lista->columns(); ++c)
        if (c != 4)
            suma += lista->columnWidthTwips(c);
    const int ancho = lista->widthTwips() - suma - 350;
    // A list with fewer than three columns is left as it is.
    if (ancho >= 0 && lista->columns() >= 3)
        lista->setColumnWidthTwips(3, ancho);
}

} // namespace billing
