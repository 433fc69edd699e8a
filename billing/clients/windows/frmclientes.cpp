/*
 * Runs the client window: a searchable list on the left, the tabbed pages of one client on the
 * right and a toolbar that acts on the page shown. Form_Load is the centre: it takes the client
 * from the selected row, reads its record and version and lets the pages load themselves; a click,
 * a search or a step through the list leads to it. The enabled state of the "GRABAR" button is
 * itself the mark of unsaved changes. Positions are kept in twips in twips_, and Form_Resize
 * derives the layout from the outer size of the window.
 */
#include "billing/clients/windows/frmclientes.h"

#include "billing/clients/busquedaclientes.h"
#include "billing/clients/paginasclientes.h"
#include "billing/clients/tablaclientes.h"
#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/filtroeventos.h"
#include "billing/clients/windows/listadocumentos.h"
#include "billing/clients/windows/marcoexterior.h"
#include "billing/clients/windows/paginaficha.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/shell/arranque.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/listview.h"
#include "common/settingsfile.h"
#include "platform/ui/colors.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

Q_LOGGING_CATEGORY(lcClientes, "zvk.clients")

namespace billing {

namespace {

namespace pc = paginas_clientes;

// Settings key of the list width in twips: anchoGuardado reads it, closeEvent and
// AjustarListaClientes write it.
const QString kAnchoLista = QStringLiteral("AnchoListaClientes");
// Height of the toolbar in twips; the list pane gets the height of the window less this.
constexpr int kAltoBarra = 360;
constexpr int kMargenColumna = 300;
const QColor kRojo(255, 0, 0);

// The main toolbar, by position: key, tooltip, shown, picture.
struct Boton {
    const char *clave; // nullptr: a separator
    const char *consejo;
    bool visible;
    QStyle::StandardPixmap imagen;
};
// boton(int) counts these rows from 1, so a row added or removed shifts the positions after it.
// The size 17 is repeated in construirBarra and in boton(int) and must change with it.
const Boton kBotones[17] = {
    {"HONORARIOS", "", false, QStyle::SP_FileIcon},
    {"AÑADIR", "Nueva ficha de cliente", true, QStyle::SP_FileIcon},
    {"ELIMINAR", "Eliminar ficha de cliente", true, QStyle::SP_TrashIcon},
    {"ALBARANES", "", false, QStyle::SP_FileIcon},
    {"OBLIGACIONES", "", false, QStyle::SP_FileIcon},
    {"EXPEDIENTES", "", false, QStyle::SP_FileIcon},
    {"TELEFONOS", "", false, QStyle::SP_FileIcon},
    {nullptr, "", true, {}},
    {"ANTERIOR", "Cliente anterior", true, QStyle::SP_ArrowBack},
    {"SIGUIENTE", "Cliente siguiente", true, QStyle::SP_ArrowForward},
    {nullptr, "", true, {}},
    // Three places kept free, so that "GRABAR" stands at position 15.
    {nullptr, "", false, {}},
    {nullptr, "", false, {}},
    {nullptr, "", false, {}},
    {"GRABAR", "Grabar", true, QStyle::SP_DialogSaveButton},
    {nullptr, "", true, {}},
    {"SALIR", "Salir", true, QStyle::SP_DialogCloseButton},
};

// The settings' list width: a positive whole number of twips, or the default.
int anchoGuardado()
{
    // " 3000 " gives 3000, while "abc", "0" and "-200" give the default, which also stands in for
    // a missing entry.
    const QString texto = LeerIni(ArchivoIni(), kFacturacion, kAnchoLista, QString::number(FrmClientes::AnchoListaPorDefecto));
    bool ok = false;
    const int ancho = texto.trimmed().toInt(&ok);
    return ok && ancho > 0 ? ancho : FrmClientes::AnchoListaPorDefecto;
}

// Runs one step of the load; a step that fails is skipped.
void paso(int numero, const std::function<void()> &accion)
{
    // What a step had done before it failed stays done, and the steps after it still run, so each
    // of them has to cope with an earlier one having been skipped.
    try {
        accion();
    } catch (const db::Error &e) {
        qCWarning(lcClientes) << "load step" << numero << "skipped:" << e.message();
    } catch (const std::exception &e) {
        qCWarning(lcClientes) << "load step" << numero << "skipped:" << e.what();
    }
}

} // namespace

FrmClientes::FrmClientes(QWidget *parent) : QWidget(parent)
{
    setObjectName(kFrmClientes);
    // Qt deletes the window once it is closed, so it has to be created with new and no pointer to
    // it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Clientes"));
    fondo_ = ui::vbColor(0x8000000F, palette());
    resize(ui::twipsToPixelsX(Ancho), ui::twipsToPixelsY(Alto));
    // The controls and pages must exist before Form_Load, which uses them from its first step.
    construir();
    Form_Load();
}

FrmClientes::~FrmClientes() = default;

// ---- building -------------------------------------------------------------------------------

void FrmClientes::construir()
{
    construirBarra();
    Pasador = new QScrollBar(Qt::Horizontal, this);
    Pasador->setObjectName(QStringLiteral("Pasador"));
    // The hidden scroll bar holds the index of the page, from 0 to the last one. It is connected
    // after its range is set, so building it changes no page.
    Pasador->setRange(0, pc::Numero - 1);
    Pasador->hide();
    connect(Pasador, &QScrollBar::valueChanged, this, [this] { manejar([this] { Pasador_Change(); }); });

    construirLista();

    // Under the main tab control, which is made after it.
    stabDocumentos = new ControlPestanas(this, ControlPestanas::Abajo);
    stabDocumentos->setObjectName(QStringLiteral("stabDocumentos"));
    stabDocumentos->AnadirPagina(QStringLiteral("  Ficha  "));
    stabDocumentos->AnadirPagina(QStringLiteral("  Documentos  "));
    // Same corner as StabClientes and 400 twips taller (8095 against 7695), so a strip of it stays
    // uncovered below; Form_Resize keeps that difference.
    twips_.Colocar(stabDocumentos, 3480, 360, 12615, 8095);
    connect(stabDocumentos, &ControlPestanas::PaginaCambiada, this,
            [this](int, int anterior) { stabDocumentos_Click(anterior); });

    StabClientes = new ControlPestanas(this);
    StabClientes->setObjectName(QStringLiteral("StabClientes"));
    twips_.Colocar(StabClientes, 3480, 360, 12615, 7695);
    // Tabs are added in the order of the table, so the index of a tab is also the index into
    // pc::Tabla, paginas_ and teclas_.
    for (const PaginaClientes &p : pc::Tabla())
        StabClientes->AnadirPagina(p.titulo);
    auto ficha = std::make_unique<PaginaFicha>(*this, StabClientes->pagina(pc::Ficha));
    ficha_ = ficha.get();
    // The documents are a part of the record, laid out first of its parts.
    ficha_->AnadirComplemento(std::make_unique<ListaDocumentos>(*this, stabDocumentos), true);
    paginas_[pc::Ficha] = std::move(ficha);
    // A page without a factory, or whose factory returns nothing, gets a plain PaginaCliente. No
    // slot is left null, which is why the loops over paginas_ elsewhere do not check for it.
    for (int i = 1; i < pc::Numero; ++i) {
        const FabricaPagina fabrica = detalle::FabricaDePagina(i);
        if (fabrica)
            paginas_[size_t(i)] = fabrica(*this, StabClientes->pagina(i));
        if (!paginas_[size_t(i)])
            paginas_[size_t(i)] = std::make_unique<PaginaCliente>();
    }
    for (int i = 0; i < pc::Numero; ++i) {
        // The keys are asked for once, here, when the pages have been built; Form_KeyDown and
        // previsualizarTecla work from teclas_.
        teclas_[size_t(i)] = paginas_[size_t(i)]->Teclas();
        if (QWidget *barra = paginas_[size_t(i)]->BarraPestana())
            barra->hide();
    }
    // Connected when the pages are all in place, because StabClientes_Click goes through the whole
    // of paginas_.
    connect(StabClientes, &ControlPestanas::PaginaCambiada, this,
            [this](int, int anterior) { manejar([this, anterior] { StabClientes_Click(anterior); }); });

    // A minimised child window keeps its inner size: the pass follows the child window.
    MarcoExterior::Seguir(this, [this] { Form_Resize(); }, {});

    // Installed on the application, it is offered the events of other windows as well; TeclaPrevia
    // lets through just the keys meant for this one. Destroying the filter object also removes it
    // from the application.
    filtroTeclas_ = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { return previsualizarTecla(o, e); });
    qApp->installEventFilter(filtroTeclas_.get());
}

