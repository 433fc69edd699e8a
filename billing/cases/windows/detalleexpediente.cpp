/*
 * Shows one case file with its tree of tasks and its settlement, and stores what the user changes.
 * A load reads version, record, tasks and settlement in that order and ends by clearing the
 * unsaved mark, which the host's list controller keeps. A save stores the open task or else the
 * case file, then reads everything back and refills the list. Ticking a task stores the marks at
 * once, apart from that save. id_ is 0 until the case file is stored, version_ is what a save is
 * checked against, and rellenando_ silences the tree's signal while code changes it.
 */
#include "billing/cases/windows/detalleexpediente.h"

#include "billing/cases/tareas.h"
#include "billing/cases/windows/detalletarea.h"
#include "billing/cases/windows/frm_aportaciones.h"
#include "billing/widgets/partesregistro.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/controladorregistros.h"
#include "control/windows/velnod.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

namespace billing {

namespace {

using velnod::dtChar;
using velnod::dtFecha;
using velnod::dtSingle;

// The case-file fields (in fraLista); field 9 only where the variant has the warning date.
const DefinicionCampo kCampos[] = {
    {0, " Código", dtChar, 15, 0, 120, 300, 2055, 435, 0},
    {1, " Descripción", dtChar, 50, 0, 2280, 300, 9295, 435, 0},
    {2, " Inicio", dtFecha, 6, 0, 120, 840, 1455, 435, 0},
    {3, " Finalización", dtFecha, 6, 0, 2040, 840, 1455, 435, 0},
    {9, " Fecha tope aviso", dtFecha, 6, 0, 3960, 840, 1755, 435, 0},
    {4, " Provisiones de fondos", dtSingle, 9, 2, 120, 1380, 2055, 435, 0},
};

// Toolbar3.
const BotonBarra kToolbar3[] = {
    {"AÑADIR", "Nueva tarea", QStyle::SP_FileIcon},
    {"MODIFICAR", "Modificar tarea", QStyle::SP_FileDialogDetailedView},
    {"ELIMINAR", "Eliminar tarea", QStyle::SP_TrashIcon},
};

const QString kPadre = QStringLiteral("PADRE");
constexpr int kClave = Qt::UserRole;    // the node's key ("PADRE", "ID:<Id>")
constexpr int kEtiqueta = Qt::UserRole + 1; // its tag (the case file's or the task's Id)

QTreeWidget *arbol(QWidget *padre, const char *nombre)
{
    auto *t = new QTreeWidget(padre);
    t->setObjectName(QString::fromUtf8(nombre));
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    return t;
}

// The node comes without a parent: the caller has to add it to a tree or to another node, which
// then owns it.
QTreeWidgetItem *nodo(const QString &clave, const QString &texto, qint64 etiqueta)
{
    auto *n = new QTreeWidgetItem(QStringList{texto});
    n->setData(0, kClave, clave);
    n->setData(0, kEtiqueta, etiqueta);
    return n;
}

void negrita(QTreeWidgetItem *n)
{
    QFont f = n->font(0);
    f.setBold(true);
    n->setFont(0, f);
}

void noExiste(QWidget *padre)
{
    ui::MsgBox(QStringLiteral("El registro seleccionado no existe"), ui::vbInformation, QStringLiteral(" Aviso"), padre);
}

} // namespace

DetalleExpediente::DetalleExpediente(VentanaExpedientes ventana, AnfitrionExpedientes &anfitrion, QWidget *pagina,
                                     const Colocar &colocar)
    : QObject(pagina), variante_(VarianteDe(ventana)), anfitrion_(anfitrion)
{
    fraLista = new QFrame(pagina);
    fraLista->setObjectName(QStringLiteral("fraLista"));
    fraLista->setFrameShape(QFrame::StyledPanel);
    colocar(fraLista, 120, 60, AnchoDiseno, 2760);
    Label1_15 = ui::titleLabel(QStringLiteral(" Datos del expediente"), fraLista);
    Label1_15->setObjectName(QStringLiteral("Label1_15"));
    colocar(Label1_15, 0, 0, AnchoDiseno, 255);
    Label12 = new QLabel(fraLista);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colocar(Label12, 9120, 30, 2655, 195);
    Label12->setVisible(variante_.rotuloExpediente);

    for (const DefinicionCampo &d : kCampos) {
        // Without the warning date, slot 9 of Velnod1Ex stays empty, so code that reaches for that
        // field has to test it first.
        if (d.indice == 9 && !variante_.fechaTope)
            continue;
        velnod::Velnod *v = CrearCampo(fraLista, "Velnod1Ex", d, colocar);
        Velnod1Ex[size_t(d.indice)] = v;
        const int i = d.indice;
        // Loads and Vaciar end with MarcarModificado(false), so a Change raised while they fill
        // the fields leaves no mark behind.
        connect(v, &velnod::Velnod::Change, this, [this] { MarcarModificado(true); });
        connect(v, &velnod::Velnod::GotFocus, this, [this, i] { Velnod1Ex_GotFocus(i); });
    }
    // The provision of funds is the sum of the payments on account: shown, never typed.
    Velnod1Ex[4]->setEnabled(false);
    // The list {2, 3, 9} gives three buttons and {2, 3, -1} gives two: the -1 is skipped before it
    // can index Velnod1Ex.
    for (int i : variante_.camposCalendario) {
        if (i < 0 || !Velnod1Ex[size_t(i)])
            continue;
        const QRect caja = ui::boxInTwips(Velnod1Ex[size_t(i)]);
        auto *b = new QPushButton(QStringLiteral("..."), fraLista);
        b->setObjectName(QStringLiteral("cmnCaledar_%1").arg(i));
        b->setAutoDefault(false);
        colocar(b, caja.right() + 45, caja.top() + 180, 255, 255);
        connect(b, &QPushButton::clicked, this, [this, i] { cmnCaledar_Click(i); });
        cmnCaledar[i] = b;
    }
    cmdAportaciones = new QPushButton(QStringLiteral("..."), fraLista);
    cmdAportaciones->setObjectName(QStringLiteral("cmdAportaciones"));
    cmdAportaciones->setAutoDefault(false);
    colocar(cmdAportaciones, 2220, 1560, 255, 255);
    connect(cmdAportaciones, &QPushButton::clicked, this,
            [this] { EjecutarEnVentana(anfitrion_.Ventana(), [this] { cmdAportaciones_Click(); }); });
    tv_importes = arbol(fraLista, "tv_importes");
    colocar(tv_importes, 2580, 1380, 9295, 1320);

    Toolbar3 = CrearBarra(pagina, "Toolbar3", kToolbar3);
    Toolbar3->setMovable(false);
    colocar(Toolbar3, 120, 2880, AnchoBarra(Toolbar3, 1395), 330);
    AlPulsar(Toolbar3, this, [this](const QString &clave) {
        EjecutarEnVentana(anfitrion_.Ventana(), [&] { Toolbar3_ButtonClick(clave); });
    });
    TreeView1 = arbol(pagina, "TreeView1");
    colocar(TreeView1, 120, 3240, AnchoDiseno, 1935);
    // itemChanged fires for changes made by code as well as by the user; rellenando_ keeps those
    // made by code from storing the marks again.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int) {
        if (!rellenando_)
            EjecutarEnVentana(anfitrion_.Ventana(), [this] { MarcarTareasAcabadas(); });
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { EjecutarEnVentana(anfitrion_.Ventana(), [this] { TreeView1_Click(); }); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            [this] { EjecutarEnVentana(anfitrion_.Ventana(), [this] { abrirTarea(); }); });
    // Key presses reach the tree itself but mouse presses reach its viewport, so the filter has to
    // sit on both.
    TreeView1->installEventFilter(this);
    TreeView1->viewport()->installEventFilter(this);

    // DetalleTarea receives *this while this constructor is still running: the case-file fields
    // and both trees exist by now, MW1 does not.
    tarea_ = new DetalleTarea(*this, pagina, colocar);

    MW1 = new QCalendarWidget(pagina);
    MW1->setObjectName(QStringLiteral("MW1"));
    colocar(MW1, 120, 1080, 3600, 2400);
    MW1->hide();
    connect(MW1, &QCalendarWidget::clicked, this, &DetalleExpediente::MW1_DateClick);
    MW1->installEventFilter(this);
    // The focus may sit in one of the calendar's inner widgets, whose FocusOut does not reach MW1,
    // so these get the filter too.
    for (QWidget *w : MW1->findChildren<QWidget *>())
        w->installEventFilter(this);
}

DetalleExpediente::~DetalleExpediente() = default;

// The filter only watches: it ends in the base class, which returns false, so the widget still
// handles the event itself.
bool DetalleExpediente::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == TreeView1->viewport() && evento->type() == QEvent::MouseButtonPress) {
        // Remembers the count of stored marks at the press, for TreeView1_Click to compare. With 7
        // at the press, toggling a box raises marcas_ to 8 before the click arrives, and the click
        // does nothing more; a click on the text leaves it at 7, and the click stores the marks.
        marcasAlPulsar_ = marcas_;
    } else if (objeto == TreeView1 && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            EjecutarEnVentana(anfitrion_.Ventana(), [this] { abrirTarea(); }); // the key goes on
    } else if (evento->type() == QEvent::FocusOut && MW1->isVisible()) {
        // MW1_LostFocus: the calendar hides when the focus leaves it.
        QWidget *ahora = QApplication::focusWidget();
        // By now focusWidget() is the widget gaining the focus. Moving between the calendar's own
        // parts keeps it open; no focus widget at all hides it.
        if (!ahora || (ahora != MW1 && !MW1->isAncestorOf(ahora)))
            MW1->hide();
    }
    return QObject::eventFilter(objeto, evento);
}

