#include "billing/shell/windows/mdiform1.h"

#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "billing/data/shellservices.h"
#include "billing/shell/windows/frmacercade.h"
#include "billing/shell/arranque.h"
#include "billing/shell/windows/frm_proceso_copia_zip.h"
#include "billing/shell/windows/frm_buscador.h"
#include "billing/shell/windows/frmcodigo.h"
#include "billing/shell/windows/frmfechagestion.h"
#include "billing/shell/windows/frmpermisos.h"
#include "billing/shell/windows/frmsplash.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/shell/windows/frmopciones.h"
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

#include <QAbstractButton>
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
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

Q_LOGGING_CATEGORY(lcStart, "zvk.start")

namespace billing {

namespace {
QPointer<MDIForm1> gActual;

const QString kFacturacion = QStringLiteral("Facturación");
const QString kCr = QStringLiteral("\r");

double numeroIni(const QString &seccion, const QString &clave)
{
    return text::val(LeerIni(ArchivoIni(), seccion, clave, QStringLiteral("0")));
}

// A program of the program folder, named as the system names it ("Tosvari.exe"): the file of
// that name, or of that name without ".exe", without regard to case; "" when neither exists.
QString programaDeLaCarpeta(const QString &nombre)
{
    for (const QString &n : {nombre, QString(nombre).remove(QStringLiteral(".exe"), Qt::CaseInsensitive)}) {
        const QString ruta = fs::programFile(n);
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

QMdiSubWindow *subventana(QWidget *w)
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}

// A toolbar picture: a short mark on a rounded tile of its colour, with a disabled look.
QIcon iconoDeBoton(const QString &marca, const QColor &color)
{
    QIcon icono;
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
        letra.setPixelSize(marca.size() > 1 ? 21 : 28);
        g.setFont(letra);
        g.setPen(Qt::white);
        g.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, marca);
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
    void resizeEvent(QResizeEvent *event) override
    {
        QMdiArea::resizeEvent(event);
        QLinearGradient g(0, 0, 0, viewport()->height());
        g.setColorAt(0, QColor(0xe8, 0xee, 0xf7));
        g.setColorAt(1, QColor(0xb9, 0xc8, 0xe0));
        QPixmap fondo(viewport()->size().expandedTo(QSize(1, 1)));
        QPainter p(&fondo);
        p.fillRect(fondo.rect(), g);
        QFont f(QStringLiteral("Liberation Sans"));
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

MDIForm1 *MDIForm1::actual() { return gActual.data(); }

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ui::applicationTitle());
    resize(1024, 720);
    marco_ = new FondoMarco(this);
    marco_->setObjectName(QStringLiteral("marco"));
    marco_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    marco_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(marco_);
    construirMenus();
    construirBarra();
    construirEstado();
    ActualizarComandos();
    gActual = this;
    EstablecerMarco(marco_);
    qApp->installEventFilter(this);
}

MDIForm1::~MDIForm1()
{
    if (Marco() == marco_)
        EstablecerMarco(nullptr);
}

// ---- menus, toolbar, status bar ----------------------------------------------------------

QMenu *MDIForm1::anadirMenu(const QString &nombre, const QString &texto, bool enBarra)
{
    auto *m = new QMenu(texto, this);
    m->setObjectName(nombre);
    m->setSeparatorsCollapsible(false);
    menus_.insert(nombre, m);
    if (enBarra) {
        menuBar()->addMenu(m);
        connect(m, &QMenu::aboutToShow, this, &MDIForm1::ActualizarComandos);
    }
    return m;
}

QAction *MDIForm1::anadirEntrada(QMenu *menu, const QString &nombre, const QString &texto,
                                 std::function<void()> accion, const QString &requiere, QChar tecla)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(nombre);
    if (!tecla.isNull())
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(tecla.toUpper().unicode())));
    if (accion)
        connect(a, &QAction::triggered, this, [this, accion] { ejecutar(accion); });
    if (!requiere.isEmpty())
        requisitos_.insert(a, requiere);
    entradas_.insert(nombre, a);
    return a;
}

void MDIForm1::anadirSeparador(QMenu *menu, const QString &nombre)
{
    QAction *s = menu->addSeparator();
    s->setObjectName(nombre);
    entradas_.insert(nombre, s);
}