void FrmClientes::construirBarra()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(ui::twipsToPixelsX(240), ui::twipsToPixelsY(240)));
    twips_.Colocar(Toolbar1, 0, 0, Ancho, kAltoBarra);
    for (int i = 0; i < 17; ++i) {
        const Boton &b = kBotones[i];
        QAction *a = nullptr;
        // Separators take a slot in botones_ too, so that positions match the rows of kBotones.
        if (!b.clave) {
            a = Toolbar1->addSeparator();
        } else {
            const QString clave = QString::fromUtf8(b.clave);
            a = Toolbar1->addAction(style()->standardIcon(b.imagen), clave);
            a->setObjectName(clave);
            // boton(clave) finds the action by this data, not by its caption or object name.
            a->setData(clave);
            a->setToolTip(QString::fromUtf8(b.consejo));
            connect(a, &QAction::triggered, this,
                    [this, clave] { manejar([this, clave] { Toolbar1_ButtonClick(clave); }); });
        }
        a->setVisible(b.visible);
        botones_[size_t(i)] = a;
    }
    // A window starts with nothing to save.
    boton(QStringLiteral("GRABAR"))->setEnabled(false);
}

void FrmClientes::construirLista()
{
    picclientes = new QWidget(this);
    picclientes->setObjectName(QStringLiteral("picclientes"));
    twips_.Colocar(picclientes, 0, 360, 3375, 8550);
    lblpicclientes = new QLabel(QStringLiteral("Clientes de facturación"), picclientes);
    lblpicclientes->setObjectName(QStringLiteral("lblpicclientes"));
    twips_.Colocar(lblpicclientes, 0, 0, 3375, 240);
    lvClientes = new ListView(picclientes);
    lvClientes->setObjectName(QStringLiteral("lvClientes"));
    lvClientes->addColumn(QStringLiteral("Id"), 700);
    lvClientes->addColumn(QStringLiteral("Cliente"), 1800);
    twips_.Colocar(lvClientes, 0, 240, 3375, 4935);
    lblBuscaClientes = new QLabel(QStringLiteral("Buscar"), picclientes);
    lblBuscaClientes->setObjectName(QStringLiteral("lblBuscaClientes"));
    twips_.Colocar(lblBuscaClientes, 60, 5220, 735, 255);
    TxtBuscaClientes = new QLineEdit(picclientes);
    TxtBuscaClientes->setObjectName(QStringLiteral("TxtBuscaClientes"));
    twips_.Colocar(TxtBuscaClientes, 840, 5220, 2535, 285);

    imgSplitter = new QWidget(this);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SplitHCursor);
    twips_.Colocar(imgSplitter, 3360, 420, 150, 4785);
    picSplitter = new QWidget(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setAutoFillBackground(true);
    QPalette barra = picSplitter->palette();
    barra.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    picSplitter->setPalette(barra);
    twips_.Colocar(picSplitter, 3360, 420, 75, 4765);
    picSplitter->hide();

    auto *filtro = new FiltroEventos([this](QObject *o, QEvent *e) { return filtrarLista(o, e); });
    filtro->setParent(this);
    // The list is watched twice because Qt delivers its keys to the view and its mouse events to
    // the viewport.
    for (QObject *o : {static_cast<QObject *>(lvClientes), static_cast<QObject *>(lvClientes->viewport()),
                       static_cast<QObject *>(TxtBuscaClientes), static_cast<QObject *>(imgSplitter)})
        o->installEventFilter(filtro);
    connect(TxtBuscaClientes, &QLineEdit::textChanged, this, [this] { manejar([this] { TxtBuscaClientes_Change(); }); });
    // Each click on a heading reverses the current direction, whichever column it is on: with the
    // list ascending by "Id", a click on "Cliente" sorts it descending by "Cliente".
    connect(lvClientes, &ListView::columnClicked, this, [this](int columna) {
        lvClientes->setSortKey(columna);
        lvClientes->setSortOrder(lvClientes->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder);
        lvClientes->setSorted(true);
    });
}

