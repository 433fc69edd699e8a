/*
 * Runs the main window and the session in it: load, login, menu commands, change of user and exit.
 * MostrarVentanaPrincipal gives the order of calls: constructor, Form_Load, mostrar,
 * Form_Activate. The table in construirMenus is the centre of the commands: its rows become
 * actions, toolbar buttons trigger those same actions, and an entry that requires a window or
 * procedure is enabled while that is registered. Session state lies in shared values such as
 * UsuarioActual, EjercicioActual and ReinicioSesion, which decide whether a login is due and what
 * closing the window means.
 */
#include "billing/shell/windows/mdiform1.h"

#include "billing/data/dbaccess.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/data/shellservices.h"
#include "billing/shell/arranque.h"
#include "billing/shell/windows/frmcodigo.h"
#include "billing/shell/windows/frmsplash.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "common/settingsfile.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/shell/shell.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/ui/clock.h"
#include "platform/ui/keylocks.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <type_traits>
#include <variant>

Q_LOGGING_CATEGORY(lcStart, "zvk.start")

namespace billing {

namespace {
// Becomes null by itself when the window is destroyed, so actual() gives no pointer to a dead
// window; closeEvent clears it earlier, since the deletion comes after the close.
QPointer<MDIForm1> gActual;

const QString kCr = QStringLiteral("\r");

// A missing key reads as "0", so for the callers an absent setting and one switched off are the
// same.
double numeroIni(const QString &seccion, const QString &clave)
{
    return text::val(LeerIni(ArchivoIni(), seccion, clave, QStringLiteral("0")));
}

// A program of the program folder, named as the system names it ("Tosvari.exe"): the file of
// that name, or of that name without ".exe", without regard to case; "" when neither exists.
QString programaDeLaCarpeta(const QString &nombre)
{
    // For "Programa.exe" the loop tries "Programa.exe" first and then "Programa", the usual form
    // of a program's name outside Windows.
    for (const QString &n : {nombre, QString(nombre).remove(QStringLiteral(".exe"), Qt::CaseInsensitive)}) {
        const QString ruta = fs::programFile(n);
        // A folder with the same name does not count as the program.
        if (QFileInfo(ruta).isFile())
            return ruta;
    }
    return {};
}

// Only web addresses taken from the settings are opened.
bool abrirDireccionWeb(const QString &direccion)
{
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty()) {
        qCWarning(lcStart) << "not a web address, not opened:" << direccion;
        return false;
    }
    return shell::openUrl(url);
}

// A window in the MDI area has its QMdiSubWindow as parent; for a window with another parent, or
// for nullptr, the answer is nullptr.
QMdiSubWindow *subventana(QWidget *w)
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}

// A toolbar picture: a short mark on a rounded tile of its colour, with a disabled look.
QIcon iconoDeBoton(const QString &marca, const QColor &color)
{
    QIcon icono;
    // Two passes, one per icon mode: the first with the tile's own colour, the second in grey for
    // a disabled button.
    for (const bool activo : {true, false}) {
        constexpr int lado = 48; // drawn large, scaled down by the toolbar
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fondo(0, 0, 0, lado);
        const QColor base = activo ? color : QColor(0xb0, 0xb0, 0xb0);
        fondo.setColorAt(0, base.lighter(130));
        fondo.setColorAt(1, base);
        g.setPen(base.darker(130));
        g.setBrush(fondo);
        g.drawRoundedRect(QRectF(2, 2, lado - 4, lado - 4), 9, 9);
        QFont letra(QStringLiteral("Liberation Sans"));
        letra.setBold(true);
        // Two letters such as "Cl" are drawn at 21 pixels to fit the tile, a single sign such as
        // "€" at 28.
        letra.setPixelSize(marca.size() > 1 ? 21 : 28);
        g.setFont(letra);
        g.setPen(Qt::white);
        g.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, marca);
        // The painter has to finish before the pixmap is handed to the icon, because a pixmap must
        // not be copied while it is being painted on.
        g.end();
        icono.addPixmap(p, activo ? QIcon::Normal : QIcon::Disabled);
    }
    return icono;
}

// The frame's client area: a quiet gradient with the product's name.
class FondoMarco : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    // The background is a pixmap, which as a brush would repeat itself in a larger area, so it is
    // painted again at the exact size of the viewport after each resize.
    void resizeEvent(QResizeEvent *event) override
    {
        QMdiArea::resizeEvent(event);
        QLinearGradient g(0, 0, 0, viewport()->height());
        g.setColorAt(0, QColor(0xe8, 0xee, 0xf7));
        g.setColorAt(1, QColor(0xb9, 0xc8, 0xe0));
        // A viewport with no width or height would give a null pixmap, on which a painter cannot
        // work; the size is therefore at least 1 by 1.
        QPixmap fondo(viewport()->size().expandedTo(QSize(1, 1)));
        QPainter p(&fondo);
        p.fillRect(fondo.rect(), g);
        QFont f(QStringLiteral("Liberation Sans"));
        // The name takes a tenth of the height but not less than 24 pixels: 60 for a height of
        // 600, 24 for a height of 200.
        f.setPixelSize(std::max(24, viewport()->height() / 10));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 170));
        p.drawText(fondo.rect().adjusted(0, 0, -32, -24), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("ZVK Brenovia"));
        p.end();
        setBackground(fondo);
    }
};
} // namespace

// The client area holds the client window at the size it opens at (twips, its frame not
// included), the first window of every session.
constexpr int kAnchoClientes = 16170, kAltoClientes = 8910;
// What a window manager usually adds around a window: borders and a caption, in pixels.
constexpr int kMarcoSistema = 8, kTituloSistema = 32;

MDIForm1 *MDIForm1::actual() { return gActual.data(); }

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ui::applicationTitle());
    marco_ = new FondoMarco(this);
    marco_->setObjectName(QStringLiteral("marco"));
    marco_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    marco_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(marco_);
    // The order matters. The toolbar looks up the menu entries and copies their requirements,
    // tamanoInicial measures the menu bar, toolbar and status bar, and ActualizarComandos needs
    // the requirements of both entries and buttons.
    construirMenus();
    construirBarra();
    construirEstado();
    resize(tamanoInicial());
    ActualizarComandos();
    gActual = this;
    EstablecerMarco(marco_);
    // Installed on the application, because clicks on the panels and keys typed in other windows
    // do not reach this window's own handlers. It comes last, as the filter reads the panels that
    // construirEstado creates.
    qApp->installEventFilter(this);
}

