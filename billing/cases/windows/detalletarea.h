#pragma once
// The task detail of a case file (`FraExpe`, " Detalle de la tarea"): it covers the task
// tree while a task is shown, and the case-file fields are closed meanwhile. Nine fields
// (`Velnod2Ex` 0 " Nº orden" to 8 " Provisión a solicitar"; the amounts in the frame
// "Valoraciones"), the notes (`Text1` in "Notas"), the finished label `LBLCOMPLETADA`, the
// employee button "..." and the close button.
//
//   tarea->NuevaTarea();     // the next order number proposed (the case file stored first)
//   tarea->CargarTarea(id);  // a stored task
//   tarea->GrabarExpeTarea();
//
// Any change of a field or of the notes marks unsaved changes. A date field's change writes
// the durations beside " Fecha inicio" (to " A fecha fija") and " A fecha fija" (to
// " Fecha fin "), kept as they were while either date is none.
#include "billing/cases/windows/camposvelnod.h"
#include "billing/data/versionfila.h"

#include <QObject>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velnod {
class Velnod;
}

namespace billing {

class DetalleExpediente;

class DetalleTarea : public QObject {
    Q_OBJECT
public:
    DetalleTarea(DetalleExpediente &expediente, QWidget *pagina, const Colocar &colocar);

    // The task in the detail (0: a new one).
    qint64 IdTareaActual() const { return idTarea_; }
    bool Visible() const;

    void NuevaTarea();
    // Shows the stored task `id`; nothing happens when it is gone.
    void CargarTarea(qint64 id);
    // Stores the task (refused while the case file is finished), then refreshes the tree.
    // False when it was not stored: refused, or changed by another workstation (the detail
    // then keeps what was typed and its mark, or shows the stored task when the user asks).
    // A task gone meanwhile writes nothing and the tree is refreshed.
    bool GrabarExpeTarea();
    // The close button: with changes, the variant's question (Yes stores, Cancel and a store
    // that fails keep the detail open). True when the detail closed.
    bool Command2Exp_Click();
    // Hides the detail and opens the case-file fields again.
    void Cerrar();
    // The employee in charge through the table editor of the employees.
    void Command1Exp_Click();
    // Deletes the task selected in the tree after a question, then refreshes.
    void EliminarTarea();

    // Controls, under the names the client window gives them.
    QFrame *FraExpe;
    QLabel *Label3Exp; // " Detalle de la tarea"
    QLabel *LBLCOMPLETADA;
    std::array<velnod::Velnod *, 9> Velnod2Ex{};
    QGroupBox *Frame3Exp; // "Valoraciones"
    QFrame *Frame4Exp;     // the notes' frame, titled by Label7Exp "Notas"
    QLabel *Label7Exp;
    QPlainTextEdit *Text1;
    QPushButton *Command1Exp; // "..."
    QPushButton *Command2Exp; // close

private:
    void Velnod2Ex_Change(int indice);
    void Velnod2Ex_GotFocus(int indice);
    void mostrar();

    DetalleExpediente &expediente_;
    qint64 idTarea_ = 0;
    VersionFila version_; // of the task in the detail, as it was read
};

} // namespace billing