// ---- the frame --------------------------------------------------------------------------------

void FrmClientes::manejar(const std::function<void()> &accion) { EjecutarEnVentana(this, accion, QString()); }

// Both ends are included: (1, 7, false) disables seven pages and leaves page 0 as it is.
void FrmClientes::habilitarPaginas(int desde, int hasta, bool habilitadas)
{
    for (int i = desde; i <= hasta; ++i)
        StabClientes->setTabEnabled(i, habilitadas);
}

// Tells the pages, the record among them, which of the three states the load has found, before any
// of them loads data.
void FrmClientes::decidirEstado(EstadoCarga estado)
{
    for (const auto &p : paginas_)
        p->AlDecidirEstado(estado);
}

// Shows the client of the selected row, or a blank record when there is none. The steps depend on
// their order: the list is filled before a row is taken from it, the state is decided before the
// record is read, and the record is read before the pages load. Step numbers serve only to name a
// skipped step in the log, so gaps in them do not matter.
void FrmClientes::Form_Load()
{
    // The former value is put back at the end, so a load started inside another one does not end
    // the outer one's mark.
    const bool yaCargando = cargando_;
    cargando_ = true;
    paso(1, [this] {
        Pasador->setRange(0, StabClientes->count() - 1);
        SeleccionarPagina(Pasador->value());
    });
    paso(2, [this] { restaurarSeparador(); });
    paso(3, [this] { Form_Resize(); });
    // The list is filled while field 1 of the record is still empty, as on opening. Later loads
    // normally find text there and keep the rows, and with them the row the user has just chosen.
    paso(4, [this] {
        if (ficha_->Texto(1).isEmpty())
            CargarLvClientesIzquierda(VerSoloClientesEnAlta);
    });
    paso(5, [this] {
        setCheck3Alba(false);
        setCheck4Alba(false);
    });
    EstadoCarga estado = EstadoCarga::ClienteMostrado;
    paso(6, [this, &estado] {
        // A new client in progress comes before the list, so the selected row is ignored until
        // altaEnCurso_ is cleared. An identity of 0 stands for no stored client, and the pages'
        // own loading is skipped for it further down.
        if (altaEnCurso_) {
            estado = EstadoCarga::ClienteNuevo;
            StabClientes->setTabEnabled(pc::Ficha, true);
            habilitarPaginas(1, 7, false);
            idClienteFicha_ = 0;
        } else if (lvClientes->rows() == 0) {
            estado = EstadoCarga::ListaVacia;
            habilitarPaginas(0, 7, false);
            idClienteFicha_ = 0;
        } else {
            habilitarPaginas(0, 7, true);
            // A list with rows always shows one of them.
            if (lvClientes->selectedRow() == 0)
                lvClientes->selectRow(1);
            // The tag holds IdCliente, the key of the record, which is not the code shown in the
            // first column.
            idClienteFicha_ = qint32(lvClientes->tag(lvClientes->selectedRow()).toLongLong());
        }
        decidirEstado(estado);
    });
    paso(9, [this] {
        // The row shown is the version a save checks: read once, together.
        VersionFila version = TablaClientes(BdPrincipal).Version(idClienteFicha_);
        // The row is copied out before the version is moved in the next statement; the other way
        // round there would be nothing left to copy.
        rsClientes_ = version.Fila() ? std::optional<db::Row>(*version.Fila()) : std::nullopt;
        versionCliente_ = rsClientes_ ? std::move(version) : TablaClientes::Nueva();
    });
    paso(10, [this] {
        if (!rsClientes_)
            return;
        fichaNueva_ = false;
        // Field 0 holds the client's code: locked for a stored client, open for a new one.
        ficha_->txt[0]->setEnabled(false);
        ficha_->LeerCampos();
        // A stored client can be deleted (the new-client state disabled the button).
        boton(QStringLiteral("ELIMINAR"))->setEnabled(true);
    });
    // Reached with no record for any of three reasons: a new client, an empty list or a row that
    // has gone. `estado` is captured by value after step 6 has settled it.
    paso(11, [this, estado] {
        if (rsClientes_)
            return;
        fichaNueva_ = true;
        // Later loads stay on the new record until lvClientes_Click clears this.
        altaEnCurso_ = true;
        // The other two states have already set the tabs and told the pages in step 6; this one
        // told them a client was shown and has to be corrected.
        if (estado == EstadoCarga::ClienteMostrado) {
            // The row is gone (another user deleted it): a new record, as for no client.
            idClienteFicha_ = 0;
            habilitarPaginas(1, 7, false);
            decidirEstado(EstadoCarga::ClienteNuevo);
        }
        ficha_->txt[0]->setEnabled(true);
        ficha_->LimpiarCampos();
        // The proposed code goes in after LimpiarCampos, which is there to empty the fields.
        ficha_->PonerTexto(0, QString::number(TablaClientes(BdPrincipal).SiguienteCodigo()));
        ficha_->DesmarcarOpciones();
        boton(QStringLiteral("ELIMINAR"))->setEnabled(false);
        boton(QStringLiteral("AÑADIR"))->setEnabled(true);
    });
    // Filling the record must not count as an edit, so the mark is cleared before the pages load
    // and once more after them.
    QuitarCambios();
    if (idClienteFicha_ != 0) {
        // Each page loads in a step of its own, so one that fails does not keep the rest from
        // loading. The order is that of OrdenCarga, not of the tabs.
        for (int i : pc::OrdenCarga)
            paso(13, [this, i] { paginas_[size_t(i)]->Cargar(); });
        paso(13, [this] {
            EstablecerTitulo(QStringLiteral("Ficha de ") + (rsClientes_ ? rsClientes_->text("nombre") : QString()));
        });
    }
    // The load ends with nothing to save, whatever the loaders filled.
    QuitarCambios();
    // Comes after the mark is cleared: if this changes the page, StabClientes_Click finds nothing
    // to save and asks no question.
    paso(14, [this] {
        SeleccionarPagina(pc::Ficha);
        Pasador->setValue(StabClientes->currentIndex());
    });
    cargando_ = yaCargando;
}

