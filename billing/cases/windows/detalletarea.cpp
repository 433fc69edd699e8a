/*
 * Builds and runs the panel where one task of a case file is typed, read back and stored, laid
 * over the task tree. Opening a new or a stored task sets idTarea_ and version_ along with the
 * fields; the store later passes that version with the field texts to Tareas::Guardar, which can
 * then report a change made elsewhere. The mark of unsaved changes lives in DetalleExpediente and
 * is set by writes from code too, so it has to be cleared after the fields are filled, not before.
 * Storing refreshes the tree but does not itself hide the panel.
 */
#include "billing/cases/windows/detalletarea.h"

#include "billing/cases/tareas.h"
#include "billing/cases/windows/detalleexpediente.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/controladorregistros.h"
#include "control/windows/velnod.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace billing {

namespace {

using velnod::dtChar;
using velnod::dtFecha;
using velnod::dtLong;
using velnod::dtValNum;

// The task fields: in FraExpe, and the amounts (5, 6, 8) in Frame3Exp.
const DefinicionCampo kCampos[] = {
    {0, " Nº orden", dtLong, 5, 0, 180, 360, 2460, 285, 1000},
    {1, " Descripción", dtChar, 50, 0, 180, 720, 8340, 285, 1000},
    // The two dates that show a duration after them are wide enough for it; " Fecha fin "
    // stands right of the duration of " A fecha fija".
    {2, " Fecha inicio", dtFecha, 6, 0, 2760, 360, 6240, 285, 1100},
    {3, " A fecha fija", dtFecha, 6, 0, 180, 1080, 7140, 285, 1000},
    {4, " Fecha fin ", dtFecha, 6, 0, 7380, 1080, 2760, 285, 900},
    {7, " Encargado tarea", dtChar, 55, 0, 180, 1440, 8355, 285, 1400},
};
// A table apart from kCampos because these positions are relative to Frame3Exp, not to FraExpe.
// Together the two tables must fill indices 0 to 8 without a gap: Velnod2Ex has nine entries, and
// loading and storing use them without a null check.
const DefinicionCampo kImportes[] = {
    {5, " Honorarios tarea", dtValNum, 9, 2, 60, 300, 3360, 285, 1700},
    {6, " Gastos originados", dtValNum, 9, 2, 60, 660, 3360, 285, 1700},
    {8, " Provisión a solicitar", dtValNum, 9, 2, 60, 1020, 3360, 285, 1700},
};

// Passed as the tag of the search window that Command1Exp_Click opens.
const QString kEmpleados = QStringLiteral("Select * from empleados order by empleado;");

} // namespace

