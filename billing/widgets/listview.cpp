/*
 * Builds a flat report list on QTreeWidget, with rows and columns counted from 1 and converted to
 * Qt's 0-based indexes at each call. Rows made here are items of a private class that holds texts,
 * tag and check mark itself and answers Qt's data requests from them. Headings and alignments sit
 * in two parallel vectors whose length is the column count; a delegate reads the alignments while
 * painting. A check mark lives in the item's check role while boxes show and in the row's member
 * otherwise. Sorting runs through one method, called after insertions and setting changes while
 * the list is sorted.
 */
#include "billing/widgets/listview.h"

#include "platform/db/collation.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace billing {

namespace {
// A row keeps its texts, its tag and its check mark (while no box shows it) in members:
// cheaper than item data, which lists of many thousand rows feel, both to build and to hold.
// Its columns are the texts it was made with (a column is set, if only to a null text, when
// it is among them); other roles live in the item as usual. QTreeWidgetItem::columnCount()
// counts only the columns given other roles or changed after the row was made.
class Fila final : public QTreeWidgetItem {
public:
    // A type number of its own lets comoFila() recognise these rows before it casts, so plain
    // items in the same list are never mistaken for them.
    static constexpr int Tipo = QTreeWidgetItem::UserType + 1;
    explicit Fila(QStringList texts) : QTreeWidgetItem(Tipo), textos(std::move(texts)) {}
    // A copy keeps the row's kind (QTreeWidgetItem's own copy would make it a plain item, its
    // tag and mark lost): made as a row, then given the item's roles and flags.
    QTreeWidgetItem *clone() const override
    {
        // Children are not copied, unlike in the base class's clone(); rows of this list are flat.
        auto *copia = new Fila(textos);
        static_cast<QTreeWidgetItem &>(*copia) = *this;
        copia->tag = tag;
        copia->marcada = marcada;
        return copia;
    }
    // Rows sort by their text in Spanish order, without regard to case.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // sortItems() sets the list's sort column, which is read back here. An item outside a list
        // compares by its first column.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return db::compareSpanish(text(c), other.text(c)) < 0;
    }
    QVariant data(int column, int role) const override
    {
        // Displayed and edited text are the same string. A column past the row's texts gives an
        // invalid variant, which subItemCount() relies on; text() turns it into "".
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return column >= 0 && column < textos.size() ? QVariant(textos.at(column)) : QVariant();
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant &value) override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        if (column < 0)
            return;
        const QString texto = value.toString();
        if (column < textos.size()) {
            // An unchanged text stops here, so the list gets no change notice and does not
            // repaint.
            if (textos.at(column) == texto)
                return;
            textos[column] = texto;
        } else {
            // Fills the gap with null texts so that the new one lands at its index: a row with 2
            // texts given column 4 gets nulls at 2 and 3 and ends with 5 texts.
            while (textos.size() < column)
                textos.append(QString());
            textos.append(texto);
        }
        // The item's own storage tells the list what changed (a few rows change after a fill).
        QTreeWidgetItem::setData(column, role, value);
    }
    int columnas() const { return int(textos.size()); }

    QStringList textos;
    QVariant tag;
    bool marcada = false;
};

// Gives null for a null pointer or an item of another kind, so callers need one test before using
// the row's members.
Fila *comoFila(QTreeWidgetItem *item) { return item && item->type() == Fila::Tipo ? static_cast<Fila *>(item) : nullptr; }
const Fila *comoFila(const QTreeWidgetItem *item)
{
    return item && item->type() == Fila::Tipo ? static_cast<const Fila *>(item) : nullptr;
}

// Draws every cell with the alignment of its column.
class ColumnAlignmentDelegate final : public QStyledItemDelegate {
public:
    // Keeps a reference to the list's vector, not a copy, so changed alignments show at the next
    // paint. The vector must exist as long as cells are drawn.
    ColumnAlignmentDelegate(const std::vector<Qt::Alignment> &alignments, QObject *parent)
        : QStyledItemDelegate(parent), alignments_(alignments)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the item and would overwrite the alignment if it
        // came later. Columns without an entry keep what it sets.
        QStyledItemDelegate::initStyleOption(option, index);
        const auto c = size_t(index.column());
        if (c < alignments_.size())
            option->displayAlignment = alignments_[c] | Qt::AlignVCenter;
    }

private:
    const std::vector<Qt::Alignment> &alignments_;
};
} // namespace

