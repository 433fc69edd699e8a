#pragma once
#include <QString>

class QWidget;

namespace nubrisca {

// The system's folder dialog owned by `owner`, titled `title`: the chosen folder's full
// path, or "" when the user cancels.
QString SeleccionarCarpeta(QWidget *owner, const QString &title);

} // namespace nubrisca
