/*
 * Walks through the whole program once and takes the manual's pictures on the way. Hacer registers
 * the windows, logs in, issues five months of invoices, and then visits the client sheet, the
 * billing windows, the utilities and the other programs. Each step relies on what earlier ones
 * left: principal_ comes from arranque, and the lists have invoices to show because facturas ran
 * before them. Modal windows go through modal, which queues the action before giving the command;
 * windows inside the frame go through orden and then hija. The demonstration office must already
 * be prepared, because arranque logs in with its user and password.
 */
#include "docs/manual/capturas/capturas.h"

#include "billing/billing-run/windows/registrofacturacion.h"
#include "billing/cases/windows/registroexpedientes.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/registroclientes.h"
#include "billing/data/programvalues.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/invoices/windows/registrofacturas.h"
#include "billing/remittances/windows/frmasientocontable.h"
#include "billing/remittances/windows/registroremesas.h"
#include "billing/reports/windows/registroinformes.h"
#include "billing/shell/windows/frmcodigo.h"
#include "billing/shell/windows/frmsplash.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/registroshell.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/partesregistro.h"
#include "docs/manual/capturas/capturador.h"
#include "docs/manual/capturas/demostracion.h"
#include "docs/manual/capturas/otrosprogramas.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

using namespace billing;

namespace {

class Capturas {
public:
    Capturas(Capturador &c, Demostracion &demo) : c_(c), demo_(demo) {}

    bool Hacer();

private:
    // The menu entry or toolbar button `nombre` of the main window, as a click on it.
    bool orden(const char *nombre)
    {
        auto *a = principal_->findChild<QAction *>(QString::fromUtf8(nombre));
        // Triggering a disabled action does nothing and reports nothing, so it is noted here as a
        // failure instead of leaving a picture silently undone.
        if (!a || !a->isEnabled()) {
            c_.Fallo(QStringLiteral("la orden %1 no está disponible").arg(QString::fromUtf8(nombre)));
            return false;
        }
        a->trigger();
        return true;
    }
    // A modal window that `nombre` opens, pictured as `imagen` (after `preparar`) and closed.
    void modal(const char *nombre, const char *ventana, const char *imagen,
               std::function<void(QWidget *)> preparar = {})
    {
        // Registered before the command is given, because orden does not return until a modal
        // window has closed. The lambda copies imagen and preparar, as it runs later from the
        // timer.
        c_.AlAbrirse(QString::fromUtf8(ventana), [this, imagen, preparar](QWidget *w) {
            if (preparar)
                preparar(w);
            c_.Guardar(w, QString::fromUtf8(imagen));
            Capturador::Cerrar(w);
        });
        orden(nombre);
    }
    // The frame's window `nombre` (opened without waiting), with its frame, then closed.
    void hija(const char *nombre, const char *imagen, std::function<void(QWidget *)> preparar = {})
    {
        // Looks first among the loaded windows known by name, then through the frame's subwindows
        // by the object name of their content.
        QWidget *w = VentanaCargada(QString::fromUtf8(nombre));
        if (!w) {
            for (QMdiSubWindow *s : Marco()->subWindowList())
                if (s->widget() && s->widget()->objectName() == QString::fromUtf8(nombre))
                    w = s->widget();
        }
        if (!w) {
            c_.Fallo(QStringLiteral("la ventana %1 no se ha abierto").arg(QString::fromUtf8(nombre)));
            return;
        }
        if (preparar)
            preparar(w);
        // A window inside the frame is wrapped in a QMdiSubWindow that draws its title bar and
        // border, so that wrapper is both pictured and closed. Without one, the window itself is
        // used.
        QWidget *marco = qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w;
        c_.Guardar(marco, QString::fromUtf8(imagen));
        marco->close();
        // Lets the events of the close be handled before the next command opens another window.
        Capturador::Esperar(50);
    }
    // Null when the sheet is not loaded. fichaDeClientes checks this once at its start, and
    // paginaCliente relies on that check.
    FrmClientes *clientes() { return qobject_cast<FrmClientes *>(VentanaCargada(QStringLiteral("FrmClientes"))); }
    void paginaCliente(int pagina, const char *imagen, std::function<void(FrmClientes *)> preparar = {})
    {
        FrmClientes *v = clientes();
        v->SeleccionarPagina(pagina);
        if (preparar)
            preparar(v);
        // Pictures the whole main window with the sheet in it, not the sheet alone.
        c_.Guardar(principal_, QString::fromUtf8(imagen));
    }

    void arranque();
    void facturas();
    void fichaDeClientes();
    void ventanasDeFacturacion();
    void utilidades();