ListView::ListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row instead of every row, which counts in long lists; all rows
    // must then be equally high.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off, so a heading click just emits columnClicked() and the order
    // changes through applySort().
    setSortingEnabled(false);
    // A QTreeWidget starts with one column; removing it makes the widget agree with the empty
    // `headings_`.
    setColumnCount(0);
    header()->setStretchLastSection(false);
    // Allows columns of width 0, which hide a field while its text stays in the row.
    header()->setMinimumSectionSize(0);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    setItemDelegate(new ColumnAlignmentDelegate(alignments_, this));
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int logical) { emit columnClicked(logical + 1); });
}

int ListView::addColumn(const QString &heading, int widthTwips, Qt::Alignment alignment)
{
    // Taken before the vectors grow, so `c` is the 0-based index of the new column and `c + 1` its
    // number. The heading must be stored before the width is set, because setColumnWidthTwips()
    // ignores numbers above columns().
    const int c = columns();
    headings_.push_back(heading);
    alignments_.push_back(alignment);
    setColumnCount(c + 1);
    headerItem()->setText(c, heading);
    headerItem()->setTextAlignment(c, alignment | Qt::AlignVCenter);
    setColumnWidthTwips(c + 1, widthTwips < 0 ? kDefaultColumnWidth : widthTwips);
    return c + 1;
}

// Rows are not removed and keep their texts, which show again once columns are added.
void ListView::clearColumns()
{
    headings_.clear();
    alignments_.clear();
    setColumnCount(0);
}

QString ListView::heading(int column) const
{
    return column >= 1 && column <= columns() ? headings_[size_t(column - 1)] : QString();
}

int ListView::columnWidthTwips(int column) const
{
    if (column < 1 || column > columns())
        return 0;
    return ui::pixelsToTwipsX(header()->sectionSize(column - 1));
}

// An unknown column is ignored and a negative width becomes 0. Widths are stored as whole pixels,
// so columnWidthTwips() may return a slightly different value.
void ListView::setColumnWidthTwips(int column, int twips)
{
    if (column < 1 || column > columns())
        return;
    header()->resizeSection(column - 1, ui::twipsToPixelsX(std::max(0, twips)));
}

Qt::Alignment ListView::columnAlignment(int column) const
{
    return column >= 1 && column <= columns() ? alignments_[size_t(column - 1)] : Qt::AlignLeft;
}

void ListView::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 1 || column > columns())
        return;
    alignments_[size_t(column - 1)] = alignment;
    headerItem()->setTextAlignment(column - 1, alignment | Qt::AlignVCenter);
    // The header item redraws itself, but the cells take their alignment from the delegate and
    // need this repaint.
    viewport()->update();
}

QTreeWidgetItem *ListView::makeRow(const QString &text, const QStringList &subItems,
                                   const QVariant &tag, bool checked) const
{
    QStringList texts;
    texts.reserve(subItems.size() + 1);
    texts.append(text);
    texts.append(subItems);
    return makeRow(std::move(texts), tag, checked);
}

// The row belongs to the caller until it is added. Its mark is stored for the present check box
// mode, so the mode should not change in between: setCheckboxes() converts just the rows already
// in the list.
QTreeWidgetItem *ListView::makeRow(QStringList texts, const QVariant &tag, bool checked) const
{
    auto *item = new Fila(std::move(texts));
    item->tag = tag;
    setItemChecked(item, checked);
    return item;
}

QTreeWidgetItem *ListView::addRow(const QString &text, const QStringList &subItems,
                                  const QVariant &tag, bool checked)
{
    QTreeWidgetItem *item = makeRow(text, subItems, tag, checked);
    addTopLevelItem(item);
    // Sorts the whole list again for each row added, so use addRows() for many. The returned
    // pointer stays good, but the row need not be the last.
    if (sorted_)
        applySort();
    return item;
}

// The list takes ownership of the rows. They go in with one insertion and at most one sort.
void ListView::addRows(const QList<QTreeWidgetItem *> &items)
{
    if (items.isEmpty())
        return;
    addTopLevelItems(items);
    if (sorted_)
        applySort();
}

// Deletes the rows, so pointers from row() or addRow() are invalid afterwards; columns and
// headings stay.
void ListView::clearRows() { clear(); }

QTreeWidgetItem *ListView::row(int index) const
{
    return index >= 1 && index <= rows() ? topLevelItem(index - 1) : nullptr;
}

int ListView::rowIndex(const QTreeWidgetItem *item) const
{
    // Items of another list and child items give 0. So does an item not yet added, since it has no
    // tree widget.
    if (!item || item->treeWidget() != this || item->parent())
        return 0;
    return indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) + 1;
}

QString ListView::rowText(int index) const
{
    const QTreeWidgetItem *r = row(index);
    return r ? r->text(0) : QString();
}

QString ListView::subItem(int index, int sub) const
{
    const QTreeWidgetItem *r = row(index);
    return r && sub >= 1 ? r->text(sub) : QString();
}

