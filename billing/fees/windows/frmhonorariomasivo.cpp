/*
 * Builds two tabs from the same helpers, a checked client list beside a concept frame, and turns
 * each tab's "Aplicar" into one call of HonorariosMasivos. The handlers read and check the fields
 * first, then hand a closure to aplicar, which asks, runs it and refreshes the client window. The
 * accrual choice takes a longer path: the option buttons and the month combo leave their state in
 * the seventh option's caption, and GrabarDevengosHonorarios condenses it into pendiente_ before
 * the fee is read. The menu actions work on the tab that is shown, while each "Aplicar" is tied to
 * its own list.
 */
#include "billing/fees/windows/frmhonorariomasivo.h"

#include "billing/clients/windows/controlpestanas.h"
#include "billing/data/conversiones.h"
#include "billing/data/ejecucionventana.h"
#include "billing/fees/honorariosmasivos.h"
#include "billing/fees/reglasdevengo.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/codepickers.h"
#include "billing/widgets/listview.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace billing {

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kSinClientes = QStringLiteral("No tiene clientes creados, no se puede utilizar la función");

QLabel *titulo(const QString &texto, QWidget *padre, int l, int t, int w, int h)
{
    auto *label = new QLabel(texto, padre);
    QFont negrita = label->font();
    negrita.setBold(true);
    label->setFont(negrita);
    ui::placeInTwips(label, l, t, w, h);
    return label;
}

// Returns its argument with the type kept, so that new, name and position make one expression and
// the result can go straight into a member.
template <class W>
W *colocado(W *w, const char *nombre, int l, int t, int ancho, int alto)
{
    w->setObjectName(QString::fromUtf8(nombre));
    ui::placeInTwips(w, l, t, ancho, alto);
    return w;
}

// Both tabs get their list from here, so the first column holds the client code in each; marcados
// depends on that.
ListView *listaClientes(QWidget *pagina, const char *nombre)
{
    titulo(QStringLiteral(" Relación de empresas"), pagina, 120, 465, 3735, 255);
    auto *lista = colocado(new ListView(pagina), nombre, 120, 720, 3735, 5160);
    lista->setCheckboxes(true);
    // The code beside its check box shows whole; the name takes the rest of the design width.
    lista->addColumn(QStringLiteral("Id"), 1100);
    lista->addColumn(QStringLiteral("Cliente"), 2355);
    return lista;
}

// The frame of a tab beside its list: heading, concept code with its picker button and the
// concept's text, and the buttons "Aplicar" and "Cerrar" at its foot.
struct MarcoConcepto {
    // The widgets belong to their Qt parents. This struct only carries the pointers out to
    // construir, which copies them into the window's members.
    QWidget *marco;
    QLineEdit *codigo;
    QPushButton *buscar;
    QLabel *texto;
    QPushButton *aplicar;
    QPushButton *cerrar;
};
// The members are all plain strings filled by position, so two names swapped in construir would
// still compile and would give the widgets each other's object names.
struct NombresMarco {
    const char *marco, *rotulo, *codigo, *buscar, *texto, *aplicar, *cerrar;
};

// Positions inside the frame count from its own corner: a button at 4860 stands at 465 + 4860 =
// 5325 on the page.
MarcoConcepto marcoConcepto(QWidget *pagina, const NombresMarco &n, const QString &cabecera)
{
    MarcoConcepto m{};
    m.marco = colocado(new QWidget(pagina), n.marco, 3975, 465, 4665, 5760);
    titulo(cabecera, m.marco, 0, 0, 4665, 255);
    colocado(new QLabel(QStringLiteral(" Concepto :"), m.marco), n.rotulo, 120, 420, 1000, 255);
    m.codigo = colocado(new QLineEdit(m.marco), n.codigo, 1140, 390, 735, 285);
    m.buscar = colocado(new QPushButton(QStringLiteral("..."), m.marco), n.buscar, 1920, 390, 315, 285);
    m.texto = colocado(new QLabel(m.marco), n.texto, 120, 735, 4425, 495);
    m.texto->setWordWrap(true);
    m.aplicar = colocado(new QPushButton(QStringLiteral("Aplicar"), m.marco), n.aplicar, 1800, 4860, 1335, 375);
    m.cerrar = colocado(new QPushButton(QStringLiteral("Cerrar"), m.marco), n.cerrar, 3210, 4860, 1335, 375);
    return m;
}

// The concept picker: the code chosen, as a plain number, and its text.
void elegirConcepto(QLineEdit *codigo, QLabel *texto)
{
    QString elegido, descripcion;
    SeleccionarConcepto(elegido, descripcion);
    // No code chosen leaves both the field and the label as they were.
    if (elegido.isEmpty())
        return;
    // The actions read the code from this field; the label is for the user's eyes only.
    codigo->setText(text::numberText(text::val(elegido)));
    texto->setText(descripcion);
}

} // namespace

