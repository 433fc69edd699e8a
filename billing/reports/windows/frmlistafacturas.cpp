/*
 * Collects clients, invoice numbers, dates and a report type for the list of issued invoices, and
 * requests the report. The constructor builds and wires the controls and ends in Form_Load, which
 * reads the clients and the default limits from the database. The first two radio buttons govern
 * Combo1, whose item data carries the client id to Command1_Click. That method fills a
 * ParametrosListaFacturas, and the answer of PrepararListaFacturas leads to a notice or to the
 * report. The report date in Text[4] is a plain line edit, so eventFilter supplies its key
 * handling and validation.
 */
#include "billing/reports/windows/frmlistafacturas.h"

#include "common/aviso.h"
#include "billing/data/conversiones.h"
#include "billing/data/programvalues.h"
#include "billing/reports/listafacturas.h"
#include "billing/reports/windows/comuninformes.h"
#include "billing/shell/windows/nombresventanas.h"
#include "common/windows/frmreporte.h"
#include "control/types.h"
#include "control/windows/velnod.h"
#include "platform/text/parse.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace billing {

namespace {
QRadioButton *opcion(const char *nombre, const QString &texto, QWidget *padre)
{
    return OpcionInforme(QString::fromLatin1(nombre), texto, padre);
}
} // namespace

FrmListaFacturas::FrmListaFacturas(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmListaFacturas);
    setWindowTitle(QStringLiteral("Lista de facturas "));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *clientes = new QGroupBox(QStringLiteral(" Clientes  a incluir"), this);
    Option1 = opcion("Option1", QStringLiteral("Todos"), clientes);
    Option2 = opcion("Option2", QStringLiteral("Uno determinado"), clientes);
    Combo1 = new QComboBox(clientes);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setMinimumContentsLength(40);
    auto *lc = new QGridLayout(clientes);
    lc->addWidget(Option1, 0, 0);
    lc->addWidget(Option2, 1, 0);
    lc->addWidget(Combo1, 1, 1);

    auto *facturas = new QGroupBox(QStringLiteral(" Facturas a incluir"), this);
    Velnod1[0] = CampoInforme(facturas, QStringLiteral("Velnod1_0"), velnod::dtNum, 7, QStringLiteral(" Desde"));
    Velnod1[1] = CampoInforme(facturas, QStringLiteral("Velnod1_1"), velnod::dtNum, 7, QStringLiteral(" Hasta"));
    auto *lf = new QVBoxLayout(facturas);
    lf->addWidget(Velnod1[0]);
    lf->addWidget(Velnod1[1]);

    auto *fechas = new QGroupBox(QStringLiteral(" Fechas"), this);
    Velnod1[2] = CampoInforme(fechas, QStringLiteral("Velnod1_2"), velnod::dtFecha, 6, QStringLiteral(" Fecha inicial"));
    Velnod1[3] = CampoInforme(fechas, QStringLiteral("Velnod1_3"), velnod::dtFecha, 6, QStringLiteral(" Fecha final"));
    auto *lfe = new QVBoxLayout(fechas);
    lfe->addWidget(Velnod1[2]);
    lfe->addWidget(Velnod1[3]);

    auto *tipo = new QGroupBox(QStringLiteral(" Tipo de informe"), this);
    Option3 = opcion("Option3", QStringLiteral("Detallado"), tipo);
    Option4 = opcion("Option4", QStringLiteral("Acumulado por cliente"), tipo);
    Option5 = opcion("Option5", QStringLiteral("Clientes con facturación superior a 3.005 euros"), tipo);
    Option9 = opcion("Option9", QStringLiteral("Facturas pendientes de cobro"), tipo);
    auto *lt = new QVBoxLayout(tipo);
    for (QRadioButton *o : {Option3, Option4, Option5, Option9})
        lt->addWidget(o);

    auto *salida = new QGroupBox(QStringLiteral(" Salida"), this);
    Option6 = opcion("Option6", QStringLiteral("Impresora"), salida);
    Option7 = opcion("Option7", QStringLiteral("Pantalla"), salida);
    Option8 = opcion("Option8", QStringLiteral("Fichero"), salida);
    auto *ls = new QVBoxLayout(salida);
    for (QRadioButton *o : {Option6, Option7, Option8})
        ls->addWidget(o);

    auto *rotuloFecha = new QLabel(QStringLiteral("Fecha en informe:"), this);
    Text[4] = new QLineEdit(this);
    Text[4]->setObjectName(QStringLiteral("Text_4"));
    Text[4]->setMaxLength(10);
    // From here on the box's events pass through eventFilter before the box itself sees them.
    Text[4]->installEventFilter(this);
    Command1 = BotonInforme(QStringLiteral("Command1"), QStringLiteral("Aceptar"), this);
    Command2 = BotonInforme(QStringLiteral("Command2"), QStringLiteral("Cerrar"), this);

    auto *cuerpo = new QGridLayout;
    cuerpo->addWidget(clientes, 0, 0, 1, 2);
    cuerpo->addWidget(facturas, 1, 0);
    cuerpo->addWidget(fechas, 1, 1);
    cuerpo->addWidget(tipo, 2, 0);
    cuerpo->addWidget(salida, 2, 1);
    auto *fechaInforme = new QHBoxLayout;
    fechaInforme->addWidget(rotuloFecha);
    fechaInforme->addWidget(Text[4]);
    DisponerVentanaInforme(this, QStringLiteral("Relación de facturas emitidas"),
                           QStringLiteral("Indique los parámetros para acotar el informe"), cuerpo,
                           {Command1, Command2}, fechaInforme);

    // Dropping the selection as well as disabling the combo keeps an earlier client from being
    // passed on by Command1_Click, which reads the current entry whatever the option.
    connect(Option1, &QRadioButton::toggled, this, [this](bool marcada) {
        if (!marcada)
            return;
        Combo1->setCurrentIndex(-1);
        Combo1->setEnabled(false);
    });
    // Only the marking is handled here; when the mark goes away, Option1 has gained it and its
    // handler disables the combo.
    connect(Option2, &QRadioButton::toggled, this, [this](bool marcada) {
        if (marcada)
            Combo1->setEnabled(true);
    });
    connect(Command1, &QPushButton::clicked, this, &FrmListaFacturas::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);

    // Must stay last, since it writes to the fields, the combo and the options created above.
    Form_Load();
}

