/*
 * Collects the data for a bank remittance file and hands it to proceso_, which does the run.
 * Form_Load fills the fields from the settings, the invoice numbering and today's date; Campos
 * gathers them into a CamposRemesa, and PonerCampos writes normalised values back. Offered values
 * in the Velnod fields are kept apart from typed ones, so that typing replaces them. The text
 * fields share one event filter, which highlights their captions, checks the two dates on leaving
 * and moves between fields with the keys. The calendar is a single widget shared by both dates,
 * with IndiceCalendario telling which one it serves.
 */
#include "billing/remittances/windows/frmremesas.h"

#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/remittances/windows/elegirfactura.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/navegacioncampos.h"
#include "billing/widgets/piccabeza.h"
#include "common/settingsfile.h"
#include "common/windows/frmreporte.h"
#include "control/checks.h"
#include "control/windows/velnod.h"
#include "platform/fs/programdir.h"
#include "platform/text/format.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace billing {

namespace {

// Rows of the field area, in twips.
constexpr int kEtiqueta = 240, kAnchoEtiqueta = 2460, kCampo = 2760, kFila = 390, kAlto = 315;

// The text fields in focus order with their captions: (index of txt, index of Label1).
struct CampoTexto {
    int txt;
    int etiqueta;
    const char *caption;
    int fila;
    int ancho;
    int longitud;
};
// Rows 7 to 9 are missing because the fields of kVelnods occupy them. The series field pairs
// txt(6) with Label1(11), since Label1(6) is the caption of the bank and branch row. A length of 0
// means that no limit is set.
constexpr CampoTexto kCampos[] = {
    {6, 11, "Serie:", 0, 700, 3},
    {0, 0, "Factura inicial:", 1, 1200, 0},
    {1, 1, "Factura final:", 2, 1200, 0},
    {2, 2, "Fecha confección soporte:", 3, 1300, 0},
    {3, 3, "Fecha de cargo:", 4, 1300, 0},
    {4, 4, "Ordenante:", 5, 4800, 40},
    {5, 5, "CIF del ordenante:", 6, 1300, 9},
    {12, 12, "Número de remesa a procesar:", 10, 1200, 0},
    {13, 13, "Fichero de salida:", 11, 4500, 0},
};

// The data-entry fields: index, data type, length, row, left, width, caption (Label1 index).
struct CampoVelnod {
    int indice;
    short tipo;
    short longitud;
    int fila;
    int izquierda;
    int ancho;
    int etiqueta;
    const char *caption;
};
// The third entry has no caption: it is the second box of row 8. The first box runs from 2760 to
// 3480 and this one starts at 3600, which leaves a gap of 120.
constexpr CampoVelnod kVelnods[] = {
    {3, velnod::dtNum, 3, 7, kCampo, 600, 9, "Sufijo:"},
    {1, velnod::dtNum, 4, 8, kCampo, 720, 6, "Entidad y ag. receptora:"},
    {2, velnod::dtNum, 4, 8, kCampo + 840, 720, -1, nullptr},
    {0, velnod::dtCCC, 20, 9, kCampo, 3300, 8, "Cuenta de abono:"},
};
// Focus order of the data-entry fields after txt(5).
constexpr int kOrdenVelnod[] = {3, 1, 2, 0};

// Top of a row inside the group box: row 3 lies at 330 + 3 * 390 = 1500 twips.
int filaY(int fila) { return 330 + fila * kFila; }

// Joins the four settings of credit account k into 4 + 4 + 2 + 10 = 20 digits. Account 1 uses the
// bare key names and the others add their number, as in EntidadAbono2. Returns an empty string if
// none of the four keys exists; with at least one present, the missing parts become zeros.
QString cuentaDeSettings(int k)
{
    const QString ini = ArchivoIni();
    const QString sufijo = k == 1 ? QString() : QString::number(k);
    QString cuenta;
    bool alguna = false;
    const std::pair<const char *, int> partes[] = {
        {"EntidadAbono", 4}, {"AgenciaAbono", 4}, {"DígitosAbono", 2}, {"CuentaAbono", 10}};
    for (const auto &[clave, ancho] : partes) {
        const QString nombre = QString::fromUtf8(clave) + sufijo;
        // The control character serves as the default so that an absent key can be told from one
        // that is present but empty.
        const QString valor = LeerIni(ini, kFacturacion, nombre, QStringLiteral("\x01"));
        if (valor != QLatin1String("\x01"))
            alguna = true;
        // Passing through a number and padding restores leading zeros: 49 in a part of width 4
        // becomes 0049. Padding does not shorten a longer value.
        cuenta += QString::number(ValorNumerico(valor == QLatin1String("\x01") ? QString() : valor))
                      .rightJustified(ancho, u'0');
    }
    return alguna ? cuenta : QString();
}

void ponerVelnod(velnod::Velnod *v, const QString &valor)
{
    // A value that the field rejects by throwing leaves it empty, so a bad setting or field
    // content does not stop the window.
    try {
        v->setValue(valor);
    } catch (const velnod::PropertyError &) {
        v->setValue(QString());
    }
}

QString valorVelnod(const velnod::Velnod *v) { return v->value().toString().trimmed(); }

// A value the window offers, from the settings or zeros for none: typing replaces it.
void ofrecerVelnod(velnod::Velnod *v, const QString &valor)
{
    try {
        v->setPrefilledValue(valor);
    } catch (const velnod::PropertyError &) {
        v->setValue(QString());
    }
}

// A value written back once normalised: an untouched offer stays one, and so do zeros.
void devolverVelnod(velnod::Velnod *v, const QString &valor)
{
    // Setting the same value again would turn an offer into typed data, and the next key would no
    // longer replace it.
    if (v->core().prefilled() && valorVelnod(v) == valor)
        return;
    // The emptiness test is needed because an empty string has no zeros in no characters, so the
    // count alone would take it for all zeros.
    if (!valor.isEmpty() && valor.count(u'0') == valor.size())
        ofrecerVelnod(v, valor);
    else
        ponerVelnod(v, valor);
}

} // namespace

