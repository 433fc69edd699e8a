#pragma once
#include <QString>

namespace fs {

// The program folder: the running executable's folder, or ZVK_PROGRAM_DIR when set.
QString programDir();

// Path of a file in the program folder, resolved without regard to case (see resolvePath).
QString programFile(const QString &name);

} // namespace fs
