#pragma once
// A document file given its new name in one step: the file is always there under one of its
// two names, never under both and never under none; the new name is on disk (its folder
// synced) when the renaming returns, so a crash after it cannot bring the old name back.
#include <QString>

namespace mailer {

enum class SiExiste {
    Sustituir, // a file already under the new name (in any letter case) is replaced
    Rechazar,  // a file already under the new name stops the renaming
};

// Renames `ruta` to `nueva` in its folder. Returns the path the document has afterwards, or
// "" with the reason in *error (in Spanish) when it keeps its old name.
QString RenombrarDocumento(const QString &ruta, const QString &nueva, SiExiste siExiste, QString *error);

} // namespace mailer
