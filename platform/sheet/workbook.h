#pragma once
// A workbook of plain cells: the rows given, one per worksheet row from the first, on the
// first worksheet, with no header. A cell is a text (an empty one leaves the cell empty; its
// control characters are written as blanks) or a number shown with two decimals
// ("#,##0.00"), which spreadsheet programs sum. The file is an OOXML workbook, so its name
// should end in ".xlsx"; it is written under a temporary name in the same folder and renamed
// over `path`, so it is there whole or not at all. A new file gets the mode of any file the
// program creates (0666 less the umask); a file it replaces keeps its mode.
//
//   QString error;
//   if (!sheet::Workbook::write(path, {{sheet::Cell::text("001"), sheet::Cell::number(85.5)}}, &error))
//       ... error names the reason
#include <QString>

#include <optional>
#include <vector>

namespace sheet {

struct Cell {
    QString texto;
    std::optional<double> numero;

    static Cell text(const QString &t) { return {t, std::nullopt}; }
    static Cell number(double n) { return {QString(), n}; }
    friend bool operator==(const Cell &, const Cell &) = default;
};

using Row = std::vector<Cell>;

class Workbook {
public:
    static bool write(const QString &path, const std::vector<Row> &rows, QString *error = nullptr);
};

} // namespace sheet
