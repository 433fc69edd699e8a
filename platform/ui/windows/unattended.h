#pragma once

namespace ui {

// Unattended runs of a whole program (the tests that start it as a real process): when the
// environment variable ZVK_MSGBOX_ANSWERS holds a comma-separated list of answers ("si",
// "no", "aceptar", "cancelar", "anular", "reintentar", "omitir", or their English names),
// message boxes take them in order instead of waiting for a user, and every box is written
// to the log category "zvk.ui" (info level) with its title and text. Once the list is used
// up, boxes are shown as usual. Without the variable this installs nothing.
void installUnattendedAnswers();

} // namespace ui
