/*
 * Shows a client's payments on account in a list and edits one at a time in a panel laid over the
 * list's lower part. Two codes are kept apart: idEntregaActual_ is the payment chosen in the list
 * and the one a deletion removes, while idDetalle_ is the one the panel writes, with version_ and
 * modificada_ going with it. A save takes the fields into an Entrega, hands it to
 * EntregasCliente::Grabar with version_, then hides the panel and refills the list.
 * IniciarEntregas must run for each new client, because refilling the list alone leaves both codes
 * and the change mark as they were.
 */
#include "billing/fees/windows/paginaentregas.h"

#include "billing/clients/windows/filtroeventos.h"
#include "billing/data/conversiones.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/fees/entregascliente.h"
#include "billing/fees/recibo.h"
#include "billing/clients/windows/constructorpagina.h"
#include "billing/fees/windows/estadobotones.h"
#include "billing/fees/windows/menulista.h"
#include "billing/widgets/listfill.h"
#include "billing/widgets/listview.h"
#include "common/windows/frmreporte.h"
#include "control/windows/velnod.h"
#include "platform/report/error.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>

#include <map>

namespace billing {

namespace {

const BotonBarra kBotones[] = {
    {"NUEVO", "Nueva entrega", QStyle::SP_FileIcon},
    {"EDITAR", "Modificar registro", QStyle::SP_FileDialogDetailedView},
    {"ELIMINAR", "Eliminar entrega", QStyle::SP_TrashIcon},
    {"GRABAR", "Guardar cambios", QStyle::SP_DialogSaveButton},
};

constexpr int kDescripcion = 1, kImporte = 2, kFecha = 3;
// In screen order, the date on top, while the first number of each row is its place in Velnod2:
// the date is created first but kept in Velnod2[3].
const DefinicionCampo kCampos[] = {
    {kFecha, " Fecha", velnod::dtFecha, 6, 0, 120, 360, 2700, 285, 1400},
    {kDescripcion, " Descripción", velnod::dtChar, 40, 0, 120, 720, 7200, 285, 1400},
    {kImporte, " Importe", velnod::dtCurrency, 17, 2, 120, 1080, 3900, 285, 1400},
};

const QString kTitulo = QStringLiteral(" Relación de entregas a cuenta");

} // namespace

PaginaEntregas::PaginaEntregas(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    // Made before the controls, because construir installs it on the list.
    filtro_ = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { return filtrar(o, e); });
    construir(pagina);
}

PaginaEntregas::~PaginaEntregas() = default;

