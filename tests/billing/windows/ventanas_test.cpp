// Every window the billing program registers, opened in-process as its commands open it, on a
// screen of 1600 x 1000: at the main window's opening size and at the window's minimum size,
// its frame lies inside the area that holds it and no text it shows is cut, on every page of
// its tab controls. Pictures of each window go into the folder of ZVK_CAPTURAS when it is set.
#include "billing/billing-run/windows/registrofacturacion.h"
#include "billing/cases/windows/detalleexpediente.h"
#include "billing/cases/windows/detalletarea.h"
#include "billing/cases/windows/frmexpedientes2.h"
#include "billing/cases/windows/registroexpedientes.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/registroclientes.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/codepickers.h"
#include "billing/fees/windows/registrodatosfacturacion.h"
#include "billing/invoices/listafacturas.h"
#include "billing/invoices/windows/ventanafacturasagrupadas.h"
#include "billing/invoices/windows/registrofacturas.h"
#include "billing/remittances/windows/registroremesas.h"
#include "billing/reports/windows/registroinformes.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "control/rules.h"
#include "control/windows/velnod.h"
#include "platform/ui/appfont.h"
#include "platform/ui/twips.h"
#include "tests/billing/shell/windows/programa.h"
#include "tests/support/revisionventanas.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <cmath>

