#pragma once
// The data-entry fields of the case-file windows: billing/widgets/camposvelnod.h.
#include "billing/widgets/camposvelnod.h"