// The mark is asked of the controller each time; there is no copy here that could differ from what
// its save commands show.
bool DetalleExpediente::ExpedienteModificado() const { return anfitrion_.Controlador().Grabar(); }

void DetalleExpediente::MarcarModificado(bool si)
{
    if (si)
        anfitrion_.Controlador().CampoCambiado();
    else
        anfitrion_.Controlador().HabilitarGrabar(false);
}

// Changes id_ and IdExpedienteActual together, so assign the id through here; 0 stands for a case
// file not stored yet.
void DetalleExpediente::ponerId(qint32 id)
{
    id_ = id;
    IdExpedienteActual = id;
}

void DetalleExpediente::rotulo(const QString &texto)
{
    if (variante_.rotuloExpediente)
        Label12->setText(texto);
}

void DetalleExpediente::mostrarCampos(bool conCliente)
{
    for (int i : {2, 3, 4})
        Velnod1Ex[size_t(i)]->setVisible(conCliente);
    // The index is looked up with count first, because operator[] would add an empty button for
    // one that is missing.
    for (int i : {2, 3})
        if (cmnCaledar.count(i))
            cmnCaledar[i]->setVisible(conCliente);
    cmdAportaciones->setVisible(conCliente);
}

// Prepares the detail for a new case file: id 0 and the version of a new record go together, and
// the unsaved mark is cleared last, after the fields are filled.
void DetalleExpediente::Vaciar()
{
    tarea_->Cerrar();
    ponerId(0);
    version_ = Expedientes::Nuevo();
    TreeView1->clear();
    tv_importes->clear();
    rotulo(QStringLiteral("Expediente sin determinar"));
    for (velnod::Velnod *v : Velnod1Ex)
        if (v)
            PonerValor(v, QStringLiteral(" "));
    PonerValor(Velnod1Ex[4], QStringLiteral("0"));
    mostrarCampos(Cliente() != 0);
    MarcarModificado(false);
}