namespace {

using billing::MDIForm1;

// The data-entry control draws its caption itself, cut to the caption's width, and its value
// with the information text after it in cells of its fixed font, up to its own width (a name
// after a code may end cut there, as in a list).
void medirVelnod(QWidget *w, const QString &ruta, std::vector<test::Corte> &cortes)
{
    // For a widget of another class the cast gives null, and it is left to the other checks.
    auto *v = qobject_cast<velnod::Velnod *>(w);
    if (!v)
        return;
    const velnod::Core &c = v->core();
    // Rounded down, so a part of a pixel does not count as room: at 15 twips to the pixel, 769
    // twips are 51 pixels.
    const auto px = [](double twips) { return int(std::floor(twips / ui::twipsPerPixelX())); };
    if (c.labelShown() && !v->caption().trimmed().isEmpty()) {
        const QFontMetrics fm(v->labelFont());
        const int necesita = fm.horizontalAdvance(v->caption());
        // Only the width is compared, which is why the available size is reported with a height of
        // 0.
        if (necesita > px(c.labelWidth()))
            cortes.push_back({ruta, QStringLiteral("rótulo"), v->caption(), QSize(necesita, fm.height()),
                              QSize(px(c.labelWidth()), 0)});
    }
    // The information after the value: shown whole when it is a value or starts with one (a
    // duration); any other (a description) at least begins inside the field.
    const QString info = c.infoText().trimmed();
    if (!info.isEmpty()) {
        // A blank value is taken as it stands, because its spaces also fill cells and push the
        // information to the right; any other value is counted in the form it is displayed in.
        const QString valor = c.shownText().trimmed().isEmpty() ? c.shownText() : velnod::displayText(c.type(), c.shownText());
        // With the caption on the right the field ends where the caption begins, so the caption's
        // width is taken off. In the other alignments the field reaches the end of the control.
        const double ancho = c.width() - (c.align() == velnod::LabelRight ? c.labelWidth() : 0);
        // A formatted number stands against the field's right end, 64 twips short of it.
        const bool derecha = velnod::isNumericType(c.type()) && c.shownText() == v->visualText();
        // One empty cell separates the value from the information. With textLeft 1000, cells of
        // 120 and a value of 6 characters, the information starts at 1000 + 720 + 120 = 1840.
        // Behind a right-aligned number in a field of 3000 it would start at 3000 - 64 + 120 =
        // 3056, already outside, so there it is reported whatever its length.
        const double empieza = (derecha ? ancho - 64 : c.textLeft() + double(valor.size()) * c.charWidth()) + c.charWidth();
        const double fin = empieza + double(c.infoText().size()) * c.charWidth();
        const bool entera = test::DebeVerseEntero(info) || info.front().isDigit();
        // Following the same numbers, 10 characters end at 1840 + 1200 = 3040 and are reported as
        // cut in a field of 3000 if they must be seen whole. A description needs only its first
        // three characters, up to 1840 + 360 = 2200, and passes.
        const double debe = entera ? fin : empieza + double(std::min<qsizetype>(3, info.size())) * c.charWidth();
        if (debe > ancho)
            cortes.push_back({ruta, QStringLiteral("información"), c.infoText(), QSize(px(debe), 0), QSize(px(ancho), 0)});
    }
}

// Every kind of row a window lists, with long texts, the largest amounts and every month.
const char *kDatos = R"sql(
INSERT INTO CLIENTES (IdCliente, nombre, "Dirección", Ciudad, Provincia, "CódPostal", CIF, Banco, AGENCIA, CCC, Cuenta,
  Girar, Remesa, Grupo, Notas, chkFacturaPorEmail, CodZVK) VALUES
 (1, 'Asesoría Fiscal y Laboral Hermanos Martínez, S.L.', 'Avenida de la Constitución, 128, 3.º izquierda',
  'San Sebastián de los Reyes', 'Madrid', '28701', 'B12345674', '2100', '0418', '45', '0200051332', -1, '0001',
  'DESPACHO', 'Cliente desde 1998', -1, 'NOMINA'),
 (2, 'Construcciones Peñalara', 'Calle Mayor, 4', 'Zaragoza', 'Zaragoza', '50001', '12345678Z', '', '', '', '', 0, '',
  '', '', 0, ''),
 (123456, 'Ultramarinos López', 'Plaza de España, 1', 'Teruel', 'Teruel', '44001', 'X1234567L', '', '', '', '', 0, '',
  '', '', 0, '');
INSERT INTO CONCEPTOS (IdConcepto, Texto, TextoCorto) VALUES
 (1, 'Asesoramiento fiscal y contable mensual', 'Asesoramiento fiscal'),
 (2, 'Confección de nóminas y seguros sociales', 'Nóminas'),
 (999, 'Gestiones ante la Agencia Tributaria', 'Gestiones');
INSERT INTO HONORARIOS (IdCliente, IdConcepto, Devengo, Importe, Suplido, CLAVE) VALUES
 (1, 1, 'M', 1250.5, 0, ''), (1, 2, 'T', 99999.99, 0, 'NOMINA'), (1, 999, '12', 35.75, -1, '');
INSERT INTO ALBARANES2026 (IdCliente, Fecha, Texto, Importe, Suplido, Facturado, IdFactura, Tipo) VALUES
 (1, '2026-01-31', 'Asesoramiento fiscal y contable mensual', 1250.5, 0, -1, 1, 'H'),
 (1, '2026-12-31', 'Tasas del registro mercantil', 999999.99, -1, 0, 0, ''),
 (2, '2026-06-30', 'Gestiones ante la Agencia Tributaria', 35.75, 0, 0, 0, '');
INSERT INTO FACTURAS2026 (IdFactura, Fecha, IdCliente, Base, Suplido, TipoIVA, IVA, TipoIRPF, IRPF, "Líquido",
  Albaranes, Devuelta, Remesa, Cobrada, ACuenta, Serie) VALUES
 (1, '2026-01-31', 1, 999999.99, 999.99, 21, 209999.99, 15, 149999.99, 1060999.98, 12, 0, 1, -1, 0, ''),
 (2, '2026-02-28', 2, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (3, '2026-03-31', 123456, 35.75, 0, 21, 7.51, 0, 0, 43.26, 1, 0, 0, 0, 0, ''),
 (4, '2026-04-30', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (5, '2026-05-31', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (6, '2026-06-30', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (7, '2026-07-31', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (8, '2026-08-31', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (9, '2026-09-30', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (10, '2026-10-31', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (11, '2026-11-30', 1, 1250.5, 0, 21, 262.61, 15, 187.58, 1325.53, 1, 0, 0, 0, 0, ''),
 (999999, '2026-12-31', 123456, 999999.99, 0, 21, 209999.99, 15, 149999.99, 1059999.99, 1, 0, 0, 0, 0, 'A');
INSERT INTO OBLIGACIONES (IdObligacion, Descripcion) VALUES (1, 'Declaración trimestral del IVA (modelo 303)'),
 (2, 'Retenciones del trabajo (modelo 111)');
INSERT INTO CLIOBLIGACIONES (IdCliente, IdObligacion, Devengo, Nota) VALUES
 (1, 1, 'T', 'Presentación telemática'), (1, 2, '12', '');
INSERT INTO EXPEDIENTES (Id, IdCliente, Codigo, Descripcion, FechaInicio, FechaFinPrevista, SwAcabado, SwFacturado,
  FechaTope, Numero, Serie) VALUES
 (1, 1, 'EXP-2026-0001', 'Recurso de reposición ante la Agencia Tributaria', '2026-01-10', '2026-12-20', 0, 0,
  '2026-12-28', 1, 'A');
INSERT INTO EXPEDIENTES (Id, IdCliente, Codigo, Descripcion, FechaInicio, FechaFinPrevista, SwAcabado, SwFacturado,
  FechaTope, Numero, Serie) VALUES
 (2, 0, 'GEN-2026', 'Campaña de la declaración de la renta', '2025-01-02', '2026-12-31', 0, 0, '2026-12-31', 2, 'A');
INSERT INTO TAREAS (Id, IdTarea, IdExpediente, IdCliente, Descripcion, FechaInicio, FechaFinPrevista, FechaFin, SwAcabado,
  Importe, Ingresos, Gastos, Tiempo, Memo, Encargado) VALUES
 (1, 1, 1, 1, 'Preparar escrito de alegaciones', '2026-01-10', '2026-02-15', NULL, 0, 999999.99, 250, 99.5, 2,
  'Urgente', 'Laura Gómez'),
 (2, 1, 2, 0, 'Recoger la documentación de los clientes', '2025-01-02', '2026-12-31', '2026-12-31', -1, 999999.99,
  0, 0, 0, '', 'Laura Gómez');
INSERT INTO ENTREGASACUENTA (idCliente, Descripcion, Fecha, Importe, Facturado) VALUES
 (1, 'Provisión de fondos para tasas', '2026-02-01', 99999.99, 0);
INSERT INTO APORTACIONES (idCliente, Fecha, Motivo, Importe, idExpediente) VALUES (1, '2026-02-01', 'Provisión', 600, 1);
INSERT INTO CLITELEFONOS (IdEmpresa, Tipo, Descripcion, Numero, Extension, Prioridad) VALUES
 (1, 'T', 'Oficina', '976 123 456', 0, 1), (1, 'E', 'Administración', 'administracion@martinez.es', 0, 1);
INSERT INTO UNIDADES (CLAVE, PERIODOYYYYMM, EMPRESAZVK, UNIDADES) VALUES ('NOMINA', '202601', 'NOMINA', 35),
 ('NOMINA', '202612', 'NOMINA', 1250);
INSERT INTO NOTASFACTURA (IdCliente, Nota) VALUES (1, 'Pago por domiciliación bancaria');
INSERT INTO CLIDOCUMENTOS (IdCliente, Documento) VALUES (1, '/home/despacho/Contratos/contrato_2026.pdf');
INSERT INTO EMPLEADOS (Empleado, Email) VALUES ('Laura Gómez', 'laura@despacho.es');
INSERT INTO ESTADOS (Estado) VALUES ('Pendiente de firma');
INSERT INTO CLAVES (CLAVE, DESCRIPCION) VALUES ('ACTECONTAB', 'Asientos contables del mes');
)sql";

// How a command opens a window: a menu entry of the main window, or a call of its own.
struct Caso {
    const char *nombre;  // the name in the pictures and failures
    // Empty for the pickers, which are opened by a call and not by a registered name. The same
    // window may stand in several cases, one for each command that opens it.
    const char *ventana; // the registered window
    // Tells the test how to reach the window: the command of a modal one does not return until it
    // is closed, so it is examined from a callback; any other is looked for after the command
    // returns.
    bool modal;
    // Receives the main window, which menu entries are looked up in and which other windows are
    // opened from.
    std::function<void(MDIForm1 &)> abrir;
};

// The returned function keeps only the pointer to the name, so the name must be a literal or live
// as long as the case. The entry is looked up when the case runs, when the main window exists.
std::function<void(MDIForm1 &)> menu(const char *entrada)
{
    return [entrada](MDIForm1 &m) { m.entrada(QString::fromUtf8(entrada))->trigger(); };
}

std::function<void(MDIForm1 &)> ventana(const char *nombre, billing::Apertura modo)
{
    // The name and mode are captured by value, because the returned function is called long after
    // this one has ended.
    return [nombre, modo](MDIForm1 &m) { billing::AbrirVentana(QString::fromUtf8(nombre), modo, &m); };
}

// Takes any picker with the usual pair of results. The code and description are thrown away, as
// these cases only look at the window.
std::function<void(MDIForm1 &)> selector(void (*seleccionar)(QString &, QString &))
{
    return [seleccionar](MDIForm1 &) {
        QString codigo, descripcion;
        seleccionar(codigo, descripcion);
    };
}

const std::vector<Caso> &casos()
{
    using A = billing::Apertura;
    // Built once, at the first call, which comes when the parameterised tests are registered,
    // before any window or database exists. The rows may therefore only hold functions to be run
    // later and must not open or look up anything while the table is built.
    static const std::vector<Caso> c = {
        {"Clientes", "FrmClientes", false, menu("FicherosClientes")},
        {"Conceptos", "frmConceptos", false, menu("FicherosConceptosValorados")},
        {"Unidades", "Frm_Unidades", false, menu("mnu_unidades")},
        {"Facturas emitidas", "FrmFacturasEmitidas", false, menu("FicherosFacturas")},
        {"Obligaciones genéricas", "FrmObligaciones", false, menu("FicherosObligaciones")},
        {"Expedientes genéricos", "FrmExpedientes2", false, menu("FicherosExpedientes")},
        {"Tarea de un expediente", "FrmExpedientes2", false,
         [](MDIForm1 &m) {
             m.entrada(QStringLiteral("FicherosExpedientes"))->trigger();
             // The window can be looked up only after its menu entry has opened it. The detail
             // page is shown before the task is loaded, so the window is examined with that page
             // filled.
             auto *e = qobject_cast<billing::FrmExpedientes2 *>(billing::VentanaCargada(QStringLiteral("FrmExpedientes2")));
             e->Controlador().MostrarPestana(billing::ControladorRegistros::kPestanaDetalle);
             e->Detalle().Tarea().CargarTarea(2);
         }},
        {"Empleados", "frm_buscador", true, menu("FicherosEmpleados")},
        {"Imágenes de facturas", "frmImprimirFacturas", false, menu("FicherosImprimirFacturas")},
        {"Facturación", "FrmFacturación", true, menu("ProcesosFacturación")},
        {"Remesas", "FrmRemesas", true, menu("ProcesosRemesas")},
        {"Asiento contable", "FrmAsientoContable", false, menu("mnu_asiento_contable")},
        {"Relación de clientes", "frmListaClientes", true, menu("InformesRelacionClientes")},
        {"Relación de honorarios", "frmListaClientes", true, menu("mnuInformeHonorarios")},
        {"Relación de albaranes", "frmINFAlbaranes", true, menu("informerelacionalbarenes")},
        {"Direcciones e-mail", "frmListaClientes", true, menu("mnuInformeDireccYTelefonos")},
        {"Etiquetas", "frmListaClientes", true, menu("infEtiquetas")},
        {"Lista de facturas emitidas", "FrmListaFacturas", true, menu("InformesFacturasEmitidas")},
        {"Facturas pendientes de cobro", "FrmListaFacturas", true, menu("mnuFacturasPendientesCobro")},
        {"Lista de obligaciones por cliente", "frmInformeObligaciones", true, menu("InformesObligaciones")},
        {"Lista de expedientes por cliente", "frmListaExpedientes", true, menu("InfListaExpedientes")},
        {"Prefacturación", "FrmFacturación", true, menu("InformesPrefacturacion")},
        {"Parámetros", "frmOpciones", true, menu("UtilidadesParámetros")},
        {"Revisión de expedientes", "frm_AvisoTarea", true, menu("mnu_rev_expediente")},
        {"Cambiar año de trabajo", "frmFechaGestion", false, menu("mnuCalendario")},
        {"Política de seguridad", "FrmPermisos", true, menu("mnuPermisos")},
        {"Copia de seguridad", "frm_proceso_copia_zip", true, menu("mnu_backup")},
        {"Convertir honorarios", "frmConvertirHonorarios", true, menu("mnuConvertir")},
        {"Gestión masiva de honorarios", "FrmHonorarioMasivo", true, menu("mnu_honorarios_masivo")},
        {"Acerca de", "FrmAcercaDe", true, menu("AyudaAcerca")},
        {"Facturas agrupadas por cliente", "FrmFlex3", true,
         [](MDIForm1 &m) {
             // The query is set in a callback that receives the window, because this call is modal
             // and returns only when the window is closed. The year must be the one whose tables
             // the test data fills.
             billing::AbrirVentanaComo<billing::VentanaFacturasAgrupadas>(
                 QStringLiteral("FrmFlex3"), A::Modal, &m,
                 [](billing::VentanaFacturasAgrupadas &v) { v.setConsulta(billing::ConsultaAgrupadaPorCliente(2026)); });
         }},
        {"Notas", "frmNotas", false, ventana("frmNotas", A::SinEsperar)},
        // The picker window, for each catalogue the windows pick codes from.
        {"Selector de clientes", "", true, selector(&billing::SeleccionarCliente)},
        {"Selector de claves", "", true, selector(&billing::SeleccionarClave)},
        {"Selector de conceptos", "", true, selector(&billing::SeleccionarConcepto)},
        {"Selector de devengos", "", true, selector(&billing::SeleccionarDevengo)},
        {"Selector de obligaciones", "", true, selector(&billing::SeleccionarObligacion)},
        {"Gráfico de ventas", "frmGrafico", true,
         [](MDIForm1 &m) {
             billing::AbrirVentanaComo<billing::VentanaGrafico>(
                 QStringLiteral("frmGrafico"), A::Modal, &m, [](billing::VentanaGrafico &g) {
                     // Given through the callback for the same reason as the grouped invoices:
                     // once the modal call returns there is no window left to fill.
                     g.setDatosGrafico({QStringLiteral("FACTURAS"), QStringLiteral("MENSUAL"), 0, 2026, 2026,
                                        QStringLiteral("Bases imponibles de las facturas emitidas")});
                 });
         }},
    };
    return c;
}

// The cases that a window's own layout forces, with their reason: window, size, the control
// (the end of its path), why.
struct Tolerado {
    // Must match the name of a case byte for byte, as the size must match one of the two words
    // used in the checks; an entry with a misspelt name would never be applied.
    const char *nombre;
    const char *tamano; // "apertura" or "mínimo"
    const char *control;
    const char *motivo;
};
// A reason that several entries share is written once here, so that they cannot drift apart.
constexpr const char *kFichaFija =
    "the record's fields keep their design places and widths; at the minimum width the frame ends before them";
constexpr const char *kDiezPestanas = "the ten tabs are wider than the tab control at the minimum width: the row scrolls";
constexpr const char *kDetalleFijo = "the detail's controls keep their design places; the minimum size ends before them";
// An entry must really occur at its size, or the test fails. All of them are for the minimum size,
// so at the opening size no cut is excused. The widths can be checked against each other: if W − P
// − 6990 is 60 twips at the minimum, W − P is 7050, and the count's W − P − 5970 comes to 1080.
const std::vector<Tolerado> kTolerados = {
    {"Clientes", "mínimo", "Frame1/Label1_12", kFichaFija},
    {"Clientes", "mínimo", "pagina0/Label1_9", "the caption is as wide as the contacts list, W − P − 6990 twips"},
    {"Clientes", "mínimo", "lvcontactos/QHeaderView", "the contacts list is W − P − 6990 twips wide: 60 at the minimum"},
    {"Clientes", "mínimo", "StabClientes/QTabBar", kDiezPestanas},
    {"Clientes", "mínimo", "ListViewFacturas/QHeaderView",
     "the invoice list's columns keep their design widths, wider together than the list at the minimum width"},
    {"Clientes", "mínimo", "pagina1/lblSuplido", kDetalleFijo},
    {"Clientes", "mínimo", "FrameDevengo/Option5", kDetalleFijo},
    {"Clientes", "mínimo", "pagina1/Check1Alba", kDetalleFijo},
    {"Clientes", "mínimo", "pagina1/Check2Alba", kDetalleFijo},
    {"Clientes", "mínimo", "pagina1/Label4Alba", "the count is W − P − 5970 twips wide"},
    {"Unidades", "mínimo", "ListViewUnidades/QHeaderView",
     "the four columns keep their design widths (no column is stretched), 7200 twips, more than the list at the "
     "minimum width"},
};

// Sets up the whole program for each test: registered windows, a database with the test data,
// settings and a fixed clock. The tests then log in with entrar and examine windows with revisar.
class Ventanas : public test::Programa {
protected:
    void SetUp() override
    {
        test::Programa::SetUp();
        ui::useDialogFont(); // as the program does at its start
        // SetUp runs for each test, but the static variable is initialised only once in the
        // process, so the measurer is not added again every time. The comma expression exists only
        // to give that initialisation a value.
        static const bool medidor = (test::AnadirMedidor(&medirVelnod), true);
        (void)medidor;
        // These calls fill the list of windows that can be opened by name and that the first test
        // below goes through. A new group of windows has to be registered here too, or its cases
        // cannot open.
        billing::RegistrarFacturacion();
        billing::RegistrarFacturas();
        billing::RegistrarRemesas();
        billing::RegistrarInformes();
        billing::RegistrarClientes();
        billing::RegistrarDatosFacturacion();
        billing::RegistrarExpedientes();
        // The year is part of the table names in kDatos, such as FACTURAS2026, so changing it here
        // means changing the script as well. The script only inserts rows; the tables must already
        // be in this database.
        const QString ruta = baseConfigurada(2026);
        db::Database bd = db::Database::open(ruta);
        bd.executeScript(QString::fromUtf8(kDatos));
        ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("DIASAVISO"), QStringLiteral("30"));
        ajuste(QStringLiteral("EXPEDIENTES"), QStringLiteral("AVISOFECHATOPE"), QStringLiteral("1"));
        // A fixed date keeps the test data at a known distance, whatever day the tests run: task
        // 1, planned to end on 15 February, is five days ahead. With the real clock the warning
        // window could show other rows or none.
        test::clock().current = QDateTime(QDate(2026, 2, 10), QTime(9, 30));
    }

    // Logs in and returns the main window. The result may be null, so each caller checks it before
    // going on.
    MDIForm1 *entrar()
    {
        // The answer to the login is left before the main window is asked for, because the login
        // appears inside that call and would wait for a user.
        test::alEntrar(QStringLiteral("Administrador"), test::kClaveAdministrador);
        // The deadline warning comes after the login: it is looked at with the other windows.
        test::whenModal(QStringLiteral("frm_AvisoTarea"), [](QWidget *w) { w->close(); });
        // By now both callbacks are waiting: one fills in the login, the other closes the deadline
        // warning as soon as it appears.
        MDIForm1 *m = billing::MostrarVentanaPrincipal();
        if (m)
            QApplication::setActiveWindow(m);
        // Activating the main window opens the client window, which the tests look up straight
        // after this. Running the pending events here makes sure that it is there.
        QCoreApplication::processEvents();
        return m;
    }

    // Gives the control paths that may be cut for this case at this size. "Clientes" with "mínimo"
    // gives ten, and with "apertura" none.
    QStringList toleradas(const Caso &c, const char *tamano) const
    {
        QStringList t;
        for (const Tolerado &x : kTolerados)
            if (qstrcmp(x.nombre, c.nombre) == 0 && qstrcmp(x.tamano, tamano) == 0)
                t << QString::fromUtf8(x.control);
        return t;
    }

    // The window at its opening size, then at its minimum size.
    void revisar(const Caso &c, QWidget *w)
    {
        const QString nombre = QString::fromUtf8(c.nombre);
        // Events still pending may move or resize controls, so they are run before anything is
        // measured.
        QCoreApplication::processEvents();
        // The result holds the tolerated cuts that were really found, which the next call compares
        // with the table.
        QStringList vistas = test::RevisarVentana(w, nombre, toleradas(c, "apertura"));
        comprobarTolerados(c, "apertura", vistas);
        // The opening size has to be examined first, since the window is not brought back to it
        // afterwards.
        test::AlTamanoMinimo(w);
        // The suffix keeps the pictures and failures of the two sizes apart.
        vistas = test::RevisarVentana(w, nombre + QStringLiteral(" (mínimo)"), toleradas(c, "mínimo"));
        comprobarTolerados(c, "mínimo", vistas);
    }
    // The reverse of the check in revisar: there an unlisted cut fails, here a listed one that was
    // not found. A layout that has been improved thus forces its entry out of kTolerados, so the
    // table cannot hide a later cut in the same place.
    void comprobarTolerados(const Caso &c, const char *tamano, const QStringList &vistas)
    {
        for (const QString &t : toleradas(c, tamano))
            EXPECT_TRUE(vistas.contains(t)) << c.nombre << " (" << tamano << "): the listed cut of " << t.toStdString()
                                            << " no longer occurs";
    }
    static void cerrar(QWidget *w)
    {
        // Rejecting a dialog ends its modal loop with nothing accepted, which lets the command
        // that opened it return. Other windows are simply closed, and the events this leaves are
        // run before the test continues.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
        QCoreApplication::processEvents();
    }
};

// Goes from the registered windows to the cases and not the other way round, so the pickers with
// their empty name do no harm. A window newly registered in SetUp fails here until it gets a row
// in casos.
TEST_F(Ventanas, EveryRegisteredWindowHasItsCase)
{
    QStringList conCaso;
    for (const Caso &c : casos())
        conCaso << QString::fromUtf8(c.ventana);
    for (const QString &n : billing::VentanasRegistradas())
        EXPECT_TRUE(conCaso.contains(n)) << n.toStdString() << " is registered but not looked at";
}

TEST_F(Ventanas, TheMainWindowOpensMaximisedAndTheClientWindowOpensWholeInside)
{
    MDIForm1 *m = entrar();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isMaximized());
    EXPECT_TRUE(test::DentroDeSuArea(m));
    // Each cut text in the status bar becomes a failure of its own, so one run shows all of them.
    for (const test::Corte &c : test::TextosCortados(m->statusBar()))
        ADD_FAILURE() << test::Describir(c);
    // The client window the activation opens keeps the size it opens at.
    QWidget *clientes = billing::VentanaCargada(QStringLiteral("FrmClientes"));
    ASSERT_NE(clientes, nullptr);
    // The design size is in twips, and each direction is converted with its own factor before it
    // is compared with pixels.
    EXPECT_EQ(clientes->size(), QSize(ui::twipsToPixelsX(billing::FrmClientes::Ancho),
                                      ui::twipsToPixelsY(billing::FrmClientes::Alto)));
    EXPECT_TRUE(test::DentroDeSuArea(clientes));
    // Restored, the main window still holds it.
    m->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::DentroDeSuArea(m));
    // The frame around the client window is compared, not the window alone, because its title bar
    // and borders also need room in the area.
    EXPECT_GE(m->marco()->viewport()->width(), test::MarcoDe(clientes)->width());
    EXPECT_GE(m->marco()->viewport()->height(), test::MarcoDe(clientes)->height());
    // Maximised again only for the picture; the checks on the restored size are finished by then.
    m->showMaximized();
    test::Capturar(m, QStringLiteral("Brenovia"));
}

// The parameter is an index into casos and not the case itself, so the test and the function that
// names it read the same row.
class CadaVentana : public Ventanas, public ::testing::WithParamInterface<size_t> {};

// Takes one of three ways: the client window, already open after the login, is examined before its
// command runs; a modal window is examined from a callback while its command waits; any other is
// taken as the active window once its command has returned.
TEST_P(CadaVentana, OpensInsideItsAreaWithEveryTextWhole)
{
    const Caso &c = casos()[GetParam()];
    MDIForm1 *m = entrar();
    ASSERT_NE(m, nullptr);
    // The client window the activation opened stays open beside the others, as the user has
    // it; as a case of its own it is looked at as it opened, then maximised by its command.
    QWidget *clientes = billing::VentanaCargada(QStringLiteral("FrmClientes"));
    ASSERT_NE(clientes, nullptr);
    // Making one side a std::string compares the text; two plain pointers would compare addresses.
    if (c.ventana == std::string("FrmClientes")) {
        revisar(c, clientes);
        c.abrir(*m);
        QCoreApplication::processEvents();
        // No tolerated cuts are passed here, as kTolerados has none for the maximised window.
        test::RevisarVentana(clientes, QStringLiteral("Clientes (maximizada)"));
        return;
    }
    if (c.modal) {
        // Set only if a modal window really appears. Without it, a command that opened nothing
        // would pass the test unexamined.
        bool visto = false;
        test::whenModal([&](QWidget *w) {
            visto = true;
            revisar(c, w);
            // The callback has to close the window, or the command below would never return. It
            // may capture by reference because it runs inside that command, while these variables
            // are still alive.
            cerrar(w);
        });
        c.abrir(*m);
        EXPECT_TRUE(visto) << c.nombre;
        return;
    }
    c.abrir(*m);
    QCoreApplication::processEvents();
    QMdiSubWindow *activa = m->marco()->activeSubWindow();
    ASSERT_NE(activa, nullptr) << c.nombre;
    // The client window was active before the command. If it still is, the command opened nothing,
    // and the wrong window would be examined.
    ASSERT_NE(activa->widget(), clientes) << c.nombre << " did not open";
    revisar(c, activa->widget());
    cerrar(activa->widget());
}

// The upper limit of Range is left out, so the indices run from 0 to the last row and a case added
// to casos is picked up by itself.
INSTANTIATE_TEST_SUITE_P(Brenovia, CadaVentana, ::testing::Range<size_t>(0, casos().size()),
                         [](const ::testing::TestParamInfo<size_t> &i) {
                             QString n = QString::fromUtf8(casos()[i.param].nombre);
                             QString limpio;
                             // Test names may hold only plain letters and digits. The
                             // decomposition splits an accented letter into its base and its mark,
                             // and the mark is then dropped: "Facturación" becomes Facturacion,
                             // and "Direcciones e-mail" becomes Direccionesemail. Names that
                             // differ only in accents, spaces or signs would collide, and test
                             // names must be unique.
                             for (QChar ch : n.normalized(QString::NormalizationForm_D))
                                 if (ch.isLetterOrNumber() && ch.unicode() < 128)
                                     limpio += ch;
                             return limpio.toStdString();
                         });

} // namespace