// Runs when the tab control has already changed page, so staying on the old page means going back
// to it. Otherwise it clears the mark, resets the pages, lays them out again and enters the new
// one. The answer "no" takes this second path too, and what was typed is no longer marked as
// pending.
void FrmClientes::StabClientes_Click(int paginaAnterior)
{
    if (volviendo_)
        return;
    const auto &tabla = pc::Tabla();
    if (HayCambios() && paginaAnterior >= 0 && paginaAnterior < pc::Numero
        && tabla[size_t(paginaAnterior)].preguntaAlSalir) {
        if (ui::MsgBox(QStringLiteral("¿Desea guardar los cambios realizados?"), ui::vbYesNo | ui::vbInformation, {},
                       this)
                == ui::vbYes
            && tabla[size_t(paginaAnterior)].grabaAlSalir
            && !grabarPagina(paginaAnterior)) {
            // Not saved: the page left shows again as it was, with what was typed and its mark.
            volviendo_ = true;
            SeleccionarPagina(paginaAnterior);
            volviendo_ = false;
            return;
        }
    }
    // The save may have reloaded the window: what follows is for the page shown now.
    const int nueva = StabClientes->currentIndex();
    QuitarCambios();
    // Keeps the hidden scroll bar in step. Its Pasador_Change then selects the page already shown,
    // which changes nothing.
    Pasador->setValue(nueva);
    // Page toolbars are hidden for all pages first, so that at most the one of the new page is
    // visible afterwards.
    for (const auto &p : paginas_) {
        if (QWidget *barra = p->BarraPestana())
            barra->hide();
        p->Restablecer();
    }
    Form_Resize();
    // Without a stored client no page is entered, and the title stays as it is.
    if (!rsClientes_ || nueva < 0)
        return;
    PaginaCliente &p = *paginas_[size_t(nueva)];
    if (QWidget *barra = p.BarraPestana()) {
        barra->show();
        barra->raise(); // above the page's captions it overlaps, so its buttons take the clicks
    }
    // Called last, on a page that has been reset and laid out and whose toolbar is showing.
    p.AlEntrar();
    const QString nombre = rsClientes_->text("nombre");
    EstablecerTitulo(tabla[size_t(nueva)].prefijo + (nueva == pc::Ficha ? nombre.trimmed() : nombre));
}

// The row of the page in pc::Tabla decides what a button does. For adding and deleting, `altaBaja`
// is the index of the page that does the work, which need not be the page shown; a negative value
// means the buttons do nothing there.
void FrmClientes::Toolbar1_ButtonClick(const QString &clave)
{
    const int p = PaginaActual();
    const PaginaClientes &fila = pc::Tabla()[size_t(std::clamp(p, 0, pc::Numero - 1))];
    // "AÑADIR" needs QStringLiteral: QLatin1String would read the two UTF-8 bytes of its "Ñ" as
    // two characters and never match. The other keys are plain ASCII.
    if (clave == QStringLiteral("AÑADIR") || clave == QLatin1String("ELIMINAR")) {
        if (fila.altaBaja < 0)
            return;
        PaginaCliente &destino = *paginas_[size_t(fila.altaBaja)];
        if (clave == QStringLiteral("AÑADIR"))
            destino.Nuevo();
        else
            destino.Eliminar();
    } else if (clave == QLatin1String("GRABAR")) {
        if (fila.grabar)
            paginas_[size_t(p)]->Grabar();
    } else if (clave == QLatin1String("ANTERIOR") || clave == QLatin1String("SIGUIENTE")) {
        MoverLvClientes(clave);
    } else if (clave == QLatin1String("SALIR")) {
        CerrarFicha();
    }
}

// Returns true when the key has been used up, which stops it from reaching the control with the
// focus. The rows of the page are tried in order until an action reports that it acted; if none
// does, the control gets the key as usual.
bool FrmClientes::Form_KeyDown(int codigo, int shift)
{
    Q_UNUSED(shift);
    const int p = PaginaActual();
    if (p < 0 || p >= pc::Numero)
        return false;
    bool actuo = false;
    manejar([&] {
        // On a page that saves with F9 the key never gets to the rows below. With nothing to save
        // it does nothing here and passes on to the control.
        if (codigo == ui::vbKeyF9 && pc::Tabla()[size_t(p)].f9Graba) {
            if (HayCambios()) {
                Toolbar1_ButtonClick(QStringLiteral("GRABAR"));
                actuo = true;
            }
            return;
        }
        for (const FilaTecla &f : teclas_[size_t(p)]) {
            if (f.tecla == codigo && f.accion && f.accion()) {
                actuo = true;
                return;
            }
        }
    });
    return actuo;
}

