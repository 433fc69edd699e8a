/*
 * Edits the program's settings in a dialog with two tabs. The constructor builds the controls and
 * ends with Form_Load, which reads a ParametrosConfiguracion from the ini file and puts it on
 * screen through mostrar. On Apply, valores collects the controls into a new object, which is
 * checked, confirmed by the user and written back to the same file. Controls are reached by fixed
 * indices in Velnod1, txt and Label1, so constructor, mostrar and valores have to agree on them.
 * An event filter gives the plain text boxes their highlighted caption and keyboard navigation.
 */
#include "billing/shell/windows/frmopciones.h"

#include "billing/data/ficheroini.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/navegacioncampos.h"
#include "control/propertybag.h"
#include "control/types.h"
#include "control/windows/velnod.h"
#include "platform/fs/programdir.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace billing {

namespace {

// The fourth account sits at 6 because 3, 4 and 5 belong to the working year, the payer name and
// its N.I.F.; index 7 is the year of additional information. Constructor, mostrar and valores go
// through this table, so the order of accounts is set in one place.
constexpr std::array<int, 4> kCuentas = {0, 1, 2, 6}; // Velnod1 index of accounts 1 to 4
constexpr int kAnchoRotulo = 3300;                       // captions of the fields, in twips

// Reads a Velnod as text without surrounding blanks, so a field holding only spaces counts as
// empty.
QString valorDe(const velnod::Velnod *campo) { return campo->value().toString().trimmed(); }

// Marks the caption of the box that has the focus in white on blue, and gives it back the button
// colour when the focus leaves.
void ponerColoresEtiqueta(QLabel *etiqueta, bool enfoque)
{
    etiqueta->setAutoFillBackground(enfoque);
    etiqueta->setStyleSheet(enfoque ? QStringLiteral("background: rgb(0, 0, 255); color: white;")
                                    : QStringLiteral("background: palette(button); color: black;"));
}

} // namespace

