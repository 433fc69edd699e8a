#pragma once
// The record-window frame is four pieces, each usable alone:
//   PicCabeza (piccabeza.h)              the header strip with title, subtitle, logo, line
//   PanelAcciones, PanelDetalles          the left panels: action labels, filter and count
//     (panelacciones.h), over AccionesPrograma (accionesprograma.h): labels by index with
//     the hover mark
//   ControladorRegistros (this file)     list, search, keys, tabs, deletion, saving
//   DisposicionRegistros                 the layout rules in twips
//     (disposicionregistros.h)
// A page whose commands are toolbar buttons gives the controller a BarraRegistro
// (mandosregistro.h) instead of the labels. billing/cases/windows/frmobligaciones.cpp is
// the model of a window built on all four.
//
// The list/detail controller of the record windows and of the client window's record pages:
// a list with a search box on the first tab, one record on the second, commands as action
// labels or toolbar buttons. It draws nothing; it drives the controls the window built and
// asks the window, through hooks, for what is the window's own: its records, its detail, its
// statements and its texts.
//
//   ControladorRegistros::Controles c{this, ListView1, TxtBusqueda, SSTab1, &panel->Acciones(),
//                                     detalles->lblFiltro, detalles->lblregistros, detalles->lblcadena};
//   GanchosRegistros g;
//   g.registros = [] { ... one FilaRegistro per stored record, in the window's order ... };
//   g.eliminar = [](const QVariant &clave) { BdPrincipal.execute("DELETE ... WHERE Id = ?", {clave}); };
//   g.vaciarDetalle = ...; g.llenarDetalle = ...; g.guardarDetalle = ...; g.preguntaGuardar = ...;
//   g.primerCampo = [this] { return txtObligacion; };
//   controlador = new ControladorRegistros(ConfiguracionDe(MarcoRegistros::Obligaciones), c, g, this);
//   connect(txtObligacion, &QLineEdit::textChanged, controlador, &ControladorRegistros::CampoCambiado);
//
// State: ModoNuevo (the detail holds a record not stored yet), IdRegistroActual (the key of
// the record on the detail tab) and the "Grabar" mark, which is the enabled state of the
// "Grabar" command: a field change enables it; loading, a new record, saving and every
// refill disable it.
//
// What the controller does (the windows' differences are the rows of ConfiguracionRegistros):
// - Window keys through a key-preview filter on the window and its children: F3 next match,
//   Esc closes the window, Insert or keypad "+" a new record, Delete or keypad "−" deletes
//   (each where the window has that key), F9 saves while "Grabar" is enabled; Enter and Esc
//   are taken before any shortcut (ShortcutOverride).
// - List keys: Enter opens the detail; Backspace and "+" do nothing; any other character
//   becomes the search box's whole text, caret after it.
// - Search box, filter kind: every change refills the list filtered by the text (trimmed, in
//   capitals); a lone "+" is cleared; Enter, Up and Down move to the list. Find kind: Enter
//   takes the text as TextoBuscado, empties the box and searches from the first row; nothing
//   filters. Either way the caret goes to the end on entry.
// - Filling: after every fill the first row is selected; the commands' availability follows
//   the stored records, not the rows the filter leaves.
// - Sorting: one direction for the whole list, reversed at every heading click and kept
//   across refills.
// - Deleting: one question for the selected rows, one hook call (one statement) per row.
// - Tab change: to the list, the save question while "Grabar" is enabled, then a refill that
//   reselects by position (a save that fails keeps the detail shown, with its mark); to the
//   detail, the selected key, an empty or loaded detail and the focus in its first field.
// - F3: the next row holding TextoBuscado through BuscarEnLista.
// Failures of the hooks (db::Error, or any other exception) are shown in an error box and
// stop the step.
#include "billing/widgets/listview.h"
#include "billing/widgets/mandosregistro.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace billing {

