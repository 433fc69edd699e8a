#pragma once
// The client window: a child window of the main window's frame that shows one client at a
// time. On its left the client list with its search box and a splitter; on its right the main
// toolbar and the tab control with the ten pages of paginasclientes.h, page 0 being the client
// record (PaginaFicha) and pages 1 to 9 the page objects registered for their slots
// (paginacliente.h). The window's load routine (Form_Load) is the only way it changes client:
// the list, the record's new, delete and save select a row or set the new-client state and
// call it.
//
// The window sees keys before its controls (the key table of the pages), positions its
// controls by their design geometry in twips (Twips()), and keeps no statement open: the
// client's row is read whole at every load and read again before it is written.
//
// Under the main tab control lies the documents tab control `stabDocumentos`, as wide and
// 400 twips taller, its row of tabs ("  Ficha  ", "  Documentos  ") along its foot below the
// main one: on "  Documentos  " the main tab control hides and the client's documents
// (ListaDocumentos) show.
//
// The layout pass (Form_Resize) follows the window's outer size (its QMdiSubWindow, frame
// and caption included): the splitter bar, the minimum outer size of 10950 × 7005 twips
// (not while minimised or maximised), the two tab controls, the record page's block, the left
// pane, then the pages' blocks in their order (paginasclientes.h).
#include "billing/clients/windows/modelotwips.h"
#include "billing/clients/windows/paginacliente.h"
#include "billing/data/versionfila.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "platform/db/recordset.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolBar;