// Works from the inside out: the client window's size, its frame, the MDI area's frame, then the
// bars above and below. At 96 dots per inch a pixel is 15 twips, so 16170 by 8910 twips give 1078
// by 594 pixels before the frames are added.
QSize MDIForm1::tamanoInicial() const
{
    // The client window's frame: its caption and borders around its own size.
    QStyleOptionTitleBar opcion;
    opcion.initFrom(this);
    const int titulo = style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcion);
    const int borde = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr);
    // The side borders count twice in the width; in the height the caption stands at the top and
    // one border at the bottom.
    const QSize clientes(ui::twipsToPixelsX(kAnchoClientes) + 2 * borde,
                         ui::twipsToPixelsY(kAltoClientes) + titulo + borde);
    const int marco = 2 * marco_->frameWidth();
    return {clientes.width() + marco,
            clientes.height() + marco + menuBar()->sizeHint().height() + Toolbar1->sizeHint().height()
                + statusBar()->sizeHint().height()};
}

void MDIForm1::mostrar()
{
    // Restored, the window is centred at its opening size (the screen's area where smaller).
    const QRect pantalla = screen()->availableGeometry();
    // Room is kept for the system's own frame: an available area of 1920 by 1040 allows at most
    // 1912 by 1000. The size and position are set before maximising, so that they are what
    // restoring the window returns to.
    resize(size().boundedTo(pantalla.size() - QSize(kMarcoSistema, kMarcoSistema + kTituloSistema)));
    move(pantalla.center() - QPoint(width() / 2, height() / 2));
    showMaximized();
}

MDIForm1::~MDIForm1()
{
    // After a change of user this destructor can run when the next main window has already
    // registered its own area; the comparison leaves that one in place.
    if (Marco() == marco_)
        EstablecerMarco(nullptr);
}

// ---- menus, toolbar, status bar ----------------------------------------------------------

namespace {
// Marks of a menu entry's form in the table of entries.
enum : unsigned {
    kOculta = 1,   // not shown in its menu
    kMarcable = 2, // carries a check mark that choosing it reverses
    kMarcada = 4,  // with the check mark on at start
};

// What a menu entry does: open the window it requires in one of the ways, or a command.
using Accion = std::variant<std::monostate, Apertura, std::function<void()>>;

// The rows are filled by position, so a new field belongs at the end or every row has to change. A
// separator gives just the first three fields and leaves the others at their defaults.
struct Entrada {
    const char *menu;
    const char *nombre;
    const char *texto;         // "-": a separator
    char tecla = 0;            // Ctrl + this letter
    unsigned forma = 0;
    const char *requiere = ""; // the window or procedure it needs registered to be enabled
    Accion accion = {};
};

// The toolbar's buttons in order: key, tooltip, picture (a short mark on a tile of a colour),
// the menu entry that a click fires (whose requirement enables the button as well), and
// whether a separator follows.
const struct Boton {
    const char *clave;
    const char *ayuda;
    const char *marca;
    QRgb color;
    const char *entrada;
    bool separador;
} kBotones[] = {
    {"Clientes", "Clientes", "Cl", 0x1f4e9a, "FicherosClientes", false},
    {"Conceptos", "Conceptos predefinidos", "Co", 0x2a7f8f, "FicherosConceptosValorados", false},
    {"Obligaciones", "Definir obligaciones ", "Ob", 0x6a4c9c, "FicherosObligaciones", false},
    {"Expedientes", "Expedientes", "Ex", 0x8a5a2b, "FicherosExpedientes", true},
    {"Facturacion", "Facturación", "€", 0x2e7d32, "ProcesosFacturación", false},
    {"Remesas", "Remesas bancarias según Norma 19", "Re", 0xc26a00, "ProcesosRemesas", true},
    {"Facturas", "Relación de facturas emitidas", "Fa", 0x1b5e20, "InformesFacturasEmitidas", true},
    {"Parametros", "Configurar parámetros generales", "Pa", 0x546e7a, "UtilidadesParámetros", false},
    {"Calculadora", "Calculadora", "+−", 0x37474f, "UtilidadesCalculadora", false},
    {"Permisos", "Administración de permisos", "Us", 0xad1457, "mnuPermisos", false},
    {"Convertir", "Convertir honorarios", "Cv", 0x00838f, "mnuConvertir", true},
    {"Ayuda", "Ayuda", "?", 0x0277bd, "AyudaTemas", true},
    {"Salir", "Salir de la aplicación", "×", 0xb71c1c, "FicherosSalir", false},
};

// A command that runs one operation of the loaded window `nombre` through its interface I;
// a window that cannot be reached so is logged by the look-up and the command does nothing.
template <class I, class... A>
std::function<void()> enVentana(const char *nombre, void (I::*operacion)(A...),
                                std::type_identity_t<A>... argumentos)
{
    // The command keeps its own copy of the name and looks the window up each time it runs,
    // because windows open and close long after the menus were built. The argument types follow
    // from the operation alone, so the values given are converted to its parameters.
    return [nombre = QString::fromUtf8(nombre), operacion, argumentos...] {
        if (I *ventana = VentanaComo<I>(nombre))
            (ventana->*operacion)(argumentos...);
    };
}
} // namespace

