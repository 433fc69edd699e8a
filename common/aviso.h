#pragma once
// The notice the suite's windows show for a refusal or a warning: an information box with the
// title "Aviso" and its OK button, through the message-box service (so tests see its text).
//
//   Aviso(QStringLiteral("Primero seleccione un usuario"), this);
#include <QString>

class QWidget;

void Aviso(const QString &texto, QWidget *padre = nullptr);