// The process gets the dialog itself by reference, as the host that shows its report. Form_Load
// goes last, because it writes to controls created throughout this constructor.
FrmRemesas::FrmRemesas(QWidget *parent) : QDialog(parent), proceso_(*this)
{
    setObjectName(kFrmRemesas);
    setWindowTitle(QStringLiteral("Remesas en soporte magnético"));

    cabecera = new PicCabeza(this);
    cabecera->setTitulo(QStringLiteral("Remesa en soporte magnético"));
    cabecera->setSubtitulo(
        QStringLiteral("Generará un fichero adaptado a la norma19 del Consejo Superior Bancario"));
    cabecera->logo->setPixmap(LogoZvk(48));
    constexpr int kAncho = 12360;
    ui::placeInTwips(cabecera, 0, 0, kAncho, PicCabeza::kAlto);

    auto *datos = new QGroupBox(QStringLiteral("Datos de la remesa a procesar"), this);
    datos->setObjectName(QStringLiteral("Frame1"));
    ui::placeInTwips(datos, 120, PicCabeza::kAlto + 90, kAncho - 240, filaY(12) + 60);

    for (const CampoTexto &c : kCampos) {
        auto *l = new QLabel(QString::fromUtf8(c.caption), datos);
        l->setObjectName(QStringLiteral("Label1_%1").arg(c.etiqueta));
        // Needed for txt_LostFocus: the background colour it puts in the palette is painted only
        // if the label fills its own background.
        l->setAutoFillBackground(true);
        ui::placeInTwips(l, kEtiqueta, filaY(c.fila), kAnchoEtiqueta, kAlto);
        // Stored under the caption's own index, which differs from the field's for the series.
        Label1[c.etiqueta] = l;
        auto *t = new QLineEdit(datos);
        t->setObjectName(QStringLiteral("txt_%1").arg(c.txt));
        if (c.longitud > 0)
            t->setMaxLength(c.longitud);
        ui::placeInTwips(t, kCampo, filaY(c.fila), c.ancho, kAlto);
        // The single way in for the focus and key handling of the text fields; the Velnod fields
        // do not get this filter.
        t->installEventFilter(this);
        txt[c.txt] = t;
    }
    velnod::PropertyBag bag;
    bag.write(QStringLiteral("Align"), int(velnod::NoLabel));
    bag.write(QStringLiteral("Appearance"), int(velnod::Flat));
    for (const CampoVelnod &c : kVelnods) {
        if (c.caption) {
            auto *l = new QLabel(QString::fromUtf8(c.caption), datos);
            l->setObjectName(QStringLiteral("Label1_%1").arg(c.etiqueta));
            ui::placeInTwips(l, kEtiqueta, filaY(c.fila), kAnchoEtiqueta, kAlto);
            Label1[c.etiqueta] = l;
        }
        // The box stands out 30 twips above and below the row, 375 high against 315. Row 9 starts
        // at 3840, so its box runs from 3810 to 4185.
        auto *v = velnod::Velnod::create(datos, QRect(c.izquierda, filaY(c.fila) - 30, c.ancho, kAlto + 60), bag);
        v->setObjectName(QStringLiteral("Velnod1_%1").arg(c.indice));
        v->setDataType(c.tipo);
        v->setLength(c.longitud);
        // The field takes the box given once its type and length are set.
        ui::placeInTwips(v, c.izquierda, filaY(c.fila) - 30, c.ancho, kAlto + 60);
        Velnod1[size_t(c.indice)] = v;
    }

    const auto boton = [](const QString &texto, QWidget *padre, const QString &nombre) {
        auto *b = new QPushButton(texto, padre);
        b->setObjectName(nombre);
        // In a dialog, push buttons are automatic defaults unless told otherwise, and Enter in a
        // text field would press one of them.
        b->setAutoDefault(false);
        return b;
    };
    for (int i = 0; i < 2; ++i) {
        CmdListaFactura[size_t(i)] = boton(QStringLiteral("..."), datos, QStringLiteral("CmdListaFactura_%1").arg(i));
        ui::placeInTwips(CmdListaFactura[size_t(i)], kCampo + 1260, filaY(1 + i), 360, kAlto);
        // The helper buttons take focus by mouse but not by Tab, so the keyboard goes straight
        // from field to field.
        CmdListaFactura[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
        connect(CmdListaFactura[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdListaFactura_Click(i); });
        cmdCalendario[size_t(i)] = boton(QStringLiteral("..."), datos, QStringLiteral("cmdCalendario_%1").arg(i));
        ui::placeInTwips(cmdCalendario[size_t(i)], kCampo + 1360, filaY(3 + i), 360, kAlto);
        cmdCalendario[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
        connect(cmdCalendario[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdCalendario_Click(i); });
    }
    Command1 = boton(QStringLiteral("..."), datos, QStringLiteral("Command1"));
    ui::placeInTwips(Command1, kCampo + 4560, filaY(11), 360, kAlto);
    Command1->setFocusPolicy(Qt::ClickFocus);
    connect(Command1, &QPushButton::clicked, this, &FrmRemesas::Command1_Click);

    // Choices beside the fields.
    const int derecha = kCampo + 5400;
    auto *tipo = new QGroupBox(QStringLiteral("Tipo de remesa"), datos);
    ui::placeInTwips(tipo, derecha, filaY(0), 3900, 960);
    Option1 = new QRadioButton(QStringLiteral("Remesa normal"), tipo);
    Option1->setObjectName(QStringLiteral("Option1"));
    ui::placeInTwips(Option1, 120, 300, 3600, 285);
    Option2 = new QRadioButton(QStringLiteral("Por devoluciones"), tipo);
    Option2->setObjectName(QStringLiteral("Option2"));
    ui::placeInTwips(Option2, 120, 600, 3600, 285);

    auto *cuentas = new QGroupBox(QStringLiteral("Cuentas de abono"), datos);
    ui::placeInTwips(cuentas, derecha, filaY(3), 3900, 1560);
    auto *grupoCuentas = new QButtonGroup(this);
    for (int k = 0; k < 4; ++k) {
        auto *o = new QRadioButton(cuentas);
        o->setObjectName(QStringLiteral("Option%1").arg(k + 3));
        ui::placeInTwips(o, 120, 300 + k * 300, 3600, 285);
        grupoCuentas->addButton(o);
        // The handler counts accounts from 1, as the settings do, while the array counts from 0.
        // Reacting to clicked means that an account is copied when the user picks it, not when
        // code changes the button.
        connect(o, &QRadioButton::clicked, this, [this, k] { OptionCuenta_Click(k + 1); });
        OptionCuenta[size_t(k)] = o;
    }

    auto *estructura = new QGroupBox(QStringLiteral("Estructura de fichero:"), this);
    ui::placeInTwips(estructura, 120, PicCabeza::kAlto + 90 + filaY(12) + 150, kAncho - 240, 900);
    OpcFormatoRecibo[0] = new QRadioButton(QStringLiteral("Recibo con número de referencia de la factura "), estructura);
    OpcFormatoRecibo[1] = new QRadioButton(QStringLiteral("Recibo con detalle de conceptos  (máximo 11 conceptos)"), estructura);
    for (int i = 0; i < 2; ++i) {
        OpcFormatoRecibo[size_t(i)]->setObjectName(QStringLiteral("OpcFormatoRecibo_%1").arg(i));
        ui::placeInTwips(OpcFormatoRecibo[size_t(i)], 240, 270 + i * 300, kAncho - 600, 285);
    }

    const int abajo = PicCabeza::kAlto + 90 + filaY(12) + 150 + 900 + 150;
    cmdAceptar = boton(QStringLiteral("Aceptar"), this, QStringLiteral("cmdAceptar"));
    ui::placeInTwips(cmdAceptar, kAncho - 2880, abajo, 1275, 375);
    cmdCerrar = boton(QStringLiteral("Cerrar"), this, QStringLiteral("cmdCerrar"));
    ui::placeInTwips(cmdCerrar, kAncho - 1440, abajo, 1275, 375);
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmRemesas::cmdAceptar_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::close);

    mWcalendario2 = new QCalendarWidget(this);
    mWcalendario2->setObjectName(QStringLiteral("mWcalendario2"));
    mWcalendario2->setGridVisible(true);
    ui::placeInTwips(mWcalendario2, kCampo + 1800, PicCabeza::kAlto + filaY(2), 4200, 3000);
    mWcalendario2->hide();
    connect(mWcalendario2, &QCalendarWidget::clicked, this, &FrmRemesas::mWcalendario2_DateClick);
    // Watches the focus of the whole application, because the calendar has to close whichever
    // control receives it. With this as the context object, the connection ends with the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ahora) {
        ocultarCalendario(ahora);
    });

    // Focus order: the fields of the table, then the choices and the buttons.
    std::vector<QWidget *> orden;
    for (const CampoTexto &c : kCampos) {
        // The Velnod fields lie between txt(5) and txt(12) on screen, so they are inserted just
        // before txt(12).
        if (c.txt == 12)
            for (int v : kOrdenVelnod)
                orden.push_back(Velnod1[size_t(v)]);
        orden.push_back(txt[c.txt]);
    }
    for (QWidget *w : {static_cast<QWidget *>(Option1), static_cast<QWidget *>(Option2)})
        orden.push_back(w);
    for (QRadioButton *o : OptionCuenta)
        orden.push_back(o);
    for (QRadioButton *o : OpcFormatoRecibo)
        orden.push_back(o);
    orden.push_back(cmdAceptar);
    orden.push_back(cmdCerrar);
    // setTabOrder links two widgets at a time, so the chain is built from each neighbouring pair,
    // in order.
    for (size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // The positions are worked out just once, here, so the window has a fixed size.
    setFixedSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(abajo + 375 + 180));
    Form_Load();
}

