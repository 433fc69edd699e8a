/*
 * Shows and edits the obligations attached to the client on display, leaving the list, the tabs
 * and the save state to a ControladorRegistros that calls back through the hooks set in the
 * constructor. A selected row's key goes to llenarDetalle, which fills the fields together with
 * obligacion_, devengo_ and version_. The pickers replace the first two, and guardarDetalle writes
 * them with the note, passing version_ so that a row changed meanwhile is noticed. Changes in the
 * fields reach the controller as CampoCambiado, so code that fills the detail has to clear the
 * save mark afterwards.
 */
#include "billing/cases/windows/paginaobligaciones.h"

#include "billing/cases/obligacionescliente.h"
#include "billing/cases/windows/camposvelnod.h"
#include "billing/cases/windows/etiquetabusquedaclientes.h"
#include "billing/widgets/partesregistro.h"
#include "billing/clients/windows/constructorpagina.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/codepickers.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/mandosregistro.h"
#include "control/windows/velnod.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

namespace billing {

namespace {

// Caption of an emptied detail and prefix of a stored one: key 25 gives "Detalle de obligación
// 25".
const QString kDetalle = QStringLiteral("Detalle de obligación");
const QString kAviso = QStringLiteral(" Aviso");

// ToolObliga by position (1 to 8); positions 1, 5 and 7 hold no action.
const BotonBarra kToolObliga[] = {
    {nullptr, "", {}},
    {"AÑADIR", "", QStyle::SP_FileIcon},
    {"MODIFICAR", "", QStyle::SP_FileDialogDetailedView},
    {"ELIMINAR", "", QStyle::SP_TrashIcon},
    {nullptr, "", {}},
    {"GRABAR", "", QStyle::SP_DialogSaveButton},
    {nullptr, "", {}},
    {"SALIR", "", QStyle::SP_DialogCloseButton},
};

// The two code fields of the detail (fraDatosObliga); typing is closed, the pickers fill them.
// The obligation's code is shown as text: a number is drawn against the field's right end,
// and the description that follows it would fall outside the field.
const DefinicionCampo kCampos[] = {
    {0, " Obligación", velnod::dtChar, 4, 0, 120, 480, 9895, 285, 1500},
    {1, " Vencimiento", velnod::dtChar, 4, 0, 120, 900, 9895, 285, 1500},
};

void aviso(const QString &texto, QWidget *padre) { ui::MsgBox(texto, ui::vbInformation, kAviso, padre); }

} // namespace

// Builds the controls first, then the hooks, then the controller that receives both. The change
// signals and several hooks use controlador_, which stays null until near the end, so nothing here
// may change a field's text once its signal is connected.
PaginaObligaciones::PaginaObligaciones(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    // Positions and sizes are in twips, 1440 to the inch: the toolbar's left of 7200 is 5 inches,
    // or 480 pixels at 96 dpi. Disponer later works on the same model's values.
    ModeloTwips &g = ventana.Twips();
    const Colocar colocar = [&g](QWidget *w, int l, int t, int a, int h) { g.Colocar(w, l, t, a, h); };
    ConstructorPagina constructor(g);

    ToolObliga = CrearBarra(pagina, "ToolObliga", kToolObliga);
    g.Colocar(ToolObliga, 7200, 360, AnchoBarra(ToolObliga, 1455), 330);

    StabObliga = CrearPestanasRegistro(pagina, "StabObliga");
    QWidget *lista = StabObliga->widget(ControladorRegistros::kPestanaLista);
    QWidget *detalle = StabObliga->widget(ControladorRegistros::kPestanaDetalle);
    g.Colocar(StabObliga, 60, 720, 12015, 6845);

    Label10 = constructor.crear<QLabel>(lista, "Label10", 120, 60, 11715, 255, QStringLiteral(" Relación de obligaciones"));
    LvObliga = constructor.crear<ListView>(lista, "LvObliga", 120, 360, 11715, 5745);
    LvObliga->addColumn(QStringLiteral("Obligación"), 6000);
    LvObliga->addColumn(QStringLiteral("Vencimiento"), 2000);
    TxtBusquedaObliga = constructor.crear<QLineEdit>(lista, "TxtBusquedaObliga", 120, 6145, 11715, 285);
    lblcadena = EtiquetaBusquedaClientes(ventana);

    fraDatosObliga = constructor.crear<QFrame>(detalle, "fraDatosObliga", 120, 60, 11715, 6295);
    fraDatosObliga->setFrameShape(QFrame::StyledPanel);
    lbldetalle = ui::titleLabel(kDetalle, fraDatosObliga);
    lbldetalle->setObjectName(QStringLiteral("lbldetalle"));
    g.Colocar(lbldetalle, 0, 0, 11715, 255);
    Image1 = constructor.crear<QLabel>(fraDatosObliga, "Image1", 10815, 360, 480, 480);
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(ui::twipsToPixelsX(480)));
    // The index of each row in kCampos is used directly as the position in Velnod1obli, which
    // holds two fields, so it must stay 0 or 1.
    for (const DefinicionCampo &d : kCampos) {
        velnod::Velnod *v = CrearCampo(fraDatosObliga, "Velnod1obli", d, colocar);
        v->setEnabled(false); // filled by the pickers only
        QObject::connect(v, &velnod::Velnod::Change, pagina, [this] { controlador_->CampoCambiado(); });
        Velnod1obli[size_t(d.indice)] = v;
    }
    // Makes a picker button beside a code field. Auto-default is off so that Enter pressed
    // elsewhere in a dialog does not open a picker.
    const auto boton = [&](const char *nombre, int arriba) {
        auto *b = new QPushButton(QStringLiteral("..."), fraDatosObliga);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setAutoDefault(false);
        g.Colocar(b, 10215, arriba, 330, 285);
        return b;
    };
    cmdBuscarObligacion = boton("cmdBuscarObligacion", 480);
    cmdBuscarDevengo = boton("cmdBuscarDevengo", 900);
    Label1_11 = constructor.crear<QLabel>(fraDatosObliga, "Label1_11", 120, 1320, 11415, 255, QStringLiteral(" Notas:"));
    txtobli2 = constructor.crear<QPlainTextEdit>(fraDatosObliga, "txtobli_2", 120, 1560, 11415, 4695);
    // Tab leaves the note for the next control instead of writing a tab character into it.
    txtobli2->setTabChangesFocus(true);
    QObject::connect(txtobli2, &QPlainTextEdit::textChanged, pagina, [this] { controlador_->CampoCambiado(); });
    QObject::connect(cmdBuscarObligacion, &QPushButton::clicked, pagina,
                     [this] { EjecutarEnVentana(ventana_.Ventana(), [this] { cmdBuscarObligacion_Click(); }); });
    QObject::connect(cmdBuscarDevengo, &QPushButton::clicked, pagina,
                     [this] { EjecutarEnVentana(ventana_.Ventana(), [this] { cmdBuscarDevengo_Click(); }); });