FrmHonorarioMasivo::FrmHonorarioMasivo(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmHonorarioMasivo);
    setWindowTitle(QStringLiteral(" Honorario masivo"));
    construir();
    ui::centerOnScreen(this);
    // Only the first tab's list is filled at the start. The other one waits until its tab is
    // entered and PaginaCambiada arrives.
    LlenarListasClientes(lvClientes);
}

void FrmHonorarioMasivo::construir()
{
    ui::placeInTwips(this, 0, 0, 9000, 7080);
    setFixedSize(size());
    auto *cabecera = ui::titleLabel(QStringLiteral("Creación o eliminación de honorarios masivamente"), this, 2);
    ui::placeInTwips(cabecera, 120, 120, 8760, 375);
    SSTab1 = colocado(new ControlPestanas(this), "SSTab1", 120, 600, 8760, 6360);
    // The pages must be added in this order, because kAnadir and kEliminar are their indexes (0
    // and 1) and listaMostrada compares with the current one.
    QWidget *anadir = SSTab1->AnadirPagina(QStringLiteral("Añadir honorario"));
    QWidget *eliminar = SSTab1->AnadirPagina(QStringLiteral("Eliminar honorario"));

    lvClientes = listaClientes(anadir, "lvClientes");
    const MarcoConcepto datos = marcoConcepto(
        anadir, {"FraDatos", "Label2", "TxtConcepto", "CmdConcepto", "LblCon", "cmdAceptar", "cmdCancelar"},
        QStringLiteral(" Detalle de honorario"));
    QWidget *FraDatos = datos.marco;
    TxtConcepto = datos.codigo;
    CmdConcepto = datos.buscar;
    LblCon = datos.texto;
    cmdAceptar = datos.aplicar;
    cmdCancelar = datos.cerrar;
    colocado(new QLabel(QStringLiteral(" Importe :"), FraDatos), "Label3", 120, 1320, 1000, 255);
    txtImporte = colocado(new QLineEdit(FraDatos), "txtImporte", 1140, 1290, 1335, 285);
    Check5 = colocado(new QCheckBox(QStringLiteral("Es un suplido"), FraDatos), "Check5", 120, 1700, 2000, 255);
    auto *nota = colocado(new QLabel(QStringLiteral("( El importe no formará parte de la         base imponible )"),
                                     FraDatos),
                          "Label4", 120, 1980, 4425, 435);
    nota->setWordWrap(true);
    FrameDevengo = colocado(new QGroupBox(QStringLiteral("Devengo"), FraDatos), "FrameDevengo", 120, 2520, 4425, 1935);
    auto *grupo = new QButtonGroup(this);
    // The first six options stand in two columns of three, so Option4 (i = 3) opens the second
    // column at 2220, 300. The seventh has a row of its own, with the month combo to its right.
    const int izquierda[] = {120, 120, 120, 2220, 2220, 2220, 120};
    const int arriba[] = {300, 630, 960, 300, 630, 960, 1425};
    for (int i = 0; i < 7; ++i) {
        const QString texto = i < 6 ? CaptionsDevengo()[i] : kEnUnMes;
        const QByteArray nombre = "Option" + QByteArray::number(i + 1);
        Option[size_t(i)] = colocado(new QRadioButton(texto, FrameDevengo), nombre.constData(), izquierda[i], arriba[i],
                                     2000, 255);
        grupo->addButton(Option[size_t(i)], i + 1);
        // Uses clicked rather than toggled: a change of option then calls Option_Click once, for
        // the option chosen, and not also for the one losing its mark. Options are numbered from 1
        // there, while the array counts from 0.
        connect(Option[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option_Click(i + 1); });
    }
    Combo1 = colocado(new QComboBox(FrameDevengo), "Combo1", 2220, 1395, 2000, 315);
    Combo1->hide();
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });

    ListView1 = listaClientes(eliminar, "ListView1");
    const MarcoConcepto borrado = marcoConcepto(
        eliminar, {"Frame1", "Label7", "Text1", "Command3", "Label8", "Command2", "Command1"},
        QStringLiteral(" Honorario a eliminar"));
    Text1 = borrado.codigo;
    Command3 = borrado.buscar;
    Label8 = borrado.texto;
    Command2 = borrado.aplicar;
    Command1 = borrado.cerrar;
    // Keeps Enter in a code or amount field from pressing a button, which QDialog would otherwise
    // do with an auto-default one.
    for (QPushButton *b : {CmdConcepto, cmdAceptar, cmdCancelar, Command3, Command2, Command1})
        b->setAutoDefault(false);

    mnu_popup = new QMenu(this);
    mnu_popup->setObjectName(QStringLiteral("mnu_popup"));
    mnu_seleccionar_todo = mnu_popup->addAction(QStringLiteral("Seleccionar todo"));
    mnu_seleccionar_todo->setObjectName(QStringLiteral("mnu_seleccionar_todo"));
    mnu_deseleccionar_todo = mnu_popup->addAction(QStringLiteral("Deseleccionar todo"));
    mnu_deseleccionar_todo->setObjectName(QStringLiteral("mnu_deseleccionar_todo"));
    mnu_invertir_seleccion = mnu_popup->addAction(QStringLiteral("Invertir selección"));
    mnu_invertir_seleccion->setObjectName(QStringLiteral("mnu_invertir_seleccion"));
    connect(mnu_seleccionar_todo, &QAction::triggered, this, [this] { MarcarLista(1); });
    connect(mnu_deseleccionar_todo, &QAction::triggered, this, [this] { MarcarLista(0); });
    connect(mnu_invertir_seleccion, &QAction::triggered, this, [this] { MarcarLista(-1); });
    // In a Qt item view the mouse events go to the viewport, so a filter on the list itself would
    // not see the right button. It is installed once both lists exist, as eventFilter uses both
    // pointers.
    for (ListView *l : {lvClientes, ListView1})
        l->viewport()->installEventFilter(this);

    // Connected after both pages are added, so adding them can't set off a fill. The index
    // received is that of the page being entered.
    connect(SSTab1, &ControlPestanas::PaginaCambiada, this, [this](int nueva) {
        EjecutarEnVentana(this, [&] { LlenarListasClientes(nueva != kAnadir ? ListView1 : lvClientes); }, QString());
    });
    connect(CmdConcepto, &QPushButton::clicked, this, [this] { CmdConcepto_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
}

bool FrmHonorarioMasivo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton
        && (objeto == lvClientes->viewport() || objeto == ListView1->viewport())) {
        // popup returns at once; the choice arrives later through the actions' triggered signals.
        // Returning true keeps the press from the list, so opening the menu does not move its
        // current row.
        mnu_popup->popup(static_cast<QMouseEvent *>(evento)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- the client lists -------------------------------------------------------------------------

void FrmHonorarioMasivo::LlenarListasClientes(ListView *lista)
{
    // Emptying first keeps clients from appearing twice when the tab is entered again. The rows
    // are gathered and added in one go. Client 42 is shown as "00042", and that text is what
    // marcados turns back into a number.
    lista->clearRows();
    QList<QTreeWidgetItem *> filas;
    for (const ClienteMasivo &c : HonorariosMasivos::Clientes())
        filas << lista->makeRow(text::formatInteger(c.id, u"00000"), {c.nombre}, c.id);
    lista->addRows(filas);
}

ListView *FrmHonorarioMasivo::listaMostrada() const
{
    return SSTab1->currentIndex() == kAnadir ? lvClientes : ListView1;
}

void FrmHonorarioMasivo::MarcarLista(int como)
{
    ListView *lista = listaMostrada();
    // Rows count from 1. A negative value flips each mark, and otherwise the mark is simply
    // whether como is above zero, so 1 checks and 0 unchecks.
    for (int i = 1; i <= lista->rows(); ++i)
        lista->setChecked(i, como < 0 ? !lista->isChecked(i) : como > 0);
}

std::vector<qint32> FrmHonorarioMasivo::marcados(const ListView *lista) const
{
    std::vector<qint32> codigos;
    // The code is taken from the row's text: "00042" gives 42. A text whose number does not fit in
    // 32 bits is left out, and with nothing checked the result is an empty vector.
    for (int i = 1; i <= lista->rows(); ++i)
        if (lista->isChecked(i))
            if (const auto codigo = text::toInt32(text::val(lista->rowText(i))))
                codigos.push_back(*codigo);
    return codigos;
}

// True means that the caller must stop, the message having been shown already. It looks at the
// rows and not at their marks, so a filled list with nothing checked passes.
bool FrmHonorarioMasivo::sinClientes(const ListView *lista)
{
    if (lista->rows() > 0)
        return false;
    ui::MsgBox(kSinClientes, ui::vbInformation, kAviso, this);
    return true;
}

// ---- the fee's fields -------------------------------------------------------------------------

void FrmHonorarioMasivo::CmdConcepto_Click() { elegirConcepto(TxtConcepto, LblCon); }

void FrmHonorarioMasivo::Command3_Click() { elegirConcepto(Text1, Label8); }

// Gives 0 while no option is chosen, which is how the window opens, since construir checks none of
// them.
int FrmHonorarioMasivo::opcionSeleccionada() const
{
    for (int i = 0; i < 7; ++i)
        if (Option[size_t(i)]->isChecked())
            return i + 1;
    return 0;
}

void FrmHonorarioMasivo::Option_Click(int opcion)
{
    // The seventh option needs a month, so its combo is filled anew and shown. Any other option
    // hides the combo and gives the seventh its general caption back, because the caption may
    // still hold a month.
    if (opcion == 7) {
        CargarComboHonorarios();
        Combo1->show();
        return;
    }
    Combo1->hide();
    Option[6]->setText(kEnUnMes);
}

void FrmHonorarioMasivo::CargarComboHonorarios()
{
    {
        // Clearing the combo and adding its first item both change the current index, and each
        // change would call Combo1_Click and write a passing month into the caption. The inner
        // block ends the silence before the explicit call below.
        const QSignalBlocker bloqueo(Combo1);
        Combo1->clear();
        for (int mes = 1; mes <= 12; ++mes)
            Combo1->addItem(NombreMes(mes));
        // Starts at the current month; indexes begin at 0, so March (3) is index 2.
        Combo1->setCurrentIndex(ui::today().month() - 1);
    }
    // Needed because the selection above was made with the signals blocked: this puts the month
    // into the caption.
    Combo1_Click();
}

void FrmHonorarioMasivo::Combo1_Click()
{
    // An emptied combo has index -1 and no text worth copying.
    if (Combo1->currentIndex() >= 0)
        Option[6]->setText(Combo1->currentText());
}

void FrmHonorarioMasivo::GrabarDevengosHonorarios()
{
    // The billing:: prefix reaches the free function; without it the name would find this method.
    // The caption must be read before the reset below, since with option 7 it holds the month
    // picked. The earlier pendiente_ goes in as well, and the result replaces it.
    pendiente_ = billing::GrabarDevengosHonorarios(opcionSeleccionada(), Option[6]->text(), pendiente_);
    if (!Option[6]->isChecked()) {
        Option[6]->setText(kEnUnMes);
        Combo1->hide();
    }
}

// ---- the two actions ----------------------------------------------------------------------------

void FrmHonorarioMasivo::aplicar(const QString &pregunta, const std::function<void()> &cambio)
{
    // Shared by both tabs. The closures capture the callers' locals by reference, so the change
    // must have run before this returns and must not be stored. A refusal or a failure ends here,
    // with no refresh and no closing message.
    if (ui::MsgBox(pregunta, ui::vbYesNo | ui::vbQuestion, kAviso, this) != ui::vbYes)
        return;
    if (!EjecutarEnVentana(this, cambio))
        return;
    // The client window shows the fees as they are now.
    if (auto *clientes = dynamic_cast<VentanaClientes *>(VentanaCargada(kFrmClientes)))
        clientes->RecargarHonorarios();
    ui::MsgBox(QStringLiteral("Proceso concluido"), ui::vbInformation, kAviso, this);
}

void FrmHonorarioMasivo::cmdAceptar_Click()
{
    if (sinClientes(lvClientes))
        return;
    // Has to come before the fields are gathered, because entrada.devengo takes the pendiente_
    // that this call brings up to date.
    GrabarDevengosHonorarios();
    EntradaHonorario entrada;
    entrada.concepto = TxtConcepto->text();
    entrada.importe = txtImporte->text();
    entrada.suplido = Check5->isChecked();
    entrada.devengo = pendiente_;
    const DetalleLeido leido = LeerDetalleHonorario(entrada);
    // Either a fee or an error text comes back. Without a fee the text is shown and the question
    // is not asked.
    if (!leido.honorario) {
        ui::MsgBox(leido.error, ui::vbInformation, kAviso, this);
        return;
    }
    const Honorario honorario = *leido.honorario;
    // marcados runs inside the closure, so the checks are read only after the user answers Yes.
    aplicar(QStringLiteral("¿Desea crear el honorario indicado en todas las empresas seleccionadas?"),
            [&] { HonorariosMasivos::Crear(honorario, marcados(lvClientes)); });
}

void FrmHonorarioMasivo::Command2_Click()
{
    if (sinClientes(ListView1))
        return;
    // Only the concept decides what is removed, so this tab has neither amount nor accrual to
    // read. An unreadable code stops here with its message, which makes the dereference in the
    // closure valid.
    const auto concepto = LeerCodigoConcepto(Text1->text());
    if (!concepto) {
        ui::MsgBox(MensajeConcepto(), ui::vbInformation, kAviso, this);
        return;
    }
    aplicar(QStringLiteral("¿Desea eliminar el honorario indicado en todas las empresas seleccionadas?"),
            [&] { HonorariosMasivos::Eliminar(*concepto, marcados(ListView1)); });
}

} // namespace billing
