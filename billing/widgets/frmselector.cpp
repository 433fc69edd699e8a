/*
 * Runs a modal picker: it loads rows from a query or a ready list, lets the user filter and sort
 * them, and leaves the chosen row in codigo_ and descripcion_. CargarLV turns the query into text
 * rows for CargarFilas, which fills the visible list Lv. Showing the dialog copies Lv into the
 * hidden ListView1, the full set from which busquedaRapida rebuilds Lv at each change of the
 * search text. A load must therefore come before showing, and since closing empties both lists,
 * each opening needs its own load. The results outlast the closing, until the next load clears
 * them.
 */
#include "billing/widgets/frmselector.h"

#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "common/reinicioprograma.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace billing {

namespace {
QLabel *barra(QWidget *parent, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    // A label does not paint its own background by default; without this the palette's Window
    // colour would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(49, 106, 197));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// An empty text, a sign, a space or a decimal point gives false, and textoCodigo then leaves the
// code unpadded.
bool esNumeroEntero(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

// With seisDigitos, " 123 " becomes "000123"; "12A" stays as it is, and "1234567" is not cut,
// since rightJustified only pads.
QString textoCodigo(const QString &valor, bool seisDigitos)
{
    const QString t = valor.trimmed();
    return seisDigitos && esNumeroEntero(t) ? t.rightJustified(6, QLatin1Char('0')) : t;
}

// Ctrl and Alt combinations are left out so that shortcuts pressed in the list do not land in the
// search box.
bool esTeclaDeCaracter(const QKeyEvent *e)
{
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
} // namespace

namespace {
QPointer<frmSelector> compartida;
// The constant exists only to make the registration run during static initialisation. Deleting the
// dialog clears the QPointer, so the next instancia() builds a new one; deleting null does
// nothing.
const bool reiniciable = (AlReiniciarPrograma([] { delete compartida.data(); }), true);
} // namespace

// The reference is good only until the registered callback deletes the dialog, so callers should
// ask again rather than keep it.
frmSelector &frmSelector::instancia()
{
    if (!compartida)
        compartida = new frmSelector;
    return *compartida;
}

frmSelector::frmSelector(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelector"));
    setWindowTitle(QStringLiteral("  Selección de registros"));
    setModal(true);
    setFixedSize(ui::twipsToPixelsX(8115), ui::twipsToPixelsY(6060));

    lblTitulo = ui::titleLabel(QStringLiteral("Selección de registros"), this, 0, 1.2);
    ui::placeInTwips(lblTitulo, 120, 60, 5055, 375);
    auto *subtitulo = new QLabel(QStringLiteral("Módulo para la búsqueda y selección de registros"), this);
    ui::placeInTwips(subtitulo, 120, 360, 5535, 255);
    ui::placeInTwips(barra(this, QStringLiteral("  Lista de registros ")), 0, 615, 8150, 300);

    Lv = new ListView(this);
    Lv->setObjectName(QStringLiteral("Lv"));
    ui::placeInTwips(Lv, 60, 960, 7995, 3855);
    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->hide();

    ui::placeInTwips(barra(this, QStringLiteral("  Busqueda rápida por cadena")), 0, 4860, 8150, 300);
    TxtBusqueda = new QLineEdit(this);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    ui::placeInTwips(TxtBusqueda, 60, 5220, 7995, 315);

    CmdAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    CmdAplicar->setObjectName(QStringLiteral("CmdAplicar"));
    ui::placeInTwips(CmdAplicar, 6060, 5640, 975, 375);
    CmdSalir = new QPushButton(QStringLiteral("Cerrar"), this);
    CmdSalir->setObjectName(QStringLiteral("CmdSalir"));
    ui::placeInTwips(CmdSalir, 7080, 5640, 975, 375);

    setTabOrder(Lv, TxtBusqueda);
    setTabOrder(TxtBusqueda, CmdAplicar);
    setTabOrder(CmdAplicar, CmdSalir);

    // The filter sees keys before the controls do, so Enter in the search box can be taken before
    // the dialog uses it to press a button.
    Lv->installEventFilter(this);
    TxtBusqueda->installEventFilter(this);
    // textChanged also fires for setText, which is how a character typed in the list starts a
    // search.
    connect(TxtBusqueda, &QLineEdit::textChanged, this, &frmSelector::busquedaRapida);
    connect(Lv, &QAbstractItemView::doubleClicked, this, &frmSelector::AsignarYSalir);
    connect(Lv, &ListView::columnClicked, this, &frmSelector::ordenarPorColumna);
    connect(CmdAplicar, &QPushButton::clicked, this, &frmSelector::AsignarYSalir);
    connect(CmdSalir, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSelector::empezarCarga(const QString &titulo, const QString &cabeceras,
                               const QString &anchos)
{
    // A fresh load of the window: no rows, no headings, no search text, no order.
    {
        // Without the blocker, clearing the text would run busquedaRapida over the rows of the
        // previous load.
        const QSignalBlocker bloqueo(TxtBusqueda);
        TxtBusqueda->clear();
    }
    Lv->clearRows();
    Lv->clearColumns();
    // ordenarPorColumna tests this flag, so the first heading click after a load sorts ascending.
    Lv->setSorted(false);
    Lv->setSortKey(1);
    Lv->setSortOrder(Qt::AscendingOrder);
    ListView1->clearRows();
    ListView1->clearColumns();
    lblTitulo->setText(titulo);

    const QStringList textos = cabeceras.split(QLatin1Char('|'));
    const QStringList medidas = anchos.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < textos.size(); ++i) {
        // Columns end at the first blank heading, missing width or width that is not a whole
        // number, and later ones are dropped too. "A|B||C" with "900|5000|0|700" gives only A and
        // B.
        if (textos[i].trimmed().isEmpty() || i >= medidas.size())
            break;
        bool ok = false;
        const int ancho = medidas[i].trimmed().toInt(&ok);
        if (!ok)
            break;
        Lv->addColumn(textos[i], ancho);
    }
    codigo_.clear();
    descripcion_.clear();
}

void frmSelector::CargarLV(const QString &titulo, const QString &select,
                           const QString &cabeceras, const QString &anchos, bool seisDigitos)
{
    // The query runs before anything is cleared, so if it throws, the dialog keeps its rows and
    // results.
    const db::RecordSet registros = BdPrincipal.query(select);
    QList<QStringList> filas;
    filas.reserve(registros.size());
    for (const db::Row &fila : registros) {
        QStringList campos;
        campos.reserve(fila.size());
        for (int c = 0; c < fila.size(); ++c)
            campos.append(TextoDeCampo(fila, c));
        filas.append(campos);
    }
    CargarFilas(titulo, filas, cabeceras, anchos, seisDigitos);
}

void frmSelector::CargarFilas(const QString &titulo, const QList<QStringList> &filas,
                              const QString &cabeceras, const QString &anchos, bool seisDigitos)
{
    empezarCarga(titulo, cabeceras, anchos);
    QList<QTreeWidgetItem *> nuevas;
    nuevas.reserve(filas.size());
    for (const QStringList &campos : filas) {
        // A row without fields has no code, and campos[0] below would be out of range.
        if (campos.isEmpty())
            continue;
        QStringList resto;
        resto.reserve(campos.size() - 1);
        // Every column after the first is stored trimmed and in capitals, so descripcion_ comes
        // back in capitals; the code keeps its case.
        for (qsizetype i = 1; i < campos.size(); ++i)
            resto.append(campos[i].trimmed().toUpper());
        nuevas.append(Lv->makeRow(textoCodigo(campos[0], seisDigitos), resto));
    }
    Lv->addRows(nuevas);
    Lv->selectRow(1);
}

void frmSelector::copiarFilas(const ListView *desde, ListView *hasta)
{
    QList<QTreeWidgetItem *> copia;
    copia.reserve(desde->rows());
    // A tree item can belong to only one tree, so rows are cloned rather than shared.
    for (int r = 1; r <= desde->rows(); ++r)
        copia.append(desde->row(r)->clone());
    hasta->addRows(copia);
}

void frmSelector::showEvent(QShowEvent *event)
{
    // copiarFilas only appends; rows left here would appear twice in later searches.
    ListView1->clearRows();
    copiarFilas(Lv, ListView1);
    QDialog::showEvent(event);
    Lv->setFocus(Qt::OtherFocusReason);
}

// Filters from the full copy, not from what Lv shows, so shortening the text brings rows back. The
// text may stand anywhere in any column, whatever its case: "cas" finds a row holding "LA CASA".
// An empty text matches every row.
void frmSelector::busquedaRapida()
{
    ui::WaitCursor espera;
    Lv->clearRows();
    const QString buscado = TxtBusqueda->text().trimmed().toUpper();
    QList<QTreeWidgetItem *> coinciden;
    for (int r = 1; r <= ListView1->rows(); ++r) {
        const QTreeWidgetItem *fila = ListView1->row(r);
        bool coincide = buscado.isEmpty();
        for (int c = 0; !coincide && c < ListView::itemColumnCount(fila); ++c)
            coincide = fila->text(c).toUpper().contains(buscado);
        if (coincide)
            coinciden.append(fila->clone());
    }
    Lv->addRows(coinciden);
    Lv->selectRow(1);
}

void frmSelector::ordenarPorColumna(int columna)
{
    // The direction belongs to the whole list, not to a column: a first click on column 1 sorts
    // ascending, and a following click on column 2 sorts that one descending.
    if (Lv->sorted()) {
        Lv->setSortOrder(Lv->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                : Qt::AscendingOrder);
        Lv->setSortKey(columna);
    } else {
        Lv->setSortKey(columna);
        Lv->setSortOrder(Qt::AscendingOrder);
        // Sorting is switched on last, when column and direction are already set.
        Lv->setSorted(true);
    }
}

bool frmSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *tecla = static_cast<QKeyEvent *>(event);
    const int k = tecla->key();
    const bool intro = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (watched == Lv) {
        if (intro) {
            AsignarYSalir();
            return true;
        }
        // Swallowed, so neither key changes the search text nor reaches the list.
        if (k == Qt::Key_Backspace || tecla->text() == QLatin1String("+"))
            return true;
        if (esTeclaDeCaracter(tecla)) {
            TxtBusqueda->setFocus(Qt::OtherFocusReason);
            // Replaces the whole text: "7" typed in the list while the box holds "ABC" searches
            // for "7". The caret then goes to the end, so further typing continues the word.
            TxtBusqueda->setText(tecla->text());
            TxtBusqueda->setCursorPosition(int(TxtBusqueda->text().size()));
            return true;
        }
    } else if (watched == TxtBusqueda) {
        if (intro || k == Qt::Key_Up || k == Qt::Key_Down) {
            if (Lv->rows() > 0)
                Lv->setFocus(Qt::OtherFocusReason);
            // The key is consumed even with no rows; the focus then stays in the box and Enter
            // does not close the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSelector::AsignarYSalir()
{
    // The row must be read before accept(), which goes through done() and empties the lists. With
    // no selection the first row is taken. With no rows the dialog still accepts and the results
    // stay empty from the load, so an accepted dialog does not prove that a row was chosen.
    if (Lv->rows() > 0) {
        const int fila = Lv->selectedRow() > 0 ? Lv->selectedRow() : 1;
        descripcion_ = Lv->subItem(fila, 1).trimmed();
        codigo_ = Lv->rowText(fila).trimmed();
    }
    accept();
}

// Accepting and rejecting both end here, so the lists are emptied either way. Callers must take
// the result from the stored code and description, not from the rows.
void frmSelector::done(int result)
{
    QDialog::done(result);
    // Closing unloads the lists; the results stay until the next fill.
    Lv->clearRows();
    ListView1->clearRows();
}

} // namespace billing
