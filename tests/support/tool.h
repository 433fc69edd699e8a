#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace test {

// Runs an outside tool (zlib-flate, sqlite3, pdftotext ...) with `input` on its standard
// input and returns its standard output. A tool that is missing, fails or does not end
// within `timeoutMs` fails the running test.
QByteArray runTool(const QString &program, const QStringList &arguments,
                   const QByteArray &input = {}, int timeoutMs = 20000);

} // namespace test
