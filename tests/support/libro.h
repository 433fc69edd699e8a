#pragma once
// A workbook read back with openpyxl (python3-openpyxl), opened by its content whatever its
// name. leerLibro: the first line "rows columns all-strings" of the first sheet ("3 10 True"),
// then each row's cells joined by "|": a text as it stands, a number as Python writes it with
// its number format in brackets ("85.5[#,##0.00]"), an empty cell as nothing.
// sumaLibro: what a SUM over a column gives (numbers only, texts count nothing), two decimals.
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
        "def shown(c):\n"
        "    if c.value is None: return ''\n"
        "    if isinstance(c.value, str): return c.value\n"
        "    return repr(c.value) + '[' + c.number_format + ']'\n"
        "for r in ws.iter_rows():\n"
        "    print('|'.join(shown(c) for c in r))\n";
    return QString::fromUtf8(runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), ruta}));
}

inline QString sumaLibro(const QString &ruta, const QString &columna)
{
    const char *script =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(open(sys.argv[1], 'rb')).worksheets[0]\n"
        "print('%.2f' % sum(c.value for c in ws[sys.argv[2]] if isinstance(c.value, (int, float))))\n";
    return QString::fromUtf8(
               runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), ruta, columna}))
        .trimmed();
}

} // namespace test