FrmRemesas::~FrmRemesas() = default;

QString FrmRemesas::FicheroPorDefecto()
{
    return QDir::home().absoluteFilePath(QStringLiteral("RECIBOS.DAT"));
}

// Sets the starting values. A failure to read the invoice numbering is absorbed, and the window
// opens anyway.
void FrmRemesas::Form_Load()
{
    ui::WaitCursor espera;
    txt[0]->setText(QStringLiteral("1"));
    // Stays at 1 if the query fails, which gives 0 as the final invoice. Normally the last issued
    // number is offered: if the next one is 251, the field shows 250.
    qint32 siguiente = 1;
    try {
        siguiente = SiguienteNumeroFactura(QString());
    } catch (const db::Error &) {
    }
    txt[1]->setText(QString::number(siguiente - 1));
    const QString ini = ArchivoIni();
    txt[4]->setText(LeerIni(ini, kFacturacion, QStringLiteral("Ordenante"), QString()));
    txt[5]->setText(LeerIni(ini, kFacturacion, QStringLiteral("CIFOrdenante"), QString()));
    bool valida = false;
    // Both dates start from the same text, already in the form ValidarFecha returns.
    const QString hoy = ValidarFecha(text::formatDate(ui::today(), text::kShortDate), false, valida);
    txt[2]->setText(hoy);
    txt[3]->setText(hoy);
    for (int k = 1; k <= 4; ++k) {
        QRadioButton *o = OptionCuenta[size_t(k - 1)];
        const QString cuenta = cuentaDeSettings(k);
        // An account without any of its keys: twenty zeros, not offered.
        o->setText(cuenta.isEmpty() ? QString(20, u'0') : cuenta);
        // A disabled button cannot be clicked, so OptionCuenta_Click never receives the twenty
        // zeros that stand for an unset account.
        o->setEnabled(!cuenta.isEmpty());
        // The first account, if configured, is also the one offered in the fields: digits 1 to 4
        // go to the bank, 5 to 8 to the branch, and all twenty to the account.
        if (k == 1 && !cuenta.isEmpty()) {
            ofrecerVelnod(Velnod1[1], cuenta.left(4));
            ofrecerVelnod(Velnod1[2], cuenta.mid(4, 4));
            ofrecerVelnod(Velnod1[0], cuenta);
        }
    }
    txt[12]->clear();
    txt[13]->setText(FicheroPorDefecto());
    Option1->setChecked(true);
    const QString formato = LeerIni(ini, kFacturacion, QStringLiteral("FormatoRecibo"),
                                    QStringLiteral("0"));
    // Any setting other than 1 selects the first format, so one of the two buttons is always
    // checked.
    OpcFormatoRecibo[ValorNumerico(formato) == 1 ? 1 : 0]->setChecked(true);
    mWcalendario2->hide();
}