frmOpciones::frmOpciones(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmOpciones);
    setWindowTitle(QStringLiteral("Parámetros de configuración"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *cabecera = ui::titleLabel(QStringLiteral("Parámetros de configuración"), this, 3);
    auto *explicacion = new QLabel(
        QStringLiteral("Las opciones introducidas determinarán el funcionamiento de su programa"), this);

    tabs = new QTabWidget(this);
    auto *parametros = new QWidget;
    auto *otras = new QWidget;
    tabs->addTab(parametros, QStringLiteral("Parámetros"));
    tabs->addTab(otras, QStringLiteral("Otras opciones"));

    // Creates one Velnod field and files it under its index, leaving the caller to place it in a
    // layout. The properties go into the bag first, because create takes them from there.
    const auto campo = [&](int indice, QWidget *padre, short tipo, short largo, const QString &titulo) {
        velnod::PropertyBag bag;
        bag.write(QStringLiteral("DataType"), tipo);
        bag.write(QStringLiteral("Length"), largo);
        bag.write(QStringLiteral("Caption"), titulo);
        bag.write(QStringLiteral("Align"), velnod::LabelLeft);
        bag.write(QStringLiteral("LateralLabelWidth"), kAnchoRotulo);
        // The width is the caption plus 120 twips for each character and for two more. A year of 4
        // characters gives 3300 + 720 = 4020, and an account of 20 gives 3300 + 2640 = 5940.
        const int ancho = kAnchoRotulo + 120 * (largo + 2);
        auto *v = velnod::Velnod::create(padre, QRect(0, 0, ancho, 285), bag);
        v->setObjectName(QStringLiteral("Velnod1_%1").arg(indice));
        // Fixed at the size it was created with, so the layout cannot stretch the field.
        v->setFixedSize(v->size());
        Velnod1[size_t(indice)] = v;
        return v;
    };
    // Creates a caption and its text box under one shared index, which is how eventFilter finds
    // the caption that belongs to a box. It has to run before the grid lines that use both. The
    // indices made here are 1 for the VAT rate, 2 for the withholding rate and 3 for the database
    // name.
    const auto texto = [&](int indice, QWidget *padre, const QString &titulo) {
        Label1[size_t(indice)] = new QLabel(titulo, padre);
        Label1[size_t(indice)]->setObjectName(QStringLiteral("Label1_%1").arg(indice));
        txt[size_t(indice)] = new QLineEdit(padre);
        txt[size_t(indice)]->setObjectName(QStringLiteral("txt_%1").arg(indice));
        // Lets eventFilter see the focus and key events of the box before the box does.
        txt[size_t(indice)]->installEventFilter(this);
        ponerColoresEtiqueta(Label1[size_t(indice)], false);
    };

    // Tab "Parámetros".
    auto *grupoConfig = new QGroupBox(QStringLiteral(" Parámetros de configuración"), parametros);
    auto *gc = new QGridLayout(grupoConfig);
    texto(3, grupoConfig, QStringLiteral("Nombre de la base de datos:"));
    CmdExplorar = new QPushButton(QStringLiteral("..."), grupoConfig);
    CmdExplorar->setObjectName(QStringLiteral("CmdExplorar"));
    CmdExplorar->setAutoDefault(false);
    gc->addWidget(Label1[3], 0, 0);
    gc->addWidget(txt[3], 0, 1);
    gc->addWidget(CmdExplorar, 0, 2);
    gc->addWidget(campo(3, grupoConfig, velnod::dtNum, 4, QStringLiteral("Ejercicio de trabajo:")), 1, 0, 1, 3, Qt::AlignLeft);
    gc->addWidget(campo(7, grupoConfig, velnod::dtNum, 4, QStringLiteral("Ejercicio información adicional:")), 2, 0, 1, 3, Qt::AlignLeft);
    auto *rotuloPlantilla = new QLabel(QStringLiteral("Modelo de factura:"), grupoConfig);
    Combo1 = new QComboBox(grupoConfig);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // The user may type a template that is not in the list; the text is used as it stands and is
    // not added to the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    gc->addWidget(rotuloPlantilla, 3, 0);
    gc->addWidget(Combo1, 3, 1, 1, 2);

    auto *grupoFiscal = new QGroupBox(QStringLiteral(" Parámetros fiscales"), parametros);
    auto *gf = new QGridLayout(grupoFiscal);
    texto(1, grupoFiscal, QStringLiteral("Tipo de IVA aplicable:"));
    texto(2, grupoFiscal, QStringLiteral("Tipo de retención aplicable:"));
    gf->addWidget(Label1[1], 0, 0);
    gf->addWidget(txt[1], 0, 1);
    gf->addWidget(Label1[2], 1, 0);
    gf->addWidget(txt[2], 1, 1);

    auto *grupoCuentas = new QGroupBox(QStringLiteral(" Cuentas bancarias para domiciliar recibos"), parametros);
    auto *gb = new QVBoxLayout(grupoCuentas);
    // The caption counts from 1 while the table counts from 0: the last turn, n = 3, creates
    // Velnod1 index 6 with the caption for account 4.
    for (int n = 0; n < 4; ++n)
        gb->addWidget(campo(kCuentas[size_t(n)], grupoCuentas, velnod::dtCCC, 20,
                            QStringLiteral("Cuenta bancaria en remesas %1:").arg(n + 1)),
                     0, Qt::AlignLeft);

    auto *grupoOrdenante = new QGroupBox(QStringLiteral(" Ordenante para remesas"), parametros);
    auto *go = new QVBoxLayout(grupoOrdenante);
    go->addWidget(campo(4, grupoOrdenante, velnod::dtChar, 40, QStringLiteral("Ordenante:")), 0, Qt::AlignLeft);
    go->addWidget(campo(5, grupoOrdenante, velnod::dtAlphaNum, 12, QStringLiteral("N.I.F. del ordenante:")), 0,
                  Qt::AlignLeft);

    auto *capasParametros = new QVBoxLayout(parametros);
    capasParametros->addWidget(grupoConfig);
    capasParametros->addWidget(grupoFiscal);
    capasParametros->addWidget(grupoCuentas);
    capasParametros->addWidget(grupoOrdenante);

    // Tab "Otras opciones".
    auto *grupoExpedientes = new QGroupBox(QStringLiteral(" Expedientes"), otras);
    auto *ge = new QHBoxLayout(grupoExpedientes);
    chkFechaTope = new QCheckBox(QStringLiteral("Activar aviso de fecha fin en tareas. Días de preaviso:"),
                                 grupoExpedientes);
    chkFechaTope->setObjectName(QStringLiteral("chkFechaTope"));
    txtDiasPreaviso = new QLineEdit(grupoExpedientes);
    txtDiasPreaviso->setObjectName(QStringLiteral("txtDiasPreaviso"));
    txtDiasPreaviso->setMaximumWidth(ui::twipsToPixelsX(700));
    ge->addWidget(chkFechaTope);
    ge->addWidget(txtDiasPreaviso);
    ge->addStretch();

    auto *grupoOrden = new QGroupBox(QStringLiteral(" Criterios de ordenación de conceptos en la factura"), otras);
    auto *gr = new QVBoxLayout(grupoOrden);
    // The position in the array carries the meaning: mostrar picks 1 when fees come first and 0
    // otherwise, and valores reads only button 1. Both share a parent, so checking one clears the
    // other.
    OpcPrimero[0] = new QRadioButton(QStringLiteral("Empezar por los albaranes"), grupoOrden);
    OpcPrimero[1] = new QRadioButton(QStringLiteral("Empezar por los honorarios"), grupoOrden);
    for (int i = 0; i < 2; ++i) {
        OpcPrimero[size_t(i)]->setObjectName(QStringLiteral("OpcPrimero_%1").arg(i));
        gr->addWidget(OpcPrimero[size_t(i)]);
    }
    auto *capasOtras = new QVBoxLayout(otras);
    capasOtras->addWidget(grupoExpedientes);
    capasOtras->addWidget(grupoOrden);
    capasOtras->addStretch();

    cmdApply = new QPushButton(QStringLiteral("Aplicar"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Auto-default is off for Apply, Cancel and the browse button, so Enter typed in a field does
    // not press one of them.
    cmdApply->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdApply, &QPushButton::clicked, this, &frmOpciones::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdExplorar, &QPushButton::clicked, this, &frmOpciones::CmdExplorar_Click);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdApply);
    botones->addWidget(cmdCancel);
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(cabecera);
    capas->addWidget(explicacion);
    capas->addWidget(tabs);
    capas->addLayout(botones);

    // This has to stay at the end, because loading the values writes to the controls created
    // above.
    Form_Load();
}

QWidget *frmOpciones::Crear(QWidget *parent)
{
    auto *dialogo = new frmOpciones(parent);
    // Only dialogs made here delete themselves on closing; one built directly belongs to its
    // caller.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    return dialogo;
}

// The one source of the file name for reading, for writing and for the error message, so the three
// cannot drift apart.
QString frmOpciones::ficheroIni() const { return ArchivoIni(); }

void frmOpciones::Form_Load()
{
    Combo1->clear();
    // The list is filled before mostrar runs. Adding items to an empty combo box selects the first
    // one and would overwrite the template name read from the settings.
    Combo1->addItems(PlantillasFactura(fs::programDir()));
    // The size is settled first, since the centring below depends on it.
    adjustSize();
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    mostrar(ParametrosConfiguracion::leer(ficheroIni()));
}

// Puts a set of parameters on screen and is the mirror image of valores. A new parameter has to be
// added to both: one missing from valores would be saved with its default value, whatever the
// screen shows.
void frmOpciones::mostrar(const ParametrosConfiguracion &p)
{
    Velnod1[3]->setValue(p.ejercicio);
    txt[1]->setText(p.tipoIva);
    txt[2]->setText(p.tipoIrpf);
    txt[3]->setText(p.baseDatos);
    Velnod1[4]->setValue(p.ordenante);
    Velnod1[5]->setValue(p.cifOrdenante);
    for (size_t n = 0; n < kCuentas.size(); ++n)
        Velnod1[size_t(kCuentas[n])]->setValue(p.cuentas[n]);
    OpcPrimero[p.empezarPorHonorarios ? 1 : 0]->setChecked(true);
    chkFechaTope->setChecked(p.avisoFechaTope);
    txtDiasPreaviso->setText(p.diasPreaviso);
    // Sets the text and not an index, so a stored template that is no longer in the list still
    // appears and survives the next save.
    Combo1->setEditText(p.plantilla);
    Velnod1[7]->setValue(p.ejercicioInfo);
}

// Collects the screen into a new object and checks nothing; that is left to comprobar. The Velnod
// fields are trimmed by valorDe, while the text boxes and the template are taken exactly as typed.
ParametrosConfiguracion frmOpciones::valores() const
{
    ParametrosConfiguracion p;
    p.ejercicio = valorDe(Velnod1[3]);
    p.ejercicioInfo = valorDe(Velnod1[7]);
    p.tipoIva = txt[1]->text();
    p.tipoIrpf = txt[2]->text();
    p.baseDatos = txt[3]->text();
    p.plantilla = Combo1->currentText();
    for (size_t n = 0; n < kCuentas.size(); ++n)
        p.cuentas[n] = valorDe(Velnod1[size_t(kCuentas[n])]);
    p.ordenante = valorDe(Velnod1[4]);
    p.cifOrdenante = valorDe(Velnod1[5]);
    p.empezarPorHonorarios = OpcPrimero[1]->isChecked();
    p.avisoFechaTope = chkFechaTope->isChecked();
    p.diasPreaviso = txtDiasPreaviso->text();
    return p;
}

// Works in three stages: check, confirm, write. A refusal, a cancelled question or a failed write
// returns early with the dialog open and the typed values untouched; accept is reached only after
// grabar has succeeded.
void frmOpciones::cmdApply_Click()
{
    const ParametrosConfiguracion p = valores();
    if (const auto rechazo = p.comprobar(); rechazo.campo != ParametrosConfiguracion::Campo::Ninguno) {
        ui::MsgBox(rechazo.mensaje, ui::vbInformation, QStringLiteral("Aviso"), this);
        // Two boxes are told apart here: a refusal that is not about TipoIva goes to the
        // withholding rate. If comprobar learns to refuse another field, this choice has to grow
        // with it.
        QLineEdit *campo = rechazo.campo == ParametrosConfiguracion::Campo::TipoIva ? txt[1] : txt[2];
        // Both boxes are on the first tab, which has to be in front before one of them can take
        // the focus.
        tabs->setCurrentIndex(0);
        campo->setFocus();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Va a grabar nuevos parámetros que afectarán al comportamiento del programa"),
                   ui::vbOKCancel | ui::vbInformation, QStringLiteral("Parámetros"), this)
        != ui::vbOK)
        return;
    // The values written are those read at the start of the method, the same ones that passed the
    // check.
    if (!p.grabar(ficheroIni())) {
        ui::MsgBox(QStringLiteral("No se pudieron grabar los parámetros en el fichero ") + ficheroIni(),
                   ui::vbCritical, QStringLiteral("Aviso"), this);
        return;
    }
    accept();
}

