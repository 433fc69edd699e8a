#pragma once
// A workbook of texts: the rows given, one per worksheet row from the first, each cell a
// string (an empty text leaves its cell empty), on the first worksheet, with no header and no
// formatting. The file is an OOXML workbook whatever its name; it is written under a temporary
// name in the same folder and renamed over `path`, so it is there whole or not at all.
//
//   QString error;
//   if (!sheet::TextWorkbook::write(path, rows, &error)) ... error names the reason
#include <QString>
#include <QStringList>

#include <vector>

namespace sheet {

class TextWorkbook {
public:
    static bool write(const QString &path, const std::vector<QStringList> &rows, QString *error = nullptr);
};

} // namespace sheet
