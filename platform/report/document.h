#pragma once
// A report laid out once into pages of positioned items (millimetres from the top left
// corner of the page); every output draws these same pages.
#include "platform/report/dataset.h"
#include "platform/report/model.h"

#include <QDateTime>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <memory>
#include <variant>
#include <vector>

namespace report {

struct TextItem {
    double x = 0, baseline = 0, width = 0;
    FontSpec font;
    QColor color;
    QString text;
};
struct LineItem {
    QLineF line;
    double width = 0.2;
    QColor color;
};
struct BoxItem {
    QRectF rect;
    double lineWidth = 0.2; // 0: no outline
    QColor color;
    std::optional<QColor> fill;
};
struct PictureItem {
    QRectF rect;
    std::shared_ptr<const QImage> image;
};
using Item = std::variant<TextItem, LineItem, BoxItem, PictureItem>;

struct Page {
    std::vector<Item> items;
};

// The detail lines as a table: the fields the template shows for each record.
struct Table {
    struct Column {
        QString caption;
        QString format;
    };
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

// A text that does not show whole in its box: cut to the box's width or lines, or a line of its
// font higher than the box. Each element and text is listed once; the checks of the templates
// read them.
struct ClippedText {
    QString element;          // "text", "field <name>", "parameter <name>", "summary <name>", "special"
    QString text;             // the whole text
    double width = 0, height = 0;             // mm: the box
    double neededWidth = 0, neededHeight = 0; // mm: what the text needs (its one line, or its lines at the box's width)
};

struct Document {
    PageSetup page;
    QString title;
    std::vector<Page> pages;
    Table table;
    std::vector<ClippedText> clipped;
    // What the report was made of, kept for saving it with its data.
    std::shared_ptr<const Template> source;
    std::shared_ptr<const DataSet> data;
    QDateTime printed;

    int pageCount() const { return int(pages.size()); }
};

// Lays out `tpl` over `data`; `printed` is the print date and time the report shows.
// Throws Error (Data) when the template names a field the data lacks or sums a text.
Document layoutReport(std::shared_ptr<const Template> tpl, std::shared_ptr<const DataSet> data,
                      const QDateTime &printed);

} // namespace report
