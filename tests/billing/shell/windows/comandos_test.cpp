// The main window's commands walked against their table: captions, shortcuts, visibility,
// enabled state, and what each opens (through a recording window factory) or starts
// (through the recording shell).
#include "billing/shell/windows/interfacesventanas.h"
#include "tests/billing/shell/windows/programa.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using billing::MDIForm1;

// What the recording windows saw.
struct Apertura {
    // Name under which the window was registered, accents included.
    QString ventana;
    // Taken from the window itself while it is being shown, so it tells how the command really
    // opened it.
    bool modal;
    // 1 for the first window built under this name, 2 for the next; a shared window that is
    // brought back keeps its number.
    int instancia;
    QString mano; // the hand-off values at the moment it was shown
};
// Openings in the order they happened. abierta takes them out, while a test that expects several
// reads them here directly.
std::vector<Apertura> gAperturas;
// Windows built per name. It tells a shared window, built once, from one that is built anew for
// each command.
QMap<QString, int> gInstancias;
// Calls that reached a window through its interfaces, plus runs of the registered procedure. The
// tests compare the whole list, so order and repeats count.
QStringList gLlamadas;

// A window of another subsystem as the commands reach it: through the interfaces that the
// client, invoice and table-editor windows implement. Shown modally it closes itself at once.
class Registrada : public QDialog,
                   public billing::VentanaClientes,
                   public billing::VentanaFacturasEmitidas,
                   public billing::VentanaListaFacturas,
                   public billing::VentanaBuscador,
                   public billing::VentanaFacturacion,
                   public billing::VentanaListaClientes {
    Q_OBJECT
public:
    explicit Registrada(const QString &nombre) : nombre_(nombre), instancia_(++gInstancias[nombre])
    {
        setObjectName(nombre);
        // toggled fires only when the state changes, so the log shows real changes: checking an
        // unchecked Check7 logs Check7=1, and checking it again logs nothing. The lambda may keep
        // the bare pointer because string literals live as long as the program.
        for (const char *c : {"Check3Alba", "Check4Alba", "Check7"}) {
            auto *caja = new QCheckBox(this);
            caja->setObjectName(QString::fromLatin1(c));
            connect(caja, &QCheckBox::toggled, this, [c](bool si) {
                gLlamadas << QStringLiteral("%1=%2").arg(QString::fromLatin1(c)).arg(si ? 1 : 0);
            });
        }
        (new QRadioButton(this))->setObjectName(QStringLiteral("Option9"));
    }
    // The flag arrives by reference; it is logged with the value the command passed and is left
    // unchanged.
    void CargarLvClientesIzquierda(bool &soloEnAlta) override
    {
        gLlamadas << QStringLiteral("CargarLvClientesIzquierda(%1)").arg(soloEnAlta ? "True" : "False");
    }
    void ImpresionRecibo() override { gLlamadas << QStringLiteral("ImpresionRecibo"); }
    // The three setters write no log of their own. They go through the boxes, and the toggled
    // connection made in the constructor does the logging.
    void setCheck3Alba(bool marcada) override { casilla("Check3Alba")->setChecked(marcada); }
    void setCheck4Alba(bool marcada) override { casilla("Check4Alba")->setChecked(marcada); }
    void setCheck7(bool marcada) override { casilla("Check7")->setChecked(marcada); }
    void RecargarHonorarios() override { gLlamadas << QStringLiteral("RecargarHonorarios"); }
    void filtro_por_seleccion() override { gLlamadas << QStringLiteral("filtro_por_seleccion"); }
    void quitar_filtro() override { gLlamadas << QStringLiteral("quitar_filtro"); }
    void setOption9(bool seleccionada) override
    {
        // The constructor has made this button, so findChild finds it. Its state is read again
        // when the window is shown.
        findChild<QRadioButton *>(QStringLiteral("Option9"))->setChecked(seleccionada);
    }
    // Kept until the window is shown; a select handed over after that would not appear in the
    // recorded opening.
    void setTag(const QString &select) override { tag_ = select; }
    // Present to complete the interfaces, as is setEleccion; no test here looks at either.
    void Solover(bool) override {}
    void setEleccion(billing::EleccionBuscador *) override {}
    void setPrefacturacion(bool prefacturacion) override { prefacturacion_ = prefacturacion; }
    void setModo(const QString &modo) override { modo_ = modo; }

protected:
    // Records the opening together with what the command had handed over by then. The values are
    // read now because they may be reset once the window has closed, as the pre-billing flag is. A
    // modal window then closes itself, so the command that waits for it can go on.
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        using namespace billing;
        // Stays empty for a window without a hand-off. FrmExpedientes2 gets its values from the
        // global client id and name, giving 0|Expedientes genéricos from the menu; the others got
        // theirs through a setter.
        QString mano;
        if (nombre_ == QLatin1String("frmListaClientes"))
            mano = modo_;
        else if (nombre_ == QStringLiteral("FrmFacturación"))
            mano = prefacturacion_ ? QStringLiteral("prefacturación") : QStringLiteral("facturación");
        else if (nombre_ == QLatin1String("FrmExpedientes2"))
            mano = QStringLiteral("%1|%2").arg(IdClienteActual).arg(NombreClienteActual);
        else if (nombre_ == QLatin1String("frm_buscador"))
            mano = tag_;
        else if (nombre_ == QLatin1String("FrmListaFacturas"))
            mano = findChild<QRadioButton *>(QStringLiteral("Option9"))->isChecked() ? QStringLiteral("Option9")
                                                                                      : QString();
        // The frame may hide and show a child window again while it lays them out (a
        // maximised one): an opening without waiting counts once.
        if (!isModal() && visto_)
            return;
        // Set at the first recorded showing. It holds back later ones only when the window is not
        // modal.
        visto_ = true;
        gAperturas.push_back({nombre_, isModal(), instancia_, mano});
        // The call is queued so that it runs in the dialog's own event loop, once that has
        // started. Without it the command would wait for a user and the test would hang.
        if (isModal())
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }

private:
    // Gives null for a name the constructor did not make, so callers keep to the three names
    // listed there.
    QCheckBox *casilla(const char *nombre) { return findChild<QCheckBox *>(QString::fromLatin1(nombre)); }

    QString nombre_;
    QString tag_;
    QString modo_;
    bool prefacturacion_ = false;
    int instancia_;
    bool visto_ = false;
};

// Each of these names gets a recording factory. A command is enabled only while its window is
// registered, so a name missing here would leave its entry disabled and fail the walk through the
// menus. The names are UTF-8, as FrmFacturación needs, and are converted as such.
const char *const kVentanas[] = {
    "FrmClientes", "frmConceptos", "Frm_Unidades", "FrmFacturasEmitidas", "FrmObligaciones",
    "FrmExpedientes2", "frm_buscador", "frmImprimirFacturas", "FrmFacturación", "FrmRemesas",
    "FrmAsientoContable", "frmListaClientes", "frmINFAlbaranes", "FrmListaFacturas",
    "frmInformeObligaciones", "frmListaExpedientes", "frmOpciones", "frm_AvisoTarea",
    "frmFechaGestion", "FrmPermisos", "frm_proceso_copia_zip", "frmConvertirHonorarios",
    "FrmHonorarioMasivo", "FrmAcercaDe",
};

// Each test starts with Administrador logged in, an empty frame and no recorded openings. Commands
// are then triggered as a user would, and abierta tells what came of them.
class Comandos : public test::Programa {
protected:
    // A new login can replace the main window, so a test that logs in again must fetch it from
    // MDIForm1::actual.
    MDIForm1 *principal = nullptr;

    void SetUp() override
    {
        test::Programa::SetUp();
        // These records are globals and would otherwise carry over from the test before.
        gAperturas.clear();
        gInstancias.clear();
        gLlamadas.clear();
        // The windows are registered before the main window is built, so that it finds them when
        // it decides which commands to enable. The name is captured by value because the factory
        // runs long after this loop.
        for (const char *v : kVentanas) {
            const QString nombre = QString::fromUtf8(v);
            billing::RegistrarVentana(nombre, [nombre](QWidget *) { return new Registrada(nombre); });
        }
        // This command runs a procedure and opens no window, so it is registered separately, under
        // the name of its menu entry.
        billing::RegistrarProcedimiento(QStringLiteral("mnu_mover_albaranes_pdtes"),
                                        [] { gLlamadas << QStringLiteral("mover albaranes"); });
        baseConfigurada();
        test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
        principal = billing::MostrarVentanaPrincipal();
        ASSERT_NE(principal, nullptr);
        // The start-up opened the client window; the commands start from an empty frame.
        ASSERT_NE(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
        // Closing only starts the removal: the posted events and then the deferred deletes have to
        // be delivered before the window counts as gone, which the assertion below confirms.
        billing::VentanaCargada(QStringLiteral("FrmClientes"))->close();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(billing::VentanaCargada(QStringLiteral("FrmClientes")), nullptr);
        // Drops the opening made by the start-up. gInstancias is kept, so the next client window
        // is number 2.
        gAperturas.clear();
    }
    QAction *entrada(const char *nombre) { return principal->entrada(QString::fromUtf8(nombre)); }
    // The opening the command made (one expected).
    QString abierta()
    {
        // Delivers what is still waiting in the event queue, so that an opening posted by the
        // command is counted.
        QCoreApplication::sendPostedEvents();
        // Takes the list and leaves it empty in one step, so the next call sees only what happens
        // after this one.
        const std::vector<Apertura> vistas = std::exchange(gAperturas, {});
        // Anything but one opening is reported as a count. Tests rely on this to check that a
        // command opened nothing, by comparing with "0 openings".
        if (vistas.size() != 1)
            return QStringLiteral("%1 openings").arg(vistas.size());
        const Apertura a = vistas.front();
        // Builds texts such as "FrmRemesas modal", "FrmClientes sin esperar" or "FrmListaFacturas
        // modal [Option9]"; the brackets appear only when something was handed over.
        return a.ventana + (a.modal ? QStringLiteral(" modal") : QStringLiteral(" sin esperar"))
            + (a.mano.isEmpty() ? QString() : QStringLiteral(" [") + a.mano + QLatin1Char(']'));
    }
    // Puts an executable file into the program folder for a command to find, and returns its path
    // for comparison with what was started. The recording shell notes the start, so the script's
    // content does not matter.
    QString programa(const char *nombre)
    {
        const QString ruta = dir.write(QString::fromUtf8(nombre), "#!/bin/sh\n");
        // Adds the owner's execute permission to those the file already has.
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ExeUser);
        return ruta;
    }
};