// Becomes a QObject child of `expediente`, which therefore deletes it. The panel starts hidden;
// mostrar brings it up.
DetalleTarea::DetalleTarea(DetalleExpediente &expediente, QWidget *pagina, const Colocar &colocar)
    : QObject(&expediente), expediente_(expediente)
{
    FraExpe = new QFrame(pagina);
    FraExpe->setObjectName(QStringLiteral("FraExpe"));
    FraExpe->setFrameShape(QFrame::StyledPanel);
    FraExpe->setAutoFillBackground(true);
    colocar(FraExpe, 120, 3240, DetalleExpediente::AnchoDiseno, 1935);
    FraExpe->hide();
    Label3Exp = ui::titleLabel(QStringLiteral(" Detalle de la tarea"), FraExpe);
    Label3Exp->setObjectName(QStringLiteral("Label3Exp"));
    colocar(Label3Exp, 0, 0, DetalleExpediente::AnchoDiseno, 255);
    LBLCOMPLETADA = new QLabel(FraExpe);
    LBLCOMPLETADA->setObjectName(QStringLiteral("LBLCOMPLETADA"));
    colocar(LBLCOMPLETADA, 6000, 30, 3000, 225);
    Command2Exp = new QPushButton(FraExpe);
    Command2Exp->setObjectName(QStringLiteral("Command2Exp"));
    Command2Exp->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command2Exp->setAutoDefault(false);
    colocar(Command2Exp, 11640, 0, 255, 255);

    // Files each field under its own index, so the order of the tables does not matter. The
    // handlers take the index by value because they run long after this call has returned.
    const auto campo = [&](QWidget *contenedor, const DefinicionCampo &d) {
        velnod::Velnod *v = CrearCampo(contenedor, "Velnod2Ex", d, colocar);
        Velnod2Ex[size_t(d.indice)] = v;
        const int i = d.indice;
        connect(v, &velnod::Velnod::Change, this, [this, i] { Velnod2Ex_Change(i); });
        connect(v, &velnod::Velnod::GotFocus, this, [this, i] { Velnod2Ex_GotFocus(i); });
    };
    for (const DefinicionCampo &d : kCampos)
        campo(FraExpe, d);
    Command1Exp = new QPushButton(QStringLiteral("..."), FraExpe);
    Command1Exp->setObjectName(QStringLiteral("Command1Exp"));
    Command1Exp->setAutoDefault(false);
    colocar(Command1Exp, 8280, 1455, 255, 255);

    Frame3Exp = new QGroupBox(QStringLiteral("Valoraciones"), FraExpe);
    Frame3Exp->setObjectName(QStringLiteral("Frame3Exp"));
    colocar(Frame3Exp, 180, 1860, 3480, 1395);
    for (const DefinicionCampo &d : kImportes)
        campo(Frame3Exp, d);
    Frame4Exp = new QFrame(FraExpe);
    Frame4Exp->setObjectName(QStringLiteral("Frame4Exp"));
    Frame4Exp->setFrameShape(QFrame::StyledPanel);
    colocar(Frame4Exp, 3780, 1860, 4695, 1395);
    Label7Exp = ui::titleLabel(QStringLiteral("Notas"), Frame4Exp);
    Label7Exp->setObjectName(QStringLiteral("Label7Exp"));
    colocar(Label7Exp, 0, 0, 4695, 255);
    Text1 = new QPlainTextEdit(Frame4Exp);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTabChangesFocus(true);
    colocar(Text1, 60, 300, 4575, 1035);

    // The notes are no Velnod, so they need their own connection. textChanged also fires for clear
    // and setPlainText, not just for typing.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { expediente_.MarcarModificado(true); });
    QWidget *ventana = expediente.Anfitrion().Ventana();
    connect(Command1Exp, &QPushButton::clicked, this, [this, ventana] { EjecutarEnVentana(ventana, [this] { Command1Exp_Click(); }); });
    connect(Command2Exp, &QPushButton::clicked, this, [this, ventana] { EjecutarEnVentana(ventana, [this] { Command2Exp_Click(); }); });
}

// isHidden tells the panel's own state. isVisible would also be false whenever the page around it
// is not showing, and an open task would then pass for closed.
bool DetalleTarea::Visible() const { return !FraExpe->isHidden(); }

// With fraLista disabled the user can type only in the task, which matters because both share one
// mark of changes. raise puts the panel above the siblings it overlaps.
void DetalleTarea::mostrar()
{
    expediente_.fraLista->setEnabled(false);
    FraExpe->show();
    FraExpe->raise();
}

// Neither asks nor stores, and leaves the mark of changes alone; callers settle unsaved input
// first.
void DetalleTarea::Cerrar()
{
    FraExpe->hide();
    expediente_.fraLista->setEnabled(true);
}

void DetalleTarea::NuevaTarea()
{
    if (expediente_.IdExpediente() == 0) {
        // A task belongs to a stored case file: the new one is stored first.
        if (expediente_.GrabarExpeExpediente().estado != EstadoGrabacion::Grabada)
            return;
        // The case file has just been stored, so the controller's mode for a new record no longer
        // applies.
        expediente_.Anfitrion().Controlador().ModoNuevo = false;
    }
    for (velnod::Velnod *v : Velnod2Ex)
        PonerValor(v, QString());
    Text1->clear();
    LBLCOMPLETADA->clear();
    // The number is worked out from the tasks' case file, so this has to follow the block above,
    // which gives a new case file its key.
    PonerValor(Velnod2Ex[0], Tareas::SiguienteOrden(expediente_.IdExpediente()));
    idTarea_ = 0;
    version_ = Tareas::Nueva();
    mostrar();
    Velnod2Ex[0]->setFocus();
}

