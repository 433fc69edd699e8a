#pragma once
// The main window of the billing program: the frame of every other window, its menus,
// toolbar and status bar, and the program's life cycle (load, login at activation, close,
// relogin). A relogin closes this window and builds a new one; MDIForm1::actual() is always
// the one in use.
#include <QHash>
#include <QMainWindow>

#include <functional>

class QLabel;
class QMdiArea;
class QTimer;
class QToolBar;

namespace billing {

enum class Apertura;

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    // The main window in use; nullptr before the first one and between a relogin's close
    // and the next load.
    static MDIForm1 *actual();

    // Life cycle. The load (working-year notice, splash, settings load, database opened,
    // panels) returns false when the program was ended during it. The activation asks for a
    // user while nobody is logged in, then shows the deadline warning and the client window;
    // an activation with a user logged in leaves the client window as it is.
    bool Form_Load();
    void Form_Activate();

    // The settings load: working year, schema check, temporary report database, table names
    // and the status bar's year. False when the program was ended.
    bool CargarIniEnVariables();
    // After a settings load that changed the working year: the open child windows that show
    // it (VentanaEjercicio) show the new one.
    void AvisarCambioDeEjercicio();
    // Relogin: closes this window (with its child windows) and shows a new main window,
    // whose load and login run again.
    void mnu_nuevo_usuario_Click();
    // The exit confirmation; on OK the program ends at once.
    void Salir();
    // The client window, maximised and shown.
    void CargarClientes();

    // Menu entries and menus by their names ("FicherosClientes", "Mnu_clientes" ...);
    // nullptr for an unknown name. Windows that pop up one of the context menus may change
    // its entries first.
    QAction *entrada(const QString &nombre) const;
    QMenu *menu(const QString &nombre) const;
    // Pops up one of the menus at a position of the screen.
    void MostrarMenuContextual(const QString &nombre, const QPoint &posicionGlobal);

    // The toolbar: its buttons by key, and a click dispatched on a key: it fires the button's
    // menu entry when that is enabled (exact comparison; any other key does nothing).
    QToolBar *Toolbar1 = nullptr;
    QAction *boton(const QString &clave) const;
    void Toolbar1_ButtonClick(const QString &clave);

    // The status bar's seven panels, numbered 1 to 7, and a click on one of them.
    QLabel *panel(int numero) const;
    void StatusBar1_PanelClick(int numero);

    QMdiArea *marco() const { return marco_; }

    // Shows the window maximised, the frame for every window of the session; restored, it
    // takes a size that holds the client window as it opens, as far as the screen allows.
    void mostrar();

    // Reads the menu entries' and buttons' enabled state again from the window registry.
    void ActualizarComandos();
    // The toolbar's right-click menu: the "Barra de herramientas" entry.
    QMenu *createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The menus and the toolbar, each from its table of entries.
    void construirMenus();
    void construirBarra();
    void construirEstado();
    void actualizarReloj();
    // The size whose client area holds the client window as it opens, frame included.
    QSize tamanoInicial() const;
    // Runs a command; an error that escapes the window it opens is shown, not fatal (false).
    bool ejecutar(const std::function<void()> &accion);
    void abrir(const QString &ventana, Apertura modo,
               const std::function<void(QWidget *)> &preparar = {});
    // What the commands do.
    void abrirParametros();
    void abrirExpedientesGenericos();
    void abrirFacturacion(bool prefacturacion);
    void alternarBarra();
    void alternarSoloEnAlta();
    void verClientesEnAlta(bool soloEnAlta);
    void enviarFacturasPorEmail();
    void conectarActualizaciones();
    void asistenciaRemota();
    void descargarPdfCreator();
    void manualDeUsuario();
    void calculadora();

    QMdiArea *marco_ = nullptr;
    QHash<QString, QAction *> entradas_;
    QHash<QString, QMenu *> menus_;
    QHash<QString, QAction *> botones_;
    // What each entry and button needs registered to be enabled.
    QHash<QAction *, QString> requisitos_;
    QLabel *paneles_[7] = {};
    QTimer *reloj_ = nullptr;
    bool insercion_ = false;
    bool cargada_ = false;
    bool activando_ = false;
    // What saved billing runs left owing to the disk has been written (once per load).
    bool pendientesRevisados_ = false;
    bool ReinicioSesion = false;
};

// Builds a new main window, runs its load, shows it and runs its first activation. Returns
// the window, or nullptr when the program was ended on the way.
MDIForm1 *MostrarVentanaPrincipal();

} // namespace billing
