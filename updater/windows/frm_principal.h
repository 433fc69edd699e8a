#pragma once
// The update service's main window, "Servicio de actualización": the header, the left
// column of collapsible panels with the commands ("Acciones de programa"), the selection
// options ("Selección de registros") and the selected module's details ("Información de
// sesión"), the module list, the progress bar and the status bar. It owns the service and
// its work, the notification-area icon, the notice and the legend.
//
// Layout, in twips of the client area: a minimum of 10815 × 7950; the logo 1800 from the
// right edge; the list as wide as the window less 3690 and as high as it less 1500; its
// "Información" column fills the list less the three columns before it and 300; the
// progress bar 460 above the status bar. Minimising hides the window. While work runs any
// key cancels it; otherwise Esc ends the program.
#include "updater/actualizaciones.h"
#include "updater/listamodulos.h"
#include "updater/servicioactualizacion.h"
#include "updater/ventanaprincipal.h"
#include "updater/windows/bandejasistema.h"
#include "updater/windows/frmleyenda.h"
#include "updater/windows/frmmensaje.h"

#include <QPointer>
#include <QWidget>

#include <array>

class PanelXP;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace updater {

class frm_Principal final : public QWidget, public VentanaPrincipal, private ListaModulos::Observador {
    Q_OBJECT
public:
    // Commands of the left column, by index.
    enum Comando : int {
        kConfigurar = 0,
        kComprobar = 1,
        kDescargar = 2,
        kSalir = 3,
        kEliminar = 4,
        kLeyenda = 5,
        kComandos = 6
    };
    // Selection options, by index.
    enum Opcion : int { kTodos = 0, kNinguno = 1, kObsoletos = 2, kAutomatica = 3, kOpciones = 4 };
    static constexpr int kAnchoMinimo = 10815;
    static constexpr int kAltoMinimo = 7950;

    explicit frm_Principal(QWidget *parent = nullptr);
    ~frm_Principal() override;

    ServicioActualizacion &Servicio() { return servicio_; }
    Actualizaciones &Trabajos() { return trabajos_; }
    // The status panel's text (1 to 3).
    QString Estado(int panel) const;

    // The parts, for tests and screenshots.
    PanelXP *PanelXP1() const { return panel_[0]; }
    PanelXP *PanelXP2() const { return panel_[1]; }
    PanelXP *PanelXP3() const { return panel_[2]; }
    QLabel *opcMenu(int indice) const { return opcMenu_[static_cast<size_t>(indice)]; }
    QRadioButton *opcMenuChk(int indice) const { return opcMenuChk_[static_cast<size_t>(indice)]; }
    QTreeWidget *Lv() const { return lv_; }
    QProgressBar *barra() const { return barra_; }
    QPushButton *CmdCancelar() const { return cmdCancelar_; }
    QLabel *lbltxtModulo() const { return valor_[0]; }
    QLabel *lblTxtFecha() const { return valor_[1]; }
    QLabel *lbltxtKbs() const { return valor_[2]; }
    FrmLeyenda *Leyenda() const { return leyenda_; }
    FrmMensaje *Mensaje() const { return mensaje_; }
    // The FTP port of the settings window's connection test (that of the service's session).
    long PuertoFtp() const;

    // A command of the left column, as its click runs it.
    void Ejecutar(int comando);
    // A selection option, as its click chooses it.
    void Elegir(int opcion);

    void MinimizarPaneles() override;
    void Mostrar() override;
    void Minimizar() override;
    void Restaurar() override;
    void TraerAlFrente() override;
    bool EsVisible() const override;
    void HabilitarDescargarModulos(bool habilitado) override;
    void EstablecerEstado(int panel, const QString &texto) override;
    void MostrarCancelar(bool visible) override;
    void MostrarBarra(bool visible) override;
    void MaximoBarra(qint64 maximo) override;
    void ValorBarra(qint64 valor) override;
    void MostrarDetalle(const QString &modulo, const QString &fecha, const QString &tamano) override;
    void VaciarDetalle() override;
    void MostrarConfiguracion() override;
    void MostrarAviso(const QColor &fondo, const QString &texto, bool invitacion) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The list's view follows the model.
    void alVaciar() override;
    void alAnadir(int fila) override;
    void alCambiar(int fila) override;
    void alQuitar(int fila) override;
    void alSeleccionar(int fila) override;
    void alOrdenar() override;
    void pintarFila(QTreeWidgetItem *item, const FilaModulo &fila);

    void construir();
    void colocar();
    void apilar(int desde);
    void resaltar(QWidget *bajoPuntero);
    void mostrarLeyenda();

    BandejaSistema bandeja_;
    ServicioActualizacion servicio_;
    Actualizaciones trabajos_;

    QFrame *cabecera_ = nullptr;
    QLabel *logo_ = nullptr;
    QWidget *columna_ = nullptr;
    std::array<PanelXP *, 3> panel_{};
    std::array<QLabel *, kComandos> opcMenu_{};
    std::array<QRadioButton *, kOpciones> opcMenuChk_{};
    std::array<QLabel *, 3> rotulo_{};
    std::array<QLabel *, 3> valor_{};
    QPushButton *cmdCancelar_ = nullptr;
    QTreeWidget *lv_ = nullptr;
    QProgressBar *barra_ = nullptr;
    QStatusBar *status_ = nullptr;
    std::array<QLabel *, 3> estado_{};
    QPointer<FrmLeyenda> leyenda_;
    QPointer<FrmMensaje> mensaje_;
    bool sincronizando_ = false;
};

} // namespace updater