// One table drives the whole check: the order of the entries, then caption, visibility, shortcut
// and the window each one opens. A new menu entry needs a row at its exact place, or the
// comparison of the orders fails.
TEST_F(Comandos, EveryMenuEntryHasItsCaptionPlaceAndWindow)
{
    struct Entrada {
        // An empty caption marks the row as a separator.
        const char *menu, *nombre, *texto;
        // Zero means no shortcut; a letter stands for Ctrl with that letter, so 'F' is Ctrl+F.
        char tecla;
        bool visible;
        // Null means that the entry is not triggered in this walk, as with Salir, which has a test
        // of its own. An empty text means that it is triggered and must open nothing.
        const char *abre; // what it opens, "" for no window
    } tabla[] = {
        {"MnuFicheros", "FicherosClientes", "Clientes", 'C', true, "FrmClientes sin esperar"},
        {"MnuFicheros", "FicherosConceptosValorados", "Conceptos", 0, true, "frmConceptos sin esperar"},
        {"MnuFicheros", "mnu_unidades", "Unidades", 0, true, "Frm_Unidades sin esperar"},
        {"MnuFicheros", "FicherosFacturas", "Facturas emitidas", 0, true, "FrmFacturasEmitidas sin esperar"},
        {"MnuFicheros", "RAYA", "", 0, true, nullptr},
        {"MnuFicheros", "FicherosObligaciones", "Obligaciones genéricas", 'O', true, "FrmObligaciones sin esperar"},
        {"MnuFicheros", "FicherosExpedientes", "Expedientes genéricos", 'E', true,
         "FrmExpedientes2 sin esperar [0|Expedientes genéricos]"},
        {"MnuFicheros", "FicherosEmpleados", "Empleados", 0, false,
         "frm_buscador modal [Select * from empleados order by empleado;]"},
        {"MnuFicheros", "FicherosRaya1", "", 0, true, nullptr},
        {"MnuFicheros", "FicherosImprimirFacturas", "Imágenes de facturas", 0, true,
         "frmImprimirFacturas sin esperar"},
        {"MnuFicheros", "mnu_nuevo_usuario", "Nuevo usuario", 0, false, nullptr},
        {"MnuFicheros", "SEP2", "", 0, true, nullptr},
        {"MnuFicheros", "FicherosSalir", "Salir", 0, true, nullptr},
        {"mnuProcesos", "ProcesosFacturación", "Facturación", 'F', true, "FrmFacturación modal [facturación]"},
        {"mnuProcesos", "ProcesosRemesas", "Remesas", 'R', true, "FrmRemesas modal"},
        {"mnuProcesos", "mnuraya5", "", 0, true, nullptr},
        {"mnuProcesos", "mnuFacturasEmail", "Envío de facturas por e-mail", 0, true, ""},
        {"mnuProcesos", "mnu_asiento_contable", "Asiento contable", 0, true, "FrmAsientoContable sin esperar"},
        {"mnuInformes", "InformesRelacionClientes", "Relación de clientes", 0, true,
         "frmListaClientes modal [RELACIONCLIENTES]"},
        {"mnuInformes", "mnuInformeHonorarios", "Relación de honorarios", 0, true,
         "frmListaClientes modal [RELACIONHONORARIOS]"},
        {"mnuInformes", "informerelacionalbarenes", "Relación de albaranes", 0, true, "frmINFAlbaranes modal"},
        {"mnuInformes", "mnuInformeDireccYTelefonos", "Direcciones e-mail", 0, true,
         "frmListaClientes modal [DIRECCIONESYTELEFONOS]"},
        {"mnuInformes", "infEtiquetas", "Etiquetas ", 0, true, "frmListaClientes modal [ETIQUETAS]"},
        {"mnuInformes", "mnuRaya", "", 0, true, nullptr},
        {"mnuInformes", "InformesFacturasEmitidas", "Facturas emitidas", 0, true, "FrmListaFacturas modal"},
        {"mnuInformes", "mnuFacturasPendientesCobro", "Facturas pendientes de cobro", 0, true,
         "FrmListaFacturas modal [Option9]"},
        {"mnuInformes", "mnuRaya2", "", 0, true, nullptr},
        {"mnuInformes", "InformesObligaciones", "Lista de obligaciones por cliente", 0, true,
         "frmInformeObligaciones modal"},
        {"mnuInformes", "InfListaExpedientes", "Lista de expedientes por cliente", 0, true,
         "frmListaExpedientes modal"},
        {"mnuInformes", "Raya3", "", 0, true, nullptr},
        {"mnuInformes", "InformesPrefacturacion", "Prefacturación", 0, true, "FrmFacturación modal [prefacturación]"},
        {"muUtilidades", "UtilidadesParámetros", "Parámetros", 0, true, "frmOpciones modal"},
        {"muUtilidades", "mnu_rev_expediente", "Revisión de expedientes", 0, false, "frm_AvisoTarea modal"},
        {"muUtilidades", "UtilidadesCalculadora", "Calculadora", 0, true, ""},
        {"muUtilidades", "mnuCalendario", "Cambiar año de trabajo", 0, true, "frmFechaGestion sin esperar"},
        {"muUtilidades", "mnuPermisos", "Política de seguridad", 0, true, "FrmPermisos modal"},
        {"muUtilidades", "mnuRayaUtilidades", "", 0, true, nullptr},
        {"muUtilidades", "mnu_backup", "Copia de seguridad", 0, true, "frm_proceso_copia_zip modal"},
        {"muUtilidades", "sep3", "", 0, true, nullptr},
        {"muUtilidades", "mnuConvertir", "Convertir honorarios", 0, true, "frmConvertirHonorarios modal"},
        {"muUtilidades", "mnu_honorarios_masivo", "Gestión masiva de honorarios", 0, true, "FrmHonorarioMasivo modal"},
        {"muUtilidades", "mnu_estados_facturas", "Definir estados de facturas", 0, false,
         "frm_buscador modal [Select * from estados order by estado;]"},
        {"muUtilidades", "mnu_mover_albaranes_pdtes", "Mover albaranes pendientes del ejercicio anterior", 0, true, ""},
        {"mnuVer", "mnu_barra", "Barra de herramientas", 0, true, nullptr},
        {"mnuVer", "mnu_solo", "Sólo clientes en alta", 0, false, nullptr},
        {"mnuActualizaciones", "mnuConectar", "Conectar con el servicio de actualizaciones", 0, true, nullptr},
        {"mnuActualizaciones", "mnu_download_pdfcreator", "Descargar PDFCreator", 0, false, ""},
        {"mnuAyuda", "AyudaTemas", "Manual de usuario", 0, true, nullptr},
        {"mnuAyuda", "sep1", "", 0, true, nullptr},
        {"mnuAyuda", "mnu_asistencia_remota", "Solicitar asistencia remota...", 0, true, ""},
        {"mnuAyuda", "Raya4", "", 0, true, nullptr},
        {"mnuAyuda", "AyudaAcerca", "Acerca de...", 0, true, "FrmAcercaDe modal"},
    };

    // The menu bar, in order.
    QStringList barra;
    // Each entry of the bar is taken to have a menu; one without would be a null pointer here.
    for (QAction *a : principal->menuBar()->actions())
        barra << a->menu()->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(barra, (QStringList{"MnuFicheros=Archivos", "mnuProcesos=Procesos", "mnuInformes=Informes",
                                  "muUtilidades=Utilidades", "mnuVer=Ver", "mnuActualizaciones=Actualizaciones",
                                  "mnuAyuda=Ayuda"}));
    // Each menu's entries, in order.
    QMap<QString, QStringList> esperadas, halladas;
    // Rows are appended as they come, so within a menu the order of the table is the expected
    // order.
    for (const Entrada &e : tabla)
        esperadas[QString::fromUtf8(e.menu)] << QString::fromUtf8(e.nombre);
    // Walks only the menus that the table names. Comparing whole lists then catches an entry that
    // is missing, added or misplaced.
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
        for (QAction *a : principal->menu(it.key())->actions())
            halladas[it.key()] << a->objectName();
    EXPECT_EQ(halladas, esperadas);

    for (const Entrada &e : tabla) {
        // Puts the entry's name into each failure message of this round, since the lines are the
        // same for every row.
        SCOPED_TRACE(e.nombre);
        QAction *a = entrada(e.nombre);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isSeparator(), QByteArray(e.texto).isEmpty());
        if (!a->isSeparator())
            EXPECT_EQ(a->text(), QString::fromUtf8(e.texto));
        // Checked before the entry is made visible below; afterwards it would say nothing.
        EXPECT_EQ(a->isVisible(), e.visible);
        EXPECT_EQ(a->shortcut(), e.tecla ? QKeySequence(QStringLiteral("Ctrl+%1").arg(QLatin1Char(e.tecla)))
                                         : QKeySequence());
        // A hidden entry cannot be chosen; shown here, it does what the table says.
        a->setVisible(true);
        EXPECT_TRUE(a->isEnabled());
        if (e.abre) {
            a->trigger();
            // The row "" turns into "0 openings", the text abierta gives when nothing was shown.
            EXPECT_EQ(abierta(), *e.abre ? QString::fromUtf8(e.abre) : QStringLiteral("0 openings"));
        }
    }
    // The walk has run pre-billing since it first opened this window, so a flag left set would
    // show here as prefacturación.
    entrada("ProcesosFacturación")->trigger();
    EXPECT_EQ(abierta(), QStringLiteral("FrmFacturación modal [facturación]"))
        << "the pre-billing hand-off ends with its window";
    // The procedure ran once, and no window received a logged call during the whole walk.
    EXPECT_EQ(gLlamadas, QStringList{QStringLiteral("mover albaranes")});
}

