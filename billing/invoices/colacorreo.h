#pragma once
// The hand-off to the outside mail utility ZVK Mail: "ZVKMAIL.EXE" in the program folder and
// its queue "ZVKMail.mdb" beside it (an SQLite file the utility creates and owns; nothing
// here creates it or its table `mensajes`). Each message becomes one row in state
// "PENDIENTE", written in its own immediate transaction.
//
//   ColaCorreo cola;
//   cola.Mensajes[0] = {{}, "X", "Ana", "ana@ejemplo.es", "Factura", "Adjuntamos ..."};
//   cola.EnviarCorreoPendiente();   // queues the records in use, starts the utility
//
// Waits are measured on the clock service while the event loop runs.
#include <QString>

#include <array>

namespace billing {

// One prepared message; it is sent while `enUso` is not empty.
struct MensajeCorreo {
    QString inicial; // not used by the hand-off
    QString enUso;
    QString nombre;
    QString direccion;
    QString asunto;
    QString cuerpo;
};

class ColaCorreo {
public:
    static constexpr int kMensajes = 1001; // indexes 0 to 1000

    // The window's list of prepared messages; nothing in the program fills it.
    std::array<MensajeCorreo, kMensajes> Mensajes;

    // Queues every record in use, in index order, and starts the utility once (first, with
    // ten seconds to create its queue, when there is none). Without the utility nothing is
    // done but telling the user. Queued records are emptied; when a row cannot be written
    // the user is told and the records not yet queued are kept.
    void EnviarCorreoPendiente();

    // Appends one pending message. With a document path it waits for the file (3 seconds,
    // then 5 more at each "Sí") and stores its bytes unchanged and its name. False, after
    // telling the user, when the queue, its table or the row cannot be written.
    bool EncolarMensaje(const QString &nombre, const QString &direccion, const QString &asunto,
                        const QString &cuerpo, const QString &documento);

    // Lets the event loop run until `segundos` have passed on the clock service.
    static void Esperar(int segundos);
};

} // namespace billing