void frmOpciones::CmdExplorar_Click()
{
    const QString actual = txt[3]->text();
    // The dialog opens in the folder of the current database, or in the program folder when the
    // box is empty: "/datos/base.mdb" opens "/datos".
    const auto elegido = ui::dialogs().openFile(
        QString(), actual.isEmpty() ? fs::programDir() : QFileInfo(actual).absolutePath(),
        QStringLiteral("Database Files (*.MDB *.mdb);;All files (*)"), this);
    // A cancelled choice leaves the box as it was. A chosen file only fills the box; the settings
    // file does not change until Apply.
    if (elegido && !elegido->isEmpty())
        txt[3]->setText(*elegido);
}

// Serves the text boxes in txt; events of other objects go straight to the base class. Focus
// events change the caption and still reach the box, while a key that NavegarCampo takes is
// swallowed.
bool frmOpciones::eventFilter(QObject *watched, QEvent *event)
{
    const auto indice = std::find(txt.begin(), txt.end(), watched);
    // The null test keeps a missing object from being matched with an entry of txt that holds no
    // box.
    if (indice == txt.end() || watched == nullptr)
        return QDialog::eventFilter(watched, event);
    QLineEdit *caja = *indice;
    // Box and caption share their index, so the position found in txt also gives the label.
    QLabel *etiqueta = Label1[size_t(indice - txt.begin())];
    switch (event->type()) {
    case QEvent::FocusIn:
        ponerColoresEtiqueta(etiqueta, true);
        // Selecting is put off until the current event is over, because the box's own handling of
        // the focus or of a mouse click would undo it. With the box as context, the call is
        // dropped if the box is destroyed first.
        QTimer::singleShot(0, caja, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        ponerColoresEtiqueta(etiqueta, false);
        break;
    // Qt sends ShortcutOverride ahead of the key press, to ask whether the widget wants the key
    // before shortcuts do. Both go to NavegarCampo, which receives the event itself and can tell
    // them apart.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (NavegarCampo(caja, event))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace billing
