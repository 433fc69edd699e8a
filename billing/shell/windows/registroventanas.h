#pragma once
// The windows and procedures that the main window reaches by name ("FrmClientes",
// "frmOpciones", "mnu_mover_albaranes_pdtes" ...). Each subsystem registers its windows once,
// at program start, before the main window is created; a menu command or toolbar button whose
// window or procedure is not registered stays disabled. The names are the constants of
// nombresventanas.h.
//
//   billing::RegistrarVentana(kFrmRemesas, [](QWidget *padre) { return new FrmRemesas(padre); });
//   billing::RegistrarProcedimiento(kMoverAlbaranesPendientes, &MoverAlbaranesPendientes);
//
// A window has at most one shared instance at a time: it is created by the first command that
// needs it and lives until the window is destroyed (a window that should start afresh at every
// opening sets Qt::WA_DeleteOnClose, which destroys it when it closes). Windows opened without
// waiting are child windows of the main window's frame, placed inside its client area: moved
// there, and shrunk to it where their own size does not fit (never below their minimum size,
// where the frame's scroll bars take over).
//
// What a window offers other windows is an interface it implements (interfacesventanas.h),
// reached by the window's name:
//
//   if (auto *facturas = billing::VentanaComo<VentanaFacturasEmitidas>(kFrmFacturasEmitidas))
//       facturas->quitar_filtro();
//   billing::AbrirVentanaComo<VentanaListaFacturas>(kFrmListaFacturas, Apertura::Modal, this,
//                                                   [](VentanaListaFacturas &l) { l.setOption9(true); });
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <typeinfo>

class QMdiArea;

namespace billing {

// How a command opens a window.
enum class Apertura {
    Modal,           // the shared instance, shown modally: the call returns once it has closed
    SinEsperar,      // the shared instance, shown without waiting; an open one comes to the front
    NuevaSinEsperar, // a new instance at each call, shown without waiting (several can be open)
};

// Creates one instance of a window. `padre` is the main window (nullptr when there is none).
// A window that finds while loading that it has nothing to show (a warning with nothing to
// warn about) returns nullptr; the command then shows nothing.
using FabricaVentana = std::function<QWidget *(QWidget *padre)>;

// Registers (or replaces) the factory of the window `nombre`.
void RegistrarVentana(const QString &nombre, FabricaVentana fabrica);
bool VentanaRegistrada(const QString &nombre);
// The names of every registered window, sorted.
QStringList VentanasRegistradas();

// Registers (or replaces) a procedure that a command runs ("mnu_mover_albaranes_pdtes").
void RegistrarProcedimiento(const QString &nombre, std::function<void()> procedimiento);
bool ProcedimientoRegistrado(const QString &nombre);
// Runs the procedure; false when none is registered under that name.
bool EjecutarProcedimiento(const QString &nombre);

// Forgets every registration (the shared instances stay as they are).
void OlvidarRegistros();
// Forgets the shared instances (they are not destroyed here): the main window does so when
// it closes with its child windows, so that the next one creates its own.
void OlvidarInstancias();

// The frame whose child windows the windows opened without waiting become; the main window
// sets it when it is built. Without a frame they are shown as windows of their own.
void EstablecerMarco(QMdiArea *marco);
QMdiArea *Marco();

// The shared instance of `nombre` while one exists; nullptr otherwise.
QWidget *VentanaCargada(const QString &nombre);
// The shared instance, created (neither shown nor placed in the frame) when none exists;
// nullptr when the window is not registered or its factory gave none.
QWidget *CargarVentana(const QString &nombre, QWidget *padre);

// Opens `nombre` as `modo` says. `preparar` runs on the instance before it is shown (the
// hand-offs of a command: an option to select, a statement for the window's tag ...).
// Returns false when nothing was shown (not registered, or the window had nothing to show).
// Opening a new instance shows the hourglass while the window is being built.
bool AbrirVentana(const QString &nombre, Apertura modo, QWidget *padre,
                  const std::function<void(QWidget *)> &preparar = {});

// The shared instance of `nombre` as the interface I it implements; nullptr when the window
// is not loaded or does not implement I. Either failure is logged as a warning (category
// "zvk.windows") naming the window and the interface.
template <class I> I *VentanaComo(const QString &nombre);

// Opens `nombre` as AbrirVentana does, handing the instance to `preparar` as I before it is
// shown. A window that does not implement I is not shown (logged as VentanaComo logs);
// false then, as for a window not registered.
template <class I>
bool AbrirVentanaComo(const QString &nombre, Apertura modo, QWidget *padre,
                      const std::function<void(I &)> &preparar);

// Shows `ventana` modally and returns when it has closed: a QDialog through exec(), any
// other window as an application-modal window with a nested event loop.
void MostrarModal(QWidget *ventana);

namespace detalle {
// Logs that the window `nombre` (`ventana`, nullptr when none is loaded) does not offer
// `interfaz`.
void SinInterfaz(const QString &nombre, const QWidget *ventana, const std::type_info &interfaz);
// AbrirVentana whose preparation may refuse the instance (false): it is then not shown.
bool AbrirPreparada(const QString &nombre, Apertura modo, QWidget *padre,
                    const std::function<bool(QWidget *)> &preparar);

template <class I> I *Como(const QString &nombre, QWidget *ventana)
{
    I *interfaz = dynamic_cast<I *>(ventana);
    if (!interfaz)
        SinInterfaz(nombre, ventana, typeid(I));
    return interfaz;
}
} // namespace detalle

template <class I> I *VentanaComo(const QString &nombre)
{
    return detalle::Como<I>(nombre, VentanaCargada(nombre));
}

template <class I>
bool AbrirVentanaComo(const QString &nombre, Apertura modo, QWidget *padre,
                      const std::function<void(I &)> &preparar)
{
    return detalle::AbrirPreparada(nombre, modo, padre, [&](QWidget *ventana) {
        I *interfaz = detalle::Como<I>(nombre, ventana);
        if (interfaz && preparar)
            preparar(*interfaz);
        return interfaz != nullptr;
    });
}

} // namespace billing
