/*
 * Runs the list and the detail of a client's fees. Loading fills honorarios_, llenarFlex turns it
 * into grid rows that carry each fee's counter, and opening a row takes that counter back to fill
 * the detail from the stored fee. Saving goes the other way: the controls become an entry, the
 * entry is checked, and the result is written against version_, the state the fee had when it was
 * read. idHonorario_ and version_ describe the same fee and have to change together. While
 * rellenando_ is above zero, control signals raised by the program's own filling don't mark
 * unsaved changes.
 */
#include "billing/fees/windows/paginahonorarios.h"

#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/filtroeventos.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/fees/catalogoconceptos.h"
#include "billing/fees/honorarioscliente.h"
#include "billing/fees/reglasdevengo.h"
#include "billing/clients/windows/constructorpagina.h"
#include "billing/widgets/codepickers.h"
#include "platform/text/parse.h"
#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>

namespace billing {

namespace {

// The grid's columns: heads of the format string "|Concepto|^Dev|Importe|Suplido" and widths.
constexpr int kColCodigo = 0, kColConcepto = 1, kColDevengo = 2, kColImporte = 3, kColSuplido = 4;
// Starting widths in twips, with 0 for the two hidden columns. The concept's 7150 holds only until
// DimensionarFlexHonorarios or Disponer stretches that column over the room the grid has left.
constexpr int kAnchos[] = {0, 7150, 400, 1000, 0};
const char *const kCabeceras[] = {"", "Concepto", "Dev", "Importe", "Suplido"};
// The data of the empty row, and of no row.
constexpr qint64 kSinHonorario = 0;

// The page's toolbar; the last three keys do nothing on this page.
const BotonBarra kBotones[] = {
    {"NUEVO", "Nuevo honorario", QStyle::SP_FileIcon},
    {"ELIMINAR", "Eliminar honorario", QStyle::SP_TrashIcon},
    {"ANTERIOR", "Anterior albarán", QStyle::SP_ArrowBack},
    {"SIGUIENTE", "Siguiente Albarán", QStyle::SP_ArrowForward},
    {"GRABAR", "Guardar cambios", QStyle::SP_DialogSaveButton},
    {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
};

const QString kTituloLista = QStringLiteral(" Relación de honorarios");

// The amount as the detail shows it: two decimals, halves to even, no grouping, no trailing
// zeros ("12,5").
QString importeDelDetalle(db::Money importe)
{
    // Halves go to the even digit, so 0.125 shows as "0,12" and 0.135 as "0,14".
    return importe.roundedToDecimals(2, db::Rounding::HalfEven).toString().replace(u'.', u',');
}

} // namespace

// Keeps a reference to the window, which must outlive the page. The event filter is made before
// construir, because construir installs it on TxtConcepto.
PaginaHonorarios::PaginaHonorarios(AnfitrionClientes &ventana, QWidget *pagina)
    : ventana_(ventana), version_(HonorariosCliente::Nuevo())
{
    filtro_ = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { return filtrar(o, e); });
    construir(pagina);
}

// Defined here and not in the header, where HonorarioEnLista is only declared: destroying the
// vector of fees needs the complete type.
PaginaHonorarios::~PaginaHonorarios() = default;

// Creates all the controls first and connects them afterwards, since the handlers of one control
// reach others: Option_Click, for example, touches both Combo1 and Option[6].
void PaginaHonorarios::construir(QWidget *pagina)
{
    ConstructorPagina c(ventana_.Twips());
    SSTabHonorarios = c.crear<ControlPestanas>(pagina, "SSTabHonorarios", 60, 420, 12495, 7215);
    QWidget *lista = SSTabHonorarios->AnadirPagina(QStringLiteral("Lista"));
    QWidget *detalle = SSTabHonorarios->AnadirPagina(QStringLiteral("Detalle"));
    ToolbarHonorarios = c.barra(pagina, "ToolbarHonorarios", {9960, 420, 1035, 330}, kBotones,
                                [this](const QString &clave) { ToolbarHonorarios_ButtonClick(clave); },
                                {"ANTERIOR", "SIGUIENTE", "SALIR"});

    Label4 = c.crear<QLabel>(lista, "Label4", 120, 420, 10815, 255, kTituloLista);
    Flex = c.crear<QTableWidget>(lista, "Flex", 120, 660, 10815, 2655);
    Flex->setColumnCount(5);
    for (int col = 0; col < 5; ++col) {
        auto *cabecera = new QTableWidgetItem(QString::fromUtf8(kCabeceras[col]));
        if (col == kColDevengo)
            cabecera->setTextAlignment(Qt::AlignCenter);
        Flex->setHorizontalHeaderItem(col, cabecera);
    }
    Flex->verticalHeader()->hide();
    Flex->horizontalHeader()->setHighlightSections(false);
    Flex->horizontalHeader()->setStretchLastSection(false);
    Flex->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex->setSelectionBehavior(QAbstractItemView::SelectRows);
    Flex->setSelectionMode(QAbstractItemView::SingleSelection);
    // Hidden but still in use: this column's cells carry the fee's counter as user data, and their
    // text is the concept number quoted in the deletion question.
    Flex->setColumnHidden(kColCodigo, true);
    Flex->setColumnHidden(kColSuplido, true);
    QObject::connect(Flex, &QTableWidget::cellDoubleClicked, Flex, [this] { Flex_DblClick(); });

    Label3 = c.titulo(detalle, "Label3", QStringLiteral(" Detalle de honorario"), 120, 420, 10875, 255);
    c.crear<QLabel>(detalle, "lblConcepto", 120, 780, 960, 255, QStringLiteral(" Concepto :"));
    TxtConcepto = c.crear<QLineEdit>(detalle, "TxtConcepto", 1080, 750, 735, 285);
    CmdConcepto = c.crear<QPushButton>(detalle, "CmdConcepto", 1860, 750, 315, 285, QStringLiteral("..."));
    LblCon = c.crear<QLabel>(detalle, "LblCon", 1080, 1140, 9900, 255);
    LblCon->setWordWrap(true);
    LblCon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.crear<QLabel>(detalle, "lblImporte", 120, 1500, 960, 255, QStringLiteral(" Importe :"));
    txtImporte = c.crear<QLineEdit>(detalle, "txtImporte", 1080, 1470, 1335, 285);
    Check5 = c.crear<QCheckBox>(detalle, "Check5", 2640, 1485, 1695, 255, QStringLiteral("Es un suplido"));
    c.crear<QLabel>(detalle, "lblSuplido", 4380, 1500, 4815, 255,
                    QStringLiteral("( El importe no formará parte de la base imponible )"));
    Label15 = c.titulo(detalle, "Label15", QStringLiteral(" Cuantificación"), 120, 1920, 10875, 255);
    ChkUnitario =
        c.crear<QCheckBox>(detalle, "ChkUnitario", 240, 2280, 2295, 255, QStringLiteral("Importe por unidades"));
    Text2 = c.crear<QLineEdit>(detalle, "Text2", 2640, 2265, 1335, 285);
    Command2 = c.crear<QPushButton>(detalle, "Command2", 4020, 2265, 315, 285, QStringLiteral("..."));
    for (QPushButton *b : {CmdConcepto, Command2})
        b->setFocusPolicy(Qt::NoFocus);
    Label16 = c.titulo(detalle, "Label16", QStringLiteral(" Periodicidad"), 120, 2700, 10875, 255);
    FrameDevengo = c.crear<QGroupBox>(detalle, "FrameDevengo", 240, 3000, 9135, 1095, QStringLiteral("Devengo"));
    // Makes the seven options exclusive across both rows and numbers them from 1, as Option_Click
    // and OpcionSeleccionada do, while the array Option counts from 0.
    auto *grupo = new QButtonGroup(FrameDevengo);
    const QStringList &captions = CaptionsDevengo();
    for (int i = 0; i < 7; ++i) {
        // The first six stand 1500 twips apart: the sixth starts at 120 + 5 * 1500 = 7620 and ends
        // at 9075, just inside the frame's 9135. The seventh goes back to 120 on the second row,
        // leaving room for Combo1 at 1620.
        const QByteArray nombre = "Option" + QByteArray::number(i + 1);
        // Two rows: the six periods, then the month option with its list.
        Option[size_t(i)] = c.crear<QRadioButton>(FrameDevengo, nombre.constData(), i < 6 ? 120 + i * 1500 : 120,
                                                  i < 6 ? 300 : 660, 1455, 255, captions[i]);
        grupo->addButton(Option[size_t(i)], i + 1);
    }
    Combo1 = c.crear<QComboBox>(FrameDevengo, "Combo1", 1620, 630, 1815, 315);
    Combo1->hide();

    // Selecting an option, by the user or by the program, runs its handler; so does a click on
    // the option already selected (the month option shows its list again).
    for (int i = 0; i < 7; ++i) {
        QRadioButton *o = Option[size_t(i)];
        // A user's click on an option not yet selected runs the handler twice, through toggled and
        // then clicked, so Option_Click must give the same result when repeated.
        QObject::connect(o, &QRadioButton::toggled, o, [this, i](bool si) {
            if (si)
                Option_Click(i + 1);
        });
        QObject::connect(o, &QRadioButton::clicked, o, [this, i] { Option_Click(i + 1); });
    }
    QObject::connect(Combo1, &QComboBox::currentIndexChanged, Combo1, [this] { Combo1_Click(); });
    QObject::connect(CmdConcepto, &QPushButton::clicked, CmdConcepto, [this] { CmdConcepto_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, Command2, [this] { Command2_Click(); });
    for (QLineEdit *t : {TxtConcepto, txtImporte, Text2})
        QObject::connect(t, &QLineEdit::textChanged, t, [this] { cambio(); });
    for (QCheckBox *c : {Check5, ChkUnitario})
        QObject::connect(c, &QCheckBox::toggled, c, [this] { cambio(); });
    // A switch between options toggles two buttons, one off and one on; only the one turned on
    // counts, so one switch marks the change once.
    QObject::connect(grupo, &QButtonGroup::idToggled, grupo, [this](int, bool si) {
        if (si)
            cambio();
    });
    QObject::connect(Combo1, &QComboBox::currentIndexChanged, Combo1, [this] { cambio(); });
    TxtConcepto->installEventFilter(filtro_.get());

    // Selecting the default period is not an edit by the user, so the mark is held back while the
    // signals run.
    ++rellenando_;
    Option[0]->setChecked(true);
    --rellenando_;
    for (int c = 0; c < 5; ++c)
        anchos_[size_t(c)] = kAnchos[c];
}

QAction *PaginaHonorarios::boton(const QString &clave) const { return BotonDe(ToolbarHonorarios, clave); }

QWidget *PaginaHonorarios::BarraPestana() { return ToolbarHonorarios; }

// The common end of the detail's change signals. rellenando_ is a counter and not a flag, so that
// if one fill runs inside another, marking stays off until the outermost has finished. Code that
// writes to the detail without raising it counts as an edit, as the two pickers do.
void PaginaHonorarios::cambio()
{
    if (rellenando_ == 0)
        ventana_.MarcarCambios();
}

// Looks up the concept's text when the focus leaves the field, not on each keystroke, and keeps
// focoEnConcepto_ for the Return key in Teclas. It returns false so that the field still handles
// its own focus events.
bool PaginaHonorarios::filtrar(QObject *objeto, QEvent *evento)
{
    if (objeto == TxtConcepto) {
        if (evento->type() == QEvent::FocusIn) {
            focoEnConcepto_ = true;
        } else if (evento->type() == QEvent::FocusOut) {
            const double numero = text::val(TxtConcepto->text());
            // Drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2. A number that
            // toInt32 can't turn into a code leaves the description empty.
            const auto codigo = text::toInt32(numero < 0 ? std::ceil(numero) : std::floor(numero));
            LblCon->setText(codigo ? CatalogoConceptos::Texto(*codigo) : QString());
            focoEnConcepto_ = false;
        }
    }
    return false;
}

// ---- loading ---------------------------------------------------------------------------------

void PaginaHonorarios::CargarPestanaHonorarios()
{
    // The fees must be read before the grid is filled, because ActualizarFlexHonorarios works from
    // honorarios_ and reads nothing itself.
    CargarHonorarios();
    DimensionarFlexHonorarios();
    // Another client: the detail holds no fee of the one shown before.
    vaciarDetalle();
    ActualizarFlexHonorarios();
    // Has to follow the emptying of the detail: going back to option 1 there can reset the month
    // option's caption, which this call sets to the current month.
    CargarComboHonorarios();
    mostrarLista();
}

// Replaces the fees in memory and leaves the grid alone. A caller has to refill the grid
// afterwards, or its rows would no longer match the vector that EliminarHonorario checks them
// against.
void PaginaHonorarios::CargarHonorarios() { honorarios_ = HonorariosCliente::Leer(ventana_.IdClienteFicha()); }

// Keeps the width in twips beside the pixel width given to the header, so later sums use the exact
// figure and not one rounded to pixels. The column must be 0 to 4, as the index is not checked.
void PaginaHonorarios::ponerAnchoColumna(int columna, int twips)
{
    anchos_[size_t(columna)] = twips;
    Flex->horizontalHeader()->resizeSection(columna, ui::twipsToPixelsX(twips));
}

void PaginaHonorarios::DimensionarFlexHonorarios()
{
    for (int c = 0; c < 5; ++c)
        ponerAnchoColumna(c, kAnchos[c]);
    // Gives the concept what the other visible columns leave, less 350 twips: a grid of 10815
    // leaves 10815 - 400 - 1000 - 350 = 9065. In a grid too narrow for that the result is negative
    // and the fixed 7150 stays.
    const int concepto = ventana_.Twips()[Flex].Width() - anchos_[kColDevengo] - anchos_[kColImporte] - 350;
    if (concepto >= 0)
        ponerAnchoColumna(kColConcepto, concepto);
}

void PaginaHonorarios::ActualizarFlexHonorarios()
{
    mostrarLista();
    llenarFlex();
}

// Leaves idHonorario_, version_ and the typed values as they are, so a fee open in the detail is
// still saved against the state in which it was first read. With no client on the record there is
// nothing to read.
void PaginaHonorarios::RecargarHonorarios()
{
    if (ventana_.IdClienteFicha() == 0)
        return;
    CargarHonorarios();
    llenarFlex();
}

// Rebuilds the grid whole from honorarios_. Painting is off while the cells are replaced, and the
// wait cursor lasts until the method returns.
void PaginaHonorarios::llenarFlex()
{
    ui::WaitCursor espera;
    const auto celda = [](const QString &texto, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *item = new QTableWidgetItem(texto);
        item->setTextAlignment(alineacion);
        return item;
    };
    Flex->setUpdatesEnabled(false);
    Flex->clearContents();
    if (honorarios_.empty()) {
        Flex->setRowCount(1);
        for (int c = 0; c < 5; ++c) {
            Flex->setItem(0, c, celda(QString()));
            // Enabled but not selectable: the row can be double clicked to start a new fee, yet
            // never looks like a chosen one.
            Flex->item(0, c)->setFlags(Qt::ItemIsEnabled);
        }
        Flex->item(0, kColCodigo)->setData(Qt::UserRole, kSinHonorario);
        DimensionarFlexHonorarios();
        // The toolbar may have no such action, so the result is tested before use; with no fees
        // there is nothing to delete.
        if (QAction *a = boton(QStringLiteral("ELIMINAR")))
            a->setEnabled(false);
        Label4->setText(kTituloLista);
    } else {
        Flex->setRowCount(int(honorarios_.size()));
        int fila = 0;
        for (const HonorarioEnLista &h : honorarios_) {
            auto *codigo = celda(QString::number(h.honorario.idConcepto));
            // The row is known by the fee's counter, not by its concept, which two fees may share.
            codigo->setData(Qt::UserRole, h.honorario.id);
            Flex->setItem(fila, kColCodigo, codigo);
            Flex->setItem(fila, kColConcepto, celda(h.textoConcepto));
            Flex->setItem(fila, kColDevengo, celda(h.honorario.devengo, Qt::AlignCenter));
            Flex->setItem(fila, kColImporte,
                          celda(h.honorario.importe.format(u"#,##0.00"), Qt::AlignRight | Qt::AlignVCenter));
            Flex->setItem(fila, kColSuplido,
                          celda(h.honorario.suplido ? QStringLiteral("Verdadero") : QStringLiteral("Falso")));
            ++fila;
        }
        if (QAction *a = boton(QStringLiteral("ELIMINAR")))
            a->setEnabled(true);
        Label4->setText(kTituloLista + QStringLiteral(" (") + QString::number(honorarios_.size())
                        + QLatin1Char(')'));
    }
    // A refill doesn't keep the earlier position: the first fee becomes the current row. With no
    // fees there is no current row, and honorarioDeFila gives 0.
    if (honorarios_.empty())
        Flex->setCurrentItem(nullptr);
    else
        Flex->setCurrentCell(0, kColConcepto);
    Flex->setUpdatesEnabled(true);
}

void PaginaHonorarios::CargarComboHonorarios()
{
    {
        // Clearing, adding the first month and choosing the current one each change the index.
        // Unblocked, they would run Combo1_Click and mark unsaved changes.
        const QSignalBlocker bloqueo(Combo1);
        Combo1->clear();
        for (int mes = 1; mes <= 12; ++mes)
            Combo1->addItem(NombreMes(mes));
        // Months count from 1 and the list from 0, so March selects index 2.
        Combo1->setCurrentIndex(ui::today().month() - 1);
    }
    // As a pick by the user: the month option's caption shows the month.
    ++rellenando_;
    Combo1_Click();
    --rellenando_;
}

// ---- the detail ------------------------------------------------------------------------------

void PaginaHonorarios::mostrarLista() { SSTabHonorarios->setCurrentIndex(kLista); }

// Returns the detail to the state of a new fee: with the counter at 0 and a fresh version, the
// next save adds a fee and can't write over the one shown before.
void PaginaHonorarios::vaciarDetalle()
{
    ++rellenando_;
    idHonorario_ = 0;
    version_ = HonorariosCliente::Nuevo();
    TxtConcepto->clear();
    txtImporte->clear();
    Text2->clear();
    LblCon->clear();
    // When another option was selected, this also runs Option_Click(1), which hides the month list
    // and restores the month option's caption.
    Option[0]->setChecked(true);
    ChkUnitario->setChecked(false);
    Check5->setChecked(false);
    --rellenando_;
}

void PaginaHonorarios::NuevoHonorario()
{
    SSTabHonorarios->setCurrentIndex(kDetalle);
    vaciarDetalle();
    TxtConcepto->setFocus(Qt::OtherFocusReason);
    // Comes last, so that a fee just started has nothing to save until the user types.
    ventana_.QuitarCambios();
}

void PaginaHonorarios::EditarHonorario()
{
    // Lets go of the previous fee before reading. If the row has no fee or its fee is gone,
    // mostrarHonorario returns early, and the detail must not stay tied to the earlier counter.
    idHonorario_ = 0;
    version_ = HonorariosCliente::Nuevo();
    SSTabHonorarios->setCurrentIndex(kDetalle);
    LeerCamposHonorarios();
}

// Gives 0 both when no row is current and for the empty row, so callers need a single test for "no
// fee".
qint64 PaginaHonorarios::honorarioDeFila() const
{
    const int fila = Flex->currentRow();
    const QTableWidgetItem *item = fila >= 0 ? Flex->item(fila, kColCodigo) : nullptr;
    return item ? item->data(Qt::UserRole).toLongLong() : kSinHonorario;
}

void PaginaHonorarios::LeerCamposHonorarios() { mostrarHonorario(honorarioDeFila()); }

void PaginaHonorarios::mostrarHonorario(qint64 id)
{
    if (id == kSinHonorario)
        return;
    // The version is read before the fee on purpose. A change stored between the two reads then
    // leaves an older version here, which the save can detect; in the reverse order old values
    // would pass as current.
    VersionFila version = HonorariosCliente::Version(id);
    const auto h = HonorariosCliente::LeerHonorario(id);
    if (!h)
        return;
    ++rellenando_;
    idHonorario_ = h->id;
    version_ = std::move(version);
    TxtConcepto->setText(QString::number(h->idConcepto));
    LblCon->setText(CatalogoConceptos::Texto(h->idConcepto));
    txtImporte->setText(importeDelDetalle(h->importe));
    Check5->setChecked(h->suplido);
    const OpcionDevengo o = OpcionDeDevengo(h->devengo);
    // Options run from 1 to 7 and the array from 0. If this selects option 7, its handler shows
    // the month list, which is why the list is hidden again below once the caption names the
    // month.
    Option[size_t(o.opcion - 1)]->setChecked(true);
    if (o.opcion == 7) {
        Option[6]->setText(NombreMes(o.mes));
        Combo1->hide();
    }
    // No separate flag is read for pricing by units: a key that isn't blank means the fee has it,
    // and the box is ticked from that.
    if (!h->clave.trimmed().isEmpty()) {
        ChkUnitario->setChecked(true);
        Text2->setText(h->clave);
    } else {
        Text2->clear();
        ChkUnitario->setChecked(false);
    }
    --rellenando_;
    // Moving the focus out of TxtConcepto may look up its text again, which changes only a label.
    // The mark is cleared after that, as the last step.
    txtImporte->setFocus(Qt::OtherFocusReason);
    ventana_.QuitarCambios();
}

// An empty code leaves the detail untouched. A chosen one is written as a plain number, so "0012"
// becomes "12", and counts as an edit because rellenando_ is not raised. The description is set
// here because the button takes no focus, so no loss of focus would look it up.
void PaginaHonorarios::CmdConcepto_Click()
{
    QString codigo, texto;
    SeleccionarConcepto(codigo, texto);
    if (codigo.isEmpty())
        return;
    TxtConcepto->setText(QString::number(qint64(text::val(codigo))));
    LblCon->setText(texto);
}

// Fills in the key without ticking ChkUnitario; while that box is off, GrabarHonorario empties the
// key again.
void PaginaHonorarios::Command2_Click()
{
    QString clave, descripcion;
    SeleccionarClave(clave, descripcion);
    if (!clave.isEmpty())
        Text2->setText(clave);
}

// The group allows one checked option at most, so the first found is the answer; 0 means none.
int PaginaHonorarios::OpcionSeleccionada() const
{
    for (int i = 0; i < 7; ++i)
        if (Option[size_t(i)]->isChecked())
            return i + 1;
    return 0;
}

// The month chosen lives in the caption of option 7, which the save reads. Any other option puts
// the neutral caption back, so that a month picked earlier doesn't linger there.
void PaginaHonorarios::Option_Click(int opcion)
{
    if (opcion == 7) {
        Combo1->show();
        return;
    }
    Combo1->hide();
    Option[6]->setText(kEnUnMes);
}

// An index of -1, from a list with nothing chosen, must not blank the caption that the save
// depends on.
void PaginaHonorarios::Combo1_Click()
{
    if (Combo1->currentIndex() >= 0)
        Option[6]->setText(Combo1->currentText());
}

void PaginaHonorarios::GrabarDevengosHonorarios()
{
    // The namespace is spelled out because this method hides the free function of the same name.
    // The previous code goes in as the third argument and is replaced by the result.
    pendiente_ = billing::GrabarDevengosHonorarios(OpcionSeleccionada(), Option[6]->text(), pendiente_);
    if (!Option[6]->isChecked()) {
        Option[6]->setText(kEnUnMes);
        Combo1->hide();
    }
}

// Gathers the detail, checks it and writes it. An entry that can't be read leaves the method with
// the detail, the tab and the unsaved mark as they were. A conflict with a stored change also
// stops short of the reload; the other outcomes read the fees again and return to the list.
void PaginaHonorarios::GrabarHonorario()
{
    EntradaHonorario e;
    e.id = idHonorario_;
    e.idCliente = ventana_.IdClienteFicha();
    e.concepto = TxtConcepto->text();
    e.importe = txtImporte->text();
    e.suplido = Check5->isChecked();
    e.unitario = ChkUnitario->isChecked();
    e.clave = Text2->text();
    // "En el mes de" with no month named stores nothing.
    const bool sinMes = Option[6]->isChecked() && MesDeCaption(Option[6]->text()) == 0;
    // Without a month pendiente_ still holds an earlier code, so it is not copied: e.devengo keeps
    // its initial value, and this fee doesn't inherit the accrual of another.
    if (!sinMes) {
        GrabarDevengosHonorarios();
        e.devengo = pendiente_;
    }
    const DetalleLeido leido = LeerDetalleHonorario(e);
    if (!leido.honorario) {
        ui::MsgBox(leido.error, ui::vbInformation, {}, ventana_.Ventana());
        return;
    }
    if (!e.unitario) {
        // Emptying the key of a fee not priced by units is the program's tidying, not an edit, so
        // it is not marked.
        ++rellenando_;
        Text2->clear();
        --rellenando_;
    }
    switch (HonorariosCliente::Grabar(*leido.honorario, version_)) {
    case EstadoGrabacion::Grabada:
        // The counter is taken from version_ after the save, so a new fee stops being 0 and saving
        // again writes that same fee instead of adding a second one.
        idHonorario_ = version_.Clave().toInteger();
        break;
    case EstadoGrabacion::Eliminada:
        // Deleted meanwhile: nothing is written, and the detail holds no fee any more.
        ui::MsgBox(QStringLiteral("El honorario ya no existe: no se ha grabado."), ui::vbInformation, {},
                   ventana_.Ventana());
        idHonorario_ = 0;
        version_ = HonorariosCliente::Nuevo();
        break;
    case EstadoGrabacion::Cambiada:
        // Nothing written: the detail keeps what was typed, unless the stored fee is read again.
        if (PreguntarReleerRegistro(ventana_.Ventana()))
            mostrarHonorario(idHonorario_);
        // Skips the reload and the clearing of the mark. If the user declined the new reading,
        // idHonorario_ and version_ are unchanged and the typed values still count as unsaved.
        return;
    }
    CargarHonorarios();
    ActualizarFlexHonorarios();
    mostrarLista();
    ventana_.QuitarCambios();
}

// Deletes the fee of the current row once the user agrees. The row's counter is first looked for
// in honorarios_, so the empty row's 0 never reaches the question. The list is read again even
// when the answer is no, which also brings in changes stored by others.
void PaginaHonorarios::EliminarHonorario()
{
    if (!honorarios_.empty()) {
        const qint64 id = honorarioDeFila();
        const bool existe = std::any_of(honorarios_.begin(), honorarios_.end(),
                                        [id](const HonorarioEnLista &h) { return h.honorario.id == id; });
        const int fila = Flex->currentRow();
        if (existe && fila >= 0) {
            const QString pregunta = QStringLiteral("Esta seguro de eliminar el concepto ")
                + Flex->item(fila, kColCodigo)->text() + QLatin1Char(' ') + Flex->item(fila, kColConcepto)->text()
                + QStringLiteral(" ?");
            if (ui::MsgBox(pregunta, ui::vbYesNo | ui::vbInformation, QStringLiteral("ZVK Brenovia"),
                           ventana_.Ventana())
                == ui::vbYes) {
                HonorariosCliente::Eliminar(id);
                // The detail may still hold the deleted fee; kept there, its counter would make a
                // later save aim at a fee that is gone.
                if (id == idHonorario_)
                    vaciarDetalle();
            }
        }
    }
    CargarHonorarios();
    ActualizarFlexHonorarios();
}

// Compares the key in capitals, so its case doesn't matter. Keys other than these three fall
// through without effect.
void PaginaHonorarios::ToolbarHonorarios_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    if (k == QLatin1String("NUEVO"))
        NuevoHonorario();
    else if (k == QLatin1String("ELIMINAR"))
        EliminarHonorario();
    else if (k == QLatin1String("GRABAR"))
        GrabarHonorario();
}

void PaginaHonorarios::Flex_DblClick()
{
    if (honorarioDeFila() != kSinHonorario)
        EditarHonorario();
    else
        NuevoHonorario();
}

// Changes only the inner tab; the fee held by the detail and the list already read stay as they
// are.
void PaginaHonorarios::Restablecer() { mostrarLista(); }

// Pairs keys with handlers that return true when they have used the key and false when they leave
// it. The tab is checked at each press, not when the table is built. The handlers keep a pointer
// to the page, so the table must not be used after the page is gone.
std::vector<FilaTecla> PaginaHonorarios::Teclas()
{
    const auto enLista = [this] { return SSTabHonorarios->currentIndex() == kLista; };
    const auto enDetalle = [this] { return SSTabHonorarios->currentIndex() == kDetalle; };
    const auto eliminar = [this, enLista] {
        // On the detail the key is not claimed, as Delete, minus, Insert and plus may belong to
        // the field being typed in.
        if (!enLista())
            return false;
        EliminarHonorario();
        return true;
    };
    const auto nuevo = [this, enLista] {
        if (!enLista())
            return false;
        NuevoHonorario();
        return true;
    };
    return {
        {ui::vbKeyReturn,
         [this, enLista, enDetalle] {
             if (enLista()) {
                 EditarHonorario();
                 return true;
             }
             if (enDetalle() && focoEnConcepto_) {
                 // Return acts here like Tab: the concept loses the focus, which makes filtrar
                 // look up its description.
                 txtImporte->setFocus(Qt::OtherFocusReason);
                 return true;
             }
             return false;
         }},
        {ui::vbKeyEscape,
         [this, enLista] {
             if (enLista()) {
                 ventana_.CerrarFicha();
             } else {
                 // Leaving the detail drops the unsaved mark without saving. The typed values stay
                 // in the controls until a fee is opened or a new one started.
                 mostrarLista();
                 ventana_.QuitarCambios();
             }
             return true;
         }},
        {ui::vbKeyDelete, eliminar},
        {ui::vbKeySubtract, eliminar},
        {ui::vbKeyInsert, nuevo},
        {ui::vbKeyAdd, nuevo},
        {ui::vbKeyF9,
         [this, enDetalle] {
             if (!enDetalle())
                 return false;
             GrabarHonorario();
             return true;
         }},
    };
}

// Fits the page to the window from the outside in: the tab control first, then the grid measured
// from it, then the labels measured from the grid or from Label3. Changing the order would size a
// control from its neighbour's old width.
void PaginaHonorarios::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    // A window made very small can give negative sizes; these are skipped and the control keeps
    // its last valid one.
    const auto ancho = [&g](QWidget *w, int v) {
        if (v >= 0)
            g[w].setWidth(v);
    };
    const auto alto = [&g](QWidget *w, int v) {
        if (v >= 0)
            g[w].setHeight(v);
    };
    ancho(SSTabHonorarios, m.TW - 120);
    alto(SSTabHonorarios, m.TH - 480);
    const CajaTwips &tab = g[SSTabHonorarios];
    ancho(Flex, tab.Width() - 120);
    // With the tab 7215 high and the grid at 660, the grid gets 7215 - 660 - 500 = 6055.
    alto(Flex, tab.Height() - g[Flex].Top() - 500);
    // Keeps the toolbar 120 twips from the tab's right edge: 12495 - 1035 - 120 = 11340.
    const int izquierdaBarra = tab.Width() - g[ToolbarHonorarios].Width() - 120;
    if (izquierdaBarra >= 0)
        g[ToolbarHonorarios].setLeft(izquierdaBarra);
    ancho(Label4, g[Flex].Width());
    ancho(Label3, tab.Width() - 2 * g[Label4].Left());
    // Ends the description where the heading ends: with Label3 at 120 and 12255 wide, and LblCon
    // at 1080, the width is 120 + 12255 - 1080 = 11295.
    ancho(LblCon, g[Label3].Left() + g[Label3].Width() - g[LblCon].Left());
    ancho(Label15, g[Label3].Width());
    ancho(Label16, g[Label3].Width());
    // The same sum as in DimensionarFlexHonorarios, repeated because the grid's width has just
    // changed; without it the concept column would not follow the window.
    const int concepto = g[Flex].Width() - anchos_[kColDevengo] - anchos_[kColImporte] - 350;
    if (concepto >= 0)
        ponerAnchoColumna(kColConcepto, concepto);
}

} // namespace billing
