#pragma once
// How Nubrisca starts: the command line "AUTORUN" (any letter case, nothing else) starts the
// customer's session at once; otherwise the user is asked whether to run as customer, and a
// technician must give the password.
#include <QStringList>

namespace nubrisca {

struct Arranque {
    bool modoServidor = false; // technician mode
    bool conectarYa = false; // customer mode started by "AUTORUN"
};

// The arguments after the program's name, joined by blanks, decide; the questions go through
// the message-box and dialog services.
Arranque ElegirModo(const QStringList &argumentos);

} // namespace nubrisca