void MDIForm1::construirMenus()
{
    using A = Apertura;
    const auto ventana = [](const char *n) { return QString::fromUtf8(n); };

    QMenu *m = anadirMenu(QStringLiteral("MnuFicheros"), QStringLiteral("Archivos"));
    anadirEntrada(m, QStringLiteral("FicherosClientes"), QStringLiteral("Clientes"),
                  [this] { CargarClientes(); }, ventana("FrmClientes"), QLatin1Char('C'));
    anadirEntrada(m, QStringLiteral("FicherosConceptosValorados"), QStringLiteral("Conceptos"),
                  [this] { abrir(QStringLiteral("frmConceptos"), A::NuevaSinEsperar); },
                  ventana("frmConceptos"));
    anadirEntrada(m, QStringLiteral("mnu_unidades"), QStringLiteral("Unidades"),
                  [this] { abrir(QStringLiteral("Frm_Unidades"), A::NuevaSinEsperar); },
                  ventana("Frm_Unidades"));
    anadirEntrada(m, QStringLiteral("FicherosFacturas"), QStringLiteral("Facturas emitidas"),
                  [this] { abrir(QStringLiteral("FrmFacturasEmitidas"), A::SinEsperar); },
                  ventana("FrmFacturasEmitidas"));
    anadirSeparador(m, QStringLiteral("RAYA"));
    anadirEntrada(m, QStringLiteral("FicherosObligaciones"), QStringLiteral("Obligaciones genéricas"),
                  [this] { abrir(QStringLiteral("FrmObligaciones"), A::SinEsperar); },
                  ventana("FrmObligaciones"), QLatin1Char('O'));
    anadirEntrada(m, QStringLiteral("FicherosExpedientes"), QStringLiteral("Expedientes genéricos"),
                  [this] { abrirExpedientesGenericos(); }, ventana("FrmExpedientes2"),
                  QLatin1Char('E'));
    anadirEntrada(m, QStringLiteral("FicherosEmpleados"), QStringLiteral("Empleados"),
                  [this] {
                      abrir(QStringLiteral("frm_buscador"), A::Modal, [](QWidget *w) {
                          w->setProperty("Tag", QStringLiteral("Select * from empleados order by empleado;"));
                      });
                  },
                  ventana("frm_buscador"))
        ->setVisible(false);
    anadirSeparador(m, QStringLiteral("FicherosRaya1"));
    anadirEntrada(m, QStringLiteral("FicherosImprimirFacturas"), QStringLiteral("Imágenes de facturas"),
                  [this] { abrir(QStringLiteral("frmImprimirFacturas"), A::SinEsperar); },
                  ventana("frmImprimirFacturas"));
    anadirEntrada(m, QStringLiteral("mnu_nuevo_usuario"), QStringLiteral("Nuevo usuario"),
                  [this] { mnu_nuevo_usuario_Click(); })
        ->setVisible(false);
    anadirSeparador(m, QStringLiteral("SEP2"));
    anadirEntrada(m, QStringLiteral("FicherosSalir"), QStringLiteral("Salir"), [this] { Salir(); });

    m = anadirMenu(QStringLiteral("mnuProcesos"), QStringLiteral("Procesos"));
    anadirEntrada(m, QStringLiteral("ProcesosFacturación"), QStringLiteral("Facturación"),
                  [this] { abrirFacturacion(false); }, ventana("FrmFacturación"), QLatin1Char('F'));
    anadirEntrada(m, QStringLiteral("ProcesosRemesas"), QStringLiteral("Remesas"),
                  [this] { abrir(QStringLiteral("FrmRemesas"), A::Modal); }, ventana("FrmRemesas"),
                  QLatin1Char('R'));
    anadirSeparador(m, QStringLiteral("mnuraya5"));
    anadirEntrada(m, QStringLiteral("mnuFacturasEmail"), QStringLiteral("Envío de facturas por e-mail"),
                  [this] { enviarFacturasPorEmail(); });
    anadirEntrada(m, QStringLiteral("mnu_asiento_contable"), QStringLiteral("Asiento contable"),
                  [this] { abrir(QStringLiteral("FrmAsientoContable"), A::SinEsperar); },
                  ventana("FrmAsientoContable"));

    m = anadirMenu(QStringLiteral("mnuInformes"), QStringLiteral("Informes"));
    const auto listaClientes = [this](const QString &modo) {
        return [this, modo] {
            ModoListaClientes = modo;
            abrir(QStringLiteral("frmListaClientes"), Apertura::Modal);
        };
    };
    anadirEntrada(m, QStringLiteral("InformesRelacionClientes"), QStringLiteral("Relación de clientes"),
                  listaClientes(QStringLiteral("RELACIONCLIENTES")), ventana("frmListaClientes"));
    anadirEntrada(m, QStringLiteral("mnuInformeHonorarios"), QStringLiteral("Relación de honorarios"),
                  listaClientes(QStringLiteral("RELACIONHONORARIOS")), ventana("frmListaClientes"));
    anadirEntrada(m, QStringLiteral("informerelacionalbarenes"), QStringLiteral("Relación de albaranes"),
                  [this] { abrir(QStringLiteral("frmINFAlbaranes"), A::Modal); },
                  ventana("frmINFAlbaranes"));
    anadirEntrada(m, QStringLiteral("mnuInformeDireccYTelefonos"), QStringLiteral("Direcciones e-mail"),
                  listaClientes(QStringLiteral("DIRECCIONESYTELEFONOS")), ventana("frmListaClientes"));
    anadirEntrada(m, QStringLiteral("infEtiquetas"), QStringLiteral("Etiquetas "),
                  listaClientes(QStringLiteral("ETIQUETAS")), ventana("frmListaClientes"));
    anadirSeparador(m, QStringLiteral("mnuRaya"));
    anadirEntrada(m, QStringLiteral("InformesFacturasEmitidas"), QStringLiteral("Facturas emitidas"),
                  [this] { abrir(QStringLiteral("FrmListaFacturas"), A::Modal); },
                  ventana("FrmListaFacturas"));
    anadirEntrada(m, QStringLiteral("mnuFacturasPendientesCobro"),
                  QStringLiteral("Facturas pendientes de cobro"),
                  [this] {
                      abrir(QStringLiteral("FrmListaFacturas"), A::Modal, [](QWidget *w) {
                          if (auto *opcion = w->findChild<QAbstractButton *>(QStringLiteral("Option9")))
                              opcion->setChecked(true);
                      });
                  },
                  ventana("FrmListaFacturas"));
    anadirSeparador(m, QStringLiteral("mnuRaya2"));
    anadirEntrada(m, QStringLiteral("InformesObligaciones"),
                  QStringLiteral("Lista de obligaciones por cliente"),
                  [this] { abrir(QStringLiteral("frmInformeObligaciones"), A::Modal); },
                  ventana("frmInformeObligaciones"));
    anadirEntrada(m, QStringLiteral("InfListaExpedientes"), QStringLiteral("Lista de expedientes por cliente"),
                  [this] { abrir(QStringLiteral("frmListaExpedientes"), A::Modal); },
                  ventana("frmListaExpedientes"));
    anadirSeparador(m, QStringLiteral("Raya3"));
    anadirEntrada(m, QStringLiteral("InformesPrefacturacion"), QStringLiteral("Prefacturación"),
                  [this] { abrirFacturacion(true); }, ventana("FrmFacturación"));

    m = anadirMenu(QStringLiteral("muUtilidades"), QStringLiteral("Utilidades"));
    anadirEntrada(m, QStringLiteral("UtilidadesParámetros"), QStringLiteral("Parámetros"),
                  [this] { abrirParametros(); }, ventana("frmOpciones"));
    anadirEntrada(m, QStringLiteral("mnu_rev_expediente"), QStringLiteral("Revisión de expedientes"),
                  [this] { revisionExpedientes(); }, ventana("frm_AvisoTarea"));
    anadirEntrada(m, QStringLiteral("UtilidadesCalculadora"), QStringLiteral("Calculadora"),
                  [this] { calculadora(); });
    anadirEntrada(m, QStringLiteral("mnuCalendario"), QStringLiteral("Cambiar año de trabajo"),
                  [this] { abrir(QStringLiteral("frmFechaGestion"), A::SinEsperar); },
                  ventana("frmFechaGestion"));
    anadirEntrada(m, QStringLiteral("mnuPermisos"), QStringLiteral("Política de seguridad"),
                  [this] { abrir(QStringLiteral("FrmPermisos"), A::Modal); }, ventana("FrmPermisos"));
    anadirSeparador(m, QStringLiteral("mnuRayaUtilidades"));
    anadirEntrada(m, QStringLiteral("mnu_backup"), QStringLiteral("Copia de seguridad"),
                  [this] { abrir(QStringLiteral("frm_proceso_copia_zip"), A::Modal); },
                  ventana("frm_proceso_copia_zip"));
    anadirSeparador(m, QStringLiteral("sep3"));
    anadirEntrada(m, QStringLiteral("mnuConvertir"), QStringLiteral("Convertir honorarios"),
                  [this] { abrir(QStringLiteral("frmConvertirHonorarios"), A::Modal); },
                  ventana("frmConvertirHonorarios"));
    anadirEntrada(m, QStringLiteral("mnu_honorarios_masivo"), QStringLiteral("Gestión masiva de honorarios"),
                  [this] { abrir(QStringLiteral("FrmHonorarioMasivo"), A::Modal); },
                  ventana("FrmHonorarioMasivo"));
    anadirEntrada(m, QStringLiteral("mnu_estados_facturas"), QStringLiteral("Definir estados de facturas"),
                  [this] {
                      abrir(QStringLiteral("frm_buscador"), A::Modal, [](QWidget *w) {
                          w->setProperty("Tag", QStringLiteral("Select * from estados order by estado;"));
                      });
                  },
                  ventana("frm_buscador"))
        ->setVisible(false);
    anadirEntrada(m, QStringLiteral("mnu_mover_albaranes_pdtes"),
                  QStringLiteral("Mover albaranes pendientes del ejercicio anterior"),
                  [] { EjecutarProcedimiento(QStringLiteral("mnu_mover_albaranes_pdtes")); },
                  QStringLiteral("mnu_mover_albaranes_pdtes"));

    m = anadirMenu(QStringLiteral("mnuVer"), QStringLiteral("Ver"));
    QAction *barra = anadirEntrada(m, QStringLiteral("mnu_barra"), QStringLiteral("Barra de herramientas"),
                                   [this] { alternarBarra(); });
    barra->setCheckable(true);
    barra->setChecked(true);
    QAction *solo = anadirEntrada(m, QStringLiteral("mnu_solo"), QStringLiteral("Sólo clientes en alta"),
                                  [this] { alternarSoloEnAlta(); });
    solo->setCheckable(true);
    solo->setVisible(false);

    m = anadirMenu(QStringLiteral("mnuActualizaciones"), QStringLiteral("Actualizaciones"));
    anadirEntrada(m, QStringLiteral("mnuConectar"), QStringLiteral("Conectar con el servicio de actualizaciones"),
                  [this] { conectarActualizaciones(); });
    anadirEntrada(m, QStringLiteral("mnu_download_pdfcreator"), QStringLiteral("Descargar PDFCreator"),
                  [this] { descargarPdfCreator(); })
        ->setVisible(false);

    m = anadirMenu(QStringLiteral("mnuAyuda"), QStringLiteral("Ayuda"));
    anadirEntrada(m, QStringLiteral("AyudaTemas"), QStringLiteral("Manual de usuario"),
                  [this] { manualDeUsuario(); });
    anadirSeparador(m, QStringLiteral("sep1"));
    anadirEntrada(m, QStringLiteral("mnu_asistencia_remota"), QStringLiteral("Solicitar asistencia remota..."),
                  [this] { asistenciaRemota(); });
    anadirSeparador(m, QStringLiteral("Raya4"));
    anadirEntrada(m, QStringLiteral("AyudaAcerca"), QStringLiteral("Acerca de..."),
                  [this] { abrir(QStringLiteral("FrmAcercaDe"), A::Modal); }, ventana("FrmAcercaDe"));

    // The context menus that other windows pop up.
    m = anadirMenu(QStringLiteral("mnu_opciones"), QStringLiteral("Menú contextual"), false);
    anadirEntrada(m, QStringLiteral("mnu_filtro_por_seleccion"), QStringLiteral("Filtrar por selección"),
                  [this] { llamarFacturasEmitidas("filtro_por_seleccion"); });
    anadirEntrada(m, QStringLiteral("mnu_quitar_filtro"), QStringLiteral("Quitar filtro"),
                  [this] { llamarFacturasEmitidas("quitar_filtro"); });

    m = anadirMenu(QStringLiteral("Mnu_clientes"), QString(), false);
    anadirEntrada(m, QStringLiteral("Mnu_clientes_en_Alta"), QStringLiteral("Ver clientes en alta"),
                  [this] { verClientesEnAlta(true); });
    anadirEntrada(m, QStringLiteral("Mnu_ver_todos_los_Clientes"), QStringLiteral("Ver todos los clientes"),
                  [this] { verClientesEnAlta(false); });

    m = anadirMenu(QStringLiteral("mnu_albaranes"), QString(), false);
    anadirEntrada(m, QStringLiteral("Mnu_albaran_todos"), QStringLiteral("Ver todos los albaranes"),
                  [this] { ajustarClientes("Check4Alba", false); });
    anadirEntrada(m, QStringLiteral("mnu_albaran_pendientes"), QStringLiteral("Ver solo pendientes de facturar"),
                  [this] { ajustarClientes("Check4Alba", true); });
    anadirSeparador(m, QStringLiteral("rayaalba"));
    anadirEntrada(m, QStringLiteral("Mnu_alba_todosclientes"), QStringLiteral("Albaranes de todos los clientes"),
                  [this] { ajustarClientes("Check3Alba", true); });
    anadirEntrada(m, QStringLiteral("Mnu_alba_clienteseleccionado"),
                  QStringLiteral("Albaranes del cliente seleccionado"),
                  [this] { ajustarClientes("Check3Alba", false); });

    m = anadirMenu(QStringLiteral("mnu_entregasacuenta"), QString(), false);
    anadirEntrada(m, QStringLiteral("mnu_entregas_todas"), QStringLiteral("Ver todas las entregas"),
                  [this] { ajustarClientes("Check7", true); });
    anadirEntrada(m, QStringLiteral("mnu_entregas_descontadas"), QStringLiteral("Ver entregas no descontadas"),
                  [this] { ajustarClientes("Check7", false); });
    anadirSeparador(m, QStringLiteral("MnuEntregas"));
    anadirEntrada(m, QStringLiteral("MnuEntregasRecibo"), QStringLiteral("Impresión de recibo"),
                  [this] { llamarClientes("ImpresionRecibo"); });
}