// A window's factory may throw, either a database error or a plain std::runtime_error. Whether the
// window was asked for from the menu or by the activation after a login, the message is shown in a
// box and the program carries on.
TEST_F(Comandos, AFailureWhileAWindowLoadsIsShownAndTheRestGoesOn)
{
    const db::Error sinRegistro(db::Error::NoCurrentRow, QStringLiteral("No hay ningún registro activo."));
    // The factory captures the error by value and throws it at each call: once from the menu, once
    // at the activation after the login.
    billing::RegistrarVentana(QStringLiteral("frm_AvisoTarea"),
                              [sinRegistro](QWidget *) -> QWidget * { throw sinRegistro; });
    // From the menu, as any command's failure.
    test::messageBoxes().expect(sinRegistro.message());
    // The entry is hidden while its setting is off, so it is made visible before it is chosen.
    entrada("mnu_rev_expediente")->setVisible(true);
    entrada("mnu_rev_expediente")->trigger();
    // At the activation after a login: the warning's failure is shown, the client window opens.
    ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE"), QStringLiteral("1"));
    // Both warning settings are needed for the warning to open, and they take effect at the login
    // that follows.
    ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO"), QStringLiteral("7"));
    test::messageBoxes().expect(sinRegistro.message());
    test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
    principal->mnu_nuevo_usuario_Click();
    principal = MDIForm1::actual();
    ASSERT_NE(principal, nullptr);
    // The warning fails first, and the client window still opens after it.
    EXPECT_EQ(abierta(), QStringLiteral("FrmClientes sin esperar"));
    // A warning with nothing due shows nothing; a client window that fails is shown too.
    billing::RegistrarVentana(QStringLiteral("frm_AvisoTarea"), [](QWidget *) { return nullptr; });
    // Registering the same name again replaces the factory, so the next login meets a client
    // window that cannot be built.
    billing::RegistrarVentana(QStringLiteral("FrmClientes"), [](QWidget *) -> QWidget * {
        throw std::runtime_error("La lista de clientes no se ha podido cargar.");
    });
    test::messageBoxes().expect(QStringLiteral("La lista de clientes no se ha podido cargar."));
    test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
    principal->mnu_nuevo_usuario_Click();
    principal = MDIForm1::actual();
    ASSERT_NE(principal, nullptr);
    // The failure comes after the login and does not undo it.
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Administrador"));
    EXPECT_EQ(abierta(), QStringLiteral("0 openings"));
    // The next activation does not try again (closing the box activates the window).
    principal->Form_Activate();
    // One box from the menu, one from the warning after the login and one from the client window.
    // A further attempt at the last activation would have made a fourth.
    ASSERT_EQ(test::messageBoxes().shown().size(), 3u);
    for (const auto &caja : test::messageBoxes().shown()) {
        EXPECT_EQ(caja.title, QStringLiteral("Aviso"));
        EXPECT_EQ(caja.icon, ui::vbCritical);
    }
}

