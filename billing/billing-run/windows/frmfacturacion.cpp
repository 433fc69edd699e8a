/*
 * Draws the billing window, takes what the user typed as a snapshot and hands it to a billing run,
 * which reports its progress back to the same window. The constructor builds and wires the
 * controls and then lets Form_Load fill in the defaults; leaving a field checks its date or looks
 * up the next invoice number. The two start buttons pick a hidden output option and a printer,
 * then call Ejecutar, which installs that printer for the report code, runs, and puts the previous
 * one back. While enProceso_ is set, a second start and the closing of the window are refused.
 */
#include "billing/billing-run/windows/frmfacturacion.h"

#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/codepickers.h"
#include "billing/widgets/navegacioncampos.h"
#include "common/windows/frmreporte.h"
#include "platform/report/error.h"
#include "platform/report/windows/printing.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace billing {

namespace {

// The window's area, in twips; the groups of the output and the copies lie to its right.
constexpr int kAncho = 6960;
constexpr int kAlto = 7830;
// Greater than kAncho (7300 against 6960), so a group placed here lies beyond the right edge of
// the fixed-size window.
constexpr int kFueraDeArea = 7300;

// Index of the series in Text and Label1; the other fields are addressed by the numbers
// EntradaFacturacion gives them.
constexpr int kSerie = 7;
// Indices in Text that salirDeCampo checks as dates: the two delivery-note dates and the invoice
// date.
constexpr std::array<int, 3> kCamposFecha = {2, 3, 5};

// The field each calendar button belongs to.
constexpr std::array<int, 3> kCampoDeCalendario = {5, 2, 3};

// The report viewer of the run, on the printer chosen in the print dialog.
class SalidaVisor final : public SalidaInformes {
public:
    explicit SalidaVisor(QWidget *padre) : padre_(padre) {}
    // Knows nothing of printers: the one to use was installed by Ejecutar before the run, and the
    // office name is read at each request.
    void Solicitar() override { SolicitarInforme(NombreDespacho, padre_); }

private:
    QWidget *padre_;
};

// A printer set up as `elegida`, for each print of a run.
report::PrinterFactory copiaDe(const QPrinter &elegida)
{
    // A QPrinter cannot be copied, so the settings are read out here and captured by value; the
    // returned factory does not depend on `elegida` staying alive. What is not read here, such as
    // a page range, does not reach the new printers.
    const QString nombre = elegida.printerName();
    const QPrinter::OutputFormat formato = elegida.outputFormat();
    const QString fichero = elegida.outputFileName();
    const QPrinter::ColorMode color = elegida.colorMode();
    const QPrinter::DuplexMode doble = elegida.duplex();
    return [=] {
        auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A PDF target is defined by its file and not by a device, so the printer name is set just
        // for the other formats.
        if (formato == QPrinter::PdfFormat) {
            impresora->setOutputFormat(QPrinter::PdfFormat);
            impresora->setOutputFileName(fichero);
        } else {
            impresora->setPrinterName(nombre);
        }
        impresora->setColorMode(color);
        impresora->setDuplex(doble);
        return impresora;
    };
}

QLabel *rotulo(const QString &texto, QWidget *padre, int x, int y, int ancho, int alto = 255)
{
    auto *l = new QLabel(texto, padre);
    ui::placeInTwips(l, x, y, ancho, alto);
    return l;
}

QLabel *encabezado(const QString &texto, QWidget *padre, int x, int y, int ancho)
{
    auto *l = ui::titleLabel(texto, padre);
    ui::placeInTwips(l, x, y, ancho, 255);
    return l;
}

QRadioButton *opcion(const QString &nombre, const QString &texto, QWidget *padre, int x, int y, int ancho)
{
    auto *o = new QRadioButton(texto, padre);
    o->setObjectName(nombre);
    ui::placeInTwips(o, x, y, ancho, 255);
    return o;
}

QPushButton *boton(const QString &nombre, const QString &texto, QWidget *padre, int x, int y, int ancho,
                   int alto)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Push buttons in a QDialog are auto-default, so Enter in a field would click one of them. It
    // is turned off because Enter moves between the fields here (eventFilter).
    b->setAutoDefault(false);
    ui::placeInTwips(b, x, y, ancho, alto);
    return b;
}