void MDIForm1::construirBarra()
{
    Toolbar1 = addToolBar(QStringLiteral("Barra de herramientas"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(28, 28));
    const struct {
        const char *clave;
        const char *ayuda;
        const char *marca; // the button's picture: a short mark on a coloured tile
        QRgb color;
        const char *requiere;
        bool separador;
    } botones[] = {
        {"Clientes", "Clientes", "Cl", 0x1f4e9a, "FrmClientes", false},
        {"Conceptos", "Conceptos predefinidos", "Co", 0x2a7f8f, "frmConceptos", false},
        {"Obligaciones", "Definir obligaciones ", "Ob", 0x6a4c9c, "FrmObligaciones", false},
        {"Expedientes", "Expedientes", "Ex", 0x8a5a2b, "FrmExpedientes2", true},
        {"Facturacion", "Facturación", "€", 0x2e7d32, "FrmFacturación", false},
        {"Remesas", "Remesas bancarias según Norma 19", "Re", 0xc26a00, "FrmRemesas", true},
        {"Facturas", "Relación de facturas emitidas", "Fa", 0x1b5e20, "FrmListaFacturas", true},
        {"Parametros", "Configurar parámetros generales", "Pa", 0x546e7a, "frmOpciones", false},
        {"Calculadora", "Calculadora", "+−", 0x37474f, "", false},
        {"Permisos", "Administración de permisos", "Us", 0xad1457, "FrmPermisos", false},
        {"Convertir", "Convertir honorarios", "Cv", 0x00838f, "frmConvertirHonorarios", true},
        {"Ayuda", "Ayuda", "?", 0x0277bd, "", true},
        {"Salir", "Salir de la aplicación", "×", 0xb71c1c, "", false},
    };
    for (const auto &b : botones) {
        const QString clave = QString::fromUtf8(b.clave);
        QAction *a = Toolbar1->addAction(iconoDeBoton(QString::fromUtf8(b.marca), QColor(b.color)), clave);
        a->setObjectName(QStringLiteral("Toolbar1_") + clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        if (*b.requiere)
            requisitos_.insert(a, QString::fromUtf8(b.requiere));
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
    for (int i = 0; i < 7; ++i) {
        auto *p = new QLabel(barra);
        p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setContentsMargins(4, 0, 4, 0);
        paneles_[i] = p;
        // Panel 6, the office's name, is the widest: it takes the spare width.
        barra->addWidget(p, i == 5 ? 1 : 0);
    }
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
    actualizarReloj();
}

void MDIForm1::actualizarReloj()
{
    const QDateTime ahora = ui::now();
    paneles_[0]->setText(text::formatDate(ahora.date(), text::kShortDate));
    paneles_[1]->setText(text::formatTime(ahora.time(), u"hh:nn"));
    if (const auto bloqueos = ui::keyboardLocks()) {
        paneles_[2]->setEnabled(bloqueos->numLock);
        paneles_[3]->setEnabled(bloqueos->capsLock);
    }
    paneles_[4]->setEnabled(insercion_);
}

QLabel *MDIForm1::panel(int numero) const
{
    return numero >= 1 && numero <= 7 ? paneles_[numero - 1] : nullptr;
}

QAction *MDIForm1::entrada(const QString &nombre) const { return entradas_.value(nombre); }
QMenu *MDIForm1::menu(const QString &nombre) const { return menus_.value(nombre); }
QAction *MDIForm1::boton(const QString &clave) const { return botones_.value(clave); }

void MDIForm1::MostrarMenuContextual(const QString &nombre, const QPoint &posicionGlobal)
{
    if (QMenu *m = menu(nombre))
        m->popup(posicionGlobal);
}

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
    m->addAction(entrada(QStringLiteral("mnu_barra")));
    return m;
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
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
            insercion_ = !insercion_;
            paneles_[4]->setEnabled(insercion_);
        } else if (!ui::keyboardLocks()) {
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
        frmSplash splash;
        splash.exec();
    }
    PrimeraImpresionPorDefecto();
    if (!CargarIniEnVariables())
        return false;
    setWindowTitle(QStringLiteral("ZVK Brenovia"));
    try {
        AbrirBaseDatos(RutaBaseDatos);
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, QStringLiteral("Aviso"));
        ui::exitProcess(1);
        return false;
    }
    if (!BdPrincipal.isOpen())
        return false; // the missing file has been reported and the program ended
    NombreDespacho = LeerNombreDespacho();
    paneles_[5]->setText(NombreDespacho);
    VerSoloClientesEnAlta = true;
    entrada(QStringLiteral("mnu_rev_expediente"))
        ->setVisible(numeroIni(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE")) == 1);
    cargada_ = true;
    qCInfo(lcStart) << "loaded, working year" << EjercicioActual << "database" << RutaBaseDatos;
    return true;
}

bool MDIForm1::CargarIniEnVariables()
{
    entrada(QStringLiteral("mnu_solo"))
        ->setChecked(LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("SoloClientesEnAlta"), QString())
                     == QLatin1String("S"));
    if (!CargarAjustes())
        return false;
    paneles_[6]->setText(QStringLiteral("Ejercicio ") + EjercicioActual);
    return true;
}

void MDIForm1::Form_Activate()
{
    if (activando_ || !cargada_)
        return;
    activando_ = true;
    if (UsuarioActual.isEmpty()) {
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
        try {
            if (numeroIni(QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO")) != 0
                && numeroIni(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE")) != 0)
                AbrirVentana(QStringLiteral("frm_AvisoTarea"), Apertura::Modal, this);
        } catch (...) {
            // The warning may close itself while loading; nothing to tell.
        }
    }
    try {
        // Loading a window that is loaded changes nothing.
        if (!VentanaCargada(QStringLiteral("FrmClientes")))
            AbrirVentana(QStringLiteral("FrmClientes"), Apertura::SinEsperar, this);
    } catch (...) {
    }
    if (QAction *expedientes = boton(QStringLiteral("Expedientes")))
        expedientes->setEnabled(VentanaRegistrada(QStringLiteral("FrmExpedientes2")));
    activando_ = false;
}

void MDIForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && cargada_ && !activando_)
        QMetaObject::invokeMethod(this, &MDIForm1::Form_Activate, Qt::QueuedConnection);
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    const QString carpeta = fs::programDir();
    for (const QString &f : fs::findFiles(carpeta, QStringLiteral("flex*.tmp")))
        QFile::remove(QDir(carpeta).filePath(f));
    if (!ReinicioSesion) {
        Salir();
        event->ignore();
        return;
    }
    ReinicioSesion = false;
    // The child windows close with the frame; one that refuses keeps the frame open.
    marco_->closeAllSubWindows();
    for (QMdiSubWindow *sub : marco_->subWindowList()) {
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    }
    OlvidarInstancias();
    cargada_ = false;
    if (gActual == this)
        gActual = nullptr;
    if (Marco() == marco_)
        EstablecerMarco(nullptr);
    qApp->removeEventFilter(this);
    event->accept();
}

void MDIForm1::Salir()
{
    if (ui::MsgBox(QStringLiteral("¿Confirma que desea abandonar la aplicación?"),
                   ui::vbInformation | ui::vbOKCancel, QStringLiteral("ZVK Brenovia"), this)
        == ui::vbOK)
        ui::exitProcess(0);
}

void MDIForm1::mnu_nuevo_usuario_Click()
{
    const QString usuario = UsuarioActual;
    ReinicioSesion = true;
    UsuarioActual.clear();
    if (!close()) {
        // A child window refused to close: the session goes on as it was.
        ReinicioSesion = false;
        UsuarioActual = usuario;
        return;
    }
    MostrarVentanaPrincipal();
}

MDIForm1 *MostrarVentanaPrincipal()
{
    QPointer<MDIForm1> ventana = new MDIForm1;
    if (!ventana->Form_Load()) {
        delete ventana;
        return nullptr;
    }
    ventana->show();
    ventana->Form_Activate();
    return ventana;
}

// ---- commands ------------------------------------------------------------------------------

void MDIForm1::ejecutar(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, QStringLiteral("Aviso"), this);
    } catch (const std::exception &e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, QStringLiteral("Aviso"), this);
    }
}

