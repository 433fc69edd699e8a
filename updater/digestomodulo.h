#pragma once
// The digest of a module file, as the version list gives it: the MD5 (lower-case hex) of
// the whole file up to 10000 bytes; of a longer file, of three records of 1024 bytes joined
// (records numbered from 1): record 2, record KB/2 rounded half to even, and record KB,
// where KB is the length in kilobytes, fraction dropped. A 10001-byte file is digested on
// records 2, 4 and 9. Large modules are never read whole.
#include <QString>

#include <array>
#include <optional>

namespace updater {

// The records a file of `bytes` bytes is digested on; none for a file digested whole.
std::optional<std::array<qint64, 3>> RegistrosMuestreados(qint64 bytes);

// The digest of the file, or nothing with the system's error (its number, a blank and its
// text) in *error when it cannot be read.
std::optional<QString> DigestoModulo(const QString &ruta, QString *error = nullptr);

} // namespace updater