bool FrmClientes::previsualizarTecla(QObject *objeto, QEvent *evento)
{
    QKeyEvent *k = TeclaPrevia(this, objeto, evento);
    if (!k)
        return false;
    const int codigo = ui::windowsKeyCode(k);
    const int p = PaginaActual();
    if (codigo == 0 || p < 0 || p >= pc::Numero)
        return false;
    // Qt asks with this event whether a key is to be a shortcut before it delivers the key press.
    // Accepting it makes the key come back as an ordinary KeyPress, and that one goes to
    // Form_KeyDown; nothing is run at this point.
    if (evento->type() == QEvent::ShortcutOverride) {
        // The keys of the table are the window's, not shortcuts of the frame around it.
        bool deLaTabla = codigo == ui::vbKeyF9 && pc::Tabla()[size_t(p)].f9Graba;
        for (const FilaTecla &f : teclas_[size_t(p)])
            deLaTabla = deLaTabla || f.tecla == codigo;
        if (!deLaTabla)
            return false;
        evento->accept();
        return true;
    }
    return Form_KeyDown(codigo, ui::shiftState(k->modifiers()));
}

// The scroll bar and the tabs set each other. This comes to rest because neither signals a change
// when it is given the value it already has.
void FrmClientes::Pasador_Change()
{
    Pasador->setRange(0, StabClientes->count() - 1);
    SeleccionarPagina(Pasador->value());
}

void FrmClientes::CerrarFicha() { close(); }

void FrmClientes::closeEvent(QCloseEvent *event)
{
    cerrando_ = true;
    // The left edge of the splitter equals the width of the list when restaurarSeparador places
    // them, so this one number restores both.
    GrabarIni(ArchivoIni(), kFacturacion, kAnchoLista, QString::number(twips_[imgSplitter].Left()));
    event->accept();
}

int FrmClientes::PaginaActual() const { return StabClientes->currentIndex(); }

void FrmClientes::SeleccionarPagina(int indice) { StabClientes->setCurrentIndex(indice); }

QWidget *FrmClientes::Pestanas() { return StabClientes; }

void FrmClientes::EstablecerTitulo(const QString &titulo) { setWindowTitle(titulo); }

void FrmClientes::MarcarCambios() { boton(QStringLiteral("GRABAR"))->setEnabled(true); }

void FrmClientes::QuitarCambios() { boton(QStringLiteral("GRABAR"))->setEnabled(false); }

// Whatever enables or disables this button also changes the answer here, so it must not be
// switched for any other reason.
bool FrmClientes::HayCambios() const { return boton(QStringLiteral("GRABAR"))->isEnabled(); }

// True means that no changes are pending afterwards, which includes the case where there were
// none. A page that does not save leaves the mark, and the result is then false.
bool FrmClientes::GrabarCambios()
{
    manejar([this] { Toolbar1_ButtonClick(QStringLiteral("GRABAR")); });
    return !HayCambios();
}

bool FrmClientes::GrabarCliente() { return ficha_->GrabarCliente(); }

// Positions start at 1: 15 is botones_[14], "GRABAR". Outside 1 to 17 the result is null.
QAction *FrmClientes::boton(int posicion) const
{
    return posicion >= 1 && posicion <= 17 ? botones_[size_t(posicion - 1)] : nullptr;
}

// Null for a key that is not in kBotones. The callers in this class use the result unchecked, so a
// key renamed in the table must be renamed in them too.
QAction *FrmClientes::boton(const QString &clave) const
{
    for (QAction *a : botones_)
        if (a && a->data().toString() == clave)
            return a;
    return nullptr;
}

PaginaCliente *FrmClientes::pagina(int indice) const
{
    return indice >= 0 && indice < pc::Numero ? paginas_[size_t(indice)].get() : nullptr;
}

void FrmClientes::setColorFondo(const QColor &color)
{
    fondo_ = color;
    update();
}

void FrmClientes::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), fondo_);
}

void FrmClientes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The toolbar is docked across the top, the list pane to the left edge below it.
    twips_[Toolbar1].setWidth(ui::pixelsToTwipsX(width()));
    // A window 9000 twips high gives the pane 8640.
    twips_[picclientes].PonerAlto(ui::pixelsToTwipsY(height()) - kAltoBarra);
    Form_Resize();
}

// In twips: the outer width and height of the window, the width of the list pane, and the width
// and height of the main tab control as they are at the moment of the call.
MedidasVentana FrmClientes::medidas()
{
    const QSize exterior = MarcoExterior(this).Tamano();
    return {exterior.width(), exterior.height(), twips_[picclientes].Width(), twips_[StabClientes].Width(),
            twips_[StabClientes].Height()};
}

// Lays out the whole window from its outer size. The minimum size is enforced first, then the two
// tab controls are sized, and the pages come after them because they are given the resulting
// measures. It does nothing while the window is still being built, when ficha_ is null.
void FrmClientes::Form_Resize()
{
    // A pass started by the minimum size's own change is the rest of this one.
    if (!ficha_ || disponiendo_)
        return;
    // The flag is put back on leaving by any route, an exception included; left at true it would
    // stop all later layouts.
    const QScopedValueRollback<bool> guarda(disponiendo_, true);
    ModeloTwips &g = twips_;
    MarcoExterior marco(this);
    // W and H are read again at every step.
    const auto W = [&marco] { return marco.Tamano().width(); };
    const auto H = [&marco] { return marco.Tamano().height(); };

    // Splitter bar and minimum size.
    const auto separador = [&] {
        g[imgSplitter].PonerAlto(H() - g[imgSplitter].Top());
        g[picSplitter].PonerAlto(g[imgSplitter].Height());
        g[picSplitter].setTop(g[imgSplitter].Top());
    };
    separador();
    const QSize antes = marco.Tamano();
    if (marco.Redimensionable()) {
        if (W() < AnchoMinimo)
            marco.Redimensionar(QSize(AnchoMinimo, H()));
        // W() is read again here, so a width just raised to the minimum is kept when the height is
        // changed.
        if (H() < AltoMinimo)
            marco.Redimensionar(QSize(W(), AltoMinimo));
    }
    // The rest reads the clamped size: the pass is that of a window of that size.
    if (marco.Tamano() != antes)
        separador();

    // Main tab control and documents tab control.
    const int P = g[picclientes].Width();
    // With a window of 15000 by 9000 and a list of 3375, the tab control becomes 15000 - 3375 -
    // 300 = 11325 wide and 9000 - 1300 = 7700 high.
    g[StabClientes].PonerAncho(W() - P - 300);
    g[StabClientes].PonerAlto(H() - 1300);
    // Taken after the two lines above, since TW and TH are the new size of the tab control.
    const MedidasVentana m = medidas();
    g[stabDocumentos].setLeft(g[StabClientes].Left());
    g[stabDocumentos].setTop(g[StabClientes].Top());
    g[stabDocumentos].PonerAlto(m.TH + 400);
    g[stabDocumentos].PonerAncho(m.TW);

    // The record page (its documents first), then the left pane.
    ficha_->Disponer(m);
    const int altoBusqueda = g[TxtBuscaClientes].Height();
    // With H 9000 and a search box 285 high, the list gets 7545 and, starting at 240, ends at
    // 7785. The box starts at 7805, 20 twips below it, and box and label both end at H - 910 =
    // 8090.
    g[lvClientes].PonerAlto(H() - 1170 - altoBusqueda);
    ajustarColumnaClientes();
    g[TxtBuscaClientes].setTop(H() - 910 - altoBusqueda);
    g[lblBuscaClientes].setTop(H() - 910 - g[lblBuscaClientes].Height());

    for (int i : pc::OrdenDisposicion)
        paginas_[size_t(i)]->Disponer(m);
}