// A style sheet replaces the one before it, so both states spell out their colour in full.
void colorEtiqueta(QLabel *etiqueta, bool enfoque)
{
    etiqueta->setStyleSheet(enfoque ? QStringLiteral("color: blue;")
                                    : QStringLiteral("color: black; background: palette(button);"));
}

// Sets the background along with the enabled state, so that a field out of use takes the grey of
// the buttons.
void habilitar(QLineEdit *campo, bool si)
{
    campo->setEnabled(si);
    campo->setStyleSheet(si ? QStringLiteral("QLineEdit { background: white; }")
                            : QStringLiteral("QLineEdit { background: palette(button); }"));
}

// An up-down control: two arrow buttons that step by -1 and +1.
QWidget *arriba_abajo(const QString &nombre, QWidget *padre, const std::function<void(int)> &paso)
{
    // The arrows step by `paso`; with an empty function they are drawn but do nothing, as for
    // UpDown2. The widget is owned by `padre`.
    auto *w = new QWidget(padre);
    w->setObjectName(nombre);
    auto *capas = new QVBoxLayout(w);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    // The up arrow comes first because the layout stacks the buttons from the top down.
    for (const auto &[flecha, n] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto *b = new QToolButton(w);
        b->setObjectName(nombre + (n > 0 ? QStringLiteral("_arriba") : QStringLiteral("_abajo")));
        b->setArrowType(flecha);
        // A click on an arrow leaves the focus where it was, so the field being edited gets no
        // FocusOut and is not checked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // An empty std::function throws when called, so it is not connected. The lambda keeps its
        // own copy of `paso`, which outlives this call.
        if (paso)
            QObject::connect(b, &QToolButton::clicked, w, [paso, n = n] { paso(n); });
        capas->addWidget(b);
    }
    return w;
}

} // namespace

