/*
 * Runs the dialog that lists the payments on account of one case file and lets the user add,
 * change and delete them. The list normally covers the three entry fields; making it shorter
 * uncovers them, and PanelVisible reads the state back from its height. Opening a payment fills
 * the fields and version_, and GrabarAportacion checks the fields and stores them against that
 * version. Showing or hiding the fields refills the list from storage, which drops the selection
 * and resets IdAportacionActual, so an id that must survive is set afterwards.
 */
#include "billing/cases/windows/frm_aportaciones.h"

#include "billing/cases/aportaciones.h"
#include "billing/cases/windows/camposvelnod.h"
#include "billing/widgets/partesregistro.h"
#include "billing/data/ejecucionventana.h"
#include "billing/shell/version.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/piccabeza.h"
#include "control/windows/velnod.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>

namespace billing {

namespace {

constexpr int kAncho = 7200;
constexpr int kArribaLista = 1425;
constexpr int kAltoOculto = 3195; // the list over the entry fields
// Comes to 3225 twips. The last field ends at 3225 + 720 + 285 = 4230, above the bottom of the
// full list at 1425 + 3195 = 4620, so the full list covers all three.
constexpr int kArribaFecha = kArribaLista + 1800;

const BotonBarra kBotones[] = {
    {"NUEVO", "Nueva entrega", QStyle::SP_FileIcon},
    {"EDITAR", "Modificar registro", QStyle::SP_FileDialogDetailedView},
    {"ELIMINAR", "Eliminar entrega", QStyle::SP_TrashIcon},
    {"GRABAR", "Guardar cambios", QStyle::SP_DialogSaveButton},
    {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
};

const DefinicionCampo kCampos[] = {
    {0, " Fecha", velnod::dtFecha, 6, 0, 120, kArribaFecha, 2400, 285, 1100},
    {1, " Motivo", velnod::dtChar, 20, 0, 120, kArribaFecha + 360, 4000, 285, 1100},
    {2, " Aportación", velnod::dtValNum, 10, 2, 120, kArribaFecha + 720, 2800, 285, 1100},
};

// Lets CrearCampo place the fields in the same twips as the dialog's other controls.
void colocar(QWidget *w, int l, int t, int a, int h) { ui::placeInTwips(w, l, t, a, h); }

} // namespace

frm_aportaciones::frm_aportaciones(qint32 idCliente, qint32 idExpediente, QWidget *parent)
    : QDialog(parent), idCliente_(idCliente), idExpediente_(idExpediente)
{
    setObjectName(QStringLiteral("frm_aportaciones"));
    setWindowTitle(QStringLiteral("Pagos a cuenta"));
    setFixedSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(kArribaLista + kAltoOculto + 120));

    cabecera = new PicCabeza(this);
    cabecera->setTitulo(QStringLiteral("Provisiones de fondos "));
    cabecera->setSubtitulo(QStringLiteral("Introduzca los pagos a cuenta realizados por el cliente"));
    cabecera->logo->setPixmap(LogoZvk(48));
    colocar(cabecera, 0, 0, kAncho, PicCabeza::kAlto);
    Toolbar1 = CrearBarra(this, "Toolbar1", kBotones);
    colocar(Toolbar1, 0, PicCabeza::kAlto, kAncho, 390);
    AlPulsar(Toolbar1, this, [this](const QString &clave) { EjecutarEnVentana(this, [&] { Toolbar1_ButtonClick(clave); }); });

    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->addColumn(QStringLiteral("Fecha"), 1200);
    ListView1->addColumn(QStringLiteral("Descripción"), 3900);
    ListView1->addColumn(QStringLiteral("Importe"), 1500, Qt::AlignRight);
    colocar(ListView1, 120, kArribaLista, kAncho - 240, kAltoOculto);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Rows count from 1 and 0 means none, so losing the selection also resets the id.
        const int fila = ListView1->selectedRow(); // ListView1_Click
        IdAportacionActual = fila > 0 ? ListView1->tag(fila).toLongLong() : 0;
    });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { EjecutarEnVentana(this, [this] { EditarAportacion(); }); });

    for (const DefinicionCampo &d : kCampos) {
        velnod::Velnod *v = CrearCampo(this, "Velnod1", d, colocar);
        Velnod1[size_t(d.indice)] = v;
        connect(v, &velnod::Velnod::Change, this, [this] { marcar(true); });
        connect(v, &velnod::Velnod::GotFocus, this, [v] {
            v->setSelStart(0);
            v->setSelLength(255);
        });
    }
    // Key preview: Esc and F9 act whichever control has the focus.
    installEventFilter(this);
    // Reaches only the controls that exist by now; one added to the dialog has to be created above
    // this loop for Esc and F9 to work in it.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Form_Load.
    RefrescarAportaciones();
    marcar(false);
    // The fields were created after the list and so lie above it; raised, the list hides them
    // until MostrarPanelEdicion shortens it.
    ListView1->raise();
}

