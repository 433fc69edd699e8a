/*
 * Joins the fixed file name to the program folder on each call.
 */
#include "billing/data/ficheroini.h"

#include "platform/fs/programdir.h"

namespace billing {

QString ArchivoIni() { return fs::programFile(QStringLiteral("ZVK.INI")); }

} // namespace billing