void MDIForm1::abrir(const QString &ventana, Apertura modo,
                     const std::function<void(QWidget *)> &preparar)
{
    AbrirVentana(ventana, modo, this, preparar);
}

void MDIForm1::CargarClientes()
{
    AbrirVentana(QStringLiteral("FrmClientes"), Apertura::SinEsperar, this);
    if (QMdiSubWindow *sub = subventana(VentanaCargada(QStringLiteral("FrmClientes"))))
        sub->showMaximized();
}

void MDIForm1::abrirExpedientesGenericos()
{
    IdClienteActual = 0;
    NombreClienteActual = QStringLiteral("Expedientes genéricos");
    OrigenExpedientes.clear();
    abrir(QStringLiteral("FrmExpedientes2"), Apertura::SinEsperar);
}

void MDIForm1::abrirFacturacion(bool prefacturacion)
{
    EsPrefacturacion = prefacturacion;
    abrir(QStringLiteral("FrmFacturación"), Apertura::Modal);
    if (prefacturacion)
        EsPrefacturacion = false;
}

void MDIForm1::abrirParametros()
{
    abrir(QStringLiteral("frmOpciones"), Apertura::Modal);
    // A changed working year, its tables and the status bar take effect at once.
    CargarIniEnVariables();
}

void MDIForm1::revisionExpedientes()
{
    try {
        abrir(QStringLiteral("frm_AvisoTarea"), Apertura::Modal);
    } catch (...) {
    }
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
    GrabarIni(ArchivoIni(), kFacturacion, QStringLiteral("SoloClientesEnAlta"),
              marcar ? QStringLiteral("S") : QStringLiteral("N"));
    CargarClientes();
}