TEST_F(Comandos, WindowsOpenAsTheirModeSays)
{
    // Shared windows come back; new ones open side by side; the client window maximised.
    entrada("FicherosFacturas")->trigger();
    // The second trigger brings back the same window, while the second one for frmConceptos below
    // builds another. The instance counts show the difference, 1 against 2.
    entrada("FicherosFacturas")->trigger();
    entrada("FicherosConceptosValorados")->trigger();
    entrada("FicherosConceptosValorados")->trigger();
    EXPECT_EQ(gInstancias.value(QStringLiteral("FrmFacturasEmitidas")), 1);
    EXPECT_EQ(gInstancias.value(QStringLiteral("frmConceptos")), 2);
    entrada("FicherosClientes")->trigger();
    QWidget *clientes = billing::VentanaCargada(QStringLiteral("FrmClientes"));
    ASSERT_NE(clientes, nullptr);
    // Takes the window out of its maximised state, so that the check below depends on the second
    // trigger and not on the first opening.
    clientes->parentWidget()->showNormal();
    entrada("FicherosClientes")->trigger();
    EXPECT_TRUE(clientes->parentWidget()->isMaximized());
    EXPECT_EQ(gInstancias.value(QStringLiteral("FrmClientes")), 2) << "one at the start-up, closed";
    // Pre-billing, then billing: the second opens as the real billing run.
    gAperturas.clear();
    entrada("InformesPrefacturacion")->trigger();
    entrada("ProcesosFacturación")->trigger();
    // The list is read directly because abierta accepts a single opening. The first window has
    // closed itself before the second command runs, so the flag of the first must be gone by then.
    ASSERT_EQ(gAperturas.size(), 2u);
    EXPECT_EQ(gAperturas[0].mano, QStringLiteral("prefacturación"));
    EXPECT_EQ(gAperturas[1].mano, QStringLiteral("facturación"));
}

TEST_F(Comandos, CommandsWhoseWindowIsNotBuiltStayDisabled)
{
    // The fixture's window goes before the registries are emptied, so that the one built below is
    // the only main window. Until the last line clears it, principal points to a deleted object
    // and must not be used.
    delete principal;
    billing::OlvidarRegistros();
    billing::OlvidarInstancias();
    // Built directly, without a start or a login, so nothing but the empty registry decides which
    // commands are enabled.
    MDIForm1 solo;
    // The list also holds mnu_mover_albaranes_pdtes, which depends on a registered procedure
    // instead of a window.
    for (const char *n : {"FicherosClientes", "FicherosConceptosValorados", "ProcesosFacturación",
                          "InformesRelacionClientes", "UtilidadesParámetros", "mnuPermisos",
                          "mnu_mover_albaranes_pdtes", "AyudaAcerca", "mnuCalendario"})
        EXPECT_FALSE(solo.entrada(QString::fromUtf8(n))->isEnabled()) << n;
    // These depend on no registered window: they end the program, start other programs, open the
    // manual or show and hide the toolbar.
    for (const char *n : {"FicherosSalir", "mnuFacturasEmail", "UtilidadesCalculadora", "mnu_barra", "mnuConectar",
                          "AyudaTemas", "mnu_asistencia_remota"})
        EXPECT_TRUE(solo.entrada(QString::fromUtf8(n))->isEnabled()) << n;
    for (const char *k : {"Clientes", "Facturacion", "Parametros", "Permisos", "Convertir"})
        EXPECT_FALSE(solo.boton(QString::fromUtf8(k))->isEnabled()) << k;
    for (const char *k : {"Calculadora", "Ayuda", "Salir"})
        EXPECT_TRUE(solo.boton(QString::fromUtf8(k))->isEnabled()) << k;
    // A window registered later enables its command.
    billing::RegistrarVentana(QStringLiteral("FrmRemesas"), [](QWidget *) { return new Registrada(QStringLiteral("FrmRemesas")); });
    // The main window was built before FrmRemesas was registered, so it has to look at the
    // registry again; the menu entry and the button are then enabled together.
    solo.ActualizarComandos();
    EXPECT_TRUE(solo.entrada(QStringLiteral("ProcesosRemesas"))->isEnabled());
    EXPECT_TRUE(solo.boton(QStringLiteral("Remesas"))->isEnabled());
    principal = nullptr;
}

TEST_F(Comandos, ToolbarButtonsInOrderWithTheirTooltipsAndCommands)
{
    struct Boton {
        // A null abre means that the button is not triggered here; the calculator, help and exit
        // buttons are tried in other tests.
        const char *clave, *ayuda, *abre;
        // True when a separator follows the button, so Expedientes is expected as the key and then
        // "|".
        bool separador;
    } tabla[] = {
        {"Clientes", "Clientes", "FrmClientes sin esperar", false},
        {"Conceptos", "Conceptos predefinidos", "frmConceptos sin esperar", false},
        {"Obligaciones", "Definir obligaciones ", "FrmObligaciones sin esperar", false},
        {"Expedientes", "Expedientes", "FrmExpedientes2 sin esperar [0|Expedientes genéricos]", true},
        {"Facturacion", "Facturación", "FrmFacturación modal [facturación]", false},
        {"Remesas", "Remesas bancarias según Norma 19", "FrmRemesas modal", true},
        {"Facturas", "Relación de facturas emitidas", "FrmListaFacturas modal", true},
        {"Parametros", "Configurar parámetros generales", "frmOpciones modal", false},
        {"Calculadora", "Calculadora", nullptr, false},
        {"Permisos", "Administración de permisos", "FrmPermisos modal", false},
        {"Convertir", "Convertir honorarios", "frmConvertirHonorarios modal", true},
        {"Ayuda", "Ayuda", nullptr, true},
        {"Salir", "Salir de la aplicación", nullptr, false},
    };
    QStringList orden, esperado;
    // A button carries its key in the action's data, and the same key reaches
    // Toolbar1_ButtonClick. Separators have none and are written as "|".
    for (QAction *a : principal->Toolbar1->actions())
        orden << (a->isSeparator() ? QStringLiteral("|") : a->data().toString());
    for (const Boton &b : tabla) {
        esperado << QString::fromUtf8(b.clave);
        if (b.separador)
            esperado << QStringLiteral("|");
    }
    EXPECT_EQ(orden, esperado);
    EXPECT_TRUE(principal->boton(QStringLiteral("Expedientes"))->isEnabled()) << "enabled at activation";

    for (const Boton &b : tabla) {
        SCOPED_TRACE(b.clave);
        QAction *a = principal->boton(QString::fromUtf8(b.clave));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.ayuda));
        if (b.abre) {
            // The expected texts match those of the menu table: a button must open its window in
            // the same mode and with the same hand-off as the menu entry.
            a->trigger();
            EXPECT_EQ(abierta(), QString::fromUtf8(b.abre));
        }
    }
    // Dispatch is on the exact key.
    principal->Toolbar1_ButtonClick(QStringLiteral("clientes"));
    principal->Toolbar1_ButtonClick(QStringLiteral("Otro"));
    EXPECT_EQ(abierta(), QStringLiteral("0 openings"));
}