QAction *frm_aportaciones::boton(const QString &clave) const { return BotonDe(Toolbar1, clave); }

// Keeps the flag and the GRABAR button in step, so the flag should be changed only through here.
// Needs Toolbar1 to exist.
void frm_aportaciones::marcar(bool modificada)
{
    AportacionModificada = modificada;
    boton(QStringLiteral("GRABAR"))->setEnabled(modificada);
}

// Both sides are pixels from the same conversion: the list is 1680 twips high while editing and
// 3195 otherwise.
bool frm_aportaciones::PanelVisible() const { return ListView1->height() < ui::twipsToPixelsY(kAltoOculto); }

void frm_aportaciones::RefrescarAportaciones()
{
    ListView1->clearRows();
    // The description takes what the other two columns leave, less 300 twips: for a width of 6960
    // that is 6960 - 1200 - 1500 - 300 = 3960. A result of 0 or less leaves the column as it was.
    const int descripcion = ListView1->widthTwips() - ListView1->columnWidthTwips(1) - ListView1->columnWidthTwips(3) - 300;
    if (descripcion > 0)
        ListView1->setColumnWidthTwips(2, descripcion);
    QList<QTreeWidgetItem *> filas;
    for (const Aportacion &a : Aportaciones::DeExpediente(idCliente_, idExpediente_))
        filas.append(ListView1->makeRow(text::formatDate(a.fecha, text::kShortDate),
                                        {a.motivo, a.importe.format(u"###,##0.00")}, QVariant::fromValue(a.id)));
    ListView1->addRows(filas);
    // Row 0 stands for no row, so a refill always ends with nothing selected.
    ListView1->selectRow(0);
    IdAportacionActual = 0;
}

// While editing the list is 3225 - 120 - 1425 = 1680 twips high, which leaves a gap of 120 above
// the first field. Hiding the fields stores nothing.
void frm_aportaciones::MostrarPanelEdicion(bool mostrar)
{
    const int alto = mostrar ? kArribaFecha - 120 - kArribaLista : kAltoOculto;
    colocar(ListView1, 120, kArribaLista, kAncho - 240, alto);
    RefrescarAportaciones();
    if (mostrar)
        Velnod1[0]->setFocus();
    else
        ListView1->setFocus();
}

void frm_aportaciones::NuevaAportacion()
{
    for (velnod::Velnod *v : Velnod1)
        PonerValor(v, QString());
    IdAportacionActual = 0;
    // A blank version makes the next store add a payment instead of updating the one edited
    // before.
    version_ = Aportaciones::Nueva();
    MostrarPanelEdicion(true);
}

// Goes by the selected row, not by IdAportacionActual. Opening the fields clears the selection, so
// asking to edit again at that point brings the message.
void frm_aportaciones::EditarAportacion()
{
    const int fila = ListView1->selectedRow();
    if (fila == 0) {
        ui::MsgBox(QStringLiteral("Primero debe seleccionar un registro"), ui::vbInformation, QStringLiteral("aviso"),
                   this);
        return;
    }
    mostrarAportacion(ListView1->tag(fila).toLongLong());
}

void frm_aportaciones::mostrarAportacion(qint64 id)
{
    for (velnod::Velnod *v : Velnod1)
        PonerValor(v, QString());
    // Taken before the payment itself, so a change made between the two reads shows up as Cambiada
    // on storing. It stays local until the payment has been read, and version_ is not replaced for
    // one that is gone.
    VersionFila version = Aportaciones::Version(id);
    const std::optional<Aportacion> a = Aportaciones::Leer(id);
    if (!a)
        return;
    version_ = std::move(version);
    PonerValor(Velnod1[0], ValorFecha(a->fecha));
    PonerValor(Velnod1[1], text::upper(a->motivo));
    PonerValor(Velnod1[2], Aportaciones::ImporteEdicion(a->importe));
    // After the writes, because each field's Change sets the mark.
    marcar(false);
    MostrarPanelEdicion(true);
    IdAportacionActual = id; // the refill cleared the selection
}