// StabClientes covers the documents control, so showing or hiding it is what switches between the
// record pages and the documents.
void FrmClientes::stabDocumentos_Click(int)
{
    // Nothing is loaded again: the documents were read with the client.
    StabClientes->setVisible(stabDocumentos->currentIndex() == 0);
}

// ---- VentanaClientes ------------------------------------------------------------------------

void FrmClientes::setCheck3Alba(bool marcada)
{
    // The cast picks out the pages that have this option; the window does not need to know which
    // they are, and the others are passed over.
    for (const auto &p : paginas_)
        if (auto *f = dynamic_cast<FiltrosAlbaranes *>(p.get()))
            f->setCheck3Alba(marcada);
}

void FrmClientes::setCheck4Alba(bool marcada)
{
    for (const auto &p : paginas_)
        if (auto *f = dynamic_cast<FiltrosAlbaranes *>(p.get()))
            f->setCheck4Alba(marcada);
}

void FrmClientes::setCheck7(bool marcada)
{
    for (const auto &p : paginas_)
        if (auto *e = dynamic_cast<OpcionesEntregas *>(p.get()))
            e->setCheck7(marcada);
}

void FrmClientes::RecargarHonorarios()
{
    // Each page runs under its own manejar, apart from the others.
    for (const auto &p : paginas_)
        if (auto *h = dynamic_cast<RecargaHonorarios *>(p.get()))
            manejar([h] { h->RecargarHonorarios(); });
}

// Lets each page react to the change of year, then restores the title and the mark of unsaved
// changes, which the pages may have altered on the way. The mark is dropped when the page shown
// reports that it reloaded, because what was typed in it has been replaced.
void FrmClientes::CambioDeEjercicio()
{
    const QString titulo = windowTitle();
    const bool cambios = HayCambios();
    const int actual = PaginaActual();
    bool recargada = false;
    for (int i = 0; i < pc::Numero; ++i)
        manejar([&] {
            if (paginas_[size_t(i)]->AlCambiarEjercicio() && i == actual)
                recargada = true;
        });
    EstablecerTitulo(titulo);
    if (cambios && !recargada)
        MarcarCambios();
    else
        QuitarCambios();
}

void FrmClientes::ImpresionRecibo()
{
    for (const auto &p : paginas_)
        if (auto *e = dynamic_cast<OpcionesEntregas *>(p.get()))
            e->ImpresionRecibo();
}

// ---- the client list ------------------------------------------------------------------------

void FrmClientes::ajustarColumnaClientes()
{
    EstirarColumna(lvClientes, 2, twips_[lvClientes].Width(), {1}, kMargenColumna);
}

// For a stored width of 3000 the pane and the list are 3000 wide, the search box, which starts at
// 840, is 2160, and the tab control begins after the 150 of the splitter, at 3150.
void FrmClientes::restaurarSeparador()
{
    const int x = anchoGuardado();
    twips_[imgSplitter].setLeft(x);
    twips_[picclientes].setWidth(x);
    twips_[TxtBuscaClientes].setWidth(x - twips_[TxtBuscaClientes].Left());
    twips_[lvClientes].setWidth(x);
    twips_[lblpicclientes].setWidth(x);
    twips_[StabClientes].setLeft(x + twips_[imgSplitter].Width());
    twips_[picSplitter].setLeft(x);
    ajustarColumnaClientes();
}