    Capturador &c_;
    Demostracion &demo_;
    MDIForm1 *principal_ = nullptr;
};

// Both waits are queued before the main window is asked for, login first and task notice second,
// because they are matched in that order while MostrarVentanaPrincipal is still running.
void Capturas::arranque()
{
    c_.AlAbrirse(QStringLiteral("FrmCodigo"), [this](QWidget *w) {
        auto *acceso = static_cast<FrmCodigo *>(w);
        acceso->TxtNombre->setText(Demostracion::Usuario());
        // Pictured between the two fields, when the user name is filled in and the password has
        // not yet been typed.
        c_.Guardar(w, QStringLiteral("acceso"));
        acceso->TxtPass->setText(Demostracion::Clave());
        // Accepting the login is what ends this window, so the action does not call Cerrar.
        acceso->CmdAceptar->click();
    });
    c_.AlAbrirse(QStringLiteral("frm_AvisoTarea"), [this](QWidget *w) {
        c_.Guardar(w, QStringLiteral("aviso-tareas"));
        Capturador::Cerrar(w);
    });
    principal_ = MostrarVentanaPrincipal();
}

// Five months of invoices, as the office would have issued them before June.
void Capturas::facturas()
{
    // Billing dates, indexed by mes - 1. The first four are month ends; May is billed on Friday
    // the 29th.
    const QDate fines[] = {QDate(2026, 1, 31), QDate(2026, 2, 28), QDate(2026, 3, 31), QDate(2026, 4, 30),
                           QDate(2026, 5, 29)};
    for (int mes = 1; mes <= 5; ++mes)
        if (!demo_.Facturar(mes, fines[mes - 1]))
            c_.Fallo(demo_.Fallo());
    demo_.DespuesDeFacturar();
}

void Capturas::fichaDeClientes()
{
    FrmClientes *v = clientes();
    if (!v) {
        c_.Fallo(QStringLiteral("la ficha de clientes no se ha abierto"));
        return;
    }
    // The sheet is already open by now, so it is loaded again by hand after facturas has changed
    // the data.
    v->Form_Load();
    paginaCliente(0, "principal");
    paginaCliente(1, "clientes-honorarios");
    // Page 1 is pictured twice: as it opens, and after key 13 (Enter). Key 27 (Esc) then leaves
    // that state before the next page is selected.
    paginaCliente(1, "clientes-honorario", [](FrmClientes *f) { f->Form_KeyDown(13, 0); });
    v->Form_KeyDown(27, 0);
    paginaCliente(2, "clientes-albaranes");
    paginaCliente(3, "clientes-entregas");
    paginaCliente(5, "clientes-obligaciones");
    paginaCliente(6, "clientes-contactos");
    // The expedientes page is pictured after pressing MODIFICAR on its toolbar. If the bar or the
    // button is not found, the page is pictured as it is.
    paginaCliente(7, "clientes-expedientes", [](FrmClientes *f) {
        if (auto *barra = f->findChild<QToolBar *>(QStringLiteral("ToolEx")))
            if (QAction *modificar = BotonDe(barra, QStringLiteral("MODIFICAR")))
                modificar->trigger();
    });
    paginaCliente(8, "clientes-facturas");
    v->SeleccionarPagina(0);
}

void Capturas::ventanasDeFacturacion()
{
    // These windows open without blocking, so the command comes first and hija looks for the
    // result; when the command fails, its failure is already noted and hija is skipped.
    if (orden("FicherosConceptosValorados"))
        hija("frmConceptos", "conceptos");
    if (orden("mnu_unidades"))
        hija("Frm_Unidades", "unidades");
    modal("ProcesosFacturación", "FrmFacturación", "facturacion");
    if (orden("FicherosFacturas"))
        hija("FrmFacturasEmitidas", "facturas-emitidas", [](QWidget *w) {
            // Tabs count from zero, so 4 selects the fifth.
            if (auto *meses = w->findChild<QTabBar *>(QStringLiteral("SSTab2")))
                meses->setCurrentIndex(4);
        });
    if (orden("FicherosImprimirFacturas"))
        hija("frmImprimirFacturas", "imagenes-facturas");
    modal("ProcesosRemesas", "FrmRemesas", "remesas");
    if (orden("mnu_asiento_contable"))
        hija("FrmAsientoContable", "asiento", [](QWidget *w) {
            auto *a = static_cast<FrmAsientoContable *>(w);
            // Both fields are filled before the button's handler is called directly, so that it
            // finds the values in place.
            a->txt[0]->setText(QStringLiteral("1"));
            a->txt[1]->setText(QStringLiteral("10"));
            a->lbl_cmd_Click(1);
        });
    if (orden("FicherosObligaciones"))
        hija("FrmObligaciones", "obligaciones");
    modal("InformesRelacionClientes", "frmListaClientes", "listados");
    modal("InformesFacturasEmitidas", "FrmListaFacturas", "lista-facturas");
}

void Capturas::utilidades()
{
    modal("UtilidadesParámetros", "frmOpciones", "parametros");
    // The same window is opened a second time to show its second tab, found by type as the first
    // QTabWidget inside it.
    modal("UtilidadesParámetros", "frmOpciones", "parametros-otras", [](QWidget *w) {
        if (auto *pestanas = w->findChild<QTabWidget *>())
            pestanas->setCurrentIndex(1);
    });
    modal("mnuPermisos", "FrmPermisos", "usuarios");
    modal("mnu_backup", "frm_proceso_copia_zip", "copia");
}

// Gives true only if nothing was noted in the Capturador during the run, which includes unexpected
// windows and exit requests as well as missing pictures.
bool Capturas::Hacer()
{
    // Registration comes before anything is opened, since the windows are later looked up by name.
    RegistrarShell();
    RegistrarFacturacion();
    RegistrarFacturas();
    RegistrarRemesas();
    RegistrarInformes();
    RegistrarClientes();
    RegistrarDatosFacturacion();
    RegistrarExpedientes();
    // Set before arranque, so that the splash window does not hold up the start.
    frmSplash::EstablecerDuracion(0);

    arranque();
    // The later steps use principal_ without testing it, so the run ends here when there is none.
    if (!principal_) {
        c_.Fallo(QStringLiteral("la ventana principal no se ha abierto"));
        return false;
    }
    facturas();
    fichaDeClientes();
    ventanasDeFacturacion();
    utilidades();
    CapturarOtrosProgramas(c_);
    delete principal_;
    // Deferred deletions wait for an event loop, and none is run here after this point; sending
    // them now lets windows closed with deleteLater go before the result is given.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return c_.Fallos().isEmpty();
}

} // namespace

bool HacerCapturas(Capturador &capturador, Demostracion &demo) { return Capturas(capturador, demo).Hacer(); }