    GanchosRegistros h;
    // Lists nothing while the window's client id is 0. Otherwise each row shows the description
    // and the accrual text under the two columns, and carries idCliObligacion as its key, a qint64
    // that the other hooks read back with toLongLong.
    h.registros = [this] {
        std::vector<FilaRegistro> filas;
        if (ventana_.IdClienteFicha() == 0)
            return filas;
        for (const ObligacionCliente &o : ObligacionesCliente::DeCliente(ventana_.IdClienteFicha()))
            filas.push_back({o.descripcion, {o.texto}, QVariant::fromValue(o.idCliObligacion), {}});
        return filas;
    };
    h.eliminar = [](const QVariant &clave) { ObligacionesCliente::Eliminar(clave.toLongLong()); };
    h.vaciarDetalle = [this] { vaciar(kDetalle); };
    h.vaciarDetalleAlEntrar = [this] { vaciar(QStringLiteral("Detalle de la obligación")); };
    h.llenarDetalle = [this](const QVariant &clave) {
        // A row gone meanwhile leaves the detail as it was; its save then finds it gone.
        version_ = ObligacionesCliente::Version(clave.toLongLong());
        // Read after the version on purpose: if the row changes between the two reads, the page
        // holds the older version with the newer data, and saving can still notice the change. In
        // the opposite order old data would be paired with a new version and could overwrite the
        // change unnoticed.
        const std::optional<ObligacionCliente> o = ObligacionesCliente::Leer(clave.toLongLong());
        if (!o) {
            aviso(QStringLiteral("El registro seleccionado no existe"), ventana_.Ventana());
            return;
        }
        ponerObligacion(o->idObligacion, o->descripcion);
        ponerDevengo(o->devengo, o->texto);
        // Setting the note emits textChanged, which reaches the controller as an edit. This is why
        // the save mark is cleared only at the end.
        txtobli2->setPlainText(o->nota);
        lbldetalle->setText(kDetalle + u' ' + QString::number(o->idCliObligacion));
        controlador_->HabilitarGrabar(false); // loading is not an edit
    };
    // Returns the stored row's key on success and nullopt whenever nothing was written. The
    // filling hook is copied into this one because h is moved into the controller later, so
    // llenarDetalle must be assigned before this line.
    h.guardarDetalle = [this, llenar = h.llenarDetalle](bool nueva, const QVariant &clave) -> std::optional<QVariant> {
        // The codes come from obligacion_ and devengo_ and not from the fields, which may be too
        // short to show them whole.
        const DatosObligacionCliente datos{IdClienteExpedientes, obligacion_, devengo_, txtobli2->toPlainText()};
        if (nueva)
            version_ = ObligacionesCliente::Nueva();
        const ObligacionesCliente::Guardado r = ObligacionesCliente::Guardar(version_, datos);
        if (r.resultado == ObligacionesCliente::Resultado::Cambiada) {
            // Nothing written: the detail keeps what was typed, unless the stored row is read again.
            if (PreguntarReleerRegistro(ventana_.Ventana()))
                llenar(clave);
            return std::nullopt;
        }
        // The other refusals only show their reason and leave what was typed in place, so the user
        // can complete it and save again. A row that no longer exists has nothing to go back to,
        // hence the extra steps for NoExiste.
        if (r.resultado != ObligacionesCliente::Resultado::Guardada) {
            aviso(ObligacionesCliente::Motivo(r.resultado, datos), ventana_.Ventana());
            if (r.resultado == ObligacionesCliente::Resultado::NoExiste) {
                // Deleted meanwhile: nothing written, a fresh list.
                controlador_->Descartar();
                controlador_->LlenarLista();
            }
            return std::nullopt;
        }
        // A new obligation has its key only now, so the caption is rewritten with the number the
        // save returned.
        lbldetalle->setText(kDetalle + u' ' + QString::number(r.idCliObligacion));
        return QVariant::fromValue(r.idCliObligacion);
    };
    h.preguntaGuardar = [](const QVariant &clave) {
        return QStringLiteral("¿No ha guardado los datos de la obligación ") + QString::number(clave.toLongLong())
            + QStringLiteral("\r¿Desea guardar los cambios?");
    };
    // The code fields are disabled and cannot take the focus, so the detail starts at the first
    // picker button.
    h.primerCampo = [this] { return cmdBuscarObligacion; };
    h.grabarHabilitado = MarcaDelAnfitrion(ventana_);