// Takes a snapshot of the window without checking or changing anything. It reads the map with
// at(), because the subscript operator could insert an entry and is not available in a const
// method.
CamposRemesa FrmRemesas::Campos() const
{
    CamposRemesa c;
    c.serie = txt.at(6)->text();
    c.facturaInicial = txt.at(0)->text();
    c.facturaFinal = txt.at(1)->text();
    c.fechaConfeccion = txt.at(2)->text();
    c.fechaCargo = txt.at(3)->text();
    c.ordenante = txt.at(4)->text();
    c.cif = txt.at(5)->text();
    c.sufijo = valorVelnod(Velnod1[3]);
    c.entidad = valorVelnod(Velnod1[1]);
    c.oficina = valorVelnod(Velnod1[2]);
    c.cuentaAbono = valorVelnod(Velnod1[0]);
    // The text as the field displays it goes along with the plain value in cuentaAbono.
    c.cuentaVisible = Velnod1[0]->visualText();
    c.numeroRemesa = txt.at(12)->text();
    c.fichero = txt.at(13)->text();
    c.porDevoluciones = Option2->isChecked();
    c.detallado = OpcFormatoRecibo[1]->isChecked() && !OpcFormatoRecibo[0]->isChecked();
    return c;
}

// Writes back the invoice range, the dates, the payer's data and the bank fields. The series, the
// suffix, the remittance number and the file name are not touched and stay as typed.
void FrmRemesas::PonerCampos(const CamposRemesa &c)
{
    txt[0]->setText(c.facturaInicial);
    txt[1]->setText(c.facturaFinal);
    txt[2]->setText(c.fechaConfeccion);
    txt[3]->setText(c.fechaCargo);
    txt[4]->setText(c.ordenante);
    txt[5]->setText(c.cif);
    // The bank fields go through devolverVelnod so that an offer nobody has edited is still an
    // offer after the write.
    devolverVelnod(Velnod1[1], c.entidad);
    devolverVelnod(Velnod1[2], c.oficina);
    devolverVelnod(Velnod1[0], c.cuentaAbono);
}

