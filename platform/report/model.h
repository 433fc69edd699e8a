#pragma once
// The template model: what a template file holds once read. Lengths are millimetres,
// positions are relative to the top left corner of their band.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace report {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec &) const = default;
};

enum class Align { Left, Center, Right };

// A simple comparison that suppresses an element or a band when it holds.
struct Condition {
    enum Op { Eq, Ne, Lt, Le, Gt, Ge, Empty, NotEmpty };
    bool onParameter = false; // false: a field of the data
    QString name;
    Op op = Eq;
    QString value; // literal: numbers with a decimal point, dates as yyyy-mm-dd
};

struct Element {
    enum Type { Text, Field, Parameter, Special, Summary, Line, Box, Picture };
    enum SpecialKind { PageNumber, PageCount, PageNofM, PrintDate, PrintTime, RecordNumber };
    enum Function { Sum, Count, Min, Max };

    Type type = Text;
    double x = 0, y = 0, width = 0, height = 0; // a line runs from (x, y) to (x2, y2)
    double x2 = 0, y2 = 0;

    // Elements that show text.
    FontSpec font;
    QColor color = Qt::black;
    Align align = Align::Left;
    bool grow = false;      // wraps within its width and grows downwards, pushing what follows
    QString text;           // Text: the literal
    QString name;           // Field: column; Parameter: parameter name; Summary: column
    QString format;         // Spanish format pattern; "" takes the kind's default
    SpecialKind special = PageNumber;
    Function function = Sum;
    int over = 0;           // Summary: 0 the whole report, 1 or 2 the group level

    // Lines, boxes and pictures.
    double lineWidth = 0.2;
    std::optional<QColor> fill;
    QByteArray image;       // encoded picture (PNG, JPEG ...)
    bool keepAspect = true;

    std::vector<Condition> suppressIf; // any that holds suppresses the element

    bool showsText() const { return type <= Summary; }
};

struct Band {
    bool present = false;
    double height = 0;
    bool keepTogether = true; // moved whole to the next page rather than split (when it fits a page)
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool suppressed = false;
    std::vector<Condition> suppressIf;
    std::vector<Element> elements;
};

struct Group {
    enum Order { Ascending, Descending, Original };
    QString field;
    Order order = Ascending;
    bool keepTogether = false; // the whole group on one page when it fits one
    Band header;
    Band footer;
};

// Multi-column label pages: the detail band fills one cell per row.
struct Labels {
    int across = 1;
    int down = 1;
    double width = 0, height = 0;
    double columnGap = 0, rowGap = 0;
};

struct PageSetup {
    double width = 210, height = 297;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
};

struct Parameter {
    QString name;  // as referenced: {@name}
    QString value; // the text printed; never evaluated
};

struct Template {
    QString name;
    PageSetup page;
    std::optional<Labels> labels;
    std::vector<Parameter> parameters;
    QString query;    // the template's own SELECT; may be empty
    QString database; // database the template names, "" when none
    Band reportHeader, pageHeader, detail, reportFooter, pageFooter;
    std::vector<Group> groups; // outermost first, at most two
};

} // namespace report
