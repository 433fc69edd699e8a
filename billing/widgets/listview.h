#pragma once
#include <QList>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>
#include <vector>

namespace billing {

// A list with columns in report view, addressed the way the windows address it: columns
// and rows count from 1, column 1 is the row text and columns 2 and on its sub-items, every
// row carries a hidden tag and a check mark, widths are in twips. Unlike a bare QTreeWidget
// the list keeps sub-items beyond its last column (rows may hold more fields than headings)
// and aligns whole columns (amounts to the right) without touching every item.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    // Width of a column added without one.
    static constexpr int kDefaultColumnWidth = 1440;

    explicit ListView(QWidget *parent = nullptr);

    // Columns.
    int columns() const { return int(headings_.size()); }
    // Adds a column at the end and returns its number; a negative width gives the default.
    int addColumn(const QString &heading, int widthTwips = -1,
                  Qt::Alignment alignment = Qt::AlignLeft);
    void clearColumns();
    QString heading(int column) const;
    int columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, int twips);
    Qt::Alignment columnAlignment(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);

    // Rows. A row built with makeRow() is added with addRows(), which inserts many at once.
    int rows() const { return topLevelItemCount(); }
    QTreeWidgetItem *addRow(const QString &text, const QStringList &subItems = {},
                            const QVariant &tag = {}, bool checked = false);
    QTreeWidgetItem *makeRow(const QString &text, const QStringList &subItems = {},
                             const QVariant &tag = {}, bool checked = false) const;
    // The same from all its texts at once: the row text first, then its sub-items.
    QTreeWidgetItem *makeRow(QStringList texts, const QVariant &tag, bool checked) const;
    void addRows(const QList<QTreeWidgetItem *> &items);
    void clearRows();
    QTreeWidgetItem *row(int index) const; // nullptr outside 1..rows()
    int rowIndex(const QTreeWidgetItem *item) const; // 0 when not a row of this list

    QString rowText(int index) const;
    // Sub-item `sub` (1 = column 2) of a row; "" when the row has none.
    QString subItem(int index, int sub) const;
    void setSubItem(int index, int sub, const QString &text);
    // Number of sub-items the row holds (shown or not).
    int subItemCount(int index) const;
    QVariant tag(int index) const;
    void setTag(int index, const QVariant &tag);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);

    // The selected row (0 when none) and selecting one (0 clears the selection).
    int selectedRow() const;
    void selectRow(int index);

    // Check boxes shown beside the rows; the check marks are kept either way.
    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);

    // Sorting by the text of a column (1-based). While sorted, added rows take their place.
    bool sorted() const { return sorted_; }
    int sortKey() const { return sortKey_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setSorted(bool on);
    void setSortKey(int column);
    void setSortOrder(Qt::SortOrder order);

    // The list's own width in twips.
    int widthTwips() const;

    static QString itemText(const QTreeWidgetItem *item) { return item->text(0); }
    // The columns a row holds texts for (shown or not); QTreeWidgetItem::columnCount() does
    // not count those of the list's own rows.
    static int itemColumnCount(const QTreeWidgetItem *item);
    static QVariant itemTag(const QTreeWidgetItem *item);
    static bool itemChecked(const QTreeWidgetItem *item);

signals:
    // A column heading was clicked (1-based).
    void columnClicked(int column);

private:
    void applySort();
    void setItemChecked(QTreeWidgetItem *item, bool checked) const;

    std::vector<QString> headings_;
    std::vector<Qt::Alignment> alignments_;
    bool checkboxes_ = false;
    bool sorted_ = false;
    int sortKey_ = 1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace billing