// The id is set before the load, which works from id_. False means the record is gone; the user
// has been told by then, and id_ keeps the id asked for.
bool DetalleExpediente::Mostrar(qint32 id)
{
    tarea_->Cerrar();
    ponerId(id);
    return ActualizarListaeXPE();
}

bool DetalleExpediente::ActualizarListaeXPE()
{
    // The version is read before the record. If another workstation writes between the two reads,
    // version_ is the older one and a later save finds the change instead of overwriting it.
    version_ = Expedientes::Version(id_);
    const std::optional<Expediente> e = Expedientes::Leer(id_);
    if (!e) {
        noExiste(anfitrion_.Ventana());
        return false;
    }
    PonerValor(Velnod1Ex[0], e->codigo);
    PonerValor(Velnod1Ex[1], e->descripcion);
    rotulo(QStringLiteral("Expediente ") + Expedientes::Nombre(*e));
    const bool conCliente = Cliente() != 0;
    mostrarCampos(conCliente);
    if (conCliente) {
        PonerValor(Velnod1Ex[2], ValorFecha(e->fechaInicio));
        PonerValor(Velnod1Ex[3], ValorFecha(e->fechaFin));
        if (Velnod1Ex[9])
            PonerValor(Velnod1Ex[9], ValorFecha(e->fechaTope));
    }
    // The order counts: the tree takes its top text from field 1, filled above, and
    // MostrarLiquidacion asks the finished tree whether it has boxes and then walks its tasks.
    llenarArbol(*e);
    MostrarLiquidacion(LiquidacionExpediente::Calcular(id_, Cliente()));
    MarcarModificado(false);
    return true;
}