void PaginaEntregas::construir(QWidget *pagina)
{
    ConstructorPagina c(ventana_.Twips());
    Label7 = c.crear<QLabel>(pagina, "Label7", 120, 420, 11790, 255, kTitulo);
    LvEntregasCuenta = c.crear<ListView>(pagina, "LvEntregasCuenta", 120, 660, 11790, 6595);
    ToolEntregas = c.barra(pagina, "ToolEntregas", {7440, 360, 1395, 330}, kBotones,
                           [this](const QString &clave) { manejar([&] { ToolEntregas_ButtonClick(clave); }); });
    // Created after the list under the same parent, so Qt stacks it above the rows it overlaps.
    PicEntregas = c.crear<QWidget>(pagina, "PicEntregas", 120, 5975, 11790, 1600);
    PicEntregas->setAutoFillBackground(true);
    PicEntregas->hide();
    Label8 = c.titulo(PicEntregas, "Label8", QStringLiteral(" Detalle de la entrega a cuenta"), 0, 0, 11790, 285);
    for (const DefinicionCampo &d : kCampos)
        Velnod2[size_t(d.indice)] = c.campo(PicEntregas, "Velnod2", d);
    Check6 = c.crear<QCheckBox>(PicEntregas, "Check6", 3000, 375, 2400, 255, QStringLiteral("Descontado en factura"));
    cmdcerrarentrega = c.crear<QPushButton>(PicEntregas, "cmdcerrarentrega", 8700, 1080, 1215, 375,
                                            QStringLiteral("Cerrar"));
    cmdgrabarentrega = c.crear<QPushButton>(PicEntregas, "cmdgrabarentrega", 10020, 1080, 1215, 375,
                                            QStringLiteral("Grabar"));

    for (int i : {kDescripcion, kImporte, kFecha}) {
        velnod::Velnod *v = Velnod2[size_t(i)];
        QObject::connect(v, &velnod::Velnod::Change, v, [this] { cambio(); });
        // The caret at the start of the field, nothing selected.
        QObject::connect(v, &velnod::Velnod::GotFocus, v, [v] {
            v->setSelStart(0);
            v->setSelLength(0);
        });
    }
    // toggled also fires when code changes the box, so filling the panel can mark it as modified.
    // Procedures that load a stored payment must reset modificada_ after the last field is set.
    QObject::connect(Check6, &QCheckBox::toggled, Check6, [this] { cambio(); });
    QObject::connect(cmdcerrarentrega, &QPushButton::clicked, cmdcerrarentrega, [this] { cmdcerrarentrega_Click(); });
    QObject::connect(cmdgrabarentrega, &QPushButton::clicked, cmdgrabarentrega,
                     [this] { manejar([this] { cmdgrabarentrega_Click(); }); });
    QObject::connect(LvEntregasCuenta, &QTreeWidget::itemClicked, LvEntregasCuenta, [this] {
        // While the detail is open it keeps its payment, and so does the page.
        if (PicEntregas->isVisible())
            return;
        const int fila = LvEntregasCuenta->selectedRow();
        // Rows count from 1 and selectedRow gives 0 when none is selected, so a click that selects
        // nothing leaves no payment to delete.
        idEntregaActual_ = fila > 0 ? LvEntregasCuenta->tag(fila).toLongLong() : 0;
    });
    // EditarEntrega reads the selected row itself, since the click handler above ignores clicks
    // while the panel is open.
    QObject::connect(LvEntregasCuenta, &QTreeWidget::itemDoubleClicked, LvEntregasCuenta,
                     [this] { manejar([this] { EditarEntrega(); }); });
    // Both are needed: Qt sends key presses to the list but mouse events to its viewport.
    for (QObject *o : {static_cast<QObject *>(LvEntregasCuenta), static_cast<QObject *>(LvEntregasCuenta->viewport())})
        o->installEventFilter(filtro_.get());
}

QWidget *PaginaEntregas::BarraPestana() { return ToolEntregas; }

bool PaginaEntregas::manejar(const std::function<void()> &paso) { return EjecutarEnVentana(ventana_.Ventana(), paso); }

void PaginaEntregas::cambio()
{
    modificada_ = true;
    EstadoGrabar(ToolEntregas, ventana_, true);
}

// ---- the list -----------------------------------------------------------------------------------

void PaginaEntregas::IniciarEntregas()
{
    // Loaded first: if the read throws, the codes and the change mark below keep their values.
    CargarEntregas();
    modificada_ = false;
    idDetalle_ = 0;
    idEntregaActual_ = 0;
    BotonDe(ToolEntregas, QStringLiteral("GRABAR"))->setEnabled(false);
}

void PaginaEntregas::CargarEntregas()
{
    const qint32 cliente = ventana_.IdClienteFicha();
    // The payments are read twice with the same client and filter: here as typed values and below
    // as the rows of the list. The code in each row's tag joins the two.
    std::map<qint64, Entrega> entregas;
    for (const Entrega &e : EntregasCliente::Leer(cliente, check7_))
        entregas.emplace(e.id, e);
    CargarListaDesdeSql(LvEntregasCuenta, EntregasCliente::SelectLista(cliente, check7_), 0, nullptr, 2);
    // List columns count from 1, so 3 is the amount. Subitems count from the second column, so the
    // same cell is subitem 2 below.
    LvEntregasCuenta->setColumnAlignment(3, Qt::AlignRight);
    const int filas = LvEntregasCuenta->rows();
    BotonDe(ToolEntregas, QStringLiteral("EDITAR"))->setEnabled(filas > 0);
    BotonDe(ToolEntregas, QStringLiteral("ELIMINAR"))->setEnabled(filas > 0);
    // The date as its value writes it (the filler wrote its day number) and the amount.
    for (int i = 1; i <= filas; ++i) {
        // A row with no match, such as a payment added between the two reads, keeps the text the
        // filler gave it.
        const auto e = entregas.find(LvEntregasCuenta->tag(i).toLongLong());
        if (e == entregas.end())
            continue;
        LvEntregasCuenta->row(i)->setText(0, text::formatDate(e->second.fecha, text::kShortDate));
        LvEntregasCuenta->setSubItem(i, 2, e->second.importe.format(u"###,##0.00"));
    }
    AjustarUltimaColumna(LvEntregasCuenta);
    Label7->setText(filas > 0 ? kTitulo + QStringLiteral(" (") + QString::number(filas) + u')' : kTitulo);
}

