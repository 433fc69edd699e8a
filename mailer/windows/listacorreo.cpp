/*
 * Puts rows and columns counted from 1, with widths in twips, on top of QTreeWidget's zero-based
 * items. Text, check mark, icon number and tag live in the items, so they travel with a row when
 * it is sorted. Columns should be added before rows, because a new row copies the alignment of the
 * columns that exist. Row numbers are positions, not identities: a sort, or an insertion into a
 * sorted list, can change them.
 */
#include "mailer/windows/listacorreo.h"

#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kRolTag = Qt::UserRole;
// The icon's number is kept beside the QIcon, from which it could not be read back.
constexpr int kRolIcono = Qt::UserRole + 1;

// Compares the sorted column as text without regard to case, so "10" comes before "9". An item
// outside a tree falls back to column 0.
class FilaCorreo final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &otra) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(c).compare(otra.text(c), Qt::CaseInsensitive) < 0;
    }
};

// A sheet of paper with a mark: a clock-yellow dot (pending) or a green tick (sent).
QIcon iconoDocumento(bool enviado)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath hoja;
    // Half-pixel coordinates keep the 1-pixel antialiased outline on whole pixels instead of
    // spreading it over two.
    hoja.moveTo(2.5, 0.5);
    hoja.lineTo(9.5, 0.5);
    hoja.lineTo(13.5, 4.5);
    hoja.lineTo(13.5, 15.5);
    hoja.lineTo(2.5, 15.5);
    hoja.closeSubpath();
    g.setPen(QPen(QColor(90, 90, 90), 1));
    g.setBrush(Qt::white);
    g.drawPath(hoja);
    g.setPen(QPen(QColor(170, 170, 170), 1));
    for (int y = 5; y <= 9; y += 2)
        g.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
    if (enviado) {
        g.setPen(QPen(QColor(0, 150, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF({QPointF(5, 11.5), QPointF(8, 14), QPointF(14.5, 7.5)}));
    } else {
        g.setPen(QPen(QColor(170, 120, 0), 1));
        g.setBrush(QColor(255, 200, 0));
        g.drawEllipse(QPointF(10.5, 12), 3.2, 3.2);
    }
    return QIcon(p);
}

} // namespace

ListaCorreo::ListaCorreo(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // QTreeWidget starts with one column; without this the first addColumn would return 2.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) { ordenarPor(section + 1); });
}

int ListaCorreo::addColumn(const QString &heading, int widthTwips, Qt::Alignment alignment)
{
    const int c = columnCount();
    setColumnCount(c + 1);
    headerItem()->setText(c, heading);
    headerItem()->setTextAlignment(c, alignment | Qt::AlignVCenter);
    // Kept as a dynamic property for agregarFila; the name counts from 0, so column 1 is stored as
    // "alineacion0".
    setProperty(QStringLiteral("alineacion%1").arg(c).toUtf8(), int(alignment));
    setColumnWidthTwips(c + 1, widthTwips);
    return c + 1;
}

int ListaCorreo::columnWidthTwips(int column) const
{
    return isColumnHidden(column - 1) ? 0 : ui::pixelsToTwipsX(columnWidth(column - 1));
}

void ListaCorreo::setColumnWidthTwips(int column, int twips)
{
    // Zero or less hides the column, and columnWidthTwips then reports 0; a positive width shows
    // it again.
    setColumnHidden(column - 1, twips <= 0);
    if (twips > 0)
        setColumnWidth(column - 1, ui::twipsToPixelsX(twips));
}

int ListaCorreo::agregarFila(const QString &texto, const QStringList &subItems, int icono, const QString &tag)
{
    auto *f = new FilaCorreo(QStringList{texto} + subItems);
    for (int c = 0; c < columnCount(); ++c)
        f->setTextAlignment(c, Qt::Alignment(property(QStringLiteral("alineacion%1").arg(c).toUtf8()).toInt()) | Qt::AlignVCenter);
    f->setFlags(f->flags() | Qt::ItemIsUserCheckable);
    f->setCheckState(0, Qt::Unchecked);
    f->setData(0, kRolTag, tag);
    addTopLevelItem(f);
    // In a sorted list the new row need not be the last, so its number is looked up after the
    // insertion and only then used for the icon.
    const int n = indexOfTopLevelItem(f) + 1;
    if (icono)
        setIcono(n, icono);
    return n;
}