namespace billing {

class ControlPestanas;
class ListView;
class PaginaFicha;

class FrmClientes : public QWidget, public VentanaClientes, public AnfitrionClientes, public VentanaEjercicio,
                    public VentanaConCambios {
    Q_OBJECT
public:
    // Builds the window and runs its load.
    explicit FrmClientes(QWidget *parent = nullptr);
    ~FrmClientes() override;

    // --- What the main window calls (VentanaClientes) -----------------------------------------
    // Fills the client list with the clients of the mode and the search text, selecting the
    // client just added or else the first row; a stored "N" of SoloClientesEnAlta turns the
    // argument false. The list always matches the search box's current text.
    void CargarLvClientesIzquierda(bool &soloEnAlta) override;
    void ImpresionRecibo() override;
    void setCheck3Alba(bool marcada) override;
    void setCheck4Alba(bool marcada) override;
    void setCheck7(bool marcada) override;
    void RecargarHonorarios() override;
    // The pages that show the working year show the new one (VentanaEjercicio); the caption,
    // the page shown and the unsaved changes of the other pages stay.
    void CambioDeEjercicio() override;

    // --- What the pages call (AnfitrionClientes) ------------------------------------------
    QWidget *Ventana() override { return this; }
    qint32 IdClienteFicha() const override { return idClienteFicha_; }
    bool FichaNueva() const override { return fichaNueva_; }
    bool AltaEnCurso() const override { return altaEnCurso_; }
    const db::Row *RsClientes() const override { return rsClientes_ ? &*rsClientes_ : nullptr; }
    void MarcarCambios() override;
    void QuitarCambios() override;
    bool HayCambios() const override;
    // The changes of the page shown, saved as its "GRABAR" saves them.
    bool CambiosSinGrabar() const override { return HayCambios(); }
    bool GrabarCambios() override;
    void Toolbar1_ButtonClick(const QString &clave) override;
    bool GrabarCliente() override;
    void MoverLvClientes(const QString &clave) override;
    void CerrarFicha() override;
    int PaginaActual() const override;
    void SeleccionarPagina(int indice) override;
    QWidget *Pestanas() override;
    void EstablecerTitulo(const QString &titulo) override;
    ModeloTwips &Twips() override { return twips_; }
    void Form_Resize() override;
    // The documents tab control's change, with the tab left.
    void stabDocumentos_Click(int anterior);

    // --- The frame ------------------------------------------------------------------------------
    // The load routine: the list filled when the name field is empty, the pages available for
    // the state found (new client, empty list, client of the selected row), the record read or
    // prepared for a new client, the page loaders, page 0 selected, "GRABAR" disabled. A step
    // that fails is skipped (and logged).
    void Form_Load();
    // The page change, with the page left: the question on unsaved changes, the reset of the
    // pages, the entry actions of the new page.
    void StabClientes_Click(int paginaAnterior);
    // The key table: a key code and shift state as a key press gives them; true when a row
    // acted (the key then goes no further).
    bool Form_KeyDown(int codigo, int shift);
    void Pasador_Change();

    // --- The client list ------------------------------------------------------------------------
    // A click on the list: the question on unsaved changes, then the selected client shown.
    void lvClientes_Click();
    // Widens the left pane by dx twips (only to more than 1800); the splitter's position is
    // stored in every case.
    void AjustarListaClientes(int dx);

    // The main toolbar's buttons by position (1 to 17) and by key; nullptr for none.
    QAction *boton(int posicion) const;
    QAction *boton(const QString &clave) const;
    // The page object of a slot (0 is the record).
    PaginaCliente *pagina(int indice) const;
    PaginaFicha &ficha() const { return *ficha_; }
    // The client to select at the next fill of the list (set by the record's save of a new
    // client; 0 = none).
    qint32 IdClienteSeleccionar = 0;
    // The window's own background: light red while a ceased client is shown.
    QColor colorFondo() const { return fondo_; }
    void setColorFondo(const QColor &color);

    // Controls.
    QToolBar *Toolbar1 = nullptr;
    QScrollBar *Pasador = nullptr;
    ControlPestanas *StabClientes = nullptr;
    QWidget *picclientes = nullptr;
    QLabel *lblpicclientes = nullptr;
    QLabel *lblBuscaClientes = nullptr;
    QLineEdit *TxtBuscaClientes = nullptr;
    ListView *lvClientes = nullptr;
    QWidget *imgSplitter = nullptr;
    QWidget *picSplitter = nullptr;

    ControlPestanas *stabDocumentos = nullptr;

    // Sizes of the design, in twips: the window's own size at its opening (frame and caption
    // not included), the list pane's width.
    static constexpr int Ancho = 16170;
    static constexpr int Alto = 8910;
    static constexpr int AnchoListaPorDefecto = 3360;
    static constexpr int AnchoMinimoLista = 1800;
    // The smallest outer size the layout gives the window.
    static constexpr int AnchoMinimo = 10950;
    static constexpr int AltoMinimo = 7005;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class PaginaFicha;

    void construir();
    void construirBarra();
    void construirLista();
    // Key preview: the key presses of every control of the window go through the key table
    // first.
    bool previsualizarTecla(QObject *objeto, QEvent *evento);
    bool filtrarLista(QObject *objeto, QEvent *evento);
    void TxtBuscaClientes_Change();
    // Runs a handler; a database error is shown as its description and number and the
    // window goes on.
    void manejar(const std::function<void()> &accion);
    // The measures the layout blocks read.
    MedidasVentana medidas();
    void restaurarSeparador();
    void ajustarColumnaClientes();
    void habilitarPaginas(int desde, int hasta, bool habilitadas);
    // Decides the state at the load and tells the pages.
    void decidirEstado(EstadoCarga estado);
    // The save of a page, its failure shown; whether its changes are saved (the mark cleared).
    bool grabarPagina(int indice);
    // Selects the list row of the client shown, where the list has it.
    void seleccionarClienteMostrado();
    // The client's stored row shown again in the record, in place of what was typed.
    void ReleerCliente();

    ModeloTwips twips_;
    std::array<std::unique_ptr<PaginaCliente>, 10> paginas_;
    PaginaFicha *ficha_ = nullptr;
    std::array<std::vector<FilaTecla>, 10> teclas_;
    std::array<QAction *, 17> botones_{};

    qint32 idClienteFicha_ = 0;
    bool fichaNueva_ = false;
    bool altaEnCurso_ = false;
    std::optional<db::Row> rsClientes_;
    // What a save of the record checks: the row as rsClientes_ was read, or a new client.
    VersionFila versionCliente_;
    bool volviendo_ = false; // going back to a page whose changes were not saved
    bool moviendoSeparador_ = false;
    bool cargando_ = false;
    bool cerrando_ = false;
    bool disponiendo_ = false;
    QColor fondo_;
    std::unique_ptr<QObject> filtroTeclas_;
};

} // namespace billing