// The windows and pages built on the controller.
enum class MarcoRegistros {
    Obligaciones,         // FrmObligaciones, the obligations catalogue
    ExpedientesGenericos, // FrmExpedientes2, generic case files
    ObligacionesCliente,  // the client window's obligations page
    ExpedientesCliente,   // the client window's case-file page
    Conceptos,            // frmConceptos, the billing concepts catalogue
    Unidades,             // Frm_Unidades, the unit register
    UnidadesCliente,      // the client window's units page
};

// What differs between them: one row each (ConfiguracionDe).
struct ConfiguracionRegistros {
    enum class Busqueda { Filtro, Buscar };         // filter while typing / find with Enter
    enum class Cuenta { FilasListadas, RegistrosGuardados };
    enum class Insertar { NuevoVacio, Nuevo };      // Insert / keypad "+": see Tecla_Insertar

    Busqueda busqueda;
    Cuenta cuenta;
    // The count label: without rows, and with rows ("%1" the count).
    const char *cuentaSinFilas;
    const char *cuentaConFilas;
    bool modificarLimpiaNuevo;    // "Modificar" clears ModoNuevo
    bool modificarSoloConFilas;   // "Modificar" acts only while the list has rows
    bool eliminarSoloConSeleccion; // "Eliminar" with no selected row does nothing at all
    bool eliminarVuelveALista;    // after a deletion the list tab is shown
    bool focoListaTrasEliminar;   // ... and the list gets the focus
    bool teclaSuprimir;           // Delete / keypad "−" delete while "Eliminar" is enabled
    Insertar insertar;
    bool escCierra;               // Esc closes the window
    bool enterAbreDetalle;        // Enter in the list acts as a double click
    bool teclaABusqueda;          // a character typed in the list goes to the search box
    bool guardarVuelveALista;     // a save shows the list tab
    bool salirSoloConFilas;       // "Salir" is disabled while nothing is stored
    int iconoPregunta;            // icon of the save question (ui::vbQuestion ...)
    int iconoEliminar;            // icon of the deletion question
    int anchoMinimo, altoMinimo;  // twips; 0: none
    int margenLogo;               // twips from the header's right end to the logo
    bool teclasDelAnfitrion;      // the host window's key table runs the window keys (the
                                  // controller previews only the list's and search box's)
    bool detalleExigeSeleccion;   // the detail tab opens only on a selected row or a new
                                  // record; otherwise the list stays shown
    bool teclaF3;                 // F3 finds the next match
    bool teclaInsert;             // Insert acts as keypad "+"
    bool seleccionMultiple;       // several rows can be selected (and deleted at once)
    bool eliminarLimpiaBusqueda;  // a deletion empties the search box
    const char *textoFiltro;      // lblFiltro's text before the search text
    int margenAltoLista;          // twips: list height = tab height − this
    int margenArribaBusqueda;     // twips: search box top = tab height − this
    bool ordenarPorCabecera = true;   // a heading click sorts the list
    bool estirarSegundaColumna = true; // the layout widens the list's second column
};

const ConfiguracionRegistros &ConfiguracionDe(MarcoRegistros marco);

// One stored record as the list shows it.
struct FilaRegistro {
    QString texto;            // the row text (first column)
    QStringList subelementos; // the other columns
    QVariant clave;           // the record's key (the row's tag)
    // The texts the filter looks in, already as the window compares them (the description
    // trimmed and in capitals, the key as shown ...).
    QStringList textosFiltro;
    // The row's text colour (the row text and its second column); invalid: the list's own.
    QColor color;
    // False: a stored record this list never shows (another client's), which still counts
    // for the commands' availability.
    bool listar = true;
};

// The question before a deletion and its title.
struct PreguntaEliminar {
    QString texto;
    QString titulo;
};