    // The controller gets a plain pointer to mandos_, which stays owned by this object, while the
    // controller itself is a child of the page widget. This object must therefore live as long as
    // the controller may still use its buttons.
    mandos_ = std::make_unique<BarraRegistro>(ToolObliga);
    ControladorRegistros::Controles c;
    c.ventana = pagina;
    c.lista = LvObliga;
    c.busqueda = TxtBusquedaObliga;
    c.pestanas = StabObliga;
    c.mandos = mandos_.get();
    c.lblCuenta = Label10;
    c.lblcadena = lblcadena;
    controlador_ = new ControladorRegistros(ConfiguracionDe(MarcoRegistros::ObligacionesCliente), c, std::move(h),
                                            pagina);
    // The inner lambda holds clave by reference, so it relies on EjecutarEnVentana running it
    // before returning.
    AlPulsar(ToolObliga, controlador_, [this](const QString &clave) {
        EjecutarEnVentana(ventana_.Ventana(), [&] { ToolObliga_ButtonClick(clave); });
    });
}

// Defined here because the header only declares BarraRegistro, and destroying the unique_ptr needs
// the complete type.
PaginaObligaciones::~PaginaObligaciones() = default;

QAction *PaginaObligaciones::boton(const QString &clave) const { return BotonDe(ToolObliga, clave); }