// Reads the case file again over whatever the fields hold, so edits worth keeping must be stored
// before. If it is gone, the detail is dropped and the list filled afresh.
void DetalleExpediente::Refrescar()
{
    if (ActualizarListaeXPE())
        return;
    ControladorRegistros &c = anfitrion_.Controlador();
    tarea_->Cerrar();
    c.Descartar();
    c.LlenarLista();
}

void DetalleExpediente::llenarArbol(const Expediente &e)
{
    rellenando_ = true;
    TreeView1->clear();
    // A node gets a box just by having a check state set, so without a client none is set, and
    // ConMarcas later reads that from the tree.
    const bool marcas = Cliente() != 0;
    QTreeWidgetItem *padre = nodo(kPadre, text::trim(ValorCampo(Velnod1Ex[1])), e.id);
    negrita(padre);
    if (marcas)
        padre->setCheckState(0, e.swAcabado ? Qt::Checked : Qt::Unchecked);
    TreeView1->addTopLevelItem(padre);
    for (const billing::Tarea &t : Tareas::DeExpediente(qint32(e.id))) {
        QTreeWidgetItem *n = nodo(QStringLiteral("ID:") + QString::number(t.id), Tareas::TextoNodo(t), t.id);
        if (marcas)
            n->setCheckState(0, t.swAcabado ? Qt::Checked : Qt::Unchecked);
        padre->addChild(n);
    }
    padre->setExpanded(true);
    rellenando_ = false;
}

void DetalleExpediente::MostrarLiquidacion(const LiquidacionExpediente &l)
{
    tv_importes->clear();
    QTreeWidgetItem *padre = nodo(kPadre, QStringLiteral("Liquidaciones"), 0);
    negrita(padre);
    tv_importes->addTopLevelItem(padre);
    const auto hijo = [padre](const char *clave, const QString &texto) {
        QTreeWidgetItem *n = nodo(QString::fromUtf8(clave), texto, 0);
        padre->addChild(n);
        return n;
    };
    if (ConMarcas() && l.saldo) {
        QTreeWidgetItem *saldo = hijo("INGRESOS", QStringLiteral("Saldo de entregas a cuenta: ")
                                                      + LiquidacionExpediente::Cantidad(*l.saldo));
        // A balance of exactly zero is green; red is for negative ones.
        saldo->setBackground(0, *l.saldo >= db::Money(0) ? QColor(0, 255, 0) : QColor(255, 0, 0));
        // SumarImportesExpediente: the payments in the provision of funds, shown, not typed.
        PonerValor(Velnod1Ex[4], l.aportado.toDouble());
        Velnod1Ex[4]->setVisible(true);
        Velnod1Ex[4]->setEnabled(false);
    }
    hijo("INGRESOSRECOMENDADOS",
         QStringLiteral("Provisión de fondos recomendada en expediente: ") + LiquidacionExpediente::Cantidad(l.ingresos));
    hijo("IMPORTE", QStringLiteral("Importe de expediente: ") + LiquidacionExpediente::Cantidad(l.importe));
    hijo("GASTOS", QStringLiteral("Gastos en tramitaciones: ") + LiquidacionExpediente::Cantidad(l.gastos));
    padre->setExpanded(true);
    // Showing the settlement therefore also stores the marks and works out the finished box again;
    // in a tree without boxes the call returns at once.
    MarcarTareasAcabadas();
}

