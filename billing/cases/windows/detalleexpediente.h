#pragma once
// The detail of one case file, as both case-file windows show it, built on the detail tab of
// the window's list/detail controller: the case-file data frame (`fraLista`: code,
// description, dates with their calendar buttons, provision of funds with the button of the
// payments on account, the account summary `tv_importes`, the caption `Label12`), the task
// tree `TreeView1` with its toolbar `Toolbar3`, and the task detail (DetalleTarea) over the
// tree. The window gives the variant of its column (varianteexpedientes.h), its client and
// its controller:
//
//   detalle = new DetalleExpediente(VentanaExpedientes::Cliente, *this, paginaDetalle, colocar);
//   g.vaciarDetalle = [this] { detalle->Vaciar(); };
//   g.llenarDetalle = [this](const QVariant &id) { if (!detalle->Mostrar(id.toInt())) ... };
//   g.guardarDetalle = [this](bool, const QVariant &) { return detalle->GrabarExpedienteOTarea(); };
//   g.antesDeVolverALista = [this] { detalle->Tarea().Command2Exp_Click(); };
//
// The case file on display is the detail's own (IdExpediente()); it is copied into the
// program-wide IdExpedienteActual whenever it changes, for the windows that read it there, and
// never read back from it, so another window changing that value moves nothing here. The same
// holds for the client: the window's own, never IdClienteActual. A window with a client shows
// the completion marks, the balance line, the dates and the provision of funds; one without
// (client 0: templates) shows none of them and stores no marks.
//
// The mark of unsaved changes (ExpedienteModificado) is the controller's "Grabar" mark. Every
// field change sets it, also a write from code; loading and saving clear it afterwards.
//
// Completion marks: every click in the tree (a box toggled, or a node clicked) stores the
// marks of all tasks once and derives the case file's from them; its own box is never read.
#include "billing/cases/expedientes.h"
#include "billing/cases/liquidacionexpediente.h"
#include "billing/cases/varianteexpedientes.h"
#include "billing/cases/windows/camposvelnod.h"

#include <QObject>
#include <QVariant>

#include <array>
#include <map>
#include <optional>

class QCalendarWidget;
class QFrame;
class QLabel;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace velnod {
class Velnod;
}

namespace billing {

class ControladorRegistros;
class DetalleTarea;

// What the window holding the detail gives it.
class AnfitrionExpedientes {
public:
    virtual ~AnfitrionExpedientes() = default;
    // Parent of the boxes the detail shows.
    virtual QWidget *Ventana() = 0;
    // The window's client: the case files it lists, stores and shows (0: generic ones).
    virtual qint32 ClienteExpedientes() const = 0;
    // The controller of the window's list and tabs.
    virtual ControladorRegistros &Controlador() = 0;
};

class DetalleExpediente : public QObject {
    Q_OBJECT
public:
    // The width in twips the detail's frames are designed for.
    static constexpr int AnchoDiseno = 11895;

    DetalleExpediente(VentanaExpedientes ventana, AnfitrionExpedientes &anfitrion, QWidget *pagina,
                      const Colocar &colocar);
    ~DetalleExpediente() override;

    const VarianteExpedientes &Variante() const { return variante_; }
    AnfitrionExpedientes &Anfitrion() const { return anfitrion_; }
    DetalleTarea &Tarea() const { return *tarea_; }
    // The case file on display; 0 while a new one is not stored.
    qint32 IdExpediente() const { return id_; }
    qint32 Cliente() const { return anfitrion_.ClienteExpedientes(); }
    bool ExpedienteModificado() const;
    void MarcarModificado(bool si);

    // The detail for a new case file: nothing on display, fields blank (the provision of
    // funds "0"), no tasks, caption "Expediente sin determinar"; a window without a client
    // hides the dates, the provision of funds and their buttons.
    void Vaciar();
    // Shows the stored case file `id`; false when it is gone, after telling the user.
    bool Mostrar(qint32 id);
    // Reloads the case file on display: header, fields shown or hidden, task tree, summary,
    // completion marks; the mark of changes cleared. False when it is gone (the user told).
    bool ActualizarListaeXPE();
    // ActualizarListaeXPE after a change made here; a case file gone meanwhile sends the
    // window back to its refilled list.
    void Refrescar();
    // Saves the task when the task detail is shown (and closes it), else the case file; then
    // refreshes, refills the window's list. The case file's key; nullopt when nothing was
    // saved: the task not stored (the task detail stays), the case file changed elsewhere,
    // or gone meanwhile (the user is told, the list tab shown and refilled).
    std::optional<QVariant> GrabarExpedienteOTarea();
    // GrabarExpeExpediente: the case file alone. A case file another workstation changed
    // since it was read is not written: the box offers to read it again (the detail then
    // shows it), else the detail keeps what was typed and its mark.
    Expedientes::Guardado GrabarExpeExpediente();
    // Drops what the detail holds unsaved and closes the task detail (the window asked).
    void Descartar();
    // Makes `id` the case file on display (a case file made elsewhere, shown next).
    void HacerActual(qint32 id) { ponerId(id); }

    // The tree: whether it shows completion marks, and whether the case file's is set.
    bool ConMarcas() const;
    bool ExpedienteAcabado() const;
    // The completion rule on the marks as they stand.
    void MarcarTareasAcabadas();
    // The task node selected (its Id); 0 for none or the case-file node.
    qint64 TareaSeleccionada() const;
    void Toolbar3_ButtonClick(const QString &clave);
    // The payments on account of the case file on display.
    void cmdAportaciones_Click();
    // The month calendar for the date field `indice`.
    void cmnCaledar_Click(int indice);

    // Controls, under the names the windows give them.
    QFrame *fraLista;
    QLabel *Label1_15; // " Datos del expediente"
    QLabel *Label12;   // "Expediente n/serie"; hidden in a variant without it
    // The case-file fields by index: 0 " Código", 1 " Descripción", 2 " Inicio",
    // 3 " Finalización", 4 " Provisiones de fondos", 9 " Fecha tope aviso" (others null).
    std::array<velnod::Velnod *, 10> Velnod1Ex{};
    std::map<int, QPushButton *> cmnCaledar; // "..." beside the date fields
    QPushButton *cmdAportaciones;
    QTreeWidget *tv_importes;
    QToolBar *Toolbar3;
    QTreeWidget *TreeView1;
    QCalendarWidget *MW1;
    int CampoFechaCalendario = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Velnod1Ex_GotFocus(int indice);
    void ponerId(qint32 id);
    void mostrarCampos(bool conCliente);
    CamposExpediente campos() const;
    void rotulo(const QString &texto);
    void MostrarLiquidacion(const LiquidacionExpediente &l);
    void llenarArbol(const Expediente &e);
    void TreeView1_Click();
    void abrirTarea();
    void MW1_DateClick(const QDate &fecha);

    const VarianteExpedientes &variante_;
    AnfitrionExpedientes &anfitrion_;
    DetalleTarea *tarea_ = nullptr;
    qint32 id_ = 0;
    VersionFila version_; // of the case file on display, as it was read
    bool rellenando_ = false;  // the tree is being built or its case-file mark set
    int marcas_ = 0;           // completion rules run
    int marcasAlPulsar_ = 0;   // ... when the mouse was last pressed in the tree
};

} // namespace billing
