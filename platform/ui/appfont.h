#pragma once

namespace ui {

// Makes the application's font the sans-serif face with the metrics of the dialogs the
// windows were measured for (8 points), so that captions fit sizes given in twips.
void useDialogFont();

} // namespace ui