QWidget *PaginaObligaciones::BarraPestana() { return ToolObliga; }

// Sets the value to be saved and its display together, so the two cannot differ. Without a code
// the field gets an empty text instead of a 0, which would look like a real code.
void PaginaObligaciones::ponerObligacion(std::optional<qint64> codigo, const QString &descripcion)
{
    obligacion_ = codigo;
    PonerValor(Velnod1obli[0], codigo ? QVariant(*codigo) : QVariant(QString()));
    Velnod1obli[0]->setInfoText(descripcion);
}

// Counterpart of ponerObligacion for the accrual code, which is kept as text; an empty key means
// none is chosen.
void PaginaObligaciones::ponerDevengo(const QString &clave, const QString &texto)
{
    devengo_ = clave;
    PonerValor(Velnod1obli[1], clave);
    Velnod1obli[1]->setInfoText(texto);
}

// Resets the version along with the fields, so that a later save does not carry the version of the
// row shown before. Clearing a note that holds text counts as an edit, so the save mark is removed
// last.
void PaginaObligaciones::vaciar(const QString &caption)
{
    version_ = ObligacionesCliente::Nueva();
    ponerObligacion(std::nullopt, QString());
    ponerDevengo(QString(), QString());
    txtobli2->clear();
    lbldetalle->setText(caption);
    controlador_->HabilitarGrabar(false);
}

void PaginaObligaciones::CargarPestanaObligaciones()
{
    // The detail belongs to the client it was loaded for: its edits are dropped.
    controlador_->Descartar();
    // Runs after the edits are dropped, so the list is refilled with no pending changes left from
    // the previous client.
    controlador_->LlenarLista();
}

// A shown client is left alone here; Cargar performs the same reload for it. In the other states
// the old detail is dropped and the list read again, which comes out empty if the client id is 0.
void PaginaObligaciones::AlDecidirEstado(EstadoCarga estado)
{
    if (estado != EstadoCarga::ClienteMostrado)
        CargarPestanaObligaciones();
}

// Drops the edits only; unlike CargarPestanaObligaciones it does not read the list again.
void PaginaObligaciones::Restablecer() { controlador_->Descartar(); }

void PaginaObligaciones::NuevaObligacion() { controlador_->Nuevo(); }

// Acts on the selected rows, exactly as EliminarObligacionesSeleccionadas does; the toolbar comes
// through here and the keyboard through the other.
void PaginaObligaciones::EliminarObligacion() { controlador_->EliminarSeleccionados(); }

void PaginaObligaciones::EliminarObligacionesSeleccionadas() { controlador_->EliminarSeleccionados(); }

void PaginaObligaciones::GuardarRegistroObliga() { controlador_->GuardarRegistro(); }

void PaginaObligaciones::BuscarSiguienteObligacion() { controlador_->BuscarSiguiente(); }

// Keys are compared in capitals, and one that matches no branch does nothing. "AÑADIR" needs
// QStringLiteral because QLatin1String would read the UTF-8 bytes of its Ñ as two characters.
void PaginaObligaciones::ToolObliga_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    if (k == QStringLiteral("AÑADIR"))
        NuevaObligacion();
    else if (k == QLatin1String("ELIMINAR"))
        EliminarObligacion();
    else if (k == QLatin1String("MODIFICAR"))
        controlador_->Modificar();
    else if (k == QLatin1String("SALIR"))
        ventana_.CerrarFicha();
    else if (k == QLatin1String("GRABAR"))
        GuardarRegistroObliga();
}

// Leaves the detail untouched when the picker returns no code or one that is not a whole number. A
// code such as " 25 " is trimmed and kept as 25, and the focus then moves to the accrual picker,
// the next thing to fill in.
void PaginaObligaciones::cmdBuscarObligacion_Click()
{
    QString codigo, descripcion;
    SeleccionarObligacion(codigo, descripcion);
    if (codigo.isEmpty())
        return;
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    ponerObligacion(n, descripcion);
    cmdBuscarDevengo->setFocus();
}