TEST_F(Comandos, TheSettingsDialogIsFollowedByTheSettingsLoad)
{
    // The factory writes the new year while the command is running, in place of a user changing it
    // in the dialog. The start had already loaded 2026, so 2025 can only show up if the settings
    // are loaded again after that.
    billing::RegistrarVentana(QStringLiteral("frmOpciones"), [this](QWidget *) {
        ajuste(QStringLiteral("Facturación"), QStringLiteral("Ejercicio"), QStringLiteral("2025"));
        return new Registrada(QStringLiteral("frmOpciones"));
    });
    principal->boton(QStringLiteral("Parametros"))->trigger();
    EXPECT_EQ(abierta(), QStringLiteral("frmOpciones modal"));
    EXPECT_EQ(billing::EjercicioActual, QStringLiteral("2025"));
    EXPECT_EQ(billing::TablaAlbaranes, QStringLiteral("Albaranes2025"));
    // The panel has to be refreshed along with the globals, or it would still show 2026.
    EXPECT_EQ(principal->panel(7)->text(), QStringLiteral("Ejercicio 2025"));
    EXPECT_EQ(billing::UsuarioActual, QStringLiteral("Administrador")) << "no new login";
    // The reload must leave the main database open, since the user goes on working without a new
    // login.
    EXPECT_TRUE(billing::BdPrincipal.isOpen());
}

// Salir asks the same question as the close box but leaves the grid files alone; the close box
// deletes them before it asks, as the start-up tests show.
TEST_F(Comandos, SalirEndsAtOnceAndLeavesTheGridFiles)
{
    dir.write(QStringLiteral("flex1.tmp"), "x");
    const QString pregunta = QStringLiteral("¿Confirma que desea abandonar la aplicación?");
    test::messageBoxes().expect(pregunta, ui::vbCancel);
    // The button is answered Cancel and the menu entry further down OK, so both ways to the
    // command are covered.
    principal->boton(QStringLiteral("Salir"))->trigger();
    EXPECT_FALSE(test::exits().exited());
    test::messageBoxes().expect(pregunta, ui::vbOK);
    entrada("FicherosSalir")->trigger();
    // The refused first attempt left no exit behind, so the count is one.
    EXPECT_EQ(test::exits().codes.size(), 1u);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("flex1.tmp"))));
    const auto &caja = test::messageBoxes().shown().back();
    EXPECT_EQ(caja.icon, ui::vbInformation);
    EXPECT_EQ(caja.buttons, ui::vbOKCancel);
}

// Each command looks for its program in the program folder. The recorded starts and opened
// addresses are not cleared in between, so the indexes run on through the test: corvessa is 0,
// tosvari 1 and nubrisca 2.
TEST_F(Comandos, OtherProgramsStartWithTheirArguments)
{
    // The file is written before the command is triggered, because the started path is compared
    // with this one.
    const QString corvessa = programa("corvessa");
    entrada("mnuFacturasEmail")->trigger();
    ASSERT_EQ(test::shell().started.size(), 1u);
    EXPECT_EQ(test::shell().started[0].program, corvessa);
    EXPECT_TRUE(test::shell().started[0].arguments.isEmpty());

    // The update service: No does nothing; Yes with the program missing says so and goes on.
    const QString aviso = QStringLiteral(
        "El sistema de actualización en línea no puede actualizar módulos en uso.\nPor ello deberá cerrar el "
        "programa para garantizar la actualización completa de los programas\n¿Quiere continuar? (Se "
        "cerrará la sesión del programa)");
    test::messageBoxes().expect(aviso, ui::vbNo);
    entrada("mnuConectar")->trigger();
    // Two boxes follow one trigger: the question answered Yes, then the message that the update
    // module was not found.
    test::messageBoxes().expect(aviso, ui::vbYes);
    test::messageBoxes().expect(QStringLiteral("No se encuentra el módulo de actualización en línea. Sin él no "
                                               "puede acceder al servidor de actualizaciones.\nConsulte a su "
                                               "distribuidor"));
    entrada("mnuConectar")->trigger();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Falta módulo"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbCritical);
    // Without the module the session must stay open, even though the user agreed to close it.
    EXPECT_FALSE(test::exits().exited());
    // ... and with it present, starts it with the billing program's code and ends.
    const QString tosvari = programa("Tosvari");
    test::messageBoxes().expect(aviso, ui::vbYes);
    entrada("mnuConectar")->trigger();
    ASSERT_EQ(test::shell().started.size(), 2u);
    EXPECT_EQ(test::shell().started[1].program, tosvari);
    EXPECT_EQ(test::shell().started[1].arguments, QStringList{QStringLiteral("ZVKFACTURACION")});
    // The exit is recorded, not carried out, so the same main window serves for the remaining
    // commands.
    EXPECT_EQ(test::exits().codes.size(), 1u);

    // Remote assistance: the program when present, otherwise its download address.
    // No address is built in: unset, nothing opens.
    entrada("mnu_asistencia_remota")->trigger();
    EXPECT_TRUE(test::shell().opened.empty());
    ajuste(QStringLiteral("Facturación"), QStringLiteral("DescargaAsistenciaRemota"),
           QStringLiteral("https://descargas.example/asistencia"));
    entrada("mnu_asistencia_remota")->trigger();
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0], QUrl(QStringLiteral("https://descargas.example/asistencia")));
    // The setting is a free text, so its scheme is checked before it is opened: an https or http
    // address is, a file address is not.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("DescargaAsistenciaRemota"), QStringLiteral("file:///bin/sh"));
    entrada("mnu_asistencia_remota")->trigger();
    EXPECT_EQ(test::shell().opened.size(), 1u) << "only web addresses are opened";
    // The menu asks for Nubrisca.exe and this file is all in capitals, so the search must ignore
    // case. The program is then preferred to the address, which is why the file address still in
    // the settings plays no part.
    const QString nubrisca = programa("NUBRISCA.EXE");
    entrada("mnu_asistencia_remota")->trigger();
    ASSERT_EQ(test::shell().started.size(), 3u);
    EXPECT_EQ(test::shell().started[2].program, nubrisca);
    EXPECT_TRUE(test::shell().started[2].arguments.isEmpty());

    // The PDFCreator entry reads its address from a key of its own, and a plain http address is
    // accepted.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("DescargaPDFCreator"), QStringLiteral("http://descargas.example/pdf"));
    entrada("mnu_download_pdfcreator")->trigger();
    ASSERT_EQ(test::shell().opened.size(), 2u);
    EXPECT_EQ(test::shell().opened[1], QUrl(QStringLiteral("http://descargas.example/pdf")));
}

