#pragma once
// File compression: one whole zlib stream (RFC 1950) per file, the format that backups,
// compressed invoice images and update modules share. Any zlib tool reads and writes it
// (`zlib-flate -uncompress < copy > restored`).
#include <QString>

class QIODevice;

namespace zip {

// Compresses everything `in` still has to read into one zlib stream written to `out`.
// Returns false, with the reason in Spanish in *error, when reading or writing fails.
bool compress(QIODevice &in, QIODevice &out, QString *error = nullptr);

// Reads one whole zlib stream from `in` and writes its content to `out`. Damaged or
// truncated data, and data after the end of the stream, make it fail; what was written to
// `out` up to then is not taken back.
bool uncompress(QIODevice &in, QIODevice &out, QString *error = nullptr);

// The same from one file into another. The target appears only complete (it is written
// under a temporary name in its folder and then renamed); on failure an existing target
// is left as it was and no partial file stays behind.
bool compressFile(const QString &source, const QString &target, QString *error = nullptr);
bool uncompressFile(const QString &source, const QString &target, QString *error = nullptr);

} // namespace zip
