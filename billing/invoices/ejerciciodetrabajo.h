#pragma once
// The working year the issued invoices' windows read: billing/shell/ejerciciodetrabajo.h.
#include "billing/shell/ejerciciodetrabajo.h"
