#pragma once
// How the pages of the client window plug into its frame (FrmClientes). The window has ten
// pages; page 0, the client record, is the frame's own, and each of pages 1 to 9 is one
// page object that a subsystem registers for its slot before the window is created:
//
//   billing::RegistrarPaginaClientes(1, [](billing::AnfitrionClientes &ventana, QWidget *pagina) {
//       return std::make_unique<PaginaHonorarios>(ventana, pagina);
//   });
//
// The factory builds the page's controls on `pagina` (the page's surface, which covers the
// whole tab control, row of tabs included, so controls are placed in twips from the tab
// control's top-left corner: ventana.Twips().Colocar(control, left, top, width, height)).
// A slot nobody registered does nothing. The frame calls the page object as its page table
// (billing/clients/paginasclientes.h) says: the loaders in the frame's order at every load of
// a client, the entry actions when the page is entered, the reset of every page at every page
// change, the save, new and delete of the main toolbar's dispatch, the page's rows of the
// window's key table while the page shows, and the layout block in the frame's order. The
// enabled state of the main toolbar's "GRABAR" is the window's one mark of unsaved changes:
// a page's change handlers set it with MarcarCambios(); loads, saves and page changes clear it.
//
// The record page takes further parts the same way (the summary panels, the documents list):
//
//   billing::RegistrarComplementoFicha(QStringLiteral("resumen"), [](auto &ventana, QWidget *ficha) {
//       return std::make_unique<ResumenCliente>(ventana, ficha);
//   });
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QWidget;

namespace db {
class Row;
}

