#pragma once
// The notice the program's windows show for a refusal or a warning: an information box with
// the title "Aviso" and its OK button.
#include <QString>

class QWidget;

namespace billing {

void Aviso(const QString &texto, QWidget *padre = nullptr);

} // namespace billing
