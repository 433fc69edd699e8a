#pragma once
// Corvessa's main window: the documents of one year and month as a checkable list, the
// action labels on the left and the popup menu of the list. Its start-up (Form_Load) reads
// the mode and sources, shows the window, sets the tabs, prepares the temporary database,
// loads the mail settings and fills the list; the actions come from the action registry
// (registroacciones.h), and those not registered are shown disabled.
//
//   frmPrincipal ventana;
//   if (!ventana.Form_Load()) return 0;   // its messages shown; the program ends
#include "mailer/ventanadocumentos.h"

#include <QWidget>
#include <vector>

class BandaCabecera;
class EtiquetasAccion;
class ListaCorreo;
class PanelXP;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabBar;
class QTabWidget;

class frmPrincipal : public QWidget, public mailer::VentanaDocumentos {
    Q_OBJECT
public:
    // The client area at start and the smallest size, in twips.
    static constexpr int kAnchoTwips = 11640, kAltoTwips = 8070;
    static constexpr int kAnchoMinimoTwips = 11760, kAltoMinimoTwips = 8265;

    explicit frmPrincipal(QWidget *parent = nullptr);
    ~frmPrincipal() override;

    // The start-up; false when the program must end (the exit service has been asked).
    bool Form_Load();
    void RefrescarDocumentos();
    // Refills the list from the folder (LlenarLvFacturas / LlenarLvNomina by the type).
    void LlenarLista();
    int ContarSeleccionados() const;
    void lbl_cmd_Click(int index);

    // Controls, for the actions and the tests.
    BandaCabecera *PicCabeza() const { return picCabeza_; }
    QWidget *PicMenu() const { return picMenu_; }
    PanelXP *P1() const { return p1_; }
    PanelXP *P2() const { return p2_; }
    PanelXP *P3() const { return p3_; }
    EtiquetasAccion *lbl_cmd() const { return lblCmd_; }
    ListaCorreo *Lv() const { return lv_; }
    QLineEdit *txtBusqueda() const { return txtBusqueda_; }
    QTabWidget *TabMeses() const { return tabMeses_; }
    QTabBar *TabAnos() const { return tabAnos_; }
    QComboBox *Combo1() const { return combo1_; }
    QLabel *lblDetalle() const { return lblDetalle_; }
    QLabel *lblCuenta() const { return lblCuenta_; }
    QLabel *lblFacSel() const { return lblFacSel_; }
    QLabel *lblBarra() const { return lblBarra_; }
    QProgressBar *Barra() const { return barra_; }
    QWidget *GRADIENTE() const { return gradiente_; }
    QMenu *MnuCabeza() const { return mnuCabeza_; }

    // VentanaDocumentos.
    QWidget *ventana() override { return this; }
    int filas() const override;
    bool marcada(int fila) const override;
    void marcar(int fila, bool marca) override;
    QString texto(int fila) const override;
    QString email(int fila) const override;
    int icono(int fila) const override;
    void setIcono(int fila, int icono) override;
    QString ruta(int fila) const override;
    void setRuta(int fila, const QString &ruta) override;
    void marcarError(int fila) override;
    int filaSeleccionada() const override;
    void refrescar() override { LlenarLista(); }
    void setTextoSeleccionados(const QString &texto) override;
    void mostrarProgreso(bool visible) override;
    void setProgreso(int valor, int maximo) override;
    void enviando(qint64 enviados, qint64 total) override;
    void mostrarInforme() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construirPaneles();
    void construirMenu();
    void Form_Resize();
    void ejecutar(const QString &accion);
    void P1_Resize();
    void P2_Resize();

    BandaCabecera *picCabeza_;
    QWidget *linea_;
    QWidget *picMenu_;
    PanelXP *p1_, *p2_, *p3_;
    EtiquetasAccion *lblCmd_;
    QWidget *gradiente_;
    QLabel *lblDetalle_;
    QComboBox *combo1_;
    QTabWidget *tabMeses_;
    ListaCorreo *lv_;
    QLineEdit *txtBusqueda_;
    QTabBar *tabAnos_;
    QStatusBar *statusBar1_;
    QProgressBar *barra_;
    QLabel *lblBarra_, *lblCuenta_, *lblFacSel_;
    QMenu *mnuCabeza_;
    bool cargando_ = true;
    int progreso_ = 0; // the documents done, as the bar last heard
};