void MDIForm1::verClientesEnAlta(bool soloEnAlta)
{
    QAction *enAlta = entrada(QStringLiteral("Mnu_clientes_en_Alta"));
    QAction *todos = entrada(QStringLiteral("Mnu_ver_todos_los_Clientes"));
    if (!soloEnAlta)
        VerSoloClientesEnAlta = false;
    GrabarIni(ArchivoIni(), kFacturacion, QStringLiteral("SoloClientesEnAlta"),
              soloEnAlta ? QStringLiteral("S") : QStringLiteral("N"));
    if (QWidget *clientes = VentanaCargada(QStringLiteral("FrmClientes"))) {
        bool argumento = soloEnAlta;
        QMetaObject::invokeMethod(clientes, "CargarLvClientesIzquierda", Q_ARG(bool &, argumento));
    }
    enAlta->setEnabled(!soloEnAlta);
    todos->setEnabled(soloEnAlta);
    if (soloEnAlta)
        VerSoloClientesEnAlta = true;
}

void MDIForm1::ajustarClientes(const char *casilla, bool marcada)
{
    QWidget *clientes = VentanaCargada(QStringLiteral("FrmClientes"));
    if (!clientes)
        return;
    if (auto *c = clientes->findChild<QAbstractButton *>(QString::fromLatin1(casilla)))
        c->setChecked(marcada);
}