// The window's part.
struct GanchosRegistros {
    // The stored records, in the window's order.
    std::function<std::vector<FilaRegistro>()> registros;
    // Deletes one record: one statement, its key bound.
    std::function<void(const QVariant &clave)> eliminar;
    // Empties the detail for a new record and sets its caption.
    std::function<void()> vaciarDetalle;
    // Optional: the same when the detail tab is shown in new mode (vaciarDetalle without it).
    std::function<void()> vaciarDetalleAlEntrar;
    // Loads the record of `clave` into the detail (reporting a record that is gone).
    std::function<void(const QVariant &clave)> llenarDetalle;
    // Stores the detail: a new record (`nuevo`) or the one of `clave`. The stored record's
    // key, or nullopt when the window refused (and said why); nothing is stored then.
    std::function<std::optional<QVariant>(bool nuevo, const QVariant &clave)> guardarDetalle;
    // The save question when the list tab is shown with "Grabar" enabled; without it the
    // changes are dropped without a question.
    std::function<QString(const QVariant &clave)> preguntaGuardar;
    // Optional: the question before deleting the selected rows, or nullopt when there is
    // nothing to delete (no question, nothing deleted). Without it: "¿Desea eliminar los
    // registros seleccionados?" under the application's title.
    std::function<std::optional<PreguntaEliminar>(const std::vector<QVariant> &claves)> preguntaEliminar;
    // The detail field that gets the focus.
    std::function<QWidget *()> primerCampo;
    // Optional: runs before the list tab's question (a panel to close first).
    std::function<void()> antesDeVolverALista;
    // Optional: told whenever "Grabar" is enabled or disabled (a host's own save button).
    std::function<void(bool)> grabarHabilitado;
};

class ControladorRegistros : public QObject {
    Q_OBJECT
public:
    // The controls of the frame, built by the window. `busqueda` and the labels may be null.
    struct Controles {
        QWidget *ventana = nullptr;   // key preview; Esc closes it
        ListView *lista = nullptr;
        QLineEdit *busqueda = nullptr;
        QTabWidget *pestanas = nullptr; // tab 0 the list, tab 1 the detail
        MandosRegistro *mandos = nullptr;
        QLabel *lblFiltro = nullptr;
        QLabel *lblCuenta = nullptr;  // lblregistros, or the page's heading
        QLabel *lblcadena = nullptr;  // status of the next-match search
    };

    static constexpr int kPestanaLista = 0;
    static constexpr int kPestanaDetalle = 1;

    ControladorRegistros(const ConfiguracionRegistros &configuracion, Controles controles,
                         GanchosRegistros ganchos, QObject *parent = nullptr);

    const ConfiguracionRegistros &Configuracion() const { return config_; }

    bool ModoNuevo = false;
    QVariant IdRegistroActual = 0;
    bool Grabar() const;               // the "Grabar" mark
    void HabilitarGrabar(bool si);

    // The frame's procedures.
    void Nuevo();
    void Modificar();
    void LlenarLista();
    void GuardarRegistro();
    void EliminarSeleccionados();
    void BuscarSiguiente();
    // Insert / keypad "+".
    void Tecla_Insertar();
    // Shows a tab (as a click on it would).
    void MostrarPestana(int pestana);
    // Drops the detail's edits without a question and shows the list tab (which refills the
    // list when another tab was shown): the host window has asked about them already.
    void Descartar();
    // Called by llenarDetalle while the detail tab is being shown: the record cannot be
    // shown (it is gone), so the list tab is shown again once the hook returns.
    void RechazarDetalle() { rechazado_ = true; }
    // The list's double click (and Enter in it).
    void ListView1_DblClick();
    void ListView1_ColumnClick(int columna);

public slots:
    // A command of the labels or the toolbar.
    void Ejecutar(billing::AccionRegistro accion);
    void EjecutarIndice(int indice) { Ejecutar(AccionRegistro(indice)); }
    // A detail field changed: "Grabar" becomes available.
    void CampoCambiado();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SSTab1_Click(int nueva);
    void TxtBusqueda_Change();
    bool teclaVentana(QKeyEvent *tecla);
    bool teclaLista(QKeyEvent *tecla);
    bool teclaBusqueda(QKeyEvent *tecla);
    void habilitar(AccionRegistro accion, bool si);
    bool alFallar(const std::function<void()> &paso);

    ConfiguracionRegistros config_;
    Controles c_;
    GanchosRegistros g_;
    int pestana_ = kPestanaLista;
    bool ordenado_ = false;
    bool rechazado_ = false;
    Qt::SortOrder orden_ = Qt::DescendingOrder; // the first click sorts ascending
};

} // namespace billing