// Fills the list with the clients that match the search box and selects one row, but loads no
// client: callers go on to Form_Load or lvClientes_Click for that. `soloEnAlta` is a reference, so
// the "N" setting also switches off the caller's own variable.
void FrmClientes::CargarLvClientesIzquierda(bool &soloEnAlta)
{
    // Read and filled in one go: no event runs in between, so the rows are those of the text
    // the box holds.
    const QString busqueda = TxtBuscaClientes->text();
    if (LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("SoloClientesEnAlta"), QString()) == QLatin1String("N"))
        soloEnAlta = false;
    const ResultadoBusqueda r = BusquedaClientes::Buscar(BdPrincipal, soloEnAlta, busqueda);
    const bool ordenada = lvClientes->sorted();
    lvClientes->setUpdatesEnabled(false);
    // Sorting is off while the rows are replaced, and the former setting is put back afterwards.
    lvClientes->setSorted(false);
    lvClientes->clearRows();
    if (!r.hayClientes) {
        lblpicclientes->setText(BusquedaClientes::TituloSinClientes());
        boton(QStringLiteral("ANTERIOR"))->setEnabled(false);
        boton(QStringLiteral("SIGUIENTE"))->setEnabled(false);
    } else {
        QList<QTreeWidgetItem *> filas;
        filas.reserve(qsizetype(r.filas.size()));
        QTreeWidgetItem *seleccionar = nullptr;
        for (const ClienteEnLista &c : r.filas) {
            QTreeWidgetItem *fila = lvClientes->makeRow(c.codigo, {c.nombre}, c.idCliente);
            if (c.cesado) {
                fila->setForeground(0, kRojo);
                fila->setForeground(1, kRojo);
            }
            // IdClienteSeleccionar is a request for the next filling: 0 asks for nothing. It is
            // cleared once there are clients to list, even if the one asked for is not among them,
            // and the first row is selected instead.
            if (IdClienteSeleccionar != 0 && c.idCliente == IdClienteSeleccionar)
                seleccionar = fila;
            filas.append(fila);
        }
        lvClientes->addRows(filas);
        // Sorted before a row is selected, because both rowIndex and row 1 depend on the final
        // order.
        lvClientes->setSorted(ordenada);
        if (seleccionar)
            lvClientes->selectRow(lvClientes->rowIndex(seleccionar));
        else
            lvClientes->selectRow(1);
        IdClienteSeleccionar = 0;
        lblpicclientes->setText(BusquedaClientes::Titulo(soloEnAlta, int(r.filas.size())));
        // The two menu entries are opposites: the one for the view already shown is disabled.
        // There may be no main window, and then they are left alone.
        if (MDIForm1 *principal = MDIForm1::actual()) {
            if (QAction *enAlta = principal->entrada(QStringLiteral("Mnu_clientes_en_Alta")))
                enAlta->setEnabled(!soloEnAlta);
            if (QAction *todos = principal->entrada(QStringLiteral("Mnu_ver_todos_los_Clientes")))
                todos->setEnabled(soloEnAlta);
        }
    }
    // Needed for the branch without clients, which has not put the sorting back yet.
    lvClientes->setSorted(ordenada);
    lvClientes->setUpdatesEnabled(true);
    ajustarColumnaClientes();
}

// Shows the client of the row now selected, first offering to save pending changes. By this time
// the selection has already moved, so a save that fails has to move it back. Answering "no" goes
// straight on to the load, which replaces what was typed.
void FrmClientes::lvClientes_Click()
{
    if (!boton(QStringLiteral("AÑADIR"))->isEnabled())
        boton(QStringLiteral("AÑADIR"))->setEnabled(true);
    if (HayCambios()
        && ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), ui::vbYesNo | ui::vbQuestion,
                      QStringLiteral("Aviso"), this)
               == ui::vbYes) {
        // The changes are those of the page shown: it saves them as its "GRABAR" does.
        const int p = PaginaActual();
        if (p >= 0 && p < pc::Numero && pc::Tabla()[size_t(p)].grabar && !grabarPagina(p)) {
            // Not saved: the client shown stays, with what was typed and its mark.
            seleccionarClienteMostrado();
            return;
        }
    }
    // Otherwise Form_Load would open the blank record again instead of the selected client.
    altaEnCurso_ = false;
    Form_Load();
}

// The outcome is read from the mark, since Grabar's own result is not looked at: a page that stops
// before clearing it counts as not saved.
bool FrmClientes::grabarPagina(int indice)
{
    manejar([this, indice] { paginas_[size_t(indice)]->Grabar(); });
    // A page clears the mark once its changes are saved (or dropped by its own rule).
    return !HayCambios();
}

// A new client has no row to return to. If a search has left the client out of the list, the
// selection stays where it is.
void FrmClientes::seleccionarClienteMostrado()
{
    if (idClienteFicha_ == 0)
        return;
    for (int fila = 1; fila <= lvClientes->rows(); ++fila) {
        if (lvClientes->tag(fila).toLongLong() == idClienteFicha_) {
            lvClientes->selectRow(fila);
            return;
        }
    }
}

// Reads the record and its version again, so that the next save is checked against the row as it
// is now. The fields of the record are refilled and the mark is cleared; the other pages are not
// reloaded.
void FrmClientes::ReleerCliente()
{
    VersionFila version = TablaClientes(BdPrincipal).Version(idClienteFicha_);
    if (!version.Fila()) {
        // Deleted meanwhile: the load's rule for a client whose row is gone.
        Form_Load();
        return;
    }
    versionCliente_ = std::move(version);
    // Read from versionCliente_, because `version` has been moved from.
    rsClientes_ = *versionCliente_.Fila();
    ficha_->LeerCampos();
    QuitarCambios();
    if (PaginaActual() == pc::Ficha)
        EstablecerTitulo(QStringLiteral("Ficha de ") + rsClientes_->text("nombre").trimmed());
}

void FrmClientes::TxtBuscaClientes_Change()
{
    if (TxtBuscaClientes->text() == QLatin1String("+")) {
        TxtBuscaClientes->clear(); // a change of its own, which fills the list
        return;
    }
    // Runs on each change of the text: the list is filled again, and the client of the row it
    // selects is loaded as if it had been clicked, with the same offer to save.
    CargarLvClientesIzquierda(VerSoloClientesEnAlta);
    lvClientes_Click();
}

void FrmClientes::MoverLvClientes(const QString &clave)
{
    // The arrow buttons step through clients on the record page alone; on the other pages nothing
    // happens.
    if (PaginaActual() != pc::Ficha)
        return;
    QAction *anterior = boton(QStringLiteral("ANTERIOR"));
    QAction *siguiente = boton(QStringLiteral("SIGUIENTE"));
    const int n = lvClientes->rows();
    if (n == 0) {
        anterior->setEnabled(false);
        siguiente->setEnabled(false);
        return;
    }
    lvClientes->setFocus(Qt::OtherFocusReason);
    const int p = lvClientes->selectedRow(); // 0 when none is selected: the next one is the first
    siguiente->setEnabled(n > p + 1);
    anterior->setEnabled(true);
    if (clave == QLatin1String("SIGUIENTE")) {
        // On the last row there is no next one, and the client shown is not loaded again.
        if (p + 1 <= n) {
            lvClientes->selectRow(p + 1);
            lvClientes_Click();
        }
    } else if (clave == QLatin1String("ANTERIOR")) {
        if (p > 1) {
            lvClientes->selectRow(p - 1);
            // Stepping back from row 2 reaches row 1, where there is nothing before it.
            if (p - 1 == 1)
                anterior->setEnabled(false);
            lvClientes_Click();
        }
    }
    lvClientes->setFocus(Qt::OtherFocusReason);
}