// A check state that was not set comes back as an invalid QVariant, so the top node itself tells
// whether the tree has boxes. An empty tree gives false.
bool DetalleExpediente::ConMarcas() const
{
    const QTreeWidgetItem *padre = TreeView1->topLevelItem(0);
    return padre && padre->data(0, Qt::CheckStateRole).isValid();
}

bool DetalleExpediente::ExpedienteAcabado() const
{
    const QTreeWidgetItem *padre = TreeView1->topLevelItem(0);
    return ConMarcas() && padre->checkState(0) == Qt::Checked;
}

// Stores the boxes as they stand and sets the top box from the result, so that box can't be set by
// hand: with two tasks and one ticked, ticking the top box brings back false and it is unticked
// again. With no tasks it stays unticked.
void DetalleExpediente::MarcarTareasAcabadas()
{
    QTreeWidgetItem *padre = TreeView1->topLevelItem(0);
    if (!padre || !ConMarcas())
        return;
    ++marcas_;
    std::vector<std::pair<qint64, bool>> marcas;
    for (int i = 0; i < padre->childCount(); ++i)
        marcas.emplace_back(padre->child(i)->data(0, kEtiqueta).toLongLong(),
                            padre->child(i)->checkState(0) == Qt::Checked);
    // The id comes from the top node, not from id_, so the marks go to the case file whose tasks
    // the tree shows.
    const bool acabado = Tareas::MarcarAcabadas(qint32(padre->data(0, kEtiqueta).toLongLong()), marcas);
    // Setting the top box fires itemChanged, which would run this method a second time without the
    // guard.
    rellenando_ = true;
    padre->setCheckState(0, acabado ? Qt::Checked : Qt::Unchecked);
    rellenando_ = false;
}

void DetalleExpediente::TreeView1_Click()
{
    // A click that toggled a box has stored the marks already (itemChanged).
    if (marcas_ == marcasAlPulsar_ && TreeView1->currentItem())
        MarcarTareasAcabadas();
}

// Gives 0 both for no selection and for the case file's own node, so callers need one test to know
// that no task is chosen.
qint64 DetalleExpediente::TareaSeleccionada() const
{
    const QTreeWidgetItem *n = TreeView1->currentItem();
    if (!n || n->data(0, kClave).toString() == kPadre)
        return 0;
    return n->data(0, kEtiqueta).toLongLong();
}

void DetalleExpediente::abrirTarea()
{
    if (TareaSeleccionada() > 0)
        Toolbar3_ButtonClick(QStringLiteral("MODIFICAR"));
}

void DetalleExpediente::Toolbar3_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    if (k == QLatin1String("ELIMINAR")) {
        tarea_->EliminarTarea();
        return;
    }
    // Ñ takes two bytes in UTF-8, which QLatin1String would read as two characters; hence
    // QStringLiteral for this key alone.
    if (k != QStringLiteral("AÑADIR") && k != QLatin1String("MODIFICAR"))
        return;
    // The selection is read before the save below, because saving rebuilds the tree and the
    // selected node is gone afterwards.
    const qint64 id = TareaSeleccionada();
    if (k == QLatin1String("MODIFICAR") && id == 0)
        return;
    // What the detail holds unsaved is saved first, without asking.
    if (ExpedienteModificado() && !GrabarExpedienteOTarea())
        return;
    MarcarModificado(false);
    if (k == QLatin1String("MODIFICAR")) {
        tarea_->CargarTarea(id);
    } else {
        tarea_->NuevaTarea();
    }
}

CamposExpediente DetalleExpediente::campos() const
{
    const auto fecha = [this](int i) -> CampoFecha {
        // A date travels both as the text shown and as the field's value; a field the window lacks
        // gives an empty CampoFecha.
        const velnod::Velnod *v = Velnod1Ex[size_t(i)];
        return v ? CampoFecha{v->visualText(), v->value().toString()} : CampoFecha{};
    };
    return {Velnod1Ex[0]->value().toString(), Velnod1Ex[1]->value().toString(), fecha(2), fecha(3), fecha(9)};
}

