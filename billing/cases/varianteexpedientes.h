#pragma once
// The windows that keep case files share one case-file component (record, list, tasks, tree
// and summary); what they do differently is one row each of this table, read where the
// difference acts:
//
//   const VarianteExpedientes &v = VarianteDe(VentanaExpedientes::Cliente);
//   EscribirLog(QString::fromUtf8(v.primeraLineaLog));
//
// What follows from the window's client (completion marks, the balance line, the fields a
// case file of no client hides) is no row: every window decides it from its own client. Where
// the mark of unsaved changes shows (the two "GRABAR" buttons, or the action label "Grabar")
// is no row either: it is the commands the window gives its list controller.
#include <QtGlobal>

#include <array>

namespace billing {

enum class VentanaExpedientes {
    Cliente,  // the case-file page of the client window
    Generica, // FrmExpedientes2, the generic case files (templates)
};

struct VarianteExpedientes {
    // Where the caret goes when a field receives the focus.
    enum class Cursor {
        SeleccionarTodo, // the whole value selected
        AlPrincipio,     // at the start, nothing selected
        AlFinal,         // after the last character
    };

    const char *primeraLineaLog; // the save's first log line
    bool numerar;                // a new case file gets number and series
    bool fechaTope;              // the detail has the warning date (field 9, FechaTope)
    bool rotuloExpediente;       // the detail's caption "Expediente n/serie" (Label12)
    Cursor cursorExpediente;     // caret in the case-file fields
    Cursor cursorTarea;          // caret in the task fields
    bool recortarDescripcionTarea; // the task description is trimmed when shown and stored
    const char *preguntaCerrarTarea; // asked when the task detail closes with changes
    bool listaTrasEliminarTarea; // a task deletion shows the list tab before the refresh
    // The case-file date fields with a calendar button (-1: none).
    std::array<int, 3> camposCalendario;
};

const VarianteExpedientes &VarianteDe(VentanaExpedientes ventana);

} // namespace billing
