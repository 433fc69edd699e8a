#pragma once
// The action label is a widget many windows share: it lives in billing/widgets.
#include "billing/widgets/etiquetaboton.h"