// Widens the list by dx twips, or narrows it if negative. A move that would leave it at
// AnchoMinimoLista or less is ignored as a whole, not cut short at the limit.
void FrmClientes::AjustarListaClientes(int dx)
{
    if (twips_[picclientes].Width() + dx > AnchoMinimoLista) {
        twips_[picclientes].setWidth(twips_[picclientes].Width() + dx);
        twips_[lblpicclientes].setWidth(twips_[picclientes].Width());
        twips_[TxtBuscaClientes].setWidth(twips_[picclientes].Width() - twips_[TxtBuscaClientes].Left());
        // These three move by the same dx, which keeps the gaps between them; Form_Resize then
        // works out the new width of the tab control.
        for (QWidget *w : {static_cast<QWidget *>(StabClientes), picSplitter, imgSplitter})
            twips_[w].setLeft(twips_[w].Left() + dx);
        twips_[lvClientes].setWidth(twips_[picclientes].Width());
        ajustarColumnaClientes();
        Form_Resize();
    }
    GrabarIni(ArchivoIni(), kFacturacion, kAnchoLista, QString::number(twips_[imgSplitter].Left()));
}

// True keeps the event from the control, false lets it go on. It serves the list, its viewport,
// the search box and the splitter.
bool FrmClientes::filtrarLista(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (objeto == lvClientes && tipo == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (ui::windowsKeyCode(k) == ui::vbKeyReturn) {
            if (lvClientes->rows() > 0)
                manejar([this] { Form_Load(); });
            return true;
        }
        const QString texto = k->text();
        // "+" is left out because the search box clears itself on it. Combinations with Ctrl or
        // Alt remain available as commands.
        if (texto.size() == 1 && texto.at(0).isPrint() && texto != QLatin1String("+")
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // A character typed in the list starts a search.
            TxtBuscaClientes->setFocus(Qt::OtherFocusReason);
            // Replaces any earlier search text, and the change of text fills the list.
            TxtBuscaClientes->setText(texto);
            TxtBuscaClientes->setCursorPosition(1);
            return true;
        }
        return false;
    }
    // Acts on the release, since the list selects its row on the press; the event then goes on to
    // the list.
    if (objeto == lvClientes->viewport() && tipo == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(evento);
        if (m->button() == Qt::LeftButton) {
            manejar([this] { lvClientes_Click(); });
        } else if (m->button() == Qt::RightButton) {
            // Where the main window's popup shows: the list's place in its pane plus the
            // pointer, and the pane's heading below.
            const QPoint enLista = lvClientes->viewport()->mapTo(lvClientes, m->position().toPoint());
            const int x = twips_[lvClientes].Left() + ui::pixelsToTwipsX(enLista.x());
            const int y = twips_[lvClientes].Top() + ui::pixelsToTwipsY(enLista.y()) + twips_[lblpicclientes].Height();
            if (MDIForm1 *principal = MDIForm1::actual())
                principal->MostrarMenuContextual(QStringLiteral("Mnu_clientes"),
                                                 mapToGlobal(QPoint(ui::twipsToPixelsX(x), ui::twipsToPixelsY(y))));
        }
        return false;
    }
    if (objeto == TxtBuscaClientes && tipo == QEvent::KeyPress) {
        const int codigo = ui::windowsKeyCode(static_cast<QKeyEvent *>(evento));
        // Enter and the vertical arrows go from the search box to the list. With an empty list
        // they keep their usual effect in the box.
        if ((codigo == ui::vbKeyReturn || codigo == ui::vbKeyUp || codigo == ui::vbKeyDown) && lvClientes->rows() > 0) {
            lvClientes->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    if (objeto == imgSplitter) {
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove && tipo != QEvent::MouseButtonRelease)
            return false;
        auto *m = static_cast<QMouseEvent *>(evento);
        // Measured from the left edge of the splitter, which stays still during the drag while the
        // grey bar moves. The value is thus the distance to shift by.
        const int x = ui::pixelsToTwipsX(m->position().toPoint().x());
        CajaTwips &separador = twips_[imgSplitter];
        CajaTwips &barra = twips_[picSplitter];
        if (tipo == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            // The bar is half as wide as the splitter and 20 twips shorter: 75 by 4765 for one of
            // 150 by 4785.
            barra.set(separador.Left(), separador.Top(), separador.Width() / 2, separador.Height() - 20);
            picSplitter->show();
            picSplitter->raise();
            moviendoSeparador_ = true;
        } else if (tipo == QEvent::MouseMove && moviendoSeparador_) {
            // With the splitter at 3360 and the pointer at 600, the bar shows at 3960; letting go
            // there widens the list by 600.
            const int posicion = separador.Left() + x;
            const int ancho = medidas().W;
            // Keeps the bar inside the window: with a width of 12000, a position of -40 becomes 1
            // and one of 12500 becomes 11999.
            barra.setLeft(posicion < 1 ? 1 : posicion > ancho - 1 ? ancho - 1 : posicion);
        } else if (tipo == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
            // The list is resized here, once, on letting go; during the drag just the bar moves.
            manejar([this, x] { AjustarListaClientes(x); });
            picSplitter->hide();
            moviendoSeparador_ = false;
        }
        return true;
    }
    return false;
}

} // namespace billing