// Works in two passes: the menus are created and kept by name, then each row is added to the menu
// it names. That menu is used without a check, so a row has to name one from the `menus` table.
// Entry names have to be unique, since entradas_ finds the actions by them.
void MDIForm1::construirMenus()
{
    using A = Apertura;
    // Four entries of "Informes" share one window; the mode, set through its interface, tells them
    // apart. The command holds the mode as a QString of its own.
    const auto listaClientes = [this](const char *modo) {
        return [this, modo = QString::fromUtf8(modo)] {
            AbrirVentanaComo<VentanaListaClientes>(kFrmListaClientes, Apertura::Modal, this,
                                                   [&modo](VentanaListaClientes &l) { l.setModo(modo); });
        };
    };
    // One editor window serves several tables: the SELECT handed over decides which records it
    // lists.
    const auto editarTabla = [this](const char *select) {
        return [this, select = QString::fromUtf8(select)] {
            AbrirVentanaComo<VentanaBuscador>(kFrmBuscador, Apertura::Modal, this,
                                              [&select](VentanaBuscador &b) { b.setTag(select); });
        };
    };
    const auto clientes = [](auto operacion, auto... argumentos) {
        return enVentana(kFrmClientes, operacion, argumentos...);
    };
    const auto facturasEmitidas = [](void (VentanaFacturasEmitidas::*operacion)()) {
        return enVentana(kFrmFacturasEmitidas, operacion);
    };

    // The menus outside the bar are reached by name through MostrarMenuContextual, so those names
    // are used by other windows as well.
    const struct {
        const char *nombre;
        const char *texto;
        bool enBarra; // else one of the context menus that other windows pop up
    } menus[] = {
        {"MnuFicheros", "Archivos", true},
        {"mnuProcesos", "Procesos", true},
        {"mnuInformes", "Informes", true},
        {"muUtilidades", "Utilidades", true},
        {"mnuVer", "Ver", true},
        {"mnuActualizaciones", "Actualizaciones", true},
        {"mnuAyuda", "Ayuda", true},
        {"mnu_opciones", "Menú contextual", false},
        {"Mnu_clientes", "", false},
        {"mnu_albaranes", "", false},
        {"mnu_entregasacuenta", "", false},
    };
    // How a row reads: "ProcesosFacturación" has 'F' for Ctrl+F, form 0 for a plain visible entry,
    // and needs kFrmFacturacion registered. When the action is an Apertura, the required window is
    // also the one opened. When it is a function, the requirement governs enabling alone and the
    // function does the opening. The order of the rows is the order in each menu.
    const Entrada entradas[] = {
        {"MnuFicheros", "FicherosClientes", "Clientes", 'C', 0, kFrmClientes, [this] { CargarClientes(); }},
        {"MnuFicheros", "FicherosConceptosValorados", "Conceptos", 0, 0, kFrmConceptos, A::NuevaSinEsperar},
        {"MnuFicheros", "mnu_unidades", "Unidades", 0, 0, kFrmUnidades, A::NuevaSinEsperar},
        {"MnuFicheros", "FicherosFacturas", "Facturas emitidas", 0, 0, kFrmFacturasEmitidas, A::SinEsperar},
        {"MnuFicheros", "RAYA", "-"},
        {"MnuFicheros", "FicherosObligaciones", "Obligaciones genéricas", 'O', 0, kFrmObligaciones, A::SinEsperar},
        {"MnuFicheros", "FicherosExpedientes", "Expedientes genéricos", 'E', 0, kFrmExpedientes2,
         [this] { abrirExpedientesGenericos(); }},
        {"MnuFicheros", "FicherosEmpleados", "Empleados", 0, kOculta, kFrmBuscador,
         editarTabla("Select * from empleados order by empleado;")},
        {"MnuFicheros", "FicherosRaya1", "-"},
        {"MnuFicheros", "FicherosImprimirFacturas", "Imágenes de facturas", 0, 0, kFrmImprimirFacturas,
         A::SinEsperar},
        {"MnuFicheros", "mnu_nuevo_usuario", "Nuevo usuario", 0, kOculta, "", [this] { mnu_nuevo_usuario_Click(); }},
        {"MnuFicheros", "SEP2", "-"},
        {"MnuFicheros", "FicherosSalir", "Salir", 0, 0, "", [this] { Salir(); }},

        {"mnuProcesos", "ProcesosFacturación", "Facturación", 'F', 0, kFrmFacturacion,
         [this] { abrirFacturacion(false); }},
        {"mnuProcesos", "ProcesosRemesas", "Remesas", 'R', 0, kFrmRemesas, A::Modal},
        {"mnuProcesos", "mnuraya5", "-"},
        {"mnuProcesos", "mnuFacturasEmail", "Envío de facturas por e-mail", 0, 0, "",
         [this] { enviarFacturasPorEmail(); }},
        {"mnuProcesos", "mnu_asiento_contable", "Asiento contable", 0, 0, kFrmAsientoContable, A::SinEsperar},

        {"mnuInformes", "InformesRelacionClientes", "Relación de clientes", 0, 0, kFrmListaClientes,
         listaClientes("RELACIONCLIENTES")},
        {"mnuInformes", "mnuInformeHonorarios", "Relación de honorarios", 0, 0, kFrmListaClientes,
         listaClientes("RELACIONHONORARIOS")},
        {"mnuInformes", "informerelacionalbarenes", "Relación de albaranes", 0, 0, kFrmINFAlbaranes, A::Modal},
        {"mnuInformes", "mnuInformeDireccYTelefonos", "Direcciones e-mail", 0, 0, kFrmListaClientes,
         listaClientes("DIRECCIONESYTELEFONOS")},
        {"mnuInformes", "infEtiquetas", "Etiquetas ", 0, 0, kFrmListaClientes, listaClientes("ETIQUETAS")},
        {"mnuInformes", "mnuRaya", "-"},
        {"mnuInformes", "InformesFacturasEmitidas", "Facturas emitidas", 0, 0, kFrmListaFacturas, A::Modal},
        {"mnuInformes", "mnuFacturasPendientesCobro", "Facturas pendientes de cobro", 0, 0, kFrmListaFacturas,
         [this] {
             // The same report window as the entry above, with its option for unpaid invoices
             // chosen beforehand.
             AbrirVentanaComo<VentanaListaFacturas>(kFrmListaFacturas, Apertura::Modal, this,
                                                    [](VentanaListaFacturas &l) { l.setOption9(true); });
         }},
        {"mnuInformes", "mnuRaya2", "-"},
        {"mnuInformes", "InformesObligaciones", "Lista de obligaciones por cliente", 0, 0, kFrmInformeObligaciones,
         A::Modal},
        {"mnuInformes", "InfListaExpedientes", "Lista de expedientes por cliente", 0, 0, kFrmListaExpedientes,
         A::Modal},
        {"mnuInformes", "Raya3", "-"},
        {"mnuInformes", "InformesPrefacturacion", "Prefacturación", 0, 0, kFrmFacturacion,
         [this] { abrirFacturacion(true); }},

        {"muUtilidades", "UtilidadesParámetros", "Parámetros", 0, 0, kFrmOpciones, [this] { abrirParametros(); }},
        {"muUtilidades", "mnu_rev_expediente", "Revisión de expedientes", 0, 0, kFrmAvisoTarea, A::Modal},
        {"muUtilidades", "UtilidadesCalculadora", "Calculadora", 0, 0, "", [this] { calculadora(); }},
        {"muUtilidades", "mnuCalendario", "Cambiar año de trabajo", 0, 0, kFrmFechaGestion, A::SinEsperar},
        {"muUtilidades", "mnuPermisos", "Política de seguridad", 0, 0, kFrmPermisos, A::Modal},
        {"muUtilidades", "mnuRayaUtilidades", "-"},
        {"muUtilidades", "mnu_backup", "Copia de seguridad", 0, 0, kFrmProcesoCopiaZip, A::Modal},
        {"muUtilidades", "sep3", "-"},
        {"muUtilidades", "mnuConvertir", "Convertir honorarios", 0, 0, kFrmConvertirHonorarios, A::Modal},
        {"muUtilidades", "mnu_honorarios_masivo", "Gestión masiva de honorarios", 0, 0, kFrmHonorarioMasivo,
         A::Modal},
        {"muUtilidades", "mnu_estados_facturas", "Definir estados de facturas", 0, kOculta, kFrmBuscador,
         editarTabla("Select * from estados order by estado;")},
        {"muUtilidades", "mnu_mover_albaranes_pdtes", "Mover albaranes pendientes del ejercicio anterior", 0, 0,
         kMoverAlbaranesPendientes,
         [] { EjecutarProcedimiento(kMoverAlbaranesPendientes); }},

        {"mnuVer", "mnu_barra", "Barra de herramientas", 0, kMarcable | kMarcada, "", [this] { alternarBarra(); }},
        {"mnuVer", "mnu_solo", "Sólo clientes en alta", 0, kMarcable | kOculta, "", [this] { alternarSoloEnAlta(); }},

        {"mnuActualizaciones", "mnuConectar", "Conectar con el servicio de actualizaciones", 0, 0, "",
         [this] { conectarActualizaciones(); }},
        {"mnuActualizaciones", "mnu_download_pdfcreator", "Descargar PDFCreator", 0, kOculta, "",
         [this] { descargarPdfCreator(); }},

        {"mnuAyuda", "AyudaTemas", "Manual de usuario", 0, 0, "", [this] { manualDeUsuario(); }},
        {"mnuAyuda", "sep1", "-"},
        {"mnuAyuda", "mnu_asistencia_remota", "Solicitar asistencia remota...", 0, 0, "",
         [this] { asistenciaRemota(); }},
        {"mnuAyuda", "Raya4", "-"},
        {"mnuAyuda", "AyudaAcerca", "Acerca de...", 0, 0, kFrmAcercaDe, A::Modal},

        {"mnu_opciones", "mnu_filtro_por_seleccion", "Filtrar por selección", 0, 0, "",
         facturasEmitidas(&VentanaFacturasEmitidas::filtro_por_seleccion)},
        {"mnu_opciones", "mnu_quitar_filtro", "Quitar filtro", 0, 0, "",
         facturasEmitidas(&VentanaFacturasEmitidas::quitar_filtro)},

        {"Mnu_clientes", "Mnu_clientes_en_Alta", "Ver clientes en alta", 0, 0, "", [this] { verClientesEnAlta(true); }},
        {"Mnu_clientes", "Mnu_ver_todos_los_Clientes", "Ver todos los clientes", 0, 0, "",
         [this] { verClientesEnAlta(false); }},

        {"mnu_albaranes", "Mnu_albaran_todos", "Ver todos los albaranes", 0, 0, "",
         clientes(&VentanaClientes::setCheck4Alba, false)},
        {"mnu_albaranes", "mnu_albaran_pendientes", "Ver solo pendientes de facturar", 0, 0, "",
         clientes(&VentanaClientes::setCheck4Alba, true)},
        {"mnu_albaranes", "rayaalba", "-"},
        {"mnu_albaranes", "Mnu_alba_todosclientes", "Albaranes de todos los clientes", 0, 0, "",
         clientes(&VentanaClientes::setCheck3Alba, true)},
        {"mnu_albaranes", "Mnu_alba_clienteseleccionado", "Albaranes del cliente seleccionado", 0, 0, "",
         clientes(&VentanaClientes::setCheck3Alba, false)},

        {"mnu_entregasacuenta", "mnu_entregas_todas", "Ver todas las entregas", 0, 0, "",
         clientes(&VentanaClientes::setCheck7, true)},
        {"mnu_entregasacuenta", "mnu_entregas_descontadas", "Ver entregas no descontadas", 0, 0, "",
         clientes(&VentanaClientes::setCheck7, false)},
        {"mnu_entregasacuenta", "MnuEntregas", "-"},
        {"mnu_entregasacuenta", "MnuEntregasRecibo", "Impresión de recibo", 0, 0, "",
         clientes(&VentanaClientes::ImpresionRecibo)},
    };

    for (const auto &d : menus) {
        const QString nombre = QString::fromUtf8(d.nombre);
        auto *m = new QMenu(QString::fromUtf8(d.texto), this);
        m->setObjectName(nombre);
        // Qt would otherwise merge neighbouring separators and drop those at the ends of a menu;
        // this way the rows marked "-" appear as the table has them.
        m->setSeparatorsCollapsible(false);
        menus_.insert(nombre, m);
        if (d.enBarra) {
            menuBar()->addMenu(m);
            // Enabling is worked out again whenever a menu of the bar is about to open, so a
            // window registered later is taken into account. The context menus need no such
            // refresh, as none of their entries has a requirement.
            connect(m, &QMenu::aboutToShow, this, &MDIForm1::ActualizarComandos);
        }
    }
    for (const Entrada &e : entradas) {
        QMenu *m = menus_.value(QString::fromUtf8(e.menu));
        const QString nombre = QString::fromUtf8(e.nombre);
        const QString requiere = QString::fromUtf8(e.requiere);
        QAction *a = qstrcmp(e.texto, "-") == 0 ? m->addSeparator() : m->addAction(QString::fromUtf8(e.texto));
        a->setObjectName(nombre);
        entradas_.insert(nombre, a);
        // A separator is kept by name like the other entries but takes no shortcut, form,
        // requirement or command.
        if (a->isSeparator())
            continue;
        // Qt's key codes for letters equal their capital letters' character codes, so 'C' becomes
        // Qt::Key_C and the shortcut Ctrl+C.
        if (e.tecla)
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(QChar::fromLatin1(e.tecla).toUpper().unicode())));
        // The form is a sum of marks. "mnu_barra" has 2 + 4 = 6: checkable and checked. "mnu_solo"
        // has 2 + 1 = 3: checkable but hidden, starting unchecked.
        a->setCheckable(e.forma & kMarcable);
        a->setChecked(e.forma & kMarcada);
        a->setVisible(!(e.forma & kOculta));
        if (!requiere.isEmpty())
            requisitos_.insert(a, requiere);
        // Stays empty when the row holds no action, and then nothing is connected. The mode and
        // the name are copied into the command because the table is local to this method and gone
        // when a user chooses an entry.
        std::function<void()> accion;
        if (const auto *modo = std::get_if<Apertura>(&e.accion))
            accion = [this, requiere, modo = *modo] { abrir(requiere, modo); };
        else if (const auto *f = std::get_if<std::function<void()>>(&e.accion))
            accion = *f;
        // Menu commands run through ejecutar, and so do toolbar clicks, which trigger these same
        // actions.
        if (accion)
            connect(a, &QAction::triggered, this, [this, accion] { ejecutar(accion); });
    }
}

