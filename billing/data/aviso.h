#pragma once
// The billing program's notice box is the suite's one (common/aviso.h): an information box
// with the title "Aviso" and its OK button.
#include "common/aviso.h"

namespace billing {

using ::Aviso;

} // namespace billing