TEST_F(Comandos, RemoteAssistanceStartsTheProgramFoldersNubrisca)
{
    // The program the build lays out is "nubrisca"; the menu asks for "Nubrisca.exe".
    const QString nubrisca = programa("nubrisca");
    entrada("mnu_asistencia_remota")->trigger();
    ASSERT_EQ(test::shell().started.size(), 1u);
    EXPECT_EQ(test::shell().started[0].program, nubrisca);
    EXPECT_TRUE(test::shell().started[0].arguments.isEmpty());
    // With the program present, no download address is opened.
    EXPECT_TRUE(test::shell().opened.empty());
}

TEST_F(Comandos, TheManualAndTheCalculator)
{
    // The message names the program folder, where the manual is looked for, and gives the file
    // name in capitals.
    test::messageBoxes().expect(QStringLiteral("No se encuentra el manual de usuario de ZVK BRENOVIA en la carpeta ")
                                + dir.path()
                                + QStringLiteral("\nDeberá localizar el fichero MANUAL ZVK BRENOVIA.PDF por sus medios"));
    principal->boton(QStringLiteral("Ayuda"))->trigger();
    EXPECT_EQ(test::messageBoxes().shown().back().title, QStringLiteral("Archivo no encontrado"));
    EXPECT_EQ(test::messageBoxes().shown().back().icon, ui::vbExclamation);
    // The file is written in mixed case, while the message above spells the name in capitals; it
    // must be found all the same.
    const QString manual = dir.write(QStringLiteral("Manual ZVK Brenovia.pdf"), "%PDF-1.4");
    entrada("AyudaTemas")->trigger();
    ASSERT_EQ(test::shell().opened.size(), 1u);
    EXPECT_EQ(test::shell().opened[0], QUrl::fromLocalFile(manual));

    // No calculator is set yet, so the command falls back on gnome-calculator.
    entrada("UtilidadesCalculadora")->trigger();
    // The setting holds a whole command line. It is split into the program galculator and the
    // arguments --modo and científico, the quotes being dropped.
    ajuste(QStringLiteral("Facturación"), QStringLiteral("Calculadora"), QStringLiteral("galculator --modo \"científico\""));
    principal->boton(QStringLiteral("Calculadora"))->trigger();
    ASSERT_EQ(test::shell().started.size(), 2u);
    EXPECT_EQ(test::shell().started[0].program, QStringLiteral("gnome-calculator"));
    EXPECT_EQ(test::shell().started[1].program, QStringLiteral("galculator"));
    EXPECT_EQ(test::shell().started[1].arguments, (QStringList{QStringLiteral("--modo"), QStringLiteral("científico")}));
    // Makes the recording shell report that the start failed. The message then shows the setting
    // as it was written, quotes and arguments included.
    test::shell().result = false;
    test::messageBoxes().expect(QStringLiteral("No se ha podido iniciar la calculadora (galculator --modo \"científico\")."));
    entrada("UtilidadesCalculadora")->trigger();
}

TEST_F(Comandos, TheToolbarToggleFollowsItsCheckMarkFromBothMenus)
{
    QAction *barra = entrada("mnu_barra");
    EXPECT_TRUE(barra->isChecked());
    // One trigger has to change both the check mark and the toolbar; if they drifted apart, the
    // next trigger would do the opposite of what the mark promises.
    barra->trigger();
    EXPECT_FALSE(barra->isChecked());
    EXPECT_FALSE(principal->Toolbar1->isVisible());
    barra->trigger();
    EXPECT_TRUE(barra->isChecked());
    EXPECT_TRUE(principal->Toolbar1->isVisible());
    // The toolbar's right-click menu holds the same entry.
    std::unique_ptr<QMenu> contextual(principal->createPopupMenu());
    ASSERT_EQ(contextual->actions().size(), 1);
    // The toolbar was shown again just above, so this trigger hides it, and the mark in the main
    // menu follows because both menus share the entry.
    contextual->actions().first()->trigger();
    EXPECT_FALSE(principal->Toolbar1->isVisible());
    EXPECT_FALSE(barra->isChecked());
}