// Serves both to open a task from outside and to go back to the stored values when GrabarExpeTarea
// finds the task changed and the user agrees to read it again.
void DetalleTarea::CargarTarea(qint64 id)
{
    mostrar();
    idTarea_ = id;
    // A task gone meanwhile leaves the detail as it was; its store then finds it gone.
    version_ = Tareas::Version(id);
    // Read after the version on purpose. If another workstation stores between the two reads,
    // version_ is older than the fields and the next store reports Cambiada; in the reverse order
    // that change could be overwritten unnoticed.
    const std::optional<Tarea> t = Tareas::Leer(id);
    if (!t)
        return;
    PonerValor(Velnod2Ex[0], t->idTarea);
    PonerValor(Velnod2Ex[1], expediente_.Variante().recortarDescripcionTarea ? text::trim(t->descripcion)
                                                                             : t->descripcion);
    // Field 3 shows fechaFin and field 4 fechaFinPrevista. Each of the three writes recomputes the
    // durations, so these mix old and new dates until the last one is in.
    PonerValor(Velnod2Ex[2], ValorFecha(t->fechaInicio));
    PonerValor(Velnod2Ex[3], ValorFecha(t->fechaFin));
    PonerValor(Velnod2Ex[4], ValorFecha(t->fechaFinPrevista));
    PonerValor(Velnod2Ex[5], t->importe.toString());
    PonerValor(Velnod2Ex[6], t->gastos.toString());
    PonerValor(Velnod2Ex[7], t->encargado);
    PonerValor(Velnod2Ex[8], t->ingresos.toString());
    LBLCOMPLETADA->setText(t->swAcabado ? QStringLiteral("Tarea compleatada") : QString());
    Text1->setPlainText(t->memo);
    // Has to follow the writes above, since they set the mark; cleared earlier, a task just read
    // would count as changed.
    expediente_.MarcarModificado(false);
    Velnod2Ex[0]->setFocus();
}

// Refuses on a finished case file, gathers the fields as text and lets Tareas::Guardar decide.
// Results that return false skip the refresh, so the typed values are not lost to a reload.
bool DetalleTarea::GrabarExpeTarea()
{
    if (expediente_.ExpedienteAcabado()) {
        ui::MsgBox(QStringLiteral("No se puede modificar una tarea de un expediente finalizado"), ui::vbInformation,
                   QStringLiteral("Aviso"), expediente_.Anfitrion().Ventana());
        return false;
    }
    const auto valor = [this](int i) { return Velnod2Ex[size_t(i)]->value().toString(); };
    const auto mostrada = [this](int i) { return Velnod2Ex[size_t(i)]->visualText(); };
    // Filled by position: fields 0 to 8 in index order, then the notes. The dates go in as the
    // text on display, the other fields as their values.
    const CamposTarea c{valor(0),    valor(1), mostrada(2), mostrada(3),
                        mostrada(4), valor(5), valor(6),    valor(7),
                        valor(8),    Text1->toPlainText()};
    // A task without a key starts from a blank version at every attempt, whatever an earlier one
    // left here.
    if (idTarea_ == 0)
        version_ = Tareas::Nueva();
    switch (Tareas::Guardar(expediente_.Variante(), version_, expediente_.IdExpediente(), expediente_.Cliente(), c)) {
    case Tareas::Resultado::SinDescripcion:
        // Nothing written: the detail keeps what was typed and its mark.
        ui::MsgBox(QStringLiteral("La tarea no se ha grabado: falta su descripción."), ui::vbInformation,
                   QStringLiteral("Aviso"), expediente_.Anfitrion().Ventana());
        return false;
    // False even after reading again, because the typed values were not stored. Command2Exp_Click
    // tells the two answers apart by the mark, which a successful CargarTarea clears.
    case Tareas::Resultado::Cambiada:
        if (PreguntarReleerRegistro(expediente_.Anfitrion().Ventana()))
            CargarTarea(idTarea_);
        return false;
    case Tareas::Resultado::Guardada:
        // A new task gets its key here. If it was stored under 57, idTarea_ goes from 0 to 57 and
        // the next save updates that task instead of adding a second one.
        idTarea_ = version_.Clave().toInteger();
        break;
    case Tareas::Resultado::NoExiste: break;
    }
    // Reached for a stored task and for one that is gone, as the tree is out of date in both
    // cases.
    expediente_.Refrescar();
    return true;
}

