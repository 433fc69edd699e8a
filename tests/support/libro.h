#pragma once
// A workbook read back with openpyxl (python3-openpyxl): the first line "rows columns
// all-strings" of the first sheet ("3 10 True"), then each row's cells joined by "|" (an
// empty cell as nothing). The file is opened by its content, whatever its name.
#include "tests/support/tool.h"

#include <QString>

namespace test {

inline QString leerLibro(const QString &ruta)
{
    const char *script =
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'))\n"
        "ws = wb.worksheets[0]\n"
        "cells = [c.value for r in ws.iter_rows() for c in r if c.value is not None]\n"
        "print(ws.max_row, ws.max_column, all(isinstance(v, str) for v in cells))\n"
        "for r in ws.iter_rows(values_only=True):\n"
        "    print('|'.join('' if v is None else str(v) for v in r))\n";
    return QString::fromUtf8(runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), ruta}));
}

} // namespace test