QWidget *FrmListaFacturas::Crear(QWidget *parent)
{
    // Closing deletes the window, so the returned pointer is valid only until then.
    auto *ventana = new FrmListaFacturas(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

void FrmListaFacturas::Form_Load()
{
    // An exception part way skips the assignments after it, and those fields keep what they had.
    EjecutarConAviso(this, [this] {
        // IdCliente breaks ties, so clients with the same name come in a fixed order. The name is
        // shown and the id goes along as item data.
        for (const db::Row &c : BdPrincipal.query(
                 QStringLiteral("SELECT IdCliente, Nombre FROM CLIENTES ORDER BY Nombre COLLATE ES, IdCliente")))
            Combo1->addItem(c.text("Nombre"), qint32(c.integer("IdCliente")));
        const DefectosListaFacturas d = CargarDefectosListaFacturas(BdPrincipal, TablaFacturas);
        UltimaFactura = d.ultimaFactura;
        Velnod1[0]->setValue(QStringLiteral("1"));
        Velnod1[1]->setValue(UltimaFactura);
        Velnod1[2]->setValue(d.fechaInicial);
        Velnod1[3]->setValue(d.fechaFinal);
        Text[4]->setText(d.hoy);
    });
    Option1->setChecked(true);
    // Adding the first entry to an empty combo makes it current. Index -1 takes that back, so no
    // client counts as chosen until the user picks one.
    Combo1->setCurrentIndex(-1);
    Combo1->setEnabled(false);
    Option3->setChecked(true);
    Option7->setChecked(true);
    Option8->setEnabled(false);
}

// Call it after construction, as Form_Load marks Option3. True moves the mark here; false while
// this option is the marked one changes nothing, because Qt does not let the checked button of an
// exclusive group be unchecked.
void FrmListaFacturas::setOption9(bool seleccionada) { Option9->setChecked(seleccionada); }

void FrmListaFacturas::Command1_Click()
{
    ParametrosListaFacturas p;
    p.desde = ValorDeCampo(Velnod1[0]);
    p.hasta = ValorDeCampo(Velnod1[1]);
    // A date field worth zero is passed as an empty string, and otherwise as the text on screen.
    p.fechaInicial = ValorDeCampo(Velnod1[2]) > 0 ? Velnod1[2]->VisualText() : QString();
    p.fechaFinal = ValorDeCampo(Velnod1[3]) > 0 ? Velnod1[3]->VisualText() : QString();
    p.unCliente = Option2->isChecked();
    // With Option2 marked and no entry picked, unCliente is true while cliente keeps its initial
    // value.
    if (Combo1->currentIndex() >= 0)
        p.cliente = Combo1->currentData().toInt();
    // Option4 is not tested: it is what remains when the other three are unmarked.
    p.tipo = Option3->isChecked()   ? TipoListaFacturas::Detallado
             : Option9->isChecked() ? TipoListaFacturas::PendientesCobro
             : Option5->isChecked() ? TipoListaFacturas::Mayor3005
                                    : TipoListaFacturas::AcumuladoCliente;
    EjecutarConAviso(this, [&] {
        const ResultadoListaFacturas r = PrepararListaFacturas(BdPrincipal, p);
        if (!r.aviso.isEmpty())
            Aviso(r.aviso, this);
        else if (r.informe)
            SolicitarInforme(NombreDespacho, this);
    });
    // Cleared after each attempt, also when only a notice came out.
    InformeMantenerArea4 = false;
}

bool FrmListaFacturas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Text[4])
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Deferred to the next turn of the event loop because the box has yet to process the focus
        // and a possible mouse click, which would undo the selection. Text[4] as context drops the
        // call if the box is destroyed first.
        QTimer::singleShot(0, Text[4], &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent *>(event)->reason();
        // Opening a context menu, switching to another window or hiding the dialog is not leaving
        // the field. Validating then could pull the focus back at the wrong moment.
        if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason || !isVisible())
            break;
        bool valida = false;
        // The box takes whatever text ValidarFecha returns, and `valida` comes back by reference.
        // The return of focus is deferred because the focus change is still under way here.
        Text[4]->setText(ValidarFecha(Text[4]->text(), false, valida));
        if (!valida)
            QTimer::singleShot(0, Text[4], [campo = Text[4]] { campo->setFocus(); });
        break;
    }
    // Accepting ShortcutOverride claims the key for the box, so it arrives as a KeyPress and not
    // as a shortcut.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // These keys are swallowed. Otherwise Enter would reach QDialog, which presses the default
        // button.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            event->accept();
            return true;
        }
        // Limited to KeyPress because one stroke can also arrive as ShortcutOverride, and the
        // focus would then go back two fields instead of one.
        if (tecla == Qt::Key_Up && event->type() == QEvent::KeyPress) {
            focusNextPrevChild(false);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace billing