void MDIForm1::llamarClientes(const char *procedimiento)
{
    if (QWidget *clientes = VentanaCargada(QStringLiteral("FrmClientes")))
        QMetaObject::invokeMethod(clientes, procedimiento);
}

void MDIForm1::llamarFacturasEmitidas(const char *procedimiento)
{
    if (QWidget *facturas = VentanaCargada(QStringLiteral("FrmFacturasEmitidas")))
        QMetaObject::invokeMethod(facturas, procedimiento);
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
    if (!nubrisca.isEmpty()) {
        shell::startProgram(nubrisca, {}, fs::programDir());
        return;
    }
    // The installation sets the address; none is built in.
    abrirDireccionWeb(LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("DescargaAsistenciaRemota"), QString()));
}

void MDIForm1::descargarPdfCreator()
{
    abrirDireccionWeb(LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("DescargaPDFCreator"),
                              QStringLiteral("https://www.pdfforge.org/pdfcreator/download")));
}

void MDIForm1::manualDeUsuario()
{
    const QString manual = QStringLiteral("MANUAL ZVK BRENOVIA.PDF");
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
    QStringList partes = QProcess::splitCommand(orden);
    const QString programa = partes.isEmpty() ? QString() : partes.takeFirst();
    if (programa.isEmpty() || !shell::startProgram(programa, partes, QString()))
        ui::MsgBox(QStringLiteral("No se ha podido iniciar la calculadora (") + orden
                       + QStringLiteral(")."),
                   ui::vbInformation, QStringLiteral("Aviso"), this);
}