void PaginaEntregas::setCheck7(bool marcada)
{
    // The same value again costs no read. A new one is stored before the refill because
    // CargarEntregas takes the filter from check7_.
    if (marcada == check7_)
        return;
    check7_ = marcada;
    manejar([this] { CargarEntregas(); });
}

// ---- the detail ---------------------------------------------------------------------------------

void PaginaEntregas::MostrarDetalleEntrega(bool mostrar)
{
    PicEntregas->setVisible(mostrar);
    if (mostrar)
        PicEntregas->raise();
    // The refill does not touch idEntregaActual_ or idDetalle_, so both survive opening and
    // closing the panel. The focus moves last, once the panel is visible or hidden.
    CargarEntregas();
    if (mostrar)
        Velnod2[kFecha]->setFocus(Qt::OtherFocusReason);
    else
        LvEntregasCuenta->setFocus(Qt::OtherFocusReason);
}

void PaginaEntregas::LimpiarDetalleEntrega()
{
    // Only the controls are emptied. The codes, version_ and modificada_ are left to the caller.
    for (int i : {kDescripcion, kImporte, kFecha})
        PonerValor(Velnod2[size_t(i)], QString());
    Check6->setChecked(false);
}

void PaginaEntregas::NuevaEntrega()
{
    LimpiarDetalleEntrega();
    idEntregaActual_ = 0;
    // A zero here is what makes GrabarEntrega store a new payment instead of changing an existing
    // one.
    idDetalle_ = 0;
    version_ = EntregasCliente::Nueva();
    MostrarDetalleEntrega(true);
}

void PaginaEntregas::EditarEntrega()
{
    const int fila = LvEntregasCuenta->selectedRow();
    if (fila == 0)
        return;
    mostrarEntrega(LvEntregasCuenta->tag(fila).toLongLong());
}

void PaginaEntregas::mostrarEntrega(qint64 id)
{
    // The version is read before the values. If another seat writes between the two reads, the
    // version held is the older one, and the save can report the change instead of overwriting it.
    VersionFila version = EntregasCliente::Version(id);
    const auto e = EntregasCliente::LeerEntrega(id);
    LimpiarDetalleEntrega();
    // A payment that no longer exists leaves the fields empty, with the codes, version_ and the
    // panel's visibility untouched.
    if (e) {
        version_ = std::move(version);
        PonerValor(Velnod2[kFecha], ValorFecha(e->fecha));
        PonerValor(Velnod2[kDescripcion], text::upper(e->descripcion));
        // The amount as its value: sign and decimals as stored.
        PonerValor(Velnod2[kImporte], e->importe.toDouble());
        Check6->setChecked(e->facturado);
        idEntregaActual_ = e->id;
        idDetalle_ = e->id;
        // After the fields, because setting them can run cambio. The EstadoGrabar call at the end
        // undoes the button state in the same way.
        modificada_ = false;
        MostrarDetalleEntrega(true);
    }
    EstadoGrabar(ToolEntregas, ventana_, false);
}