// Normalises, shows the result, checks the account and then runs the process. A rejected account
// returns before Ejecutar, so nothing is processed, and the cursor is left in the account field.
void FrmRemesas::cmdAceptar_Click()
{
    CamposRemesa c = Campos();
    // The normalised fields are shown whatever the run's outcome, as it normalises first.
    ProcesoRemesa::ComprobarCampos(c);
    PonerCampos(c);
    // A credit account of no bank would have the whole remittance returned.
    if (velnod::namesNoBank(c.cuentaAbono)) {
        ui::MsgBox(QStringLiteral("El CCC introducido no es correcto"), ui::vbInformation, QStringLiteral("Aviso"),
                   this);
        Velnod1[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Read again from the field, because PonerCampos may have changed what it displays since
    // Campos took its copy.
    c.cuentaVisible = Velnod1[0]->visualText();
    proceso_.Ejecutar(c);
    // Shows the values held in c once the run is over.
    PonerCampos(c);
}

void FrmRemesas::MostrarInforme()
{
    SolicitarInforme(NombreDespacho, this);
}

// Opens the shared calendar on today's date and above the other controls. It has to take the
// focus: ocultarCalendario closes it when the focus moves elsewhere, which would not happen if it
// never had it.
void FrmRemesas::cmdCalendario_Click(int indice)
{
    mWcalendario2->setSelectedDate(ui::today());
    mWcalendario2->show();
    mWcalendario2->raise();
    mWcalendario2->setFocus();
    IndiceCalendario = indice;
}

void FrmRemesas::mWcalendario2_DateClick(const QDate &fecha)
{
    bool valida = false;
    // The chosen day goes through the same ValidarFecha as a typed date, so the field receives the
    // same format either way.
    const QString texto = ValidarFecha(text::formatDate(fecha, text::kShortDate), true, valida);
    // Button 0 belongs to the preparation date in txt(2) and button 1 to the charge date in
    // txt(3).
    if (IndiceCalendario == 0)
        txt[2]->setText(texto);
    else if (IndiceCalendario == 1)
        txt[3]->setText(texto);
    mWcalendario2->hide();
}

// Closes the calendar once the focus leaves it. Its inner controls, such as the year editor, count
// as part of it. A null focus, as when the user switches to another application, closes it too.
void FrmRemesas::ocultarCalendario(QWidget *nuevoFoco)
{
    if (!mWcalendario2->isVisible())
        return;
    if (nuevoFoco && (nuevoFoco == mWcalendario2 || mWcalendario2->isAncestorOf(nuevoFoco)))
        return;
    mWcalendario2->hide();
}

void FrmRemesas::CmdListaFactura_Click(int indice)
{
    const QString elegida = ElegirFactura(this);
    // An empty answer means that no invoice was picked, and the number in the field stays.
    if (!elegida.isEmpty())
        txt[indice]->setText(elegida);
}

void FrmRemesas::Command1_Click()
{
    const auto ruta = ui::dialogs().saveFile(
        QStringLiteral("Indique el nombre del fichero a crear:"), txt[13]->text(),
        QStringLiteral("Ficheros Norma19 (*.[Nn]19);;Fichero de texto (*.[Tt][Xx][Tt]);;Todos los fichero (*)"),
        this);
    // Cancelling the dialog leaves the file name as it was.
    if (ruta && !ruta->isEmpty())
        txt[13]->setText(*ruta);
}

// The twenty digits are read from the button's own text, which Form_Load filled, and not from the
// settings again. For 01234567 followed by twelve digits, the bank becomes 0123 and the branch
// 4567. They are set as offers, so the user can type over them.
void FrmRemesas::OptionCuenta_Click(int cuenta)
{
    const QString texto = OptionCuenta[size_t(cuenta - 1)]->text().rightJustified(20, u'0');
    ofrecerVelnod(Velnod1[0], texto);
    ofrecerVelnod(Velnod1[1], texto.left(4));
    ofrecerVelnod(Velnod1[2], texto.mid(4, 4));
}

// Finds the index of a text field from its pointer. The result is -1 for any other object, which
// eventFilter takes as not its concern.
int FrmRemesas::indiceDe(QObject *objeto) const
{
    for (const auto &[i, t] : txt)
        if (t == objeto)
            return i;
    return -1;
}

void FrmRemesas::txt_GotFocus(int indice)
{
    // The captions share their field's index except for the series, whose caption is 11; using 6
    // would colour the bank and branch caption.
    QLabel *l = Label1.at(indice == 6 ? 11 : indice);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255)); // &HFF0000
    l->setPalette(p);
    txt[indice]->selectAll();
}