// topLevelItem gives null outside the list, so for row 0 or filas() + 1 these readers return an
// empty value, and the setters below do nothing.
QString ListaCorreo::texto(int n) const { return fila(n) ? fila(n)->text(0) : QString(); }
QString ListaCorreo::subItem(int n, int sub) const { return fila(n) ? fila(n)->text(sub) : QString(); }
bool ListaCorreo::marcada(int n) const { return fila(n) && fila(n)->checkState(0) == Qt::Checked; }

void ListaCorreo::marcar(int n, bool marca)
{
    if (fila(n))
        fila(n)->setCheckState(0, marca ? Qt::Checked : Qt::Unchecked);
}

int ListaCorreo::marcadas() const
{
    int n = 0;
    for (int i = 1; i <= filas(); ++i)
        n += marcada(i) ? 1 : 0;
    return n;
}

int ListaCorreo::icono(int n) const { return fila(n) ? fila(n)->data(0, kRolIcono).toInt() : 0; }

void ListaCorreo::setIcono(int n, int icono)
{
    if (QTreeWidgetItem *f = fila(n)) {
        f->setData(0, kRolIcono, icono);
        f->setIcon(0, icono == 2 ? iconoEnviado() : iconoPendiente());
    }
}

QString ListaCorreo::tag(int n) const { return fila(n) ? fila(n)->data(0, kRolTag).toString() : QString(); }

void ListaCorreo::setTag(int n, const QString &tag)
{
    if (fila(n))
        fila(n)->setData(0, kRolTag, tag);
}

void ListaCorreo::colorear(int n, const QColor &color, int hasta)
{
    if (QTreeWidgetItem *f = fila(n))
        for (int c = 0; c <= hasta && c < columnCount(); ++c)
            f->setForeground(c, color);
}

// columna counts from 0 here, unlike the column of ordenarPor.
QColor ListaCorreo::color(int n, int columna) const
{
    return fila(n) ? fila(n)->foreground(columna).color() : QColor();
}

int ListaCorreo::filaSeleccionada() const
{
    return currentItem() ? indexOfTopLevelItem(currentItem()) + 1 : 0;
}

void ListaCorreo::seleccionar(int n)
{
    setCurrentItem(fila(n));
}

void ListaCorreo::ordenarPor(int column)
{
    // Headings 1, 3 and 3 clicked in turn give ascending, descending, ascending: the direction
    // depends on the last sort, not on the column.
    orden_ = ordenada_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    clave_ = column;
    if (!ordenada_) {
        ordenada_ = true;
        setSortingEnabled(true);
        // The heading's own click behaviour would differ: the order is set here only.
        header()->setSortIndicatorShown(false);
    }
    sortByColumn(column - 1, orden_);
}

QIcon ListaCorreo::iconoPendiente()
{
    // Built at the first call, since a QPixmap needs the application object to exist, and shared
    // from then on.
    static const QIcon i = iconoDocumento(false);
    return i;
}

QIcon ListaCorreo::iconoEnviado()
{
    static const QIcon i = iconoDocumento(true);
    return i;
}

void ListaCorreo::mouseReleaseEvent(QMouseEvent *event)
{
    // The base call comes first, so a click on a check box has already changed it when Click goes
    // out. A left double click emits Click, MouseUp, DblClick, Click and MouseUp, in that order.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
    emit MouseUp(event->button(), event->position().toPoint());
}

void ListaCorreo::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void ListaCorreo::keyPressEvent(QKeyEvent *event)
{
    // Qt handles the key first, so after a cursor key filaSeleccionada already gives the new row
    // when Tecla goes out.
    QTreeWidget::keyPressEvent(event);
    emit Tecla();
}
