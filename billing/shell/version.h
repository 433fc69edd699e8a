#pragma once
#include <QPixmap>
#include <QString>

namespace billing {

// "Versión " + major, minor and revision of the program's version ("Versión 1.0.0").
QString TextoVersion();

// The product's logo, drawn at `lado` pixels square.
QPixmap LogoZvk(int lado);

} // namespace billing