// Stores the case-file fields alone, without refreshing. After Cambiada the user may have the
// record read again, which replaces what was typed, but the result returned is still Cambiada, so
// callers must not go on as if it had been stored.
Expedientes::Guardado DetalleExpediente::GrabarExpeExpediente()
{
    if (id_ == 0)
        version_ = Expedientes::Nuevo();
    const Expedientes::Guardado g = Expedientes::Guardar(variante_, version_, Cliente(), campos());
    if (g.estado == EstadoGrabacion::Cambiada) {
        if (PreguntarReleerRegistro(anfitrion_.Ventana()))
            ActualizarListaeXPE();
        return g;
    }
    // A result without a record leaves id_ and the caption as they were; otherwise a new case file
    // gets its id here.
    if (!g.expediente)
        return g;
    ponerId(qint32(g.expediente->id));
    rotulo(QStringLiteral("Expediente ") + Expedientes::Nombre(*g.expediente));
    return g;
}

// Stores one of two things: the task when its detail is open, otherwise the case file. It returns
// the case file's id, or nullopt when the save did not go through, and callers then give up what
// they were about to do.
std::optional<QVariant> DetalleExpediente::GrabarExpedienteOTarea()
{
    ControladorRegistros &c = anfitrion_.Controlador();
    if (tarea_->Visible()) {
        if (!tarea_->GrabarExpeTarea())
            return std::nullopt;
        tarea_->Cerrar();
    } else if (const Expedientes::Guardado g = GrabarExpeExpediente(); g.estado == EstadoGrabacion::Cambiada) {
        return std::nullopt;
    } else if (g.estado == EstadoGrabacion::Eliminada) {
        // Deleted meanwhile (another workstation): nothing written, back to a fresh list.
        noExiste(anfitrion_.Ventana());
        c.Descartar();
        c.LlenarLista();
        return std::nullopt;
    }
    MarcarModificado(false);
    // Reading back also renews version_, so the next save is checked against the record as it now
    // stands.
    Refrescar();
    c.LlenarLista();
    c.ModoNuevo = false;
    return QVariant(id_);
}

void DetalleExpediente::Descartar()
{
    tarea_->Cerrar();
    MW1->hide();
}

void DetalleExpediente::cmdAportaciones_Click()
{
    // Payments belong to a stored case file: a new one is saved first.
    if (id_ == 0 && !GrabarExpedienteOTarea())
        return;
    IdClienteActual = Cliente();
    // id_ is read after the save above, so a case file that was new opens the dialog with the id
    // it has just been given.
    frm_aportaciones ventana(Cliente(), id_, anfitrion_.Ventana());
    ventana.exec();
    // A case file changed elsewhere keeps what was typed (or was read again); one gone is
    // told by the refresh.
    if (ExpedienteModificado() && GrabarExpeExpediente().estado == EstadoGrabacion::Cambiada)
        return;
    // Brings the payments into the balance and field 4. It overwrites the fields, which is why
    // pending edits are stored just before.
    Refrescar();
}

void DetalleExpediente::cmnCaledar_Click(int indice)
{
    MW1->setSelectedDate(ui::today());
    MW1->show();
    MW1->raise();
    // The calendar needs the focus: it is hidden by a FocusOut, which it would not get if the
    // focus had stayed elsewhere.
    MW1->setFocus();
    // One calendar serves all the date fields; this index tells MW1_DateClick which of them
    // receives the day.
    CampoFechaCalendario = indice;
}

void DetalleExpediente::MW1_DateClick(const QDate &fecha)
{
    if (velnod::Velnod *v = Velnod1Ex[size_t(CampoFechaCalendario)])
        PonerValor(v, ValorFecha(fecha));
    MW1->hide();
}

void DetalleExpediente::Velnod1Ex_GotFocus(int indice)
{
    PonerCursor(Velnod1Ex[size_t(indice)], variante_.cursorExpediente);
}

} // namespace billing
