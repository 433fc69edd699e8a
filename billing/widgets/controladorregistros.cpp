/*
 * Runs a record window of two tabs, a list and a detail, from one row of settings and a set of
 * hooks that do the data work. Commands, keys and double clicks often do no more than switch tabs:
 * the switch runs SSTab1_Click, which offers to save, refills the list or fills the detail.
 * ModoNuevo and the save mark must therefore be right before the tab changes. The save mark is the
 * enabled state of the Grabar command itself, read by Grabar() and set by HabilitarGrabar().
 */
#include "billing/widgets/controladorregistros.h"

#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/listfill.h"
#include "platform/db/error.h"
#include "platform/text/strings.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/keypreview.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QSignalBlocker>
#include <QTimer>

namespace billing {

namespace {

using C = ConfiguracionRegistros;

const char *const kFiltrado = "Filtrado por:\n";

// One row per window or page.
// clang-format off
const C kConfiguraciones[] = {
    // Obligaciones
    {C::Busqueda::Filtro, C::Cuenta::FilasListadas, "%1 registros.", "%1 registros.",
     /*modificarLimpiaNuevo*/ true, /*modificarSoloConFilas*/ false,
     /*eliminarSoloConSeleccion*/ false, /*eliminarVuelveALista*/ true, /*focoListaTrasEliminar*/ false,
     /*teclaSuprimir*/ false, C::Insertar::NuevoVacio, /*escCierra*/ true,
     /*enterAbreDetalle*/ true, /*teclaABusqueda*/ true, /*guardarVuelveALista*/ true,
     /*salirSoloConFilas*/ false, ui::vbQuestion, ui::vbQuestion, 8940, 5280, 400,
     /*teclasDelAnfitrion*/ false, /*detalleExigeSeleccion*/ false,
     /*teclaF3*/ true, /*teclaInsert*/ true, /*seleccionMultiple*/ true, /*eliminarLimpiaBusqueda*/ false,
     kFiltrado, 1550, 1400},
    // ExpedientesGenericos
    {C::Busqueda::Filtro, C::Cuenta::RegistrosGuardados, "%1 registros.", "%1 registros.",
     false, false, true, true, true, true, C::Insertar::Nuevo, true, true, true, /*guardarVuelveALista*/ false, false,
     ui::vbInformation, ui::vbInformation, 11250, 8550, 1400, false, true, true, true, true, false, kFiltrado, 1550, 1400},
    // ObligacionesCliente
    {C::Busqueda::Buscar, C::Cuenta::FilasListadas, " Relación de obligaciones",
     " Relación de obligaciones (%1)", true, true, true, false, false, true, C::Insertar::NuevoVacio,
     false, false, false, false, true, ui::vbQuestion, ui::vbQuestion, 0, 0, 400, false, false, true, true, true,
     false, kFiltrado, 1550, 1400},
    // ExpedientesCliente
    {C::Busqueda::Buscar, C::Cuenta::FilasListadas, " Lista de expedientes",
     " Lista de expedientes (%1)", false, false, true, true, true, false, C::Insertar::Nuevo,
     false, false, false, false, false, ui::vbInformation, ui::vbInformation, 0, 0, 400, true, true, true, true,
     true, false, kFiltrado, 1550, 1400},
    // Conceptos
    {C::Busqueda::Filtro, C::Cuenta::FilasListadas, "%1 conceptos en la lista.", "%1 conceptos en la lista.",
     /*modificarLimpiaNuevo*/ true, /*modificarSoloConFilas*/ true,
     /*eliminarSoloConSeleccion*/ true, /*eliminarVuelveALista*/ true, /*focoListaTrasEliminar*/ false,
     /*teclaSuprimir*/ false, C::Insertar::Nuevo, /*escCierra*/ true,
     /*enterAbreDetalle*/ true, /*teclaABusqueda*/ true, /*guardarVuelveALista*/ true,
     /*salirSoloConFilas*/ false, ui::vbQuestion, ui::vbInformation, 8940, 5115, 1400,
     /*teclasDelAnfitrion*/ false, /*detalleExigeSeleccion*/ false,
     /*teclaF3*/ false, /*teclaInsert*/ false, /*seleccionMultiple*/ false, /*eliminarLimpiaBusqueda*/ true,
     "Fitrado por:\n", 830, 680},
    // Unidades
    {C::Busqueda::Filtro, C::Cuenta::FilasListadas, "%1 registros en la lista.", "%1 registros en la lista.",
     /*modificarLimpiaNuevo*/ true, /*modificarSoloConFilas*/ false,
     /*eliminarSoloConSeleccion*/ true, /*eliminarVuelveALista*/ true, /*focoListaTrasEliminar*/ false,
     /*teclaSuprimir*/ false, C::Insertar::Nuevo, /*escCierra*/ true,
     /*enterAbreDetalle*/ true, /*teclaABusqueda*/ true, /*guardarVuelveALista*/ true,
     /*salirSoloConFilas*/ false, ui::vbQuestion, ui::vbInformation, 8940, 5115, 400,
     /*teclasDelAnfitrion*/ false, /*detalleExigeSeleccion*/ false,
     /*teclaF3*/ false, /*teclaInsert*/ false, /*seleccionMultiple*/ false, /*eliminarLimpiaBusqueda*/ true,
     "Fitrado por:\n", 830, 680, /*ordenarPorCabecera*/ false, /*estirarSegundaColumna*/ false},
    // UnidadesCliente: as the register, with the client window's keys and "GRABAR"
    {C::Busqueda::Filtro, C::Cuenta::FilasListadas, "", "",
     true, false, true, true, false, false, C::Insertar::Nuevo, /*escCierra*/ false,
     true, true, true, false, ui::vbQuestion, ui::vbInformation, 0, 0, 400,
     /*teclasDelAnfitrion*/ true, false, false, false, false, true,
     "", 830, 680, false, false},
};
// clang-format on

} // namespace

// The enum value is the index into the table, so its rows must stand in the order of
// MarcoRegistros. The table is static, so the reference stays valid.
const ConfiguracionRegistros &ConfiguracionDe(MarcoRegistros marco)
{
    return kConfiguraciones[int(marco)];
}

ControladorRegistros::ControladorRegistros(const ConfiguracionRegistros &configuracion,
                                           Controles controles, GanchosRegistros ganchos,
                                           QObject *parent)
    : QObject(parent), config_(configuracion), c_(controles), g_(std::move(ganchos))
{
    c_.lista->setSelectionMode(config_.seleccionMultiple ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::SingleSelection);
    connect(c_.lista, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    connect(c_.lista, &ListView::columnClicked, this, &ControladorRegistros::ListView1_ColumnClick);
    connect(c_.pestanas, &QTabWidget::currentChanged, this, &ControladorRegistros::SSTab1_Click);
    // The tab shown at the start raises no currentChanged, so its index is read here and
    // SSTab1_Click does not run for it.
    pestana_ = c_.pestanas->currentIndex();
    // Only a filtering box refills the list as its text changes; with Busqueda::Buscar the text is
    // used when Enter is pressed, in teclaBusqueda.
    if (c_.busqueda && config_.busqueda == C::Busqueda::Filtro)
        connect(c_.busqueda, &QLineEdit::textChanged, this, &ControladorRegistros::TxtBusqueda_Change);
    // Key preview: the window sees the keys of its controls before they do.
    ui::installKeyPreview(c_.ventana, this);
}

// There is no separate flag for unsaved changes: whoever enables or disables this command also
// changes what SSTab1_Click and F9 do.
bool ControladorRegistros::Grabar() const { return c_.mandos->habilitada(AccionRegistro::Grabar); }

// Changes to the save mark go through here rather than through habilitar(), so that the
// grabarHabilitado hook hears of them.
void ControladorRegistros::HabilitarGrabar(bool si)
{
    habilitar(AccionRegistro::Grabar, si);
    if (g_.grabarHabilitado)
        g_.grabarHabilitado(si);
}

void ControladorRegistros::habilitar(AccionRegistro accion, bool si)
{
    c_.mandos->habilitar(accion, si);
}

// Callers take false to mean that the step did not complete, and then leave, stop their loop or
// keep the state they had.
bool ControladorRegistros::alFallar(const std::function<void()> &paso) { return EjecutarEnVentana(nullptr, paso); }

void ControladorRegistros::CampoCambiado() { HabilitarGrabar(true); }

void ControladorRegistros::Ejecutar(AccionRegistro accion)
{
    switch (accion) {
    case AccionRegistro::Nuevo: Nuevo(); break;
    case AccionRegistro::Modificar: Modificar(); break;
    case AccionRegistro::Eliminar: EliminarSeleccionados(); break;
    case AccionRegistro::Grabar: GuardarRegistro(); break;
    case AccionRegistro::Salir: c_.ventana->close(); break;
    }
}

void ControladorRegistros::MostrarPestana(int pestana)
{
    c_.pestanas->setCurrentIndex(pestana); // a change runs SSTab1_Click
}

// The mark is cleared before the tab changes, otherwise SSTab1_Click would ask whether to save
// what is being discarded. If the list is already in front, no change is raised and it is not
// refilled.
void ControladorRegistros::Descartar()
{
    HabilitarGrabar(false);
    ModoNuevo = false;
    MostrarPestana(kPestanaLista);
}

// ModoNuevo is set before the tab changes because SSTab1_Click reads it to choose between emptying
// the detail and filling it from the selected row. The emptying here is still needed when the
// detail is already in front, since no tab change follows then.
void ControladorRegistros::Nuevo()
{
    g_.vaciarDetalle();
    ModoNuevo = true;
    // LlenarLista disables this tab when there are no records, and the first record has to be
    // entered through it.
    c_.pestanas->setTabEnabled(kPestanaDetalle, true);
    MostrarPestana(kPestanaDetalle);
    // This comes after the emptying and the tab change, which can leave the save mark set.
    HabilitarGrabar(false);
    if (QWidget *campo = g_.primerCampo())
        campo->setFocus();
}

void ControladorRegistros::Tecla_Insertar()
{
    if (config_.insertar == C::Insertar::Nuevo) {
        Nuevo();
        return;
    }
    // Unlike Nuevo, "Grabar" stays as the emptying of the detail left it.
    ModoNuevo = true;
    g_.vaciarDetalle();
    c_.pestanas->setTabEnabled(kPestanaDetalle, true);
    MostrarPestana(kPestanaDetalle);
}

// The record to edit is not chosen here: SSTab1_Click takes it from the list's selected row when
// the tab changes.
void ControladorRegistros::Modificar()
{
    if (config_.modificarSoloConFilas && c_.lista->rows() == 0)
        return;
    if (config_.modificarLimpiaNuevo)
        ModoNuevo = false;
    MostrarPestana(kPestanaDetalle);
}

// Rebuilds the list from the records the hook returns, applying the filter, and then resets the
// commands, the count and the selection. It also clears the save mark, so unsaved changes must be
// dealt with before the call.
void ControladorRegistros::LlenarLista()
{
    std::vector<FilaRegistro> registros;
    // The records are read before the old rows are cleared, so a failed read leaves the list as it
    // was.
    if (!alFallar([&] { registros = g_.registros(); }))
        return;
    c_.lista->clearRows();
    // The filter is trimmed and put in upper case, but textosFiltro is compared as it comes, so
    // the hook must supply upper-case texts: " ab " becomes "AB" and matches "CABLE", not "Cable".
    const QString filtro = c_.busqueda && config_.busqueda == C::Busqueda::Filtro
        ? text::upper(text::trim(c_.busqueda->text()))
        : QString();
    const bool hay = !registros.empty();
    if (hay) {
        c_.pestanas->setTabEnabled(kPestanaDetalle, true);
        QList<QTreeWidgetItem *> filas;
        for (const FilaRegistro &r : registros) {
            bool tomada = filtro.isEmpty();
            if (tomada) {
                if (c_.lblFiltro)
                    c_.lblFiltro->clear();
            } else {
                for (const QString &t : r.textosFiltro)
                    tomada = tomada || t.contains(filtro);
                if (c_.lblFiltro)
                    c_.lblFiltro->setText(QString::fromUtf8(config_.textoFiltro) + filtro);
            }
            // A record with listar false gets no row, yet it still counts as stored for the
            // commands and for Cuenta::RegistrosGuardados.
            if (!tomada || !r.listar)
                continue;
            QTreeWidgetItem *fila = c_.lista->makeRow(r.texto, r.subelementos, r.clave);
            if (r.color.isValid()) {
                // The colour is applied to the first two columns only.
                fila->setForeground(0, r.color);
                fila->setForeground(1, r.color);
            }
            filas.append(fila);
        }
        c_.lista->addRows(filas);
    } else {
        c_.pestanas->setTabEnabled(kPestanaDetalle, false);
    }
    // Availability follows the stored records, not the rows the filter leaves.
    habilitar(AccionRegistro::Nuevo, true);
    habilitar(AccionRegistro::Modificar, hay);
    habilitar(AccionRegistro::Eliminar, hay);
    habilitar(AccionRegistro::Salir, hay || !config_.salirSoloConFilas);
    HabilitarGrabar(false);
    if (c_.lblCuenta) {
        // With 12 records stored and 3 rows left by the filter, FilasListadas shows 3 and
        // RegistrosGuardados shows 12. At 0 the other text is used, which may have no "%1" and is
        // then shown as it is.
        const int n = config_.cuenta == C::Cuenta::FilasListadas ? c_.lista->rows() : int(registros.size());
        const QString formato = QString::fromUtf8(n > 0 ? config_.cuentaConFilas : config_.cuentaSinFilas);
        c_.lblCuenta->setText(formato.contains(QLatin1String("%1")) ? formato.arg(n) : formato);
    }
    // Rows count from 1. A caller that wants another row selected must note it before this call
    // and select it afterwards, as SSTab1_Click does.
    if (c_.lista->rows() > 0)
        c_.lista->selectRow(1);
}

// Saves the detail through the hook. A failed step and an empty result both leave the save mark
// set and ModoNuevo untouched; since nothing is returned, callers test Grabar() to learn the
// outcome.
void ControladorRegistros::GuardarRegistro()
{
    std::optional<QVariant> guardado;
    if (!alFallar([&] { guardado = g_.guardarDetalle(ModoNuevo, IdRegistroActual); }) || !guardado)
        return;
    IdRegistroActual = *guardado;
    // The mark goes off before the tab changes, or SSTab1_Click would ask to save the record just
    // stored.
    HabilitarGrabar(false);
    if (config_.guardarVuelveALista)
        MostrarPestana(kPestanaLista);
    // The tab change clears the flag too, but it does not happen when guardarVuelveALista is off
    // or the list tab is already current, as when SSTab1_Click calls this method.
    ModoNuevo = false;
}

// Deletes the selected records after a confirmation. Without a selection, and when
// eliminarSoloConSeleccion is off, nothing is asked or deleted, but the return to the list and the
// refill still take place.
void ControladorRegistros::EliminarSeleccionados()
{
    if (c_.lista->rows() == 0)
        return;
    std::vector<QVariant> claves;
    for (int i = 1; i <= c_.lista->rows(); ++i)
        if (c_.lista->row(i)->isSelected())
            claves.push_back(c_.lista->tag(i));
    if (claves.empty() && config_.eliminarSoloConSeleccion)
        return;
    std::optional<PreguntaEliminar> pregunta;
    if (!claves.empty()) {
        // If the hook fails, pregunta stays empty, so no question is shown and nothing is deleted.
        if (g_.preguntaEliminar)
            alFallar([&] { pregunta = g_.preguntaEliminar(claves); });
        else
            pregunta = PreguntaEliminar{QStringLiteral("¿Desea eliminar los registros seleccionados?"), {}};
    }
    if (pregunta && ui::MsgBox(pregunta->texto, ui::vbYesNo | config_.iconoEliminar, pregunta->titulo) == ui::vbYes) {
        // The first failure ends the loop and the remaining keys are not tried; the refill below
        // then reads the records again.
        for (const QVariant &clave : claves)
            if (!alFallar([&] { g_.eliminar(clave); }))
                break;
    }
    if (config_.eliminarVuelveALista)
        MostrarPestana(kPestanaLista);
    // In filter mode, clearing a box that holds text already refills the list through
    // TxtBusqueda_Change. The LlenarLista below is still needed when the box was empty, because no
    // change is raised then.
    if (config_.eliminarLimpiaBusqueda && c_.busqueda)
        c_.busqueda->clear();
    LlenarLista();
    if (config_.focoListaTrasEliminar)
        c_.lista->setFocus();
}

// Looks for TextoBuscado, which teclaBusqueda stores, and moves the selection to the row found.
// The text is kept between calls, so each F3 repeats the same search.
void ControladorRegistros::BuscarSiguiente()
{
    const int fila = BuscarEnLista(c_.lista, TextoBuscado, false);
    if (fila < 0) {
        // Rows count from 1, so 0 names none of them; teclaBusqueda puts the list in this same
        // state before a new search.
        c_.lista->selectRow(0);
        if (c_.lblcadena)
            c_.lblcadena->clear();
        return;
    }
    // EliminarSeleccionados takes every selected row, so the earlier selection is dropped and the
    // match alone is selected.
    c_.lista->clearSelection();
    c_.lista->selectRow(fila);
    if (c_.lblcadena)
        c_.lblcadena->setText(QStringLiteral("Pulse F3 para siguiente resultado"));
}

void ControladorRegistros::ListView1_DblClick()
{
    if (c_.lista->rows() > 0)
        MostrarPestana(kPestanaDetalle);
}

void ControladorRegistros::ListView1_ColumnClick(int columna)
{
    if (!config_.ordenarPorCabecera)
        return;
    // One direction for the whole list, reversed at every click, whichever the column.
    orden_ = orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    c_.lista->setSortOrder(orden_);
    c_.lista->setSortKey(columna);
    c_.lista->setSorted(true);
}

// Runs once the tabs have already changed, so a change can only be refused by setting the former
// index again. That is done with the tabs' signals blocked, otherwise this method would run again
// for its own correction.
void ControladorRegistros::SSTab1_Click(int nueva)
{
    pestana_ = nueva;
    if (nueva == kPestanaLista) {
        // The hook runs before Grabar() is tested, so whatever it does to the save mark still
        // counts for the question.
        if (g_.antesDeVolverALista)
            g_.antesDeVolverALista();
        // A new record answered Yes is stored as new: the flag is cleared after the save.
        if (Grabar() && g_.preguntaGuardar
            && ui::MsgBox(g_.preguntaGuardar(IdRegistroActual), ui::vbYesNo | config_.iconoPregunta)
                   == ui::vbYes) {
            GuardarRegistro();
            // A mark that is still set means the save did not go through.
            if (Grabar()) {
                // Not saved: the detail stays shown with what was typed and its mark.
                const QSignalBlocker bloqueo(c_.pestanas);
                c_.pestanas->setCurrentIndex(kPestanaDetalle);
                pestana_ = kPestanaDetalle;
                return;
            }
        }
        // Answering No also arrives here: the new record is given up, and LlenarLista clears the
        // mark left by the typed changes.
        ModoNuevo = false;
        // From here on a failing step is skipped and the next one runs.
        const int posicion = c_.lista->selectedRow();
        LlenarLista();
        c_.lista->setFocus();
        // Undoes the selection LlenarLista made, so that with position 4 row 1 does not stay
        // selected beside row 4. If the noted row no longer exists, the list ends with no row
        // selected.
        if (QTreeWidgetItem *primera = c_.lista->row(1))
            primera->setSelected(false);
        if (c_.lista->row(posicion))
            c_.lista->selectRow(posicion);
        return;
    }
    const int fila = c_.lista->selectedRow();
    // A new record needs no selected row, so ModoNuevo passes this test.
    if (config_.detalleExigeSeleccion && fila == 0 && !ModoNuevo) {
        // No record to show: the list stays, as it was.
        const QSignalBlocker bloqueo(c_.pestanas);
        c_.pestanas->setCurrentIndex(kPestanaLista);
        pestana_ = kPestanaLista;
        return;
    }
    // The key is taken from the selected row even for a new record, so it does not show that the
    // record is new; guardarDetalle gets ModoNuevo for that. With no row selected the key is 0.
    IdRegistroActual = fila > 0 ? c_.lista->tag(fila) : QVariant(0);
    // Reset before the detail is filled, so that only a refusal raised during this filling is
    // acted on below.
    rechazado_ = false;
    if (ModoNuevo)
        (g_.vaciarDetalleAlEntrar ? g_.vaciarDetalleAlEntrar : g_.vaciarDetalle)();
    else
        alFallar([&] { g_.llenarDetalle(IdRegistroActual); });
    if (rechazado_) {
        rechazado_ = false;
        // The mark is cleared first because the return to the list runs this method again, nested
        // in this call, and it would otherwise ask to save a record that was never shown.
        HabilitarGrabar(false);
        MostrarPestana(kPestanaLista);
        return;
    }
    if (QWidget *campo = g_.primerCampo())
        campo->setFocus();
}

void ControladorRegistros::TxtBusqueda_Change()
{
    // Only a text that is exactly "+" is dropped; "A+" filters as typed.
    if (c_.busqueda->text() == QLatin1String("+")) {
        c_.busqueda->clear(); // that change refills the list
        return;
    }
    LlenarLista();
}

// Handles the keys that work wherever the focus is. True means the key was used and goes no
// further; false lets it continue to the list's or the search box's handling and then to the
// control itself.
bool ControladorRegistros::teclaVentana(QKeyEvent *tecla)
{
    // The host window handles these keys itself in this configuration, so none is taken here, not
    // even F9.
    if (config_.teclasDelAnfitrion)
        return false;
    switch (ui::windowsKeyCode(tecla)) {
    case ui::vbKeyF1 + 2: // F3
        if (!config_.teclaF3)
            return false;
        BuscarSiguiente();
        return true;
    case ui::vbKeyEscape:
        if (!config_.escCierra)
            return false;
        c_.ventana->close();
        return true;
    case ui::vbKeyInsert:
        if (!config_.teclaInsert)
            return false;
        Tecla_Insertar();
        return true;
    case ui::vbKeyAdd:
        // Unlike the Insert key, this one does not depend on teclaInsert.
        Tecla_Insertar();
        return true;
    case ui::vbKeyDelete:
    case ui::vbKeySubtract:
        // The command's own state is tested as well, so the keys cannot delete while the Eliminar
        // command is disabled. When they are not taken, the focused control receives them.
        if (!config_.teclaSuprimir || !c_.mandos->habilitada(AccionRegistro::Eliminar))
            return false;
        EliminarSeleccionados();
        return true;
    case ui::vbKeyF1 + 8: // F9
        // With nothing to save, F9 is passed on instead of being swallowed.
        if (!Grabar())
            return false;
        GuardarRegistro();
        return true;
    default:
        return false;
    }
}

// Handles the keys typed on the list: Enter opens the detail, and a printable character starts a
// search in the box.
bool ControladorRegistros::teclaLista(QKeyEvent *tecla)
{
    const QString texto = tecla->text();
    if (texto.isEmpty())
        return false;
    const QChar c = texto.at(0);
    if (c == u'\r' || c == u'\n') {
        if (config_.enterAbreDetalle)
            ListView1_DblClick();
        // Enter is consumed only when it opens the detail; otherwise the list gets it.
        return config_.enterAbreDetalle;
    }
    // Swallowed, so that neither Backspace nor "+" becomes a search text.
    if (c == u'\b' || c == u'+')
        return true;
    // Characters below the space are control characters, such as Tab (9), and stay with the list.
    if (!config_.teclaABusqueda || !c_.busqueda || c < u' ')
        return false;
    // The character becomes the search box's whole text, the caret after it.
    c_.busqueda->setFocus();
    // In filter mode this change refills the list at once: typing "m" while the box holds "ab"
    // leaves the rows that match "M".
    c_.busqueda->setText(texto);
    c_.busqueda->setCursorPosition(int(texto.size()));
    return true;
}

// With a filter, Enter, Up and Down move from the box to the list. With a search, only Enter is
// handled, and it looks for the text typed.
bool ControladorRegistros::teclaBusqueda(QKeyEvent *tecla)
{
    const int k = tecla->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (config_.busqueda == C::Busqueda::Filtro) {
        if (!enter && k != Qt::Key_Up && k != Qt::Key_Down)
            return false;
        // With no rows the focus stays in the box, so the filter can be corrected; the key is
        // consumed all the same.
        if (c_.lista->rows() > 0)
            c_.lista->setFocus();
        return true;
    }
    if (!enter)
        return false;
    if (!c_.busqueda->text().isEmpty()) {
        // The search starts at the first row; the list is not filtered.
        c_.lista->selectRow(0);
        // The text is copied before the box is cleared, because BuscarSiguiente and later F3
        // presses work from TextoBuscado.
        TextoBuscado = c_.busqueda->text();
        c_.busqueda->clear();
        BuscarSiguiente();
        c_.lista->setFocus();
    }
    return true;
}

// Offers each key press first to the window's keys, then to those of the list or the search box,
// whichever is being watched; the first that takes it ends the event.
bool ControladorRegistros::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Enter and Esc are the window's, not a default button's or a shortcut's.
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
            event->accept();
        break;
    }
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (teclaVentana(tecla))
            return true;
        if (watched == c_.lista && teclaLista(tecla))
            return true;
        if (c_.busqueda && watched == c_.busqueda && teclaBusqueda(tecla))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (c_.busqueda && watched == c_.busqueda) {
            // The caret goes to the end of the text (after the box's own selection on Tab).
            QTimer::singleShot(0, c_.busqueda, [b = c_.busqueda] {
                b->deselect();
                b->end(false);
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace billing