void frm_aportaciones::GrabarAportacion()
{
    // F9 arrives here whatever the state of the GRABAR button, so the mark has to be checked
    // again.
    if (!AportacionModificada)
        return;
    for (const velnod::Velnod *v : Velnod1) {
        if (ValorCampo(v).isEmpty()) {
            ui::MsgBox(QStringLiteral("Ha de cumplimentar todos los campos"), ui::vbInformation, QStringLiteral("Aviso"),
                       this);
            return;
        }
    }
    // A filled field need not hold a real date, so the text on display is parsed and checked
    // before anything is written.
    const std::optional<QDate> fecha = text::toDate(text::trim(Velnod1[0]->visualText()));
    if (!fecha || !fecha->isValid()) {
        ui::MsgBox(QStringLiteral("La fecha introducida no es valida"), ui::vbOKOnly, {}, this);
        return;
    }
    Aportacion a;
    a.fecha = *fecha;
    a.motivo = ValorCampo(Velnod1[1]);
    a.importe = db::Money::fromText(ValorCampo(Velnod1[2])).value_or(db::Money(0));
    a.idCliente = idCliente_;
    a.idExpediente = idExpediente_;
    if (Aportaciones::Guardar(a, version_) == EstadoGrabacion::Cambiada) {
        // Nothing written: the panel keeps what was typed, unless the stored payment is read again.
        if (PreguntarReleerRegistro(this))
            mostrarAportacion(version_.Clave().toInteger());
        return;
    }
    marcar(false);
    // The refill this brings shows the list as it is now stored.
    MostrarPanelEdicion(false);
}

// Takes the id set by the list selection or by mostrarAportacion; below 1 there is nothing to
// delete. No question is asked.
void frm_aportaciones::EliminarAportacion()
{
    if (IdAportacionActual < 1)
        return;
    Aportaciones::Eliminar(IdAportacionActual);
    IdAportacionActual = 0;
    RefrescarAportaciones();
}

// The keys are those of kBotones; a button added there does nothing until it has a branch here.
void frm_aportaciones::Toolbar1_ButtonClick(const QString &clave)
{
    if (clave == QLatin1String("NUEVO"))
        NuevaAportacion();
    else if (clave == QLatin1String("EDITAR"))
        EditarAportacion();
    else if (clave == QLatin1String("ELIMINAR"))
        EliminarAportacion();
    else if (clave == QLatin1String("GRABAR"))
        GrabarAportacion();
    else if (clave == QLatin1String("SALIR"))
        close();
}

bool frm_aportaciones::eventFilter(QObject *objeto, QEvent *evento)
{
    // Accepting the override makes Qt deliver Escape as an ordinary key press instead of giving it
    // to a shortcut, so the branch below gets to see it.
    if (evento->type() == QEvent::ShortcutOverride) {
        if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape)
            evento->accept();
        return false;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Escape) {
            // Form_KeyPress: the entry fields hidden (nothing stored), or the window closed.
            if (PanelVisible())
                EjecutarEnVentana(this, [this] { MostrarPanelEdicion(false); });
            else
                close();
            // Consumed, because QDialog closes on Escape by default and would do so even when only
            // the fields were to be hidden.
            return true;
        }
        // Only with the focus on the list; in the entry fields Enter goes on to its usual
        // handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && objeto == ListView1) {
            EjecutarEnVentana(this, [this] { EditarAportacion(); });
            return true;
        }
    } else if (evento->type() == QEvent::KeyRelease && ui::windowsKeyCode(static_cast<QKeyEvent *>(evento)) == ui::vbKeyF9
               && !static_cast<QKeyEvent *>(evento)->isAutoRepeat()) {
        // Acting on the release and skipping auto-repeat means that holding F9 down stores once.
        EjecutarEnVentana(this, [this] { GrabarAportacion(); }); // Form_KeyUp
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace billing