void ListView::setSubItem(int index, int sub, const QString &text)
{
    // A sub-item past the row's present texts extends the row; an unknown row or a `sub` below 1
    // is ignored.
    if (QTreeWidgetItem *r = row(index); r && sub >= 1)
        r->setText(sub, text);
}

int ListView::itemColumnCount(const QTreeWidgetItem *item)
{
    const Fila *f = comoFila(item);
    // The larger count is needed because a role such as a colour may be set on a column past the
    // row's texts.
    return f ? std::max(f->columnas(), item->columnCount()) : item->columnCount();
}

int ListView::subItemCount(int index) const
{
    const QTreeWidgetItem *r = row(index);
    if (!r)
        return 0;
    int n = itemColumnCount(r) - 1;
    // Drops columns at the end that have no text. A row of 3 texts with a colour on index 5 starts
    // at n = 5 and ends at 2 sub-items.
    while (n > 0 && r->data(n, Qt::DisplayRole).isNull())
        --n;
    return std::max(0, n);
}

QVariant ListView::tag(int index) const
{
    const QTreeWidgetItem *r = row(index);
    return r ? itemTag(r) : QVariant();
}

void ListView::setTag(int index, const QVariant &tag)
{
    // Items that are not rows of the private class have no place for a tag and are left unchanged.
    if (Fila *r = comoFila(row(index)))
        r->tag = tag;
}

QVariant ListView::itemTag(const QTreeWidgetItem *item)
{
    const Fila *f = comoFila(item);
    return f ? f->tag : QVariant();
}

bool ListView::itemChecked(const QTreeWidgetItem *item)
{
    // The check role must be read first: while boxes show, the user's clicks change the role and
    // the member keeps an old value. A partly checked state counts as unchecked.
    const QVariant state = item->data(0, Qt::CheckStateRole);
    if (state.isValid())
        return state.toInt() == Qt::Checked;
    const Fila *f = comoFila(item);
    return f && f->marcada;
}

// Writes the mark to one place, chosen by `checkboxes_`. It is const because it changes the item
// and not the list, which lets makeRow() be const.
void ListView::setItemChecked(QTreeWidgetItem *item, bool checked) const
{
    if (checkboxes_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    } else if (Fila *f = comoFila(item)) {
        f->marcada = checked;
    }
}

bool ListView::isChecked(int index) const
{
    const QTreeWidgetItem *r = row(index);
    return r && itemChecked(r);
}

void ListView::setChecked(int index, bool checked)
{
    if (QTreeWidgetItem *r = row(index))
        setItemChecked(r, checked);
}

void ListView::setCheckboxes(bool on)
{
    if (on == checkboxes_)
        return;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        // Read before the role is cleared below, or the mark would be lost when the boxes are
        // turned off.
        const bool checked = itemChecked(item);
        if (!on) {
            // Without this itemChecked() would go on finding the old role and ignore the member.
            item->setData(0, Qt::CheckStateRole, QVariant());
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
        // Set inside the loop because setItemChecked() picks the storage by it; the assignment
        // after the loop serves an empty list.
        checkboxes_ = on;
        setItemChecked(item, checked);
    }
    checkboxes_ = on;
}

int ListView::selectedRow() const
{
    QTreeWidgetItem *current = currentItem();
    // The current item can be unselected, for instance after clearSelection(), so it counts only
    // when selected; otherwise the selection itself is asked.
    if (current && current->isSelected())
        return rowIndex(current);
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? 0 : rowIndex(selected.first());
}

void ListView::selectRow(int index)
{
    QTreeWidgetItem *r = row(index);
    // Any number outside 1..rows() clears the selection as 0 does. The current item is reset too,
    // so keyboard movement does not continue from the old row.
    if (!r) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(r);
    r->setSelected(true);
    scrollToItem(r);
}

void ListView::setSorted(bool on)
{
    // Turning sorting off leaves the rows in their present order.
    sorted_ = on;
    if (on)
        applySort();
}

void ListView::setSortKey(int column)
{
    // The key is kept while sorting is off and used when it is turned on, so setting key and order
    // first costs a single sort. Values below 1 become 1.
    sortKey_ = std::max(1, column);
    if (sorted_)
        applySort();
}

void ListView::setSortOrder(Qt::SortOrder order)
{
    sortOrder_ = order;
    if (sorted_)
        applySort();
}

void ListView::applySort()
{
    // Orders the rows present now; a text changed later does not move its row until the next sort.
    if (topLevelItemCount() > 1)
        sortItems(sortKey_ - 1, sortOrder_);
}

// Measures the whole widget, with its frame and any vertical scroll bar, so it is more than the
// columns have to show in.
int ListView::widthTwips() const { return ui::pixelsToTwipsX(width()); }

} // namespace billing