// Follows the same pattern, but the code may hold letters, so it is only trimmed. The focus goes
// on to the note.
void PaginaObligaciones::cmdBuscarDevengo_Click()
{
    QString clave, texto;
    SeleccionarDevengo(clave, texto);
    if (clave.isEmpty())
        return;
    ponerDevengo(clave.trimmed(), texto);
    txtobli2->setFocus();
}

// Each handler returns whether it acted: deleting returns false while its button is disabled, and
// F9 does so while the controller's Grabar() is false. The keypad's minus and plus double Delete
// and Insert.
std::vector<FilaTecla> PaginaObligaciones::Teclas()
{
    const auto eliminar = [this] {
        if (!mandos_->habilitada(AccionRegistro::Eliminar))
            return false;
        EliminarObligacionesSeleccionadas();
        return true;
    };
    const auto insertar = [this] {
        controlador_->Tecla_Insertar();
        return true;
    };
    return {
        {ui::vbKeyF3,
         [this] {
             BuscarSiguienteObligacion();
             return true;
         }},
        {ui::vbKeyDelete, eliminar},
        {ui::vbKeySubtract, eliminar},
        {ui::vbKeyInsert, insertar},
        {ui::vbKeyAdd, insertar},
        {ui::vbKeyF9,
         [this] {
             if (!controlador_->Grabar())
                 return false;
             GuardarRegistroObliga();
             return true;
         }},
        {ui::vbKeyEscape,
         [this] {
             ventana_.CerrarFicha();
             return true;
         }},
    };
}

// The order matters, since later steps read sizes set by earlier ones: tab control, then list,
// then column, and frame before the controls inside it. With m.TH at 7000 the tab control becomes
// 6150 high, the list 5050, and the find box sits at 5450.
void PaginaObligaciones::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    const int ancho = m.W - m.P;
    Paso(m.TH - 850, [&](int v) { g[StabObliga].setHeight(v); });
    Paso(g[StabObliga].Height() - 1100, [&](int v) { g[LvObliga].setHeight(v); });
    Paso(g[StabObliga].Height() - 700, [&](int v) { g[TxtBusquedaObliga].setTop(v); });
    Paso(ancho - 600, [&](int v) { g[StabObliga].setWidth(v); });
    Paso(ancho - 900, [&](int v) {
        g[LvObliga].setWidth(v);
        g[Label10].setWidth(v);
    });
    // The description column takes what the accrual column leaves, less 350: a list 11100 wide
    // with a second column of 2000 gives it 8750.
    Paso(g[LvObliga].Width() - LvObliga->columnWidthTwips(2) - 350, [&](int v) { LvObliga->setColumnWidthTwips(1, v); });
    Paso(m.TW - g[ToolObliga].Width() - 120, [&](int v) { g[ToolObliga].setLeft(v); });
    Paso(ancho - 900, [&](int v) {
        g[lbldetalle].setWidth(v);
        g[fraDatosObliga].setWidth(v);
    });
    g[TxtBusquedaObliga].setWidth(g[LvObliga].Width());
    Paso(m.TH - 1400, [&](int v) { g[fraDatosObliga].setHeight(v); });
    // The icon and the picker buttons keep their distance from the frame's right edge: a frame
    // 11100 wide puts them at 10200 and 9600.
    Paso(g[fraDatosObliga].Width() - 900, [&](int v) { g[Image1].setLeft(v); });
    Paso(g[fraDatosObliga].Width() - 1500, [&](int v) {
        g[cmdBuscarObligacion].setLeft(v);
        g[cmdBuscarDevengo].setLeft(v);
    });
    Paso(g[cmdBuscarDevengo].Left() - 100, [&](int v) {
        g[Velnod1obli[0]].setWidth(v);
        g[Velnod1obli[1]].setWidth(v);
    });
    Paso(ancho - 1200, [&](int v) {
        g[Label1_11].setWidth(v);
        g[txtobli2].setWidth(v);
    });
    Paso(m.TH - 3000, [&](int v) { g[txtobli2].setHeight(v); });
    DisponerEtiquetaBusqueda(ventana_, m);
}

} // namespace billing