void MDIForm1::construirBarra()
{
    Toolbar1 = addToolBar(QStringLiteral("Barra de herramientas"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(28, 28));
    for (const Boton &b : kBotones) {
        const QString clave = QString::fromUtf8(b.clave);
        QAction *a = Toolbar1->addAction(iconoDeBoton(QString::fromUtf8(b.marca), QColor(b.color)), clave);
        a->setObjectName(QStringLiteral("Toolbar1_") + clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        // The button takes over its entry's requirement, so ActualizarComandos treats both alike:
        // "Facturacion" follows kFrmFacturacion by way of "ProcesosFacturación", while
        // "Calculadora" finds no requirement and stays enabled.
        if (const QString requiere = requisitos_.value(entrada(QString::fromUtf8(b.entrada))); !requiere.isEmpty())
            requisitos_.insert(a, requiere);
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
        botones_.insert(clave, a);
        if (b.separador)
            Toolbar1->addSeparator();
    }
}

void MDIForm1::construirEstado()
{
    QStatusBar *barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(true);
    // Panels are numbered from 1 and the array from 0: Panel6, the office's name, is paneles_[5],
    // and Panel7, the working year, is paneles_[6].
    for (int i = 0; i < 7; ++i) {
        auto *p = new QLabel(barra);
        p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setContentsMargins(4, 0, 4, 0);
        paneles_[i] = p;
        // Panel 6, the office's name, is the widest: it takes the spare width.
        barra->addWidget(p, i == 5 ? 1 : 0);
    }
    // The texts of these three panels stay fixed; whether the key is on shows in the label being
    // enabled or greyed.
    paneles_[2]->setText(QStringLiteral("NÚM"));
    paneles_[3]->setText(QStringLiteral("MAYÚS"));
    paneles_[4]->setText(QStringLiteral("INS"));
    paneles_[6]->setText(QStringLiteral("Año"));
    paneles_[6]->setCursor(Qt::PointingHandCursor);
    paneles_[6]->setToolTip(QStringLiteral("Cambiar año de trabajo"));
    reloj_ = new QTimer(this);
    reloj_->setInterval(1000);
    connect(reloj_, &QTimer::timeout, this, &MDIForm1::actualizarReloj);
    reloj_->start();
    // Called once by hand, or the date and time would be blank until the timer's first tick a
    // second later.
    actualizarReloj();
}

void MDIForm1::actualizarReloj()
{
    const QDateTime ahora = ui::now();
    paneles_[0]->setText(text::formatDate(ahora.date(), text::kShortDate));
    paneles_[1]->setText(text::formatTime(ahora.time(), u"hh:nn"));
    // Where the system does not report the lock keys the result is empty and the two panels are
    // left alone; eventFilter then keeps them up to date from the key presses.
    if (const auto bloqueos = ui::keyboardLocks()) {
        paneles_[2]->setEnabled(bloqueos->numLock);
        paneles_[3]->setEnabled(bloqueos->capsLock);
    }
    paneles_[4]->setEnabled(insercion_);
}

QLabel *MDIForm1::panel(int numero) const
{
    // Takes the number from 1 to 7 as in the panel's name; 0 or 8 gives nullptr.
    return numero >= 1 && numero <= 7 ? paneles_[numero - 1] : nullptr;
}

// The three look-ups give nullptr for an unknown name, so a caller with a name from outside has to
// test the result.
QAction *MDIForm1::entrada(const QString &nombre) const { return entradas_.value(nombre); }
QMenu *MDIForm1::menu(const QString &nombre) const { return menus_.value(nombre); }
QAction *MDIForm1::boton(const QString &clave) const { return botones_.value(clave); }

// popup() returns at once, without waiting for a choice; the chosen entry runs later through its
// own connection. An unknown name shows nothing.
void MDIForm1::MostrarMenuContextual(const QString &nombre, const QPoint &posicionGlobal)
{
    if (QMenu *m = menu(nombre))
        m->popup(posicionGlobal);
}

// Menu entries and toolbar buttons lie in the same map, so one pass sets both. A requirement may
// name a window or a procedure, as kMoverAlbaranesPendientes does, and either kind of registration
// is enough.
void MDIForm1::ActualizarComandos()
{
    for (auto it = requisitos_.cbegin(); it != requisitos_.cend(); ++it) {
        const bool hay = VentanaRegistrada(it.value()) || ProcedimientoRegistrado(it.value());
        it.key()->setEnabled(hay);
    }
}

QMenu *MDIForm1::createPopupMenu()
{
    // The toolbar's own menu (right click) holds the same toggle as the "Ver" menu.
    auto *m = new QMenu(this);
    // It is the same action and not a copy, so the check mark and the command agree in both menus.
    m->addAction(entrada(QStringLiteral("mnu_barra")));
    return m;
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The year panel is handled first and its event ends here. For the other six the number is
    // passed on and the event continues on its way.
    if (event->type() == QEvent::MouseButtonRelease && watched == paneles_[6]) {
        StatusBar1_PanelClick(7);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 6; ++i) {
            if (watched == paneles_[i])
                StatusBar1_PanelClick(i + 1);
        }
    }
    // The status bar's own view of the lock keys where the system does not tell it; a key
    // counts once, where it is first delivered (the focus widget, else the window).
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && watched == (QApplication::focusWidget() ? QApplication::focusWidget()
                                                   : static_cast<QWidget *>(watched)->window())) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Insert) {
            // The lock state read from the system has no part for Insert, so it is counted here in
            // insercion_, which actualizarReloj shows again at each tick.
            insercion_ = !insercion_;
            paneles_[4]->setEnabled(insercion_);
        } else if (!ui::keyboardLocks()) {
            // The panel's enabled state is itself the memory of the lock key in this case; no
            // other field holds it.
            if (tecla == Qt::Key_CapsLock)
                paneles_[3]->setEnabled(!paneles_[3]->isEnabled());
            else if (tecla == Qt::Key_NumLock)
                paneles_[2]->setEnabled(!paneles_[2]->isEnabled());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- life cycle ----------------------------------------------------------------------------

bool MDIForm1::Form_Load()
{
    AvisoEjercicio();
    {
        // The block destroys the splash before the load goes on. Creating it has already read
        // RutaBaseDatos, which is opened below.
        frmSplash splash;
        splash.exec();
    }
    PrimeraImpresionPorDefecto();
    // On false the caller deletes this window without ever showing it.
    if (!CargarIniEnVariables())
        return false;
    setWindowTitle(QStringLiteral("ZVK Brenovia"));
    // The window given is nullptr because this one is not on screen yet. The return after
    // exitProcess keeps the load from going on if that call comes back.
    if (!EjecutarEnVentana(nullptr, [] { AbrirBaseDatos(RutaBaseDatos); })) {
        ui::exitProcess(1);
        return false;
    }
    if (!BdPrincipal.isOpen())
        return false; // the missing file has been reported and the program ended
    NombreDespacho = LeerNombreDespacho();
    paneles_[5]->setText(NombreDespacho);
    VerSoloClientesEnAlta = true;
    // Visible for a value of exactly 1; a missing key reads as 0 and hides the entry.
    entrada(QStringLiteral("mnu_rev_expediente"))
        ->setVisible(numeroIni(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE")) == 1);
    // Set at the very end: until then changeEvent and Form_Activate do nothing, so no login can
    // appear before the settings are read and the database is open.
    cargada_ = true;
    qCInfo(lcStart) << "loaded, working year" << EjercicioActual << "database" << RutaBaseDatos;
    return true;
}

// Runs at the load and again after the settings dialog, so it must be possible to repeat it in a
// running session.
bool MDIForm1::CargarIniEnVariables()
{
    // Any value other than "S", a missing one included, takes the mark off. setChecked does not
    // emit triggered, so alternarSoloEnAlta does not run and nothing is written back.
    entrada(QStringLiteral("mnu_solo"))
        ->setChecked(LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("SoloClientesEnAlta"), QString())
                     == QLatin1String("S"));
    if (!CargarAjustes())
        return false;
    // Shown after CargarAjustes, so that the panel has the year just loaded; on a failed load it
    // keeps its earlier text.
    paneles_[6]->setText(QStringLiteral("Ejercicio ") + EjercicioActual);
    return true;
}

void MDIForm1::Form_Activate()
{
    // The login and other dialogs opened below change the active window and so ask for this method
    // again while it is still running; such calls end here.
    if (activando_ || !cargada_)
        return;
    // Every way out from here on has to clear the flag, or later activations would be ignored.
    activando_ = true;
    // Noted before the login, because UsuarioActual is filled by then and the client window
    // further down still needs to know that a login took place.
    const bool trasIdentificarse = UsuarioActual.isEmpty();
    if (trasIdentificarse) {
        qCInfo(lcStart) << "login";
        {
            FrmCodigo acceso(this);
            acceso.exec();
        }
        if (UsuarioActual.isEmpty()) {
            activando_ = false;
            return; // the program has been ended
        }
        qCInfo(lcStart) << "logged in";
        // With nothing due the warning gives no window and nothing is shown. A failure while
        // it loads is shown, and the activation goes on.
        if (numeroIni(QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO")) != 0
            && numeroIni(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE")) != 0)
            ejecutar([this] { abrir(kFrmAvisoTarea, Apertura::Modal); });
    }
    // The files a saved billing run left owing (killed after its commit, a full disk) are
    // written once a user is in, before the work of the day begins.
    if (!pendientesRevisados_) {
        // Set before the attempt, so the run is tried once per main window even when it fails, and
        // not at each activation.
        pendientesRevisados_ = true;
        if (ProcedimientoRegistrado(kCompletarFicherosPendientes))
            ejecutar([] { EjecutarProcedimiento(kCompletarFicherosPendientes); });
    }
    // The client window opens once a user has logged in. Later activations (closing a message
    // box or another window activates this one) leave it as it is: an open one keeps its state,
    // one the user closed stays closed, one that failed to load is not tried again.
    if (trasIdentificarse && !VentanaCargada(kFrmClientes))
        ejecutar([this] { abrir(kFrmClientes, Apertura::SinEsperar); });
    if (QAction *expedientes = boton(QStringLiteral("Expedientes")))
        expedientes->setEnabled(VentanaRegistrada(kFrmExpedientes2));
    activando_ = false;
}

void MDIForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The event also comes when the window loses activation, hence isActiveWindow(). The call is
    // queued so that it runs after Qt has finished with this event, since Form_Activate can open a
    // modal login.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && cargada_ && !activando_)
        QMetaObject::invokeMethod(this, &MDIForm1::Form_Activate, Qt::QueuedConnection);
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    const QString carpeta = fs::programDir();
    // This happens at any attempt to close, also when the user then decides to stay.
    for (const QString &f : fs::findFiles(carpeta, QStringLiteral("flex*.tmp")))
        QFile::remove(QDir(carpeta).filePath(f));
    // An ordinary close leads to Salir, which ends the process itself; if it comes back, the user
    // has stayed and the event is ignored. With ReinicioSesion set, by mnu_nuevo_usuario_Click,
    // the window really closes and the process goes on.
    if (!ReinicioSesion) {
        Salir();
        event->ignore();
        return;
    }
    // The flag holds for one close: if a child refuses below, the next close is an ordinary one
    // again.
    ReinicioSesion = false;
    // The child windows close with the frame; one that refuses keeps the frame open.
    marco_->closeAllSubWindows();
    for (QMdiSubWindow *sub : marco_->subWindowList()) {
        // closeAllSubWindows reports no result, so a child still visible afterwards is taken as a
        // refusal.
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    }
    // From here the close is certain, so the state of the session can be let go.
    OlvidarInstancias();
    cargada_ = false;
    // The window is deleted later, from the event loop. Without this, actual() would still give
    // the closing window in the meantime.
    if (gActual == this)
        gActual = nullptr;
    if (Marco() == marco_)
        EstablecerMarco(nullptr);
    // For the same reason the filter goes now: until its deletion this window would otherwise go
    // on handling the keys typed in the next one.
    qApp->removeEventFilter(this);
    event->accept();
}

void MDIForm1::Salir()
{
    if (ui::MsgBox(QStringLiteral("¿Confirma que desea abandonar la aplicación?"),
                   ui::vbInformation | ui::vbOKCancel, QStringLiteral("ZVK Brenovia"), this)
        != ui::vbOK)
        return;
    // The process ends at once and no window hears of it: the edits a window holds are asked
    // about first, window by window; Cancel, or a save that does not take place, keeps the
    // program running.
    for (QMdiSubWindow *sub : marco_->subWindowList()) {
        // The interface is no part of the QWidget class, so a dynamic_cast has to find it. A child
        // without it, or a subwindow without a widget, gives nullptr and is passed over.
        auto *ventana = dynamic_cast<VentanaConCambios *>(sub->widget());
        if (!ventana || !ventana->CambiosSinGrabar())
            continue;
        // Brings the window to the front, so that the user sees which edits the question is about.
        marco_->setActiveSubWindow(sub);
        const ui::MsgBoxResult r = ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"),
                                              ui::vbYesNoCancel | ui::vbQuestion, sub->widget()->windowTitle(), this);
        // "No" goes on to the next window and leaves the edits unsaved, as does "Yes" once the
        // save has succeeded. On a return here, windows saved earlier in the loop stay saved.
        if (r == ui::vbCancel || (r == ui::vbYes && !ventana->GrabarCambios()))
            return;
    }
    ui::exitProcess(0);
}

void MDIForm1::mnu_nuevo_usuario_Click()
{
    // Kept for the way back, because the name has to be empty before the close.
    const QString usuario = UsuarioActual;
    ReinicioSesion = true;
    // An empty user is what makes Form_Activate of the next main window ask for the login.
    UsuarioActual.clear();
    if (!close()) {
        // A child window refused to close: the session goes on as it was.
        ReinicioSesion = false;
        UsuarioActual = usuario;
        return;
    }
    // This window is closed but not yet deleted, as its deletion waits for the event loop; the new
    // one loads and logs in within this call.
    MostrarVentanaPrincipal();
}

MDIForm1 *MostrarVentanaPrincipal()
{
    // A QPointer, because the login in Form_Activate runs its own event loop: if the window is
    // destroyed meanwhile, the caller receives nullptr and not a dead address.
    QPointer<MDIForm1> ventana = new MDIForm1;
    if (!ventana->Form_Load()) {
        delete ventana;
        return nullptr;
    }
    // Shown before the login, so that the dialog appears over the main window. An activation
    // queued by the showing does no harm: it finds activando_ set, or the user already known.
    ventana->mostrar();
    ventana->Form_Activate();
    return ventana;
}

// ---- commands ------------------------------------------------------------------------------

bool MDIForm1::ejecutar(const std::function<void()> &accion) { return EjecutarEnVentana(this, accion); }

void MDIForm1::abrir(const QString &ventana, Apertura modo,
                     const std::function<void(QWidget *)> &preparar)
{
    AbrirVentana(ventana, modo, this, preparar);
}

void MDIForm1::CargarClientes()
{
    AbrirVentana(kFrmClientes, Apertura::SinEsperar, this);
    // The window may be missing after the opening, and then there is nothing to maximise.
    // Form_Activate opens the same window without this step.
    if (QMdiSubWindow *sub = subventana(VentanaCargada(kFrmClientes)))
        sub->showMaximized();
}

void MDIForm1::abrirExpedientesGenericos()
{
    // The shared client values are set before the window opens: 0 for no client, with the heading
    // text in place of a name.
    IdClienteActual = 0;
    NombreClienteActual = QStringLiteral("Expedientes genéricos");
    abrir(kFrmExpedientes2, Apertura::SinEsperar);
}

// Billing and pre-billing share one window: "Facturación" in "Procesos" passes false and
// "Prefacturación" in "Informes" passes true.
void MDIForm1::abrirFacturacion(bool prefacturacion)
{
    AbrirVentanaComo<VentanaFacturacion>(kFrmFacturacion, Apertura::Modal, this,
                                         [prefacturacion](VentanaFacturacion &f) { f.setPrefacturacion(prefacturacion); });
}

void MDIForm1::abrirParametros()
{
    // Copied before the dialog, as the reload afterwards may change EjercicioActual. Going from
    // 2024 to 2025 tells the open windows; closing the dialog with the year unchanged still
    // reloads the settings but tells none.
    const QString ejercicio = EjercicioActual;
    abrir(kFrmOpciones, Apertura::Modal);
    // A changed working year, its tables and the status bar take effect at once, and so in
    // the open windows that show it.
    if (CargarIniEnVariables() && EjercicioActual != ejercicio)
        AvisarCambioDeEjercicio();
}

void MDIForm1::AvisarCambioDeEjercicio()
{
    // Each window is told in an ejecutar call of its own, so the loop goes on to the next after a
    // failure reported by one. Windows that do not show the year lack the interface and are passed
    // over.
    for (QMdiSubWindow *sub : marco_->subWindowList())
        if (auto *ventana = dynamic_cast<VentanaEjercicio *>(sub->widget()))
            ejecutar([ventana] { ventana->CambioDeEjercicio(); });
}

// The entry is checkable: choosing it has already reversed its check mark.
void MDIForm1::alternarBarra()
{
    Toolbar1->setVisible(entrada(QStringLiteral("mnu_barra"))->isChecked());
}

void MDIForm1::alternarSoloEnAlta()
{
    // Checkable as well: the mark now shows the new choice.
    const bool marcar = entrada(QStringLiteral("mnu_solo"))->isChecked();
    // "S" and "N" are the form that CargarIniEnVariables reads back, so the choice holds at the
    // next start.
    GrabarIni(ArchivoIni(), kFacturacion, QStringLiteral("SoloClientesEnAlta"),
              marcar ? QStringLiteral("S") : QStringLiteral("N"));
    CargarClientes();
}

void MDIForm1::verClientesEnAlta(bool soloEnAlta)
{
    QAction *enAlta = entrada(QStringLiteral("Mnu_clientes_en_Alta"));
    QAction *todos = entrada(QStringLiteral("Mnu_ver_todos_los_Clientes"));
    // The shared flag is lowered before the list is loaded but raised only at the end of the
    // method, so during a load for active clients it still has its earlier value.
    if (!soloEnAlta)
        VerSoloClientesEnAlta = false;
    GrabarIni(ArchivoIni(), kFacturacion, QStringLiteral("SoloClientesEnAlta"),
              soloEnAlta ? QStringLiteral("S") : QStringLiteral("N"));
    if (auto *clientes = VentanaComo<VentanaClientes>(kFrmClientes)) {
        // A copy, because the call takes its argument by reference and may turn it to false; the
        // entries below have to follow what the user chose.
        bool argumento = soloEnAlta;
        clientes->CargarLvClientesIzquierda(argumento);
    }
    // The two entries work as a pair: the one in force is greyed and the other can be chosen.
    enAlta->setEnabled(!soloEnAlta);
    todos->setEnabled(soloEnAlta);
    if (soloEnAlta)
        VerSoloClientesEnAlta = true;
}

void MDIForm1::enviarFacturasPorEmail()
{
    AbrirDocumento(QStringLiteral("Corvessa.exe"), QString(), QStringLiteral("normal"));
}

void MDIForm1::conectarActualizaciones()
{
    if (ui::MsgBox(QStringLiteral("El sistema de actualización en línea no puede actualizar módulos en uso.")
                       + kCr
                       + QStringLiteral("Por ello deberá cerrar el programa para garantizar la "
                                        "actualización completa de los programas")
                       + kCr
                       + QStringLiteral("¿Quiere continuar? (Se cerrará la sesión del programa)"),
                   ui::vbYesNo, QStringLiteral("Actualizaciones"), this)
        != ui::vbYes)
        return;
    const QString tosvari = programaDeLaCarpeta(QStringLiteral("Tosvari.exe"));
    // The program ends only after the updater has started. A missing file and a failed start both
    // go on to the message below, with the session still open.
    if (!tosvari.isEmpty()
        && shell::startProgram(tosvari, {QStringLiteral("ZVKFACTURACION")}, fs::programDir())) {
        ui::exitProcess(0);
        return;
    }
    ui::MsgBox(QStringLiteral("No se encuentra el módulo de actualización en línea. Sin él no puede "
                              "acceder al servidor de actualizaciones.")
                   + kCr + QStringLiteral("Consulte a su distribuidor"),
               ui::vbCritical, QStringLiteral("Falta módulo"), this);
}

void MDIForm1::asistenciaRemota()
{
    const QString nubrisca = programaDeLaCarpeta(QStringLiteral("Nubrisca.exe"));
    // A program found in the folder comes first; the address from the settings is the alternative
    // when there is none. If that is not set either, abrirDireccionWeb refuses the empty text and
    // logs it.
    if (!nubrisca.isEmpty()) {
        shell::startProgram(nubrisca, {}, fs::programDir());
        return;
    }
    // The installation sets the address; none is built in.
    abrirDireccionWeb(LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("DescargaAsistenciaRemota"), QString()));
}

void MDIForm1::descargarPdfCreator()
{
    // The address given here is the default for a missing setting and goes through the same check
    // as one from the settings.
    abrirDireccionWeb(LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("DescargaPDFCreator"),
                              QStringLiteral("https://www.pdfforge.org/pdfcreator/download")));
}

void MDIForm1::manualDeUsuario()
{
    const QString manual = QStringLiteral("MANUAL ZVK BRENOVIA.PDF");
    // Looked for first, so that a missing manual gives a message naming the folder where it is
    // expected.
    if (QFileInfo(fs::programFile(manual)).isFile()) {
        AbrirDocumento(manual, QString(), QStringLiteral("normal"));
        return;
    }
    ui::MsgBox(QStringLiteral("No se encuentra el manual de usuario de ZVK BRENOVIA en la carpeta ")
                   + fs::programDir() + kCr
                   + QStringLiteral("Deberá localizar el fichero MANUAL ZVK BRENOVIA.PDF por sus medios"),
               ui::vbExclamation, QStringLiteral("Archivo no encontrado"), this);
}

void MDIForm1::calculadora()
{
    const QString orden = LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("Calculadora"),
                                  QStringLiteral("gnome-calculator"));
    // The setting may carry arguments: "gnome-calculator --mode=basic" gives the program and one
    // argument. A path with spaces has to stand in double quotes to stay in one piece.
    QStringList partes = QProcess::splitCommand(orden);
    // takeFirst() must not be called on an empty list. An empty setting therefore gives an empty
    // program name, which leads to the message below.
    const QString programa = partes.isEmpty() ? QString() : partes.takeFirst();
    if (programa.isEmpty() || !shell::startProgram(programa, partes, QString()))
        ui::MsgBox(QStringLiteral("No se ha podido iniciar la calculadora (") + orden
                       + QStringLiteral(")."),
                   ui::vbInformation, QStringLiteral("Aviso"), this);
}

void MDIForm1::Toolbar1_ButtonClick(const QString &clave)
{
    const auto b = std::find_if(std::begin(kBotones), std::end(kBotones),
                                [&clave](const Boton &b) { return clave == QString::fromUtf8(b.clave); });
    if (b == std::end(kBotones))
        return;
    // The button triggers the menu entry instead of calling the command itself, so both take the
    // same path through ejecutar and a disabled entry blocks its button as well.
    if (QAction *a = entrada(QString::fromUtf8(b->entrada)); a && a->isEnabled())
        a->trigger();
}

void MDIForm1::StatusBar1_PanelClick(int numero)
{
    // The year panel is the only one that reacts; it opens the same window as the entry
    // "mnuCalendario".
    if (numero == 7)
        ejecutar([this] { abrir(kFrmFechaGestion, Apertura::SinEsperar); });
}

} // namespace billing
