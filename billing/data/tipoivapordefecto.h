#pragma once
// The VAT rate that stands for a missing [Facturación] TipoIVA of "ZVK.INI": the settings
// window shows it and the billing run applies it, so that a new installation bills at the
// rate the window shows before anything is applied.
#include <QString>

namespace billing {

inline const QString kTipoIVAPorDefecto = QStringLiteral("16");

} // namespace billing
