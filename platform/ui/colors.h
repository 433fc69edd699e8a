#pragma once
// Colours as the windows store them: 0x00BBGGRR, or 0x800000xx for system colour xx,
// which resolves through the palette (its active colours; grey text is the disabled text).
#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace ui {

QColor vbColor(quint32 value, const QPalette &palette);
quint32 toVbColor(const QColor &color);

} // namespace ui
