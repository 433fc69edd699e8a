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
    bool derecha = false;
};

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

void CargarListaDesdeSql(ListView *lista, const QString &sql, qint16 columnaClave,
                         QProgressBar *barra, qint16 columnaAjuste, bool mostrarClave,
                         bool conservarCabeceras)
{
    std::optional<db::RecordSet> registros;
    try {
        registros = BdPrincipal.query(sql);
    } catch (const db::Error &e) {
        // The list is left empty, as for a query without rows; the failure is logged.
        qCWarning(lcListas).noquote() << "list not filled:" << e.message();
    }
    if (!conservarCabeceras)
        lista->clearColumns();
    lista->clearRows();
    if (!registros)
        return;

    std::vector<int> mostrados;
    for (int c = 0; c < registros->columnCount(); ++c)
        if (mostrarClave || c != columnaClave)
            mostrados.push_back(c);

    if (!conservarCabeceras) {
        int total = 0;
        for (int c : mostrados) {
            const db::Column &campo = registros->column(c);
            const Ancho ancho = anchoDeCampo(campo, c);
            lista->addColumn(campo.name.toUpper(), ancho.twips,
                             ancho.derecha ? Qt::AlignRight : Qt::AlignLeft);
            if (ancho.cuenta)
                total += ancho.twips;
        }
        const int ajuste = columnaAjuste > 0 ? columnaAjuste : lista->columns();
        if (ajuste <= lista->columns() && lista->widthTwips() > total)
            lista->setColumnWidthTwips(ajuste, lista->columnWidthTwips(ajuste)
                                                   + lista->widthTwips() - total - 300);
    }

    const int n = registros->size();
    if (barra) {
        barra->setRange(0, n + 1);
        barra->setValue(1);
    }
    const int clave = columnaClave >= 0 && columnaClave < registros->columnCount()
        ? columnaClave
        : -1;
    const int ultimo = registros->columnCount() - 1;
    QList<QTreeWidgetItem *> nuevas;
    nuevas.reserve(n);
    int contador = 0;
    for (const db::Row &fila : *registros) {
        if (barra) {
            barra->setValue(barra->value() + 1);
            if (++contador % 256 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        QString texto;
        QStringList subelementos;
        for (size_t i = 0; i < mostrados.size(); ++i) {
            const int c = mostrados[i];
            if (i == 0)
                texto = textoDeFila(fila, c);
            else
                subelementos.append(textoDeSubelemento(fila, c));
        }
        const QVariant tag = clave >= 0 ? QVariant(TextoDeCampo(fila, clave)) : QVariant();
        const db::Value &marca = fila.value(ultimo);
        const bool marcada = !(marca.type() == db::Value::Type::Text && marca.toText().isEmpty());
        nuevas.append(lista->makeRow(texto, subelementos, tag, marcada));
    }
    lista->addRows(nuevas);
    if (barra)
        barra->setValue(barra->maximum());
    if (lista->rows() > 0)
        lista->selectRow(1);
}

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
    const int desde = desdeElPrincipio || seleccionada == 0 ? 1 : seleccionada + 1;
    const int subElementos = lista->columns() - 1;
    for (int r = desde; r <= lista->rows(); ++r) {
        if (lista->rowText(r).toUpper().contains(texto))
            return r;
        for (int s = 1; s <= subElementos; ++s)
            if (lista->subItem(r, s).toUpper().contains(texto))
                return r;
    }
    const QString buscado = texto;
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
    if (ancho >= 0 && lista->columns() >= 3)
        lista->setColumnWidthTwips(3, ancho);
}

} // namespace billing