// A hidden panel counts as closed, so the window can call this before every return to its list
// without checking first.
bool DetalleTarea::Command2Exp_Click()
{
    if (!Visible())
        return true;
    if (expediente_.ExpedienteModificado()) {
        const ui::MsgBoxResult r =
            ui::MsgBox(QString::fromUtf8(expediente_.Variante().preguntaCerrarTarea), ui::vbYesNoCancel | ui::vbQuestion,
                       QStringLiteral("Guardar cambios"), expediente_.Anfitrion().Ventana());
        if (r == ui::vbCancel)
            return false;
        // A failed store keeps the panel open only while the mark is set. If the user chose to
        // read the task again, the mark is clear, nothing typed is left to lose, and the panel
        // closes.
        if (r == ui::vbYes && !GrabarExpeTarea() && expediente_.ExpedienteModificado())
            return false;
    }
    Cerrar();
    return true;
}

// Works on the node selected in the tree, not on the task open in the panel.
void DetalleTarea::EliminarTarea()
{
    const qint64 id = expediente_.TareaSeleccionada();
    if (id == 0)
        return;
    idTarea_ = id;
    // The read supplies the description for the question. A task already gone is not asked about;
    // the refresh below just drops it from the tree.
    if (const std::optional<Tarea> t = Tareas::Leer(id)) {
        if (ui::MsgBox(QStringLiteral("Va a eliminar la tarea \r") + t->descripcion, ui::vbYesNo | ui::vbInformation,
                       QStringLiteral("Borrar concepto reserva"), expediente_.Anfitrion().Ventana())
            == ui::vbYes)
            Tareas::Eliminar(id);
    }
    // This and the refresh run whatever the answer was.
    if (expediente_.Variante().listaTrasEliminarTarea)
        expediente_.Anfitrion().Controlador().MostrarPestana(ControladorRegistros::kPestanaLista);
    expediente_.Refrescar();
}

void DetalleTarea::Command1Exp_Click()
{
    EleccionBuscador eleccion;
    // Must stay modal: the search window is given a pointer to the local `eleccion`, which is gone
    // once this method returns.
    AbrirVentanaComo<VentanaBuscador>(kFrmBuscador, Apertura::Modal, expediente_.Anfitrion().Ventana(),
                                      [&eleccion](VentanaBuscador &b) {
                                          b.setTag(kEmpleados);
                                          b.setEleccion(&eleccion);
                                      });
    // No text means nothing was chosen, and the name already in the field stays.
    if (eleccion.texto.isEmpty())
        return;
    // A longer name than the field holds is refused, never cut.
    const qsizetype largo = text::trim(eleccion.texto).size();
    // Surrounding blanks are not counted. With a length() of 55, a name of 55 characters passes
    // and one of 56 is refused.
    if (largo > Velnod2Ex[7]->length()) {
        ui::MsgBox(QStringLiteral("El nombre «%1» tiene %2 caracteres y en «Encargado tarea» caben %3. Acórtelo en "
                                  "la tabla de empleados o escriba el encargado a mano.")
                       .arg(text::trim(eleccion.texto))
                       .arg(largo)
                       .arg(Velnod2Ex[7]->length()),
                   ui::vbInformation, QStringLiteral("Aviso"), expediente_.Anfitrion().Ventana());
        return;
    }
    PonerValor(Velnod2Ex[7], eleccion.texto);
}

void DetalleTarea::Velnod2Ex_Change(int indice)
{
    // Indices 2 to 4 are the dates. Both durations run from field 2, so one pass recomputes the
    // pair whichever date changed.
    if (indice >= 2 && indice <= 4) {
        const QString inicio = ValorCampo(Velnod2Ex[2]);
        if (const auto prevista = Tareas::DuracionPrevista(inicio, ValorCampo(Velnod2Ex[3])))
            Velnod2Ex[2]->setInfoText(*prevista);
        if (const auto real = Tareas::DuracionReal(inicio, ValorCampo(Velnod2Ex[4])))
            Velnod2Ex[3]->setInfoText(*real);
    }
    expediente_.MarcarModificado(true);
}

void DetalleTarea::Velnod2Ex_GotFocus(int indice)
{
    PonerCursor(Velnod2Ex[size_t(indice)], expediente_.Variante().cursorTarea);
}

} // namespace billing
