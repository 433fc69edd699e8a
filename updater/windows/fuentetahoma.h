#pragma once
#include <QFont>

namespace updater {

// Tahoma of `puntos` points, or where it is absent the sans face with the metrics of the
// dialogs (Liberation Sans), or any sans face.
inline QFont FuenteTahoma(int puntos, bool negrita = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

} // namespace updater