bool PaginaEntregas::GrabarEntrega()
{
    // False is returned only for a payment changed elsewhere. True covers a completed save and
    // also the exits where nothing is written: no changes, an empty field or a date that cannot be
    // read. Callers must not take it as proof of a save.
    if (!modificada_)
        return true;
    const QString fecha = ValorCampo(Velnod2[kFecha]);
    if (fecha.isEmpty() || ValorCampo(Velnod2[kDescripcion]).isEmpty() || ValorCampo(Velnod2[kImporte]).isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de cumplimentar todos los campos"), ui::vbInformation, QStringLiteral("Aviso"),
                   ventana_.Ventana());
        return true;
    }
    bool valida = false;
    const QString visible = ValidarFecha(Velnod2[kFecha]->visualText(), true, valida);
    // Empty both when the check rejects the date and when the accepted text does not convert, so
    // one test covers the two cases.
    const auto dia = valida ? text::toDate(visible) : std::nullopt;
    if (!dia)
        return true;
    Entrega e;
    // The code comes from the panel and not from the selected row, which may be another payment by
    // now.
    e.id = idDetalle_;
    e.idCliente = ventana_.IdClienteFicha();
    // The text is stored trimmed and with one space at the end: "  Provisión  " becomes "Provisión
    // ".
    e.descripcion = text::trim(Velnod2[kDescripcion]->value().toString()) + u' ';
    e.fecha = *dia;
    e.importe = db::Money::fromDouble(Velnod2[kImporte]->value().toDouble());
    e.facturado = Check6->isChecked();
    // Needed although NuevaEntrega sets it too: after the payment in the panel is deleted,
    // idDetalle_ is 0 while version_ still belongs to the deleted row.
    if (idDetalle_ == 0)
        version_ = EntregasCliente::Nueva();
    if (EntregasCliente::Grabar(e, version_) == EstadoGrabacion::Cambiada) {
        // Nothing written: the detail keeps what was typed, unless the stored payment is read again.
        if (PreguntarReleerRegistro(ventana_.Ventana()))
            mostrarEntrega(idDetalle_);
        return false;
    }
    // For a new payment this replaces the 0 with the key it was stored under, so the next save of
    // the same detail changes that row and does not add a second one.
    idDetalle_ = version_.Clave().toInteger();
    idEntregaActual_ = idDetalle_;
    modificada_ = false;
    EstadoGrabar(ToolEntregas, ventana_, false);
    // Also refills the list, which the toolbar's "GRABAR" depends on, as it does nothing after
    // this procedure.
    MostrarDetalleEntrega(false);
    return true;
}

void PaginaEntregas::EliminarEntrega()
{
    // The target is the payment last clicked or opened. Clicks do not move it while the panel is
    // open, so there it stays the one being edited.
    if (idEntregaActual_ < 1)
        return;
    EntregasCliente::Eliminar(idEntregaActual_);
    // A panel closed with unsaved changes to another payment keeps them: with 7 in the panel and 9
    // deleted, idDetalle_ stays 7 and modificada_ stays set.
    if (idEntregaActual_ == idDetalle_) {
        // The payment the detail holds is gone: nothing is left to save.
        idDetalle_ = 0;
        modificada_ = false;
        EstadoGrabar(ToolEntregas, ventana_, false);
        // Hidden directly and not through MostrarDetalleEntrega, which would refill the list once
        // more before the refill below.
        PicEntregas->hide();
    }
    idEntregaActual_ = 0;
    CargarEntregas();
}

void PaginaEntregas::cmdcerrarentrega_Click() { MostrarDetalleEntrega(false); }

void PaginaEntregas::cmdgrabarentrega_Click()
{
    const bool cerrar = GrabarEntrega();
    // Refilled even when the save was refused, so the list behind the open panel shows what the
    // other seat stored.
    CargarEntregas();
    if (cerrar)
        MostrarDetalleEntrega(false);
}

void PaginaEntregas::ToolEntregas_ButtonClick(const QString &clave)
{
    // Keys match in any case, and an unknown one does nothing.
    const QString k = clave.toUpper();
    if (k == QLatin1String("NUEVO"))
        NuevaEntrega();
    else if (k == QLatin1String("ELIMINAR"))
        EliminarEntrega();
    else if (k == QLatin1String("EDITAR"))
        EditarEntrega();
    else if (k == QLatin1String("GRABAR"))
        GrabarEntrega();
    else if (k == QLatin1String("SALIR"))
        ventana_.CerrarFicha();
}

// Only hides the panel. The codes and pending changes last until IniciarEntregas runs.
void PaginaEntregas::Restablecer() { PicEntregas->hide(); }

// ---- the receipt --------------------------------------------------------------------------------

