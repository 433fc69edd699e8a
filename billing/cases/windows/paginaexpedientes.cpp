/*
 * Runs the case-file page of the client window: a toolbar, a list tab and a detail tab for the
 * client the window shows. Toolbar clicks and page keys end in ToolEx_ButtonClick or a small
 * method, which passes the work to the record controller; the controller calls back through the
 * hooks set in the constructor. The client is asked of the window each time, so the list follows
 * it only when it is filled again. Changing client means discarding the detail and the
 * controller's state first, then filling. Disponer recomputes the layout from the window's
 * measures.
 */
#include "billing/cases/windows/paginaexpedientes.h"

#include "billing/cases/expedientes.h"
#include "billing/cases/windows/detalletarea.h"
#include "billing/cases/windows/etiquetabusquedaclientes.h"
#include "billing/cases/windows/frmimportarexpediente.h"
#include "billing/widgets/partesregistro.h"
#include "billing/clients/windows/constructorpagina.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/controladorregistros.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/mandosregistro.h"
#include "control/windows/velnod.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

namespace billing {

namespace {

// ToolEx by position: key (nullptr: a separator), tooltip, picture.
const BotonBarra kToolEx[] = {
    {nullptr, "", {}},
    {"AÑADIR", "Añadir ", QStyle::SP_FileIcon},
    {"MODIFICAR", "Modificar ", QStyle::SP_FileDialogDetailedView},
    {"ELIMINAR", "Eliminar ", QStyle::SP_TrashIcon},
    {"GRABAR", "", QStyle::SP_DialogSaveButton},
    {nullptr, "", {}},
    {"IMPORTAR", "Importar plantilla de expediente", QStyle::SP_ArrowDown},
    {nullptr, "", {}},
    {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
};

} // namespace

PaginaExpedientes::PaginaExpedientes(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    ModeloTwips &g = ventana.Twips();
    // Handed on to the detail component, so it may be called after this constructor ends. It
    // refers to the window's own twips model, not to a local, and that model has to outlive the
    // detail.
    const Colocar colocar = [&g](QWidget *w, int l, int t, int a, int h) { g.Colocar(w, l, t, a, h); };
    ConstructorPagina constructor(g);

    ToolEx = CrearBarra(pagina, "ToolEx", kToolEx);
    g.Colocar(ToolEx, 7020, 360, AnchoBarra(ToolEx, 1815), 330);

    // The controller's constants give the page numbers, so the tabs stay in the order that the
    // controller expects.
    sstab1Expe = CrearPestanasRegistro(pagina, "sstab1Expe");
    QWidget *lista = sstab1Expe->widget(ControladorRegistros::kPestanaLista);
    QWidget *detalle = sstab1Expe->widget(ControladorRegistros::kPestanaDetalle);
    g.Colocar(sstab1Expe, 60, 720, 12065, 6895);

    Label13 = constructor.crear<QLabel>(lista, "Label13", 120, 60, 11765, 255, QStringLiteral(" Lista de expedientes"));
    LvEx = constructor.crear<ListView>(lista, "LvEx", 120, 360, 6495, 3975);
    LvEx->addColumn(QStringLiteral("Expediente"), 1440);
    LvEx->addColumn(QStringLiteral("Plantilla"), 1440);
    LvEx->addColumn(QStringLiteral("Descripción"), 3000);
    LvEx->addColumn(QStringLiteral("Finalizado"), 900); // its heading whole
    TxtBusquedaEx = constructor.crear<QLineEdit>(lista, "TxtBusquedaEx", 120, 4435, 6495, 285);
    // The label comes from the client window and is not made on this page;
    // DisponerEtiquetaBusqueda places it.
    lblcadena = EtiquetaBusquedaClientes(ventana);

    detalle_ = new DetalleExpediente(VentanaExpedientes::Cliente, *this, detalle, colocar);

    GanchosRegistros h;
    h.registros = [this] {
        std::vector<FilaRegistro> filas;
        // A client not stored yet has no case files (client 0 holds the templates).
        if (ventana_.IdClienteFicha() == 0)
            return filas;
        // The filter texts stay empty here, unlike in the window of generic case files. The id
        // becomes the row's tag, which importing uses to find a row.
        for (const Expediente &e : Expedientes::DeCliente(ventana_.IdClienteFicha()))
            filas.push_back({Expedientes::TextoLista(e),
                             {e.codigo, Expedientes::DescripcionLista(e), Expedientes::Finalizado(e)},
                             QVariant::fromValue(e.id),
                             {}});
        return filas;
    };
    h.eliminar = [](const QVariant &clave) { Expedientes::Eliminar(clave.toLongLong()); };
    h.vaciarDetalle = [this] { detalle_->Vaciar(); };
    // controlador_ is still unset at this point; the hook reads it through this when it runs,
    // after the constructor has assigned it.
    h.llenarDetalle = [this](const QVariant &clave) {
        if (!detalle_->Mostrar(clave.toInt()))
            controlador_->RechazarDetalle();
    };
    h.guardarDetalle = [this](bool, const QVariant &) { return detalle_->GrabarExpedienteOTarea(); };
    h.preguntaGuardar = [](const QVariant &) {
        return QStringLiteral("No ha guardado los datos del expediente\r¿Desea guardar los cambios?");
    };
    h.primerCampo = [this] { return detalle_->Velnod1Ex[0]; };
    // Does what a click on the task frame's Command2Exp does, so a task left open is dealt with
    // before the list returns.
    h.antesDeVolverALista = [this] { detalle_->Tarea().Command2Exp_Click(); };
    h.grabarHabilitado = MarcaDelAnfitrion(ventana_);

    // The controller gets only a plain pointer to this object, so mandos_ has to live as long as
    // the controller uses it.
    mandos_ = std::make_unique<BarraRegistro>(ToolEx);
    ControladorRegistros::Controles c;
    c.ventana = pagina;
    c.lista = LvEx;
    c.busqueda = TxtBusquedaEx;
    c.pestanas = sstab1Expe;
    c.mandos = mandos_.get();
    c.lblCuenta = Label13;
    c.lblcadena = lblcadena;
    controlador_ = new ControladorRegistros(ConfiguracionDe(MarcoRegistros::ExpedientesCliente), c, std::move(h),
                                            pagina);
    // The inner lambda holds clave by reference, so it has to run before EjecutarEnVentana
    // returns.
    AlPulsar(ToolEx, controlador_, [this](const QString &clave) {
        EjecutarEnVentana(ventana_.Ventana(), [&] { ToolEx_ButtonClick(clave); });
    });
}

// Defined here and not in the header, because deleting what mandos_ owns needs its complete type.
PaginaExpedientes::~PaginaExpedientes() = default;

QAction *PaginaExpedientes::boton(const QString &clave) const { return BotonDe(ToolEx, clave); }

QWidget *PaginaExpedientes::Ventana() { return ventana_.Ventana(); }

qint32 PaginaExpedientes::ClienteExpedientes() const { return ventana_.IdClienteFicha(); }

QWidget *PaginaExpedientes::BarraPestana() { return ToolEx; }

// Keys are compared in capitals, so "grabar" works like "GRABAR"; a key not listed does nothing.
void PaginaExpedientes::ToolEx_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    // QStringLiteral is needed for the Ñ: in a UTF-8 source it takes two bytes, which
    // QLatin1String would read as two characters, and the key would never match. The other keys
    // are plain ASCII.
    if (k == QStringLiteral("AÑADIR"))
        NuevoExpediente();
    else if (k == QLatin1String("MODIFICAR"))
        controlador_->Modificar(); // EditarExpediente
    else if (k == QLatin1String("ELIMINAR"))
        EliminarExpediente();
    else if (k == QLatin1String("GRABAR"))
        Grabar();
    else if (k == QLatin1String("IMPORTAR"))
        ImportarPlantillaExpediente();
    else if (k == QLatin1String("SALIR"))
        ventana_.CerrarFicha();
}

void PaginaExpedientes::ImportarPlantillaExpediente()
{
    const qint32 cliente = ventana_.IdClienteFicha();
    if (cliente == 0) {
        // The copy would be a numbered case file of client 0: a template.
        ui::MsgBox(QStringLiteral("Grabe el cliente antes de importar una plantilla de expediente."), ui::vbInformation,
                   QStringLiteral("Aviso"), ventana_.Ventana());
        return;
    }
    // Sets the program-wide client as well; the dialog itself works with the client passed to it.
    IdClienteActual = cliente;
    frmImportarExpediente dialogo(cliente, ventana_.Ventana());
    dialogo.exec();
    // Filled before the search below, since the copy has no row until the list is read again. It
    // is also done when the dialog was just closed.
    controlador_->LlenarLista();
    if (const std::optional<qint32> nuevo = dialogo.Aplicado()) {
        detalle_->HacerActual(*nuevo);
        // Rows count from 1, and the tag holds the case file's id.
        for (int i = 1; i <= LvEx->rows(); ++i)
            if (LvEx->tag(i).toLongLong() == *nuevo)
                LvEx->selectRow(i);
    }
}

// To be called once the window already gives the new client, because the list hook asks it again.
// State from the client before is discarded ahead of the filling; a client not stored yet ends
// with an empty list.
void PaginaExpedientes::CargarExpedientesCliente()
{
    IdClienteExpedientes = ventana_.IdClienteFicha();
    detalle_->Descartar();
    controlador_->Descartar();
    controlador_->LlenarLista();
}

// A shown client needs nothing here, as CargarExpedientesCliente fills the page. In the other
// states the list is still read through IdClienteFicha(), so it comes out empty only if the window
// gives 0 by then.
void PaginaExpedientes::AlDecidirEstado(EstadoCarga estado)
{
    if (estado == EstadoCarga::ClienteMostrado)
        return;
    // Nothing of the client shown before stays on the page.
    IdClienteExpedientes = 0;
    detalle_->Descartar();
    controlador_->Descartar();
    controlador_->LlenarLista();
}

// Drops the state of the detail and the controller but leaves the rows and IdClienteExpedientes as
// they are.
void PaginaExpedientes::Restablecer()
{
    detalle_->Descartar();
    controlador_->Descartar();
}

void PaginaExpedientes::NuevoExpediente() { controlador_->Nuevo(); }

void PaginaExpedientes::EliminarExpediente() { controlador_->EliminarSeleccionados(); }

void PaginaExpedientes::BuscarSiguienteExpediente() { controlador_->BuscarSiguiente(); }

// Ends in the guardarDetalle hook, so it stores the case file or the task, as the detail decides.
void PaginaExpedientes::Grabar() { controlador_->GuardarRegistro(); }

// The add key takes the same path as the toolbar button, but calls the handler directly and not
// through EjecutarEnVentana.
std::vector<FilaTecla> PaginaExpedientes::Teclas()
{
    return {
        {ui::vbKeyAdd,
         [this] {
             ToolEx_ButtonClick(QStringLiteral("AÑADIR"));
             return true;
         }},
        {ui::vbKeyF3,
         [this] {
             BuscarSiguienteExpediente();
             return true;
         }},
    };
}

// The order matters: many steps read a size or position that an earlier one has just set in the
// twips model. Containers come before their contents, and the list before whatever copies its
// width.
void PaginaExpedientes::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    const int ancho = m.W - m.P;
    Paso(m.TH - 800, [&](int v) { g[sstab1Expe].setHeight(v); });
    Paso(m.TH - 1500, [&](int v) { g[TxtBusquedaEx].setTop(v); });
    // The list ends 100 twips above the search field, so the field moves first. With TH 8000 the
    // field goes to 6500, and a list starting at 360 gets a height of 6040.
    Paso(g[TxtBusquedaEx].Top() - 100 - g[LvEx].Top(), [&](int v) { g[LvEx].setHeight(v); });
    Paso(ancho - 550, [&](int v) { g[sstab1Expe].setWidth(v); });
    Paso(ancho - 850, [&](int v) { g[LvEx].setWidth(v); });
    for (QWidget *w : {static_cast<QWidget *>(TxtBusquedaEx), static_cast<QWidget *>(Label13)})
        g[w].setWidth(g[LvEx].Width());
    Paso(m.TW - g[ToolEx].Width() - 120, [&](int v) { g[ToolEx].setLeft(v); });
    DetalleExpediente &d = *detalle_;
    Paso(ancho - 900, [&](int v) {
        g[d.fraLista].setWidth(v);
        g[d.Label1_15].setWidth(v);
    });
    Paso(g[d.fraLista].Width() - g[d.Label12].Width() - 120, [&](int v) { g[d.Label12].setLeft(v); });
    Paso(ancho - 900, [&](int v) { g[d.TreeView1].setWidth(v); });
    // Uses the tab height set at the top, less the tree's own top and 500 twips below it.
    Paso(g[sstab1Expe].Height() - g[d.TreeView1].Top() - 500, [&](int v) { g[d.TreeView1].setHeight(v); });
    DetalleTarea &t = d.Tarea();
    // The task frame takes the tree's top and height, so that it covers the tree when shown.
    g[t.FraExpe].setTop(g[d.TreeView1].Top());
    g[t.FraExpe].setHeight(g[d.TreeView1].Height());
    // The description column takes what the other three leave, less 400 twips. With their initial
    // widths and a list of 11150: 11150 - 1440 - 1440 - 900 - 400 = 6970.
    Paso(g[LvEx].Width() - LvEx->columnWidthTwips(1) - LvEx->columnWidthTwips(2) - LvEx->columnWidthTwips(4) - 400,
         [&](int v) { LvEx->setColumnWidthTwips(3, v); });
    Paso(ancho - 3500, [&](int v) {
        g[d.Velnod1Ex[1]].setWidth(v);
        g[d.tv_importes].setWidth(v);
    });
    Paso(ancho - 900, [&](int v) {
        g[t.FraExpe].setWidth(v);
        g[t.Label3Exp].setWidth(v);
    });
    Paso(g[t.FraExpe].Width() - g[t.Command2Exp].Width(), [&](int v) { g[t.Command2Exp].setLeft(v); });
    // Each field keeps its left edge and stretches to 120 twips short of the frame's right side:
    // at left 1500 in a frame of 11100 it becomes 9480 wide.
    for (int i : {1, 2, 4, 7}) {
        CajaTwips &c = g[t.Velnod2Ex[size_t(i)]];
        Paso(g[t.FraExpe].Width() - c.Left() - 120, [&](int v) { c.setWidth(v); });
    }
    // The button's right edge falls 130 twips inside the frame, 10 short of where the fields above
    // end, so it lies over the end of a field on its row.
    Paso(g[t.FraExpe].Width() - 130 - g[t.Command1Exp].Width(), [&](int v) { g[t.Command1Exp].setLeft(v); });
    // Frame4Exp has to be widened before the next two steps, which measure Label7Exp and Text1
    // against its new width.
    Paso(g[t.FraExpe].Width() - g[t.Frame4Exp].Left() - 120, [&](int v) { g[t.Frame4Exp].setWidth(v); });
    Paso(g[t.Frame4Exp].Width() - g[t.Label7Exp].Left(), [&](int v) { g[t.Label7Exp].setWidth(v); });
    Paso(g[t.Frame4Exp].Width() - g[t.Text1].Left() - 60, [&](int v) { g[t.Text1].setWidth(v); });
    DisponerEtiquetaBusqueda(ventana_, m);
}

} // namespace billing