TEST_F(Comandos, ClientViewTogglesWriteTheSettingAndReloadTheList)
{
    const QString clave = QStringLiteral("SoloClientesEnAlta");
    QAction *solo = entrada("mnu_solo");
    // A checkable entry: the first trigger checks it and stores S, the second unchecks it and
    // stores N.
    solo->trigger();
    EXPECT_TRUE(solo->isChecked());
    EXPECT_EQ(leer(QStringLiteral("Facturación"), clave), QStringLiteral("S"));
    solo->trigger();
    EXPECT_FALSE(solo->isChecked());
    EXPECT_EQ(leer(QStringLiteral("Facturación"), clave), QStringLiteral("N"));

    // These two work as a pair. The one that is in force is disabled and the other enabled, so a
    // choice can only switch the view.
    QAction *enAlta = entrada("Mnu_clientes_en_Alta");
    QAction *todos = entrada("Mnu_ver_todos_los_Clientes");
    todos->trigger();
    EXPECT_FALSE(billing::VerSoloClientesEnAlta);
    EXPECT_FALSE(todos->isEnabled());
    EXPECT_TRUE(enAlta->isEnabled());
    EXPECT_EQ(leer(QStringLiteral("Facturación"), clave), QStringLiteral("N"));
    enAlta->trigger();
    EXPECT_TRUE(billing::VerSoloClientesEnAlta);
    EXPECT_FALSE(enAlta->isEnabled());
    EXPECT_TRUE(todos->isEnabled());
    EXPECT_EQ(leer(QStringLiteral("Facturación"), clave), QStringLiteral("S"));
    // Four triggers but two reloads: the two of mnu_solo log none here, while the pair passes its
    // new value to the client window, False and then True.
    EXPECT_EQ(gLlamadas, (QStringList{QStringLiteral("CargarLvClientesIzquierda(False)"),
                                      QStringLiteral("CargarLvClientesIzquierda(True)")}));
}

TEST_F(Comandos, ContextMenusReachIntoTheWindowsThatPopThemUp)
{
    // Both windows have to be open, because the context commands act on the client window and on
    // the list of issued invoices.
    entrada("FicherosClientes")->trigger();
    entrada("FicherosFacturas")->trigger();
    // Leaves in the log only what the context commands do.
    gLlamadas.clear();
    // The order within a pair matters. The boxes log changes only, so Check4Alba has to be checked
    // by the first command before unchecking it by the second can appear in the log.
    for (const char *n : {"mnu_albaran_pendientes", "Mnu_albaran_todos", "Mnu_alba_todosclientes",
                          "Mnu_alba_clienteseleccionado", "mnu_entregas_todas", "mnu_entregas_descontadas",
                          "MnuEntregasRecibo", "mnu_filtro_por_seleccion", "mnu_quitar_filtro"})
        entrada(n)->trigger();
    EXPECT_EQ(gLlamadas, (QStringList{"Check4Alba=1", "Check4Alba=0", "Check3Alba=1", "Check3Alba=0",
                                      "Check7=1", "Check7=0", "ImpresionRecibo", "filtro_por_seleccion",
                                      "quitar_filtro"}));
    EXPECT_EQ(principal->menu(QStringLiteral("mnu_opciones"))->title(), QStringLiteral("Menú contextual"));
    // The context menus belong to the main window but must not appear in its bar. The bar would
    // hold a menu through its menuAction, so that is what is looked for.
    for (const char *m : {"mnu_opciones", "Mnu_clientes", "mnu_albaranes", "mnu_entregasacuenta"})
        EXPECT_FALSE(principal->menuBar()->actions().contains(principal->menu(QString::fromLatin1(m))->menuAction()));
    QStringList entregas;
    for (QAction *a : principal->menu(QStringLiteral("mnu_entregasacuenta"))->actions())
        entregas << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entregas, (QStringList{"Ver todas las entregas", "Ver entregas no descontadas", "-",
                                     "Impresión de recibo"}));
}

TEST_F(Comandos, TheStatusBarHasSevenPanelsAndTheSeventhChangesTheYear)
{
    QStringList textos;
    // Panels are numbered from 1, not from 0.
    for (int i = 1; i <= 7; ++i)
        textos << principal->panel(i)->text();
    // Date and time are those the fixture sets. The sixth panel shows the issuer's name and is
    // empty because this fixture writes none.
    EXPECT_EQ(textos, (QStringList{"21/12/2026", "10:00", "NÚM", "MAYÚS", "INS", QString(), "Ejercicio 2026"}));
    // A click on any panel other than the seventh should do nothing; the sixth, its neighbour, is
    // tried as a sample.
    QTest::mouseClick(principal->panel(6), Qt::LeftButton);
    EXPECT_EQ(abierta(), QStringLiteral("0 openings"));
    QTest::mouseClick(principal->panel(7), Qt::LeftButton);
    EXPECT_EQ(abierta(), QStringLiteral("frmFechaGestion sin esperar"));
    // The insert key's state.
    EXPECT_FALSE(principal->panel(5)->isEnabled());
    // The panel shows the state of the key by being enabled or not. It starts disabled, and one
    // press enables it.
    QTest::keyClick(principal, Qt::Key_Insert);
    EXPECT_TRUE(principal->panel(5)->isEnabled());
}

TEST_F(Comandos, TheUpdateCommandStartsTheUpdaterAsTheBuildNamesIt)
{
    // In lower case this time, while OtherProgramsStartWithTheirArguments uses Tosvari; the update
    // command must find either spelling.
    const QString tosvari = programa("tosvari");
    // Replies Yes without matching the text, which the test with all the programs already checks.
    test::messageBoxes().answer(ui::vbYes);
    entrada("mnuConectar")->trigger();
    ASSERT_EQ(test::shell().started.size(), 1u);
    EXPECT_EQ(test::shell().started[0].program, tosvari);
    EXPECT_EQ(test::shell().started[0].arguments, QStringList{QStringLiteral("ZVKFACTURACION")});
    // Once the updater has been started the program ends, since modules in use cannot be replaced.
    EXPECT_EQ(test::exits().codes.size(), 1u);
}

} // namespace

#include "comandos_test.moc"