void PaginaEntregas::ImpresionRecibo()
{
    ui::WaitCursor espera;
    std::optional<DatosRecibo> datos;
    const int fila = LvEntregasCuenta->selectedRow();
    // The receipt takes its texts from the list as CargarEntregas formatted them, not from a new
    // read. With no row selected, datos stays empty and PrepararRecibo is still called.
    if (LvEntregasCuenta->rows() > 0 && fila > 0)
        datos = DatosRecibo{LvEntregasCuenta->rowText(fila), LvEntregasCuenta->subItem(fila, 1),
                            LvEntregasCuenta->subItem(fila, 2)};
    qint64 id = 0;
    // A failure has already been shown by manejar, so it ends here without the "Nada que imprimir"
    // message, which is for a code of 0.
    if (!manejar([&] { id = PrepararRecibo(datos, ui::today(), NombreDespacho); }))
        return;
    if (id == 0) {
        // The normal pointer returns before the message box, which waits for the user.
        espera.restore();
        ui::MsgBox(QStringLiteral("Nada que imprimir"), ui::vbInformation, QStringLiteral("Aviso"), ventana_.Ventana());
        return;
    }
    // The receipt's code must be set before the report is requested below, since that call does
    // not carry it.
    PedirRecibo(id);
    espera.restore();
    try {
        SolicitarInforme(NombreDespacho, ventana_.Ventana());
    } catch (const report::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, {}, ventana_.Ventana());
    }
}

// ---- keys, mouse and layout -------------------------------------------------------------------

bool PaginaEntregas::filtrar(QObject *objeto, QEvent *evento)
{
    if (objeto == LvEntregasCuenta && evento->type() == QEvent::KeyPress
        && ui::windowsKeyCode(static_cast<QKeyEvent *>(evento)) == ui::vbKeyReturn) {
        manejar([this] { EditarEntrega(); });
        // Consumed, so the list does not handle Return as well. The right click below returns
        // false and still reaches the list.
        return true;
    }
    if (objeto == LvEntregasCuenta->viewport() && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
        const QPoint puntero = static_cast<QMouseEvent *>(evento)->position().toPoint();
        // The event gives a point in the viewport, which starts below the column heads. mapTo
        // turns it into the list's own coordinates.
        MostrarMenuDeLista(ventana_, LvEntregasCuenta, LvEntregasCuenta->viewport()->mapTo(LvEntregasCuenta, puntero),
                           QStringLiteral("mnu_entregasacuenta"));
    }
    return false;
}

std::vector<FilaTecla> PaginaEntregas::Teclas()
{
    return {{ui::vbKeyAdd,
             [this] {
                 manejar([this] { ToolEntregas_ButtonClick(QStringLiteral("NUEVO")); });
                 return true;
             }},
            {ui::vbKeyEscape, [this] {
                 // Esc closes an open detail, as "Cerrar" does.
                 if (!PicEntregas->isVisible())
                     return false;
                 manejar([this] { cmdcerrarentrega_Click(); });
                 return true;
             }}};
}

void PaginaEntregas::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    Paso(m.TW - g[ToolEntregas].Width() - 120, [&](int v) { g[ToolEntregas].setLeft(v); });
    for (QWidget *w : {static_cast<QWidget *>(Label7), static_cast<QWidget *>(LvEntregasCuenta),
                       static_cast<QWidget *>(Label8), PicEntregas})
        Paso(m.W - m.P - 600, [&](int v) { g[w].setWidth(v); });
    // In twips. A TH of 7695 gives the sizes set in construir: a list 6595 high and a panel at
    // 5975. The list starts at 660 and ends at 7255, so the open panel covers its last 1280.
    Paso(m.TH - 1100, [&](int v) { g[LvEntregasCuenta].setHeight(v); });
    Paso(m.TH - 1720, [&](int v) { g[PicEntregas].setTop(v); });
    // The description takes what the other two columns leave, so the list's width must be set
    // first. A list of 11790 with columns of 1100 and 1400 gives 8890.
    Paso(g[LvEntregasCuenta].Width() - LvEntregasCuenta->columnWidthTwips(1) - LvEntregasCuenta->columnWidthTwips(3) - 400,
         [&](int v) { LvEntregasCuenta->setColumnWidthTwips(2, v); });
}

} // namespace billing