void MDIForm1::Toolbar1_ButtonClick(const QString &clave)
{
    const auto disparar = [this](const char *nombre) {
        if (QAction *a = entrada(QString::fromUtf8(nombre)); a && a->isEnabled())
            a->trigger();
    };
    if (clave == QLatin1String("Clientes"))
        disparar("FicherosClientes");
    else if (clave == QLatin1String("Conceptos"))
        disparar("FicherosConceptosValorados");
    else if (clave == QLatin1String("Obligaciones"))
        disparar("FicherosObligaciones");
    else if (clave == QLatin1String("Expedientes"))
        disparar("FicherosExpedientes");
    else if (clave == QLatin1String("Facturacion"))
        disparar("ProcesosFacturación");
    else if (clave == QLatin1String("Remesas"))
        disparar("ProcesosRemesas");
    else if (clave == QLatin1String("Facturas"))
        disparar("InformesFacturasEmitidas");
    else if (clave == QLatin1String("Parametros"))
        disparar("UtilidadesParámetros");
    else if (clave == QLatin1String("Calculadora"))
        disparar("UtilidadesCalculadora");
    else if (clave == QLatin1String("Permisos"))
        disparar("mnuPermisos");
    else if (clave == QLatin1String("Convertir"))
        disparar("mnuConvertir");
    else if (clave == QLatin1String("Ayuda"))
        disparar("AyudaTemas");
    else if (clave == QLatin1String("Salir"))
        disparar("FicherosSalir");
}

void MDIForm1::StatusBar1_PanelClick(int numero)
{
    if (numero == 7)
        ejecutar([this] { abrir(QStringLiteral("frmFechaGestion"), Apertura::SinEsperar); });
}

void RegistrarVentanasShell()
{
    RegistrarVentana(QStringLiteral("FrmPermisos"), &FrmPermisos::Crear);
    RegistrarVentana(QStringLiteral("frmFechaGestion"),
                     [](QWidget *) { return new frmFechaGestion; });
    RegistrarFrmBuscador();
    RegistrarVentana(QStringLiteral("frmOpciones"), &frmOpciones::Crear);
    RegistrarVentana(QStringLiteral("frm_proceso_copia_zip"), &frm_proceso_copia_zip::Crear);
    RegistrarVentana(QStringLiteral("FrmAcercaDe"), &FrmAcercaDe::Crear);
}

} // namespace billing
