#pragma once
// The issued-invoices window: the invoices of one year (five year tabs) and one month (or the
// whole year) in a list with its totals per series, a search box, column sorting, the
// selection filter of the main window's popup menu, a detail page for one invoice and a
// panel of action labels. One modeless instance, a child window of the main frame:
//
//   AbrirVentana(kFrmFacturasEmitidas, Apertura::SinEsperar, principal);
//
// Its controls carry the names the behaviour gives them; the list is read through
// ListaFacturas (billing/invoices/listafacturas.h). Failures of the database are shown with
// their text and stop the operation that met them.
#include "billing/invoices/listafacturas.h"
#include "billing/invoices/registrofactura.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/widgets/accionesprograma.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QLineEdit;
class QStackedWidget;
class QTabBar;

namespace velnod {
class Velnod;
}

namespace billing {

class ListView;
class PanelTitulado;
class PicCabeza;

class FrmFacturasEmitidas : public QWidget, public VentanaFacturasEmitidas, public VentanaEjercicio,
                            public VentanaConCambios {
    Q_OBJECT
public:
    // Builds the window and runs its load: the working year's five year tabs, the month of
    // the clock selected, the list filled.
    explicit FrmFacturasEmitidas(QWidget *parent = nullptr);
    ~FrmFacturasEmitidas() override;

    // Action labels by index.
    enum Accion : int {
        Nuevo = 0,
        Modificar = 1,
        Eliminar = 2,
        Grabar = 3,
        Salir = 4,
        Agrupar = 5,
        Grafico = 6,
        VerCopia = 7,
        VolverALista = 8,
        NumAcciones = 9,
    };
    // The pages of sTab.
    enum Pestana : int { PestanaLista = 0, PestanaDetalle = 1 };

    // Fills the list from the selected year and month, the pending-only box and the search
    // text; writes the search copy, the labels and the enabled states, and selects again the
    // row at the position selected before.
    void LlenarLista();
    // The selection filter: keeps the rows whose value in the column under the pointer at the
    // last mouse release equals the selected row's; "No hay nada por lo que filtrar" when
    // there is no selected row or no column there.
    void filtro_por_seleccion() override;
    void quitar_filtro() override;
    // The new working year's tabs, its tab selected as a click on it does (VentanaEjercicio).
    void CambioDeEjercicio() override;
    // The record's changes not saved yet: the detail page shown with "Grabar" enabled.
    bool CambiosSinGrabar() const override;
    bool GrabarCambios() override;

    // The record of the detail page: loads the invoice of the selected row of the selected
    // year, saves it back (the last matching row), fills the client labels from the client
    // field, starts a new record, and refreshes the three agreement indicators.
    void LlenarDetalle();
    void GrabarFormulario();
    void DetalleCLiente();
    void NuevoRegistro();
    void ComprobarFactura();
    // The fields' events, by field index.
    void Velnod1_Change(int index);
    void Velnod1_GotFocus(int index);
    void velnod1_LostFocus(int index);
    void CmdLupaCliente_Click();
    // Finds the invoice's archived PDF copy; unless `soloComprobar`, opens it.
    bool VerCopiaFactura(bool soloComprobar);
    void EliminarFacturas();

    // Event handlers under their names, for the keys and clicks that reach them.
    void LblMenu_Click(int index);
    void ListView1_ColumnClick(int columna);
    void BuscarEnListaFacturas();

    // The year of the selected year tab, and of tab k.
    int anioSeleccionado() const;
    int anioDeTab(int k) const;
    // The month of the selected month tab (1 to 12), 0 for "TODOS".
    int mesSeleccionado() const;
    // Shows page `pestana` of sTab as the user's switch does (running its handler when the
    // page changes); the detail page only while it is enabled. Leaving a record with changes
    // asks whether to save them; a save that does not take place keeps the record shown.
    void MostrarPestana(int pestana);
    bool detalleHabilitado() const { return detalleHabilitado_; }

    // Controls.
    billing::PicCabeza *PicCabeza; // header band: Label1 its title, Label3 its subtitle
    QLabel *Label1, *Label3, *logo;
    QFrame *Linea;
    QWidget *PICIzquierda;
    PanelTitulado *PanelXP1, *PanelXP2, *PanelXP3;
    QLabel *lblFiltro, *lblcadena, *lblcontador;
    QCheckBox *chkPendientes;
    QTabBar *SSTab1; // years
    QTabBar *SSTab2; // months
    QStackedWidget *sTab;
    ListView *ListView1;
    QLineEdit *TxtBusqueda;
    QLabel *verLupa;
    QWidget *paginaDetalle;
    // The record: fourteen fields by index, the client labels, the hidden client picker
    // button, the collected mark, the three indicators beside " Cuota IVA", " Retención" and
    // " Líquido" with the tick (3) and the cross (4) they copy, and the frames.
    std::vector<velnod::Velnod *> Velnod1;
    std::vector<QLabel *> lblCliente;
    QPushButton *CmdLupaCliente;
    QCheckBox *chkcobrada;
    std::vector<QLabel *> Image2;
    QFrame *fraCuadroExterior, *Frame1, *Frame2, *FrameRemesa;
    QLabel *Image3, *Image4;
    std::vector<EtiquetaBoton *> LblMenu;
    // The copy of the rows that the last fill showed, from which F3 rebuilds the list.
    std::vector<FilaFactura> LvBusqueda;

    // Window variables.
    qint32 RatonX = 0; // twips, in the list's own coordinates (its scrolling included)
    QString ValorFiltro;
    bool RegistroNuevo = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construir();
    void Form_Load();
    // The year tabs: the working year and the four before it, the first selected.
    void ponerEjercicios();
    void Form_Resize();
    void SSTab1_Click();
    void SSTab2_Click();
    void sTab_Click();
    void TxtBusqueda_Change();
    void ListView1_DblClick();
    void ListView1_MouseUp(QMouseEvent *event);
    bool ListView1_KeyPress(QKeyEvent *event);
    void CerrarFacturasEmitidas();
    void AgruparPorCliente();
    void MostrarGrafico();
    void AjustarColumnaCliente();
    // The column under RatonX (1-based), 0 when there is none.
    int columnaBajoPuntero() const;
    // The text of `columna` in row `fila` of the list.
    QString valorCelda(int fila, int columna) const;
    // The sum of the amounts the list shows.
    db::Money sumaMostrada() const;
    // Enables an action label by its rule, while what it opens exists.
    void habilitar(int accion, bool si);
    // Runs a handler; a failure of the database is shown and ends it.
    void ejecutar(const std::function<void()> &accion);
    // The question on leaving the record with changes: true when it may be left (saved, or
    // the changes dropped with No). From a year or month tab: a record that stays puts the
    // tabs back to its year and month.
    bool DejarRegistro();
    bool DejarRegistroDeOtraPestana();
    void volverPestanas();

    void construirDetalle();
    // What the record shows as a number, an amount or the date.
    double numeroCampo(int index) const;
    db::Money importeCampo(int index) const;
    QDate fechaCampo() const;
    // What the record's fields hold, as a save writes it.
    ValoresFactura valoresRegistro() const;

    // The action labels by index: clicks and the hover mark.
    AccionesPrograma acciones_;
    bool detalleHabilitado_ = true;
    int anchoEconomicos_ = 0; // twips the amounts' frame needs
    // The date loaded into the record and the text its field showed then: a save of an
    // unchanged field keeps the stored date (the field shows two-digit years).
    QDate fechaCargada_;
    VersionFila version_; // of the invoice the record shows (none: a row to add), as it was read
    // The year of the record shown, and the year and month tabs it was shown under.
    int anioRegistro_ = 0;
    int pestanaAnioRegistro_ = 0;
    int pestanaMesRegistro_ = 0;
    QString fechaMostrada_;
};

} // namespace billing