// Restores the caption and, for the two dates alone, checks the value. A valid date is rewritten
// in normalised form; an invalid one takes the focus back, so the user cannot move on to another
// field with it.
void FrmRemesas::txt_LostFocus(int indice, Qt::FocusReason motivo)
{
    QLabel *l = Label1.at(indice == 6 ? 11 : indice);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    l->setPalette(p);
    if (indice != 2 && indice != 3)
        return;
    // A menu, another window or the message box itself takes the focus for a moment: no
    // check then. Closing the window needs none either.
    if (comprobandoFecha_ || motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
        return;
    // By the time a field is told that it has lost the focus, this already returns the control
    // that receives it. Leaving "Cerrar" out lets the user close the window with a wrong date
    // still in the field.
    QWidget *ahora = QApplication::focusWidget();
    if (ahora == cmdCerrar || !isVisible())
        return;
    // Set before ValidarFecha and cleared after the focus has been moved, so that focus changes
    // caused by the check do not start another one inside it.
    comprobandoFecha_ = true;
    bool valida = false;
    const QString fecha = ValidarFecha(txt[indice]->text(), true, valida);
    if (valida)
        txt[indice]->setText(fecha);
    else
        txt[indice]->setFocus(Qt::OtherFocusReason);
    comprobandoFecha_ = false;
}

bool FrmRemesas::eventFilter(QObject *watched, QEvent *event)
{
    const int indice = indiceDe(watched);
    // Events of objects that are not in txt go straight to the base class.
    if (indice < 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The focus cases do their extra work and still let the event through, so the field shows
        // its cursor and selection as usual.
        txt_GotFocus(indice);
        break;
    case QEvent::FocusOut:
        txt_LostFocus(indice, static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // Both event types are offered to NavegarCampo, and one that it consumes goes no further.
        // The anterior option is off for txt(0) and on for the other text fields.
        if (NavegarCampo(static_cast<QWidget *>(watched), event, {.anterior = indice != 0}))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace billing