namespace billing {

class ListView;
class ModeloTwips;

// What the window's load decided to show.
enum class EstadoCarga {
    ClienteNuevo,    // a new client is being entered (pages 1 to 7 disabled)
    ListaVacia,      // the client list has no row (pages 0 to 7 disabled; a new record is prepared)
    ClienteMostrado, // the client of the list's selected row
};

// The measures a layout block reads, in twips: the window's outer width and height, the left
// pane's width and the main tab control's width and height.
struct MedidasVentana {
    int W = 0, H = 0, P = 0, TW = 0, TH = 0;
};

// One row of the window's key table: the key code (Windows virtual-key code, as
// ui::windowsKeyCode gives it: ui::vbKeyF9, ui::vbKeyAdd ...) and what it does. The action
// returns whether it acted; a key that acted goes no further, any other reaches the control
// with the focus as usual.
struct FilaTecla {
    int tecla;
    std::function<bool()> accion;
};

// One page of the window. Every operation does nothing unless the page gives its own.
class PaginaCliente {
public:
    virtual ~PaginaCliente() = default;
    // Fills the page for the client shown (AnfitrionClientes::IdClienteFicha()).
    virtual void Cargar() {}
    // Entering the page with a client shown, after its tab toolbar is shown and before the
    // window caption is set.
    virtual void AlEntrar() {}
    // At every page change, on every page: closes open details, puts inner tabs on their
    // first page (the tab toolbars are hidden by the frame).
    virtual void Restablecer() {}
    // The main toolbar's "GRABAR", "AÑADIR" and "ELIMINAR" on this page, and the save of the
    // question on leaving it, as the page table routes them.
    virtual void Grabar() {}
    virtual void Nuevo() {}
    virtual void Eliminar() {}
    // The page's rows of the key table, asked once when the page object is made.
    virtual std::vector<FilaTecla> Teclas() { return {}; }
    // The page's own toolbar, shown while the page is entered with a client (nullptr: none).
    virtual QWidget *BarraPestana() { return nullptr; }
    // The load's decision between a new client, an empty list and a client shown, made
    // before the client's row is read (where a page prepares itself for the load: empties a
    // summary, sets the working year's tabs); a client whose row is gone meanwhile turns the
    // decision to a new client, which is told again.
    virtual void AlDecidirEstado(EstadoCarga) {}
    // The page's block of the window's layout pass (steps with the model's PonerAncho,
    // PonerAlto and EstirarColumna, which skip what cannot be done).
    virtual void Disponer(const MedidasVentana &) {}
    // The working year has changed while the window is open: a page that shows years counted
    // from it shows the new ones as a load does, dropping what it held unsaved, and returns
    // true; the others return false.
    virtual bool AlCambiarEjercicio() { return false; }
};

// The layout pass's rule for the one column of a list that takes up what the others leave:
// column `columna` of `lista` gets `anchoLista` less the widths of the columns `otras` less
// `margen`. The step is skipped (false), the column keeping its width, when that comes out
// negative or when the list lacks one of the columns named.
//
//   EstirarColumna(ListView1, 2, g[ListView1].Width(), {1, 3}, 400);
bool EstirarColumna(ListView *lista, int columna, int anchoLista, std::initializer_list<int> otras, int margen);

// A part of the record page (page 0) of its own: its hooks run with the record's.
class ComplementoFicha {
public:
    virtual ~ComplementoFicha() = default;
    // The record's fields have been filled from the client's row.
    virtual void AlLeerCampos(const db::Row &) {}
    virtual void AlDecidirEstado(EstadoCarga) {}
    // The record page's loader: the last one of the load.
    virtual void Cargar() {}
    virtual void Disponer(const MedidasVentana &) {}
};

// What the pages of the main window's popup menus reach, implemented by the page objects that
// own them: the delivery-note filters (Check3Alba: all clients; Check4Alba: unbilled only)
// and the payments on account (Check7: all payments; the receipt). The frame forwards the
// calls the main window makes on it to every page implementing them, and its load clears
// both delivery-note filters.
class FiltrosAlbaranes {
public:
    virtual ~FiltrosAlbaranes() = default;
    virtual void setCheck3Alba(bool marcada) = 0;
    virtual void setCheck4Alba(bool marcada) = 0;
};
class OpcionesEntregas {
public:
    virtual ~OpcionesEntregas() = default;
    virtual void setCheck7(bool marcada) = 0;
    virtual void ImpresionRecibo() = 0;
};
// The fees page: its grid filled again from the table, the detail left as it is (the frame
// forwards VentanaClientes::RecargarHonorarios).
class RecargaHonorarios {
public:
    virtual ~RecargaHonorarios() = default;
    virtual void RecargarHonorarios() = 0;
};

// What the frame offers its pages.
class AnfitrionClientes {
public:
    virtual ~AnfitrionClientes() = default;
    // The window, parent of the boxes a page shows.
    virtual QWidget *Ventana() = 0;
    // The client shown (0: none, or a new record), whether the record on screen is new,
    // whether a new client is being entered, and the client's row as the last load or save
    // read it (nullptr while there is none).
    virtual qint32 IdClienteFicha() const = 0;
    virtual bool FichaNueva() const = 0;
    virtual bool AltaEnCurso() const = 0;
    virtual const db::Row *RsClientes() const = 0;
    // The mark of unsaved changes (the enabled state of "GRABAR").
    virtual void MarcarCambios() = 0;
    virtual void QuitarCambios() = 0;
    virtual bool HayCambios() const = 0;
    // A click on a main toolbar button, by its key ("GRABAR", "SALIR" ...).
    virtual void Toolbar1_ButtonClick(const QString &clave) = 0;
    // The record's save (the units page saves the record before adding a unit).
    virtual bool GrabarCliente() = 0;
    // "ANTERIOR" or "SIGUIENTE" in the client list.
    virtual void MoverLvClientes(const QString &clave) = 0;
    // Closes the window.
    virtual void CerrarFicha() = 0;
    // The page shown, and showing another (as a click on its tab: the change runs).
    virtual int PaginaActual() const = 0;
    virtual void SeleccionarPagina(int indice) = 0;
    // The main tab control that holds the pages ("StabClientes").
    virtual QWidget *Pestanas() = 0;
    virtual void EstablecerTitulo(const QString &titulo) = 0;
    // The geometry of the window's controls, in twips.
    virtual ModeloTwips &Twips() = 0;
    // The layout pass.
    virtual void Form_Resize() = 0;
};

// A page's "GRABAR" mark carried to the client window's save button: set or cleared.
std::function<void(bool)> MarcaDelAnfitrion(AnfitrionClientes &ventana);

using FabricaPagina = std::function<std::unique_ptr<PaginaCliente>(AnfitrionClientes &ventana, QWidget *pagina)>;
using FabricaComplemento =
    std::function<std::unique_ptr<ComplementoFicha>(AnfitrionClientes &ventana, QWidget *ficha)>;

// Registers (or replaces) the page object of slot `indice` (1 to 9; other numbers are
// ignored), used by every client window created from now on.
void RegistrarPaginaClientes(int indice, FabricaPagina fabrica);
// Registers (or replaces, by its name) a part of the record page; parts run in the order
// they were first registered.
void RegistrarComplementoFicha(const QString &nombre, FabricaComplemento fabrica);
// Forgets every page and part registered (tests).
void OlvidarPaginasClientes();

namespace detalle {
FabricaPagina FabricaDePagina(int indice);
std::vector<FabricaComplemento> FabricasDeComplementos();
} // namespace detalle

} // namespace billing