FrmFacturacion::FrmFacturacion(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmFacturacion);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    // Twips are converted separately for width and height, as the two resolutions of a screen may
    // differ.
    setFixedSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(kAlto));

    // Title band.
    auto *banda = new QFrame(this);
    banda->setAutoFillBackground(true);
    banda->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    ui::placeInTwips(banda, 0, 0, kAncho, 900);
    Label11 = ui::titleLabel(QStringLiteral("Proceso de facturación"), banda, 3);
    Label11->setObjectName(QStringLiteral("Label11"));
    ui::placeInTwips(Label11, 240, 120, 6000, 360);
    rotulo(QStringLiteral("Generará e imprimirá las facturas según los criterios establecidos"), banda, 240,
           540, 6400);

    // Makes field `i` with its label, both stored under the same index, which eventFilter relies
    // on to find the label of a field. The label sits 30 twips lower to line up with the text in
    // the box. The event filter installed here is what brings the field its colouring, checks and
    // key navigation.
    const auto campo = [&](int i, const QString &titulo, int xr, int y, int anchoRotulo, int x, int ancho) {
        Label1[size_t(i)] = rotulo(titulo, this, xr, y + 30, anchoRotulo);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        colorEtiqueta(Label1[size_t(i)], false);
        Text[size_t(i)] = new QLineEdit(this);
        Text[size_t(i)]->setObjectName(QStringLiteral("Text_%1").arg(i));
        ui::placeInTwips(Text[size_t(i)], x, y, ancho, 315);
        Text[size_t(i)]->installEventFilter(this);
    };

    // " Clientes a facturar"
    encabezado(QStringLiteral(" Clientes a facturar"), this, 120, 1020, 3000);
    Option1 = opcion(QStringLiteral("Option1"), QStringLiteral("Todos"), this, 360, 1320, 1500);
    Option2 = opcion(QStringLiteral("Option2"), QStringLiteral("Un bloque"), this, 360, 1640, 1500);
    campo(0, QStringLiteral("Desde"), 1960, 1600, 560, 2520, 1000);
    cmdLupa1 = boton(QStringLiteral("cmdLupa1"), QStringLiteral("..."), this, 3540, 1600, 330, 315);
    campo(1, QStringLiteral("Hasta"), 4050, 1600, 560, 4610, 1000);
    cmdLupa2 = boton(QStringLiteral("cmdLupa2"), QStringLiteral("..."), this, 5630, 1600, 330, 315);

    // " Albaranes a facturar"
    encabezado(QStringLiteral(" Albaranes a facturar"), this, 120, 2100, 3000);
    Option3 = opcion(QStringLiteral("Option3"), QStringLiteral("Todos los pendientes"), this, 360, 2400, 3500);
    Option4 = opcion(QStringLiteral("Option4"), QStringLiteral("Los comprendidos entre las fechas..."), this,
                     360, 2720, 3500);
    campo(2, QStringLiteral("Inicial:"), 1960, 3040, 560, 2520, 1200);
    cmdfecha[1] = boton(QStringLiteral("cmdfecha_1"), QStringLiteral("..."), this, 3740, 3040, 330, 315);
    campo(3, QStringLiteral("Final:"), 4250, 3040, 560, 4810, 1200);
    cmdfecha[2] = boton(QStringLiteral("cmdfecha_2"), QStringLiteral("..."), this, 6030, 3040, 330, 315);

    // " Honorarios a incluir"
    encabezado(QStringLiteral(" Honorarios a incluir"), this, 120, 3540, 3000);
    rotulo(QStringLiteral("Mes a incluir"), this, 360, 3870, 1500);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    ui::placeInTwips(Combo1, 1960, 3840, 2200, 315);

    // " Configuración de factura"
    encabezado(QStringLiteral(" Configuración de factura"), this, 120, 4340, 3000);
    campo(kSerie, QStringLiteral("Serie"), 360, 4640, 600, 960, 600);
    // A series is stored in three characters (SerieGrabada), so no more can be typed.
    Text[kSerie]->setMaxLength(3);
    campo(4, QStringLiteral("Próxima fac. libre"), 1960, 4640, 1500, 3460, 1200);
    campo(5, QStringLiteral("Fecha en factura"), 360, 5040, 1500, 1860, 1200);
    cmdfecha[0] = boton(QStringLiteral("cmdfecha_0"), QStringLiteral("..."), this, 3080, 5040, 330, 315);
    campo(6, QStringLiteral("Núm. de copias"), 3660, 5040, 1300, 4960, 600);
    UpDown1 = arriba_abajo(QStringLiteral("UpDown1"), this, [this](int paso) { UpDown1_Change(paso); });
    ui::placeInTwips(UpDown1, 5560, 5040, 240, 315);
    Check1 = new QCheckBox(QStringLiteral("Generar E-Factura"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::placeInTwips(Check1, 5000, 4640, 1900, 255);
    auto *forma = encabezado(QStringLiteral(" Forma de archivo"), this, 360, 5480, 3000);
    Option5 = opcion(QStringLiteral("Option5"), QStringLiteral("Archivo por factura"), this, 600, 5780, 2400);
    auto *nota5 = rotulo(QStringLiteral("Creará un archivo por factura. Exige un mayor tiempo de proceso"), this,
                         3000, 5780, 3900, 420);
    nota5->setWordWrap(true);
    Option6 = opcion(QStringLiteral("Option6"), QStringLiteral("Archivo por período"), this, 600, 6240, 2400);
    auto *nota6 = rotulo(QStringLiteral("Creará un archivo único que contendrá la totalidad de las facturas."),
                         this, 3000, 6240, 3900, 420);
    nota6->setWordWrap(true);
    auto *notaArchivo = rotulo(QStringLiteral("El programa archivará todas las facturas automaticamente en "
                                              "formato PDF para su posterior consulta"),
                               this, 360, 6660, 6400, 400);
    notaArchivo->setWordWrap(true);
    // Each pair of options is a group of its own.
    for (const auto &[a, b] : {std::pair{Option1, Option2}, std::pair{Option3, Option4},
                               std::pair{Option5, Option6}}) {
        auto *grupo = new QButtonGroup(this);
        grupo->addButton(a);
        grupo->addButton(b);
    }

    auto *regla = new QFrame(this);
    regla->setFrameShape(QFrame::HLine);
    regla->setFrameShadow(QFrame::Sunken);
    ui::placeInTwips(regla, 120, 7110, kAncho - 240, 30);

    Label19 = rotulo(QString(), this, 120, 7170, 2400);
    Label19->setObjectName(QStringLiteral("Label19"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ui::placeInTwips(ProgressBar1, 120, 7440, 2400, 225);
    Command2 = boton(QStringLiteral("Command2"), QStringLiteral("Vista previa"), this, 2700, 7230, 1300, 420);
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Imprimir"), this, 4080, 7230, 1300, 420);
    cmdCerrar = boton(QStringLiteral("cmdCerrar"), QStringLiteral("Cerrar"), this, 5460, 7230, 1300, 420);

    // " Salida a ..." and " Copias", outside the window's area.
    grupoSalida = new QWidget(this);
    grupoSalida->setObjectName(QStringLiteral("grupoSalida"));
    ui::placeInTwips(grupoSalida, kFueraDeArea, 1020, 3200, 1500);
    encabezado(QStringLiteral(" Salida a ..."), grupoSalida, 0, 0, 3000);
    OptPantalla = opcion(QStringLiteral("OptPantalla"), QStringLiteral("Pantalla"), grupoSalida, 120, 300, 1200);
    rotulo(QStringLiteral("(No se grabará ningún dato)"), grupoSalida, 1320, 300, 1800);
    OptImpresora = opcion(QStringLiteral("OptImpresora"), QStringLiteral("Impresora"), grupoSalida, 120, 620, 1200);
    rotulo(QStringLiteral("(Se actualizarán los ficheros)"), grupoSalida, 1320, 620, 1800);
    OptEFactura = opcion(QStringLiteral("OptEFactura"), QStringLiteral("E-Factura"), grupoSalida, 120, 940, 1200);
    rotulo(QStringLiteral("(Se actualizarán los ficheros)"), grupoSalida, 1320, 940, 1800);
    grupoCopias = new QWidget(this);
    grupoCopias->setObjectName(QStringLiteral("grupoCopias"));
    ui::placeInTwips(grupoCopias, kFueraDeArea, 2700, 3200, 1800);
    encabezado(QStringLiteral(" Copias"), grupoCopias, 0, 0, 3000);
    // Hidden with its group but still read by Entrada; Form_Load ticks it.
    chkFichero = new QCheckBox(QStringLiteral("Grabar copia"), grupoCopias);
    chkFichero->setObjectName(QStringLiteral("chkFichero"));
    ui::placeInTwips(chkFichero, 120, 300, 2000, 255);
    auto *notaCopia = rotulo(QStringLiteral("Puede optar por grabar un copia de cada factura en un fichero. Ello "
                                            "le permitirá en un futuro imprimir duplicados a través de la opción "
                                            "<Ficheros> <Imprimir...> <Facturas pregrabadas> del menú. "),
                             grupoCopias, 120, 600, 3000, 900);
    notaCopia->setTextFormat(Qt::PlainText);
    notaCopia->setWordWrap(true);
    UpDown2 = arriba_abajo(QStringLiteral("UpDown2"), grupoCopias, {});
    ui::placeInTwips(UpDown2, 2400, 300, 240, 315);
    grupoSalida->hide();
    grupoCopias->hide();

    mwCalendario = new QCalendarWidget(this);
    mwCalendario->setObjectName(QStringLiteral("mwCalendario"));
    mwCalendario->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    mwCalendario->setFirstDayOfWeek(Qt::Monday);
    mwCalendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A child widget that has not been laid out has a placeholder size, and cmdfecha_Click needs
    // the real width and height to keep the calendar inside the window.
    mwCalendario->adjustSize();

    // What setPrefacturacion hides, since pre-billing saves no invoice: the archive options with
    // their notes, and the number of copies with its label and arrows.
    archivo = {forma, Option5, Option6, nota5, nota6, notaArchivo, Label1[6], Text[6], UpDown1};

    // Tab order: from the top down, the run's buttons last.
    const std::vector<QWidget *> orden = {Option1,  Option2,  Text[0],  cmdLupa1, Text[1],    cmdLupa2,
                                          Option3,  Option4,  Text[2],  cmdfecha[1], Text[3], cmdfecha[2],
                                          Combo1,   Text[7],  Text[4],  Check1,   Text[5],  cmdfecha[0], Text[6],
                                          Option5,  Option6,  Command2, Command1, cmdCerrar};
    for (size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // `clicked` is not emitted by setChecked, so the defaults set in Form_Load do not come through
    // here; that is why Form_Load calls ActivarBotones itself.
    connect(Option1, &QRadioButton::clicked, this, &FrmFacturacion::ActivarBotones);
    connect(Option3, &QRadioButton::clicked, this, &FrmFacturacion::ActivarBotones);
    // The fields are enabled first, because a disabled widget cannot take the focus.
    connect(Option2, &QRadioButton::clicked, this, [this] {
        ActivarBotones();
        Text[0]->setFocus();
    });
    connect(Option4, &QRadioButton::clicked, this, [this] {
        ActivarBotones();
        Text[2]->setFocus();
    });
    connect(cmdLupa1, &QPushButton::clicked, this, [this] { BuscarClientes(0); });
    connect(cmdLupa2, &QPushButton::clicked, this, [this] { BuscarClientes(1); });
    for (int i = 0; i < 3; ++i)
        connect(cmdfecha[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdfecha_Click(i); });
    connect(mwCalendario, &QCalendarWidget::clicked, this, &FrmFacturacion::mwCalendario_DateClick);
    connect(Command2, &QPushButton::clicked, this, &FrmFacturacion::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmFacturacion::Command1_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, &FrmFacturacion::cmdCerrar_Click);
    // Watches the focus of the whole application, since the calendar has to close when the focus
    // goes to a widget that this window does not filter.
    connect(qApp, &QApplication::focusChanged, this, &FrmFacturacion::focoCambiado);

    // Comes last because it writes to nearly all the controls made above.
    Form_Load();
}

FrmFacturacion::~FrmFacturacion()
{
    // The child widgets are destroyed later, in the base class, and losing the focus then would
    // call focoCambiado on an object whose own part is already gone. The connection is therefore
    // cut here, not left to QObject.
    disconnect(qApp, nullptr, this, nullptr);
}

// The window deletes itself when it closes, so the caller must not delete it afterwards or keep a
// plain pointer to it.
QWidget *FrmFacturacion::Crear(QWidget *parent)
{
    auto *ventana = new FrmFacturacion(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

void FrmFacturacion::Form_Load()
{
    // Nothing is hidden yet, so this sets just the flag and the titles. A pre-billing window is
    // made by calling setPrefacturacion(true) once the window exists.
    setPrefacturacion(false);
    // "Imprimir" with the box ticked writes the electronic invoices too.
    Check1->setChecked(false);
    mwCalendario->hide();
    ProgressBar1->hide();
    Label19->hide();
    Option1->setChecked(true);
    Option3->setChecked(true);
    Option6->setChecked(true);
    OptPantalla->setChecked(true);
    chkFichero->setChecked(true);

    // The free number depends on the series, so salirDeCampo looks it up again when the series
    // field is left.
    Text[4]->setText(QString::number(SiguienteNumeroFactura(Text[kSerie]->text())));
    bool valida = false;
    // Goes through the same check as a typed date, so the default has the form that the other
    // dates get.
    Text[5]->setText(ValidarFecha(ui::today().toString(QStringLiteral("ddMMyyyy")), false, valida));
    Text[6]->setText(QStringLiteral("2"));

    Combo1->addItem(QStringLiteral("Ninguno"));
    for (int mes = 1; mes <= 12; ++mes)
        Combo1->addItem(NombreMes(mes));
    // "Ninguno" takes index 0, so the month number is its own index: in March the third month is
    // selected.
    Combo1->setCurrentIndex(ui::today().month());
    ActivarBotones();
}

void FrmFacturacion::setPrefacturacion(bool prefacturacion)
{
    prefacturacion_ = prefacturacion;
    if (prefacturacion) {
        // "Vista previa" takes the place of "Imprimir", which is hidden just below, so no gap is
        // left between the buttons.
        Command2->move(Command1->pos());
        setWindowTitle(QStringLiteral("Informe de prefacturación"));
        Label11->setText(QStringLiteral("Proceso de prefacturación"));
        Command1->hide();
        Check1->hide();
        for (QWidget *w : archivo)
            w->hide();
    } else {
        setWindowTitle(QStringLiteral("Proceso de facturación"));
        Label11->setText(QStringLiteral("Proceso de facturación"));
    }
}

// Derives what is enabled from the two choices and changes no text: dates or clients typed earlier
// stay in their disabled boxes and still go to the run, which tells from Option2 and Option3
// whether they count.
void FrmFacturacion::ActivarBotones()
{
    const bool bloque = !Option1->isChecked();
    habilitar(Text[0], bloque);
    habilitar(Text[1], bloque);
    cmdLupa1->setEnabled(bloque);
    cmdLupa2->setEnabled(bloque);
    const bool fechas = !Option3->isChecked();
    habilitar(Text[2], fechas);
    habilitar(Text[3], fechas);
    cmdfecha[1]->setEnabled(fechas);
    cmdfecha[2]->setEnabled(fechas);
}

void FrmFacturacion::BuscarClientes(int Index)
{
    QString codigo, nombre;
    SeleccionarCliente(codigo, nombre);
    // Without a code the field keeps what it had. Otherwise the code is rewritten as a whole
    // number, which drops leading zeros: "00101" gives "101".
    if (!codigo.isEmpty())
        Text[size_t(Index)]->setText(QString::number(qint64(text::val(codigo))));
}

void FrmFacturacion::UpDown1_Change(int paso)
{
    // Text that gives no 32-bit number counts as 0, so the first step up from it gives 1. The
    // result stays from 0 to 99: another step up at 99 leaves 99.
    const auto copias = text::toInt32(text::val(Text[6]->text()));
    const int actual = copias ? *copias : 0;
    Text[6]->setText(QString::number(std::clamp(actual + paso, 0, 99)));
}

void FrmFacturacion::cmdfecha_Click(int Index)
{
    // mwCalendario_DateClick reads this to know which field gets the date, as one calendar serves
    // the three buttons.
    botonCalendario_ = Index;
    const QLineEdit *campo = Text[size_t(kCampoDeCalendario[size_t(Index)])];
    // The fields and the calendar are children of the window, so the geometry of one can be used
    // directly to place the other.
    QPoint sitio = campo->geometry().bottomLeft();
    // Opens under the field, moved left where it would pass the right edge.
    sitio.setX(std::min(sitio.x(), width() - mwCalendario->width()));
    // Without room below, it opens above the field, but not higher than the top of the window.
    if (sitio.y() + mwCalendario->height() > height())
        sitio.setY(std::max(0, campo->geometry().top() - mwCalendario->height()));
    mwCalendario->move(sitio);
    mwCalendario->setSelectedDate(ui::today());
    mwCalendario->show();
    mwCalendario->raise();
    // Needed for focoCambiado to work: the calendar must hold the focus first for a later move of
    // the focus elsewhere to close it.
    mwCalendario->setFocus();
}

void FrmFacturacion::mwCalendario_DateClick(const QDate &fecha)
{
    bool valida = false;
    const QString texto = ValidarFecha(fecha.toString(QStringLiteral("dd/MM/yyyy")), true, valida);
    // setText raises no focus event, so salirDeCampo does not run for this; the text was already
    // put through ValidarFecha above.
    Text[size_t(kCampoDeCalendario[size_t(botonCalendario_)])]->setText(texto);
    mwCalendario->hide();
}

void FrmFacturacion::focoCambiado(QWidget *, QWidget *ahora)
{
    // Inside the calendar the focus lies on one of its children, hence the ancestor test. `ahora`
    // is null when the application loses the focus, and that closes the calendar too.
    if (mwCalendario->isVisible() && ahora != mwCalendario && !mwCalendario->isAncestorOf(ahora))
        mwCalendario->hide();
}

// Copies the values once, at the start. What the run later writes to the window, such as the next
// number, does not change the run in progress.
EntradaFacturacion FrmFacturacion::Entrada() const
{
    EntradaFacturacion e;
    for (size_t i = 0; i < Text.size(); ++i)
        e.Text[i] = Text[i]->text();
    e.Option2 = Option2->isChecked();
    e.Option3 = Option3->isChecked();
    e.Option5 = Option5->isChecked();
    e.chkFichero = chkFichero->isChecked();
    // Screen output, which saves nothing, is what remains when neither of the other two is ticked.
    e.salida = OptEFactura->isChecked()    ? SalidaFacturacion::EFactura
               : OptImpresora->isChecked() ? SalidaFacturacion::Impresora
                                           : SalidaFacturacion::Pantalla;
    e.Combo1 = Combo1->currentText();
    e.EsPrefacturacion = prefacturacion_;
    return e;
}

void FrmFacturacion::Command2_Click()
{
    // The run shows boxes and a report viewer, whose event loops can deliver another click while
    // it is still on the stack.
    if (enProceso_)
        return;
    OptPantalla->setChecked(true);
    // Drops the printer of an earlier "Imprimir", which Ejecutar would otherwise install for this
    // preview.
    impresora_.reset();
    Ejecutar();
}

void FrmFacturacion::Command1_Click()
{
    if (enProceso_)
        return;
    impresora_.reset();
    // With no copies to print the dialog is skipped and the run goes on without a chosen printer.
    if (text::val(Text[6]->text()) > 0) {
        auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Cancelling the dialog starts no run and leaves the output option as it was, because that
        // is ticked further down.
        if (!ui::dialogs().printSetup(*impresora, this))
            return;
        impresora_ = std::move(impresora);
    }
    (Check1->isChecked() ? OptEFactura : OptImpresora)->setChecked(true);
    Ejecutar();
}

void FrmFacturacion::Ejecutar()
{
    // From here until `restablecer` the window can be neither closed nor started again. The run
    // holds references to this window and to `visor`, so both must outlive it.
    enProceso_ = true;
    // The prints of a run to a printer that writes a file (each copy, the paper invoices
    // again) go into that one file in order; any other printer gets one job per print.
    report::PrinterFactory anterior;
    std::optional<report::PrintJob> trabajo;
    report::PrintJob *trabajoAnterior = nullptr;
    if (impresora_ && !impresora_->outputFileName().isEmpty()) {
        // The factory is called at once for its one printer, which the job keeps for the whole
        // run.
        trabajo.emplace(copiaDe(*impresora_)());
        // The report code holds this address until `restablecer` replaces it. `trabajo` is
        // declared outside the branch so that it lives longer than that.
        trabajoAnterior = report::setDirectJob(&*trabajo);
    } else if (impresora_) {
        anterior = report::setDirectPrinter(copiaDe(*impresora_));
    }
    // Undoes just the branch that was taken. It is called once on either way out, since `anterior`
    // is moved from and cannot be restored twice.
    const auto restablecer = [&] {
        if (trabajo)
            report::setDirectJob(trabajoAnterior);
        else if (impresora_)
            report::setDirectPrinter(std::move(anterior));
        enProceso_ = false;
    };
    SalidaVisor visor(this);
    try {
        ProcesarFacturacion(Entrada(), visor, *this).Ejecutar();
    } catch (...) {
        // Whatever the run throws, the printer setting shared with the rest of the program must
        // not stay in place, nor the window stay locked.
        restablecer();
        throw;
    }
    restablecer();
    if (trabajo) {
        try {
            // The file is completed after the run has already saved or rolled back, so a failure
            // here is told to the user but changes nothing in the database. After an exception
            // from the run this is not reached.
            trabajo->finish();
        } catch (const report::Error &e) {
            ui::MsgBox(e.message(), ui::vbExclamation, QStringLiteral("Facturación"), this);
        }
    }
}

void FrmFacturacion::cmdCerrar_Click()
{
    if (enProceso_)
        return;
    close();
}

// Esc reaches a dialog through reject and done, without a close event, so it needs this check
// besides the one in closeEvent.
void FrmFacturacion::done(int r)
{
    if (enProceso_)
        return;
    QDialog::done(r);
}

void FrmFacturacion::closeEvent(QCloseEvent *event)
{
    if (enProceso_) {
        // An event left accepted would close the window, and with WA_DeleteOnClose delete it under
        // the running process.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FrmFacturacion::MostrarProgreso(int maximo, const QString &estado)
{
    // With `maximo` 0 the range is 1 to 1, so the bar has a valid value even when there is nothing
    // to count.
    ProgressBar1->setRange(1, std::max(1, maximo));
    ProgressBar1->setValue(1);
    ProgressBar1->show();
    Label19->setText(estado);
    Label19->show();
}

void FrmFacturacion::AvanzarProgreso(int valor)
{
    // QProgressBar ignores a value outside its range, so it is cut to the maximum: 13 of 12 shows
    // a full bar.
    ProgressBar1->setValue(std::min(valor, ProgressBar1->maximum()));
    // Lets the window repaint during the long work in this thread. Clicks and keys are held back
    // and delivered later, so they cannot act in the middle of a run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmFacturacion::OcultarProgreso()
{
    ProgressBar1->hide();
    Label19->hide();
}

void FrmFacturacion::EnfocarCerrar() { cmdCerrar->setFocus(); }

// The field then holds the number with which the next run from this window starts.
void FrmFacturacion::PonerSiguienteNumero(const QString &numero) { Text[4]->setText(numero); }

// Runs when the focus really leaves a field. A valid date is rewritten in the form ValidarFecha
// returns, and a series fetches its next free number, replacing one typed by hand; the other
// fields are left alone.
void FrmFacturacion::salirDeCampo(int indice)
{
    QLineEdit *campo = Text[size_t(indice)];
    if (std::find(kCamposFecha.begin(), kCamposFecha.end(), indice) != kCamposFecha.end()) {
        bool valida = false;
        const QString fecha = ValidarFecha(campo->text(), false, valida);
        // The focus change is still under way here, so asking for the focus at once could be
        // undone by it; the timer waits for the event loop. With `campo` as its context, the call
        // is dropped if the field is destroyed first.
        if (!valida) {
            // The user cannot leave the field with a date that is none.
            QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            return;
        }
        campo->setText(fecha);
    } else if (indice == kSerie) {
        Text[4]->setText(QString::number(SiguienteNumeroFactura(campo->text())));
    }
}

bool FrmFacturacion::eventFilter(QObject *watched, QEvent *event)
{
    // During construction Text may still have empty places, so a null `watched` is turned away as
    // well as an object that is no field.
    const auto it = std::find(Text.begin(), Text.end(), watched);
    if (it == Text.end() || watched == nullptr)
        return QDialog::eventFilter(watched, event);
    const int indice = int(it - Text.begin());
    QLineEdit *campo = *it;
    switch (event->type()) {
    case QEvent::FocusIn:
        colorEtiqueta(Label1[size_t(indice)], true);
        // A mouse click gives the focus first and places the cursor afterwards, which would clear
        // a selection made now; so the text is selected once the click is done.
        QTimer::singleShot(0, campo, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent *>(event)->reason();
        // A context menu or a switch to another window takes the focus for a while without the
        // user leaving the field, so neither the colour nor the content is touched.
        if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason)
            break;
        colorEtiqueta(Label1[size_t(indice)], false);
        salirDeCampo(indice);
        break;
    }
    // Qt offers a key first as a ShortcutOverride and then as a KeyPress, so both go to
    // NavegarCampo. Indices 0 and kSerie are the ends of Text: the first field has none before it
    // and the series none after it.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // Enter and the arrows belong to the fields, not to the dialog's buttons.
        if (NavegarCampo(campo, event, {.siguiente = indice != kSerie, .anterior = indice != 0}))
            return true;
        break;
    default:
        break;
    }
    // The focus cases end here too and not with `true`, because the field must still receive those
    // events to show its cursor.
    return QDialog::eventFilter(watched, event);
}

} // namespace billing
