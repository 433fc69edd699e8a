/*
 * Shows the contacts of one client in a list and edits one of them at a time in a frame laid over
 * that list. A load empties and refills the list; a toolbar button, a double click, Enter or the
 * numeric pad's plus then opens the frame, either blank or filled from a fresh read of the row.
 * idEditado_ and version_ carry the open contact from that read to the save, where the outcome the
 * table returns decides whether the frame closes, stays open or is read again. Work that reaches
 * the database from a user's action runs through manejar, so a failed read or write ends in a
 * message.
 */
#include "billing/clients/windows/paginacontactos.h"

#include "billing/clients/tablatelefonos.h"
#include "billing/clients/windows/filtroeventos.h"
#include "billing/clients/windows/modelotwips.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/data/shellservices.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/navegacioncampos.h"
#include "billing/widgets/partesregistro.h"
#include "platform/text/strings.h"
#include "platform/ui/colors.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

namespace billing {

namespace {

// Positions in TxtTelefono and LblTelefono. Element 1 of both arrays stays nullptr, so code that
// goes through them has to use these two indices and not a plain count.
constexpr int kNumero = 0, kDescripcion = 2;
constexpr quint32 kCaraBoton = 0x8000000F;
const QString kTitulo = QStringLiteral("Relación de contactos");
const QString kAviso = QStringLiteral("Aviso");
// The order matters: mostrarContacto and ponerTipo select entries by position (0 telephone, 1 fax,
// 2 e-mail). The last text must also read "E-MAIL" in capitals, since Combo1Tele_Change recognises
// an address by that.
const QStringList kTipos{QStringLiteral("Teléfono"), QStringLiteral("FAX"), QStringLiteral("E-mail")};

// The page's toolbar, in order: key (nullptr: a separator), tooltip, picture.
struct Boton {
    const char *clave;
    const char *consejo;
    QStyle::StandardPixmap imagen;
};
// The keys are what ToolTelefonos_ButtonClick compares and what boton() looks up. vaciarLista and
// CargarListaTelefonos use the result of boton() for "MODIFICAR" and "ELIMINAR" unchecked, so
// those two entries must stay while these methods name them.
const Boton kBotones[] = {
    {nullptr, "", {}},
    {"AÑADIR", "Nuevo telefono", QStyle::SP_FileIcon},
    {"MODIFICAR", "Modificar telefono", QStyle::SP_FileDialogDetailedView},
    {"ELIMINAR", "Eliminar telefono", QStyle::SP_TrashIcon},
    {nullptr, "", {}},
    {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
};

// Runs a handler; a database error is shown as its description and number.
void manejar(QWidget *ventana, const std::function<void()> &accion) { EjecutarEnVentana(ventana, accion, QString()); }

// Changes only the roles it is given: without `fondo` the label keeps its present background, as
// when a field gains the focus.
void colorearEtiqueta(QLabel *etiqueta, const QColor &texto, const std::optional<QColor> &fondo = std::nullopt)
{
    QPalette p = etiqueta->palette();
    p.setColor(QPalette::WindowText, texto);
    if (fondo)
        p.setColor(QPalette::Window, *fondo);
    etiqueta->setPalette(p);
}

} // namespace

PaginaContactos::PaginaContactos(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    // Made before construir, which installs it on the list and on both text fields. Whatever is
    // not the list goes to filtrarCampo, which ignores objects it does not know.
    filtro_ = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) {
        return o == ListView1 ? filtrarLista(o, e) : filtrarCampo(o, e);
    });
    construir(pagina);
}

// Defined here because the header only forward-declares QObject, and deleting the filter through
// its unique_ptr needs the full type.
PaginaContactos::~PaginaContactos() = default;

// ---- building -------------------------------------------------------------------------------

void PaginaContactos::construir(QWidget *pagina)
{
    ModeloTwips &g = ventana_.Twips();
    ToolTelefonos = new QToolBar(pagina);
    ToolTelefonos->setObjectName(QStringLiteral("ToolTelefonos"));
    ToolTelefonos->setMovable(false);
    ToolTelefonos->setFloatable(false);
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and 210 give an icon of
    // 14 pixels.
    ToolTelefonos->setIconSize(QSize(ui::twipsToPixelsX(210), ui::twipsToPixelsY(210)));
    for (const Boton &b : kBotones) {
        if (!b.clave) {
            ToolTelefonos->addSeparator();
            continue;
        }
        const QString clave = QString::fromUtf8(b.clave);
        QAction *a = ToolTelefonos->addAction(pagina->style()->standardIcon(b.imagen), clave);
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.consejo));
        QObject::connect(a, &QAction::triggered, ToolTelefonos, [this, clave] { ToolTelefonos_ButtonClick(clave); });
    }
    // Never narrower than its buttons, which would hide some behind the extension arrow.
    g.Colocar(ToolTelefonos, 7560, 360, AnchoBarra(ToolTelefonos, 1095), 330);

    Label5 = new QLabel(kTitulo, pagina);
    Label5->setObjectName(QStringLiteral("Label5"));
    g.Colocar(Label5, 120, 480, 9015, 255);
    ListView1 = new ListView(pagina);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // This column order is shared with makeRow in CargarListaTelefonos and with Disponer, which
    // counts columns from 1 and stretches number 2, the description.
    ListView1->addColumn(QStringLiteral("Tipo"), 1000);
    ListView1->addColumn(QStringLiteral("Descripción"), 5250);
    ListView1->addColumn(QStringLiteral("Identificación"), 2200);
    g.Colocar(ListView1, 120, 720, 9015, 6595);
    ListView1->installEventFilter(filtro_.get());
    QObject::connect(ListView1, &QTreeWidget::itemDoubleClicked, ListView1,
                     [this] { manejar(ventana_.Ventana(), [this] { EditarTelefono(); }); });

    FraDatosTele = new QFrame(pagina);
    FraDatosTele->setObjectName(QStringLiteral("FraDatosTele"));
    FraDatosTele->setFrameShape(QFrame::Box);
    // Opaque, since the frame lies over the list's lower rows, which would otherwise show through.
    FraDatosTele->setAutoFillBackground(true);
    g.Colocar(FraDatosTele, 120, 5095, 9015, 2055);
    construirDetalle();
    FraDatosTele->hide();
}

void PaginaContactos::construirDetalle()
{
    ModeloTwips &g = ventana_.Twips();
    QWidget *f = FraDatosTele;
    Label2Tel = new QLabel(QStringLiteral(" Detalle del contacto"), f);
    Label2Tel->setObjectName(QStringLiteral("Label2Tel"));
    g.Colocar(Label2Tel, 0, 0, 9015, 255);

    Label1Tel = new QLabel(QStringLiteral("Tipo"), f);
    Label1Tel->setObjectName(QStringLiteral("Label1Tel"));
    g.Colocar(Label1Tel, 120, 360, 1575, 255);
    Combo1Tele = new QComboBox(f);
    Combo1Tele->setObjectName(QStringLiteral("Combo1Tele"));
    Combo1Tele->setEditable(true);
    // Typed text is not added as an entry on Enter, so the positions that ponerTipo selects stay
    // valid; without a completer, what is typed is not turned into one of the entries either.
    Combo1Tele->setInsertPolicy(QComboBox::NoInsert);
    Combo1Tele->setCompleter(nullptr);
    Combo1Tele->addItems(kTipos);
    g.Colocar(Combo1Tele, 120, 600, 1575, 315);
    // Connected after addItems: the first entry added to an empty box becomes the current one and
    // changes the text, which would run the handler while the number label and "Enviar mail" do
    // not exist yet.
    QObject::connect(Combo1Tele, &QComboBox::editTextChanged, Combo1Tele, [this] { Combo1Tele_Change(); });
    // Choosing the entry already shown changes no text and so gives no editTextChanged. The
    // handler only derives the detail's look from the text, so running twice for one choice does
    // no harm.
    QObject::connect(Combo1Tele, &QComboBox::activated, Combo1Tele, [this] { Combo1Tele_Change(); });

    // The three columns of the detail stand 120 twips apart: the type box ends at 120 + 1575 =
    // 1695, the number runs from 1815 to 5070, and the description from 5190 to 8895, which leaves
    // 120 to the frame's edge at 9015.
    const struct {
        int indice;
        const char *titulo;
        int izquierda, ancho;
    } campos[] = {{kNumero, "Número", 1815, 3255}, {kDescripcion, "Descripción", 5190, 3705}};
    for (const auto &c : campos) {
        auto *l = new QLabel(QString::fromUtf8(c.titulo), f);
        l->setObjectName(QStringLiteral("LblTelefono_%1").arg(c.indice));
        // Needed for the background that colorearEtiqueta sets on losing the focus; a label that
        // does not fill itself would not paint it.
        l->setAutoFillBackground(true);
        g.Colocar(l, c.izquierda, 360, c.ancho, 255);
        auto *t = new QLineEdit(f);
        t->setObjectName(QStringLiteral("TxtTelefono_%1").arg(c.indice));
        g.Colocar(t, c.izquierda, 600, c.ancho, 315);
        t->installEventFilter(filtro_.get());
        LblTelefono[size_t(c.indice)] = l;
        TxtTelefono[size_t(c.indice)] = t;
    }

    chkDireccionParaFacturas = new QCheckBox(QStringLiteral("Utilizar para envio de facturas por e-mail"), f);
    chkDireccionParaFacturas->setObjectName(QStringLiteral("chkDireccionParaFacturas"));
    g.Colocar(chkDireccionParaFacturas, 1815, 1020, 5000, 255);
    chkDireccionParaFacturas->hide();

    // Each row names the member that receives its button. The lefts advance by 1335: a width of
    // 1215 and a gap of 120.
    const struct {
        QPushButton **boton;
        const char *nombre, *texto;
        int izquierda;
    } botones[] = {{&CmdAceptarTele, "CmdAceptarTele", "Aceptar", 120},
                   {&CmdCancelarTele, "CmdCancelarTele", "Cerrar", 1455},
                   {&Command1, "Command1", "Enviar mail", 2790}};
    for (const auto &b : botones) {
        auto *p = new QPushButton(QString::fromUtf8(b.texto), f);
        p->setObjectName(QString::fromLatin1(b.nombre));
        // Keeps Enter in a field from pressing one of these buttons when the window is a dialog.
        p->setAutoDefault(false);
        g.Colocar(p, b.izquierda, 1500, 1215, 375);
        *b.boton = p;
    }
    QObject::connect(CmdAceptarTele, &QPushButton::clicked, CmdAceptarTele,
                     [this] { manejar(ventana_.Ventana(), [this] { CmdAceptarTele_Click(); }); });
    QObject::connect(CmdCancelarTele, &QPushButton::clicked, CmdCancelarTele, [this] { CmdCancelarTele_Click(); });
    QObject::connect(Command1, &QPushButton::clicked, Command1, [this] { Command1_Click(); });
    CmdAceptarTele->setEnabled(false);
    Command1->setEnabled(false);

    QWidget *orden[] = {Combo1Tele,      TxtTelefono[kNumero], TxtTelefono[kDescripcion], chkDireccionParaFacturas,
                        CmdAceptarTele, CmdCancelarTele,      Command1};
    for (size_t i = 1; i < std::size(orden); ++i)
        QWidget::setTabOrder(orden[i - 1], orden[i]);
    // Has to come last: it ends in Combo1Tele_Change, which uses the number label, "Enviar mail"
    // and the tick without checking them.
    ponerTipo(0, kTipos.front());
}

// ---- the list ---------------------------------------------------------------------------------

QAction *PaginaContactos::boton(const QString &clave) const
{
    // The separators are actions too, but they carry no data, so no real key matches them. The
    // comparison is exact, while ToolTelefonos_ButtonClick puts its key in capitals first.
    for (QAction *a : ToolTelefonos->actions())
        if (a->data().toString() == clave)
            return a;
    return nullptr;
}

void PaginaContactos::vaciarLista()
{
    ListView1->clearRows();
    boton(QStringLiteral("MODIFICAR"))->setEnabled(false);
    boton(QStringLiteral("ELIMINAR"))->setEnabled(false);
    Label5->setText(kTitulo);
}

void PaginaContactos::CargarListaTelefonos()
{
    // Emptied first: a read that fails leaves no other client's contacts on the page.
    vaciarLista();
    const std::vector<Contacto> contactos = TablaTelefonos(BdPrincipal).Lista(ventana_.IdClienteFicha());
    // With no contacts, the state vaciarLista left is the right one: a title without a count, and
    // nothing to modify or delete.
    if (contactos.empty())
        return;
    QList<QTreeWidgetItem *> filas;
    // The contact's id travels as the row's tag; EditarTelefono and EliminarTelefono read it back
    // from the selected row.
    for (const Contacto &c : contactos)
        filas.append(ListView1->makeRow(TablaTelefonos::NombreTipo(c.tipo), {c.descripcion, c.numero}, c.idTelefono));
    ListView1->addRows(filas);
    // Rows count from 1, which leaves 0 free for "none selected" in selectedRow().
    ListView1->selectRow(1);
    boton(QStringLiteral("MODIFICAR"))->setEnabled(true);
    boton(QStringLiteral("ELIMINAR"))->setEnabled(true);
    // Three contacts give "Relación de contactos (3)".
    Label5->setText(kTitulo + QStringLiteral(" (") + QString::number(ListView1->rows()) + QLatin1Char(')'));
}

void PaginaContactos::CargarPestanaContactos()
{
    MostrarDetalleTelefono(false);
    CmdAceptarTele->setEnabled(false);
    CargarListaTelefonos();
    {
        // Clearing and refilling would run Combo1Tele_Change on passing texts, the empty one
        // included. The handler runs once afterwards, through ponerTipo.
        const QSignalBlocker bloqueo(Combo1Tele);
        Combo1Tele->clear();
        Combo1Tele->addItems(kTipos);
    }
    ponerTipo(0, kTipos.front());
}

void PaginaContactos::MostrarDetalleTelefono(bool mostrar)
{
    FraDatosTele->setVisible(mostrar);
    if (mostrar)
        FraDatosTele->raise();
    // A disabled list keeps its selection still while a contact is edited. It cannot take the
    // focus either, so it has to be enabled again before the focus returns to it.
    ListView1->setEnabled(!mostrar);
}

void PaginaContactos::ponerTipo(int entrada, const QString &texto)
{
    // Entry and text are set apart because they may differ: a stored fax selects the entry "FAX"
    // but shows "Fax". The handler is called outright, as no signal comes when both already had
    // these values.
    Combo1Tele->setCurrentIndex(entrada);
    Combo1Tele->setEditText(texto);
    Combo1Tele_Change();
}

void PaginaContactos::Combo1Tele_Change()
{
    // The whole text is compared, whatever its case: "e-mail" counts as an address, while "email"
    // becomes "EMAIL" and is treated as a number.
    const bool correo = text::upper(Combo1Tele->currentText()) == QLatin1String("E-MAIL");
    LblTelefono[kNumero]->setText(correo ? QStringLiteral("E-mail") : QStringLiteral("Número"));
    Command1->setEnabled(correo);
    chkDireccionParaFacturas->setVisible(correo);
}

// ---- the actions ------------------------------------------------------------------------------

void PaginaContactos::ToolTelefonos_ButtonClick(const QString &clave)
{
    const QString k = text::upper(clave);
    manejar(ventana_.Ventana(), [this, &k] {
        if (k == QStringLiteral("AÑADIR"))
            NuevoTelefono();
        else if (k == QLatin1String("ELIMINAR"))
            EliminarTelefono();
        else if (k == QLatin1String("MODIFICAR"))
            EditarTelefono();
        else if (k == QLatin1String("SALIR"))
            ventana_.CerrarFicha();
    });
}

void PaginaContactos::NuevoTelefono()
{
    // Contacts belong to a stored client.
    if (ventana_.IdClienteFicha() == 0)
        return;
    MostrarDetalleTelefono(true);
    CmdAceptarTele->setEnabled(true);
    TxtTelefono[kNumero]->clear();
    TxtTelefono[kDescripcion]->clear();
    ponerTipo(0, kTipos.front());
    // No id marks a new contact. CmdAceptarTele_Click then replaces version_, so one left from an
    // earlier edit is not used for the new row.
    idEditado_.reset();
    Combo1Tele->setFocus(Qt::OtherFocusReason);
}

void PaginaContactos::EditarTelefono()
{
    const int fila = ListView1->selectedRow();
    if (ListView1->rows() == 0 || fila == 0)
        return;
    // Shown before the row is read; if the contact turns out to be gone, mostrarContacto closes
    // the frame again.
    MostrarDetalleTelefono(true);
    CmdAceptarTele->setEnabled(true);
    mostrarContacto(ListView1->tag(fila).toLongLong());
}

void PaginaContactos::mostrarContacto(qint64 id)
{
    // The version is read before the row on purpose. If someone changes the contact between the
    // two reads, the version held is the older one and the save can report the change; in the
    // reverse order, old data would go with a new version and overwrite it.
    VersionFila version = TablaTelefonos(BdPrincipal).Version(id);
    const std::optional<Contacto> c = TablaTelefonos(BdPrincipal).Fila(id);
    if (!c) {
        contactoDesaparecido();
        return;
    }
    version_ = std::move(version);
    TxtTelefono[kDescripcion]->setText(c->descripcion);
    TxtTelefono[kNumero]->setText(c->numero);
    if (c->tipo == QLatin1String("T")) {
        ponerTipo(0, kTipos[0]);
    } else if (c->tipo == QLatin1String("F")) {
        ponerTipo(1, QStringLiteral("Fax"));
    } else if (c->tipo == QLatin1String("E")) {
        ponerTipo(2, kTipos[2]);
        // The tick is stored as `prioridad`: zero clears it and any other value sets it.
        chkDireccionParaFacturas->setChecked(c->prioridad != 0);
    }
    idEditado_ = id;
    TxtTelefono[kDescripcion]->setFocus(Qt::OtherFocusReason);
}

void PaginaContactos::EliminarTelefono()
{
    const int fila = ListView1->selectedRow();
    if (ListView1->rows() == 0 || fila == 0)
        return;
    // Taken before the question is asked, so the contact deleted is the one that was selected when
    // the action began.
    const qint64 id = ListView1->tag(fila).toLongLong();
    if (ui::MsgBox(QStringLiteral("Va a eliminar el registro seleccionado"), ui::vbOKCancel | ui::vbInformation,
                   QStringLiteral("Eliminar "), ventana_.Ventana())
        != ui::vbOK)
        return;
    TablaTelefonos(BdPrincipal).Eliminar(id);
    CargarListaTelefonos();
}

void PaginaContactos::CmdAceptarTele_Click()
{
    const DatosContacto datos{Combo1Tele->currentText(), TxtTelefono[kNumero]->text(),
                              TxtTelefono[kDescripcion]->text(), chkDireccionParaFacturas->isChecked()};
    // Names the field by its label's present text, so the message says "E-mail" or "Número"
    // according to the type, then returns to the field with the typed text intact.
    const auto largo = [this](int indice) {
        ui::MsgBox(QStringLiteral("El campo ") + LblTelefono[size_t(indice)]->text()
                       + QStringLiteral(" admite como máximo %1 caracteres").arg(TablaTelefonos::LargoMaximo),
                   ui::vbInformation, kAviso, ventana_.Ventana());
        TxtTelefono[size_t(indice)]->setFocus(Qt::OtherFocusReason);
    };
    if (!idEditado_)
        version_ = TablaTelefonos::Nuevo();
    // Every outcome but Grabado returns from inside the switch, so the refresh and the closing
    // below run only after a real save. An empty or overlong field leaves the detail open for
    // correction.
    switch (TablaTelefonos(BdPrincipal).Grabar(ventana_.IdClienteFicha(), datos, version_)) {
    case TablaTelefonos::Resultado::Vacio:
        ui::MsgBox(QStringLiteral("Debe rellenar algún dato antes de grabar"), ui::vbOKOnly | ui::vbInformation, kAviso,
                   ventana_.Ventana());
        return;
    case TablaTelefonos::Resultado::NumeroLargo: largo(kNumero); return;
    case TablaTelefonos::Resultado::DescripcionLarga: largo(kDescripcion); return;
    case TablaTelefonos::Resultado::NoExiste: contactoDesaparecido(); return;
    // Reading again needs idEditado_ to be set, so this outcome has to belong to a stored contact,
    // not a new one.
    case TablaTelefonos::Resultado::Cambiado:
        // Nothing written: the detail keeps what was typed, unless the stored contact is read again.
        if (PreguntarReleerRegistro(ventana_.Ventana()))
            mostrarContacto(*idEditado_);
        return;
    case TablaTelefonos::Resultado::Grabado: break;
    }
    CargarListaTelefonos();
    MostrarDetalleTelefono(false);
    CmdAceptarTele->setEnabled(false);
    // Comes after the detail is hidden, which enables the list; a disabled list would refuse the
    // focus.
    ListView1->setFocus(Qt::OtherFocusReason);
}

// Reached both on opening a contact and on saving it. The detail is already showing in either
// case, so it is closed here.
void PaginaContactos::contactoDesaparecido()
{
    ui::MsgBox(QStringLiteral("El contacto ya no existe: no se ha grabado nada"), ui::vbInformation, kAviso,
               ventana_.Ventana());
    idEditado_.reset();
    CargarListaTelefonos();
    MostrarDetalleTelefono(false);
    CmdAceptarTele->setEnabled(false);
}

// Leaves idEditado_ and "Aceptar" as they were; NuevoTelefono and EditarTelefono set them again at
// the next opening, so AltaTelefono() means something only while the detail shows.
void PaginaContactos::CmdCancelarTele_Click() { MostrarDetalleTelefono(false); }

// Uses the address as it stands in the field, saved or not.
void PaginaContactos::Command1_Click() { AbrirCorreo(ventana_.Ventana(), TxtTelefono[kNumero]->text()); }

// ---- keys and colours -------------------------------------------------------------------------

bool PaginaContactos::filtrarLista(QObject *, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    if (ui::windowsKeyCode(static_cast<QKeyEvent *>(evento)) != ui::vbKeyReturn)
        return false;
    manejar(ventana_.Ventana(), [this] { EditarTelefono(); });
    // Consumed, so the list does not act on the same Enter as well.
    return true;
}

bool PaginaContactos::filtrarCampo(QObject *objeto, QEvent *evento)
{
    const int indice = objeto == TxtTelefono[kNumero] ? kNumero : objeto == TxtTelefono[kDescripcion] ? kDescripcion : -1;
    if (indice < 0)
        return false;
    auto *campo = TxtTelefono[size_t(indice)];
    QLabel *etiqueta = LblTelefono[size_t(indice)];
    switch (evento->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // The field's keys, not shortcuts of the frame around the window.
        return NavegarCampo(campo, evento,
                            {.anterior = indice != kNumero, .quitarMas = false, .soloSinModificadores = true});
    case QEvent::FocusIn:
        colorearEtiqueta(etiqueta, QColor(0, 0, 255));
        campo->selectAll();
        // The queued call runs once the mouse press has been handled; a selection made only here
        // would be undone by that press.
        if (static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason) // the click places the caret
            QMetaObject::invokeMethod(campo, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // When a popup opens or the window loses activation, the field gets the focus back
        // afterwards, so its label keeps the colour of the field in use.
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason)
            colorearEtiqueta(etiqueta, Qt::black, ui::vbColor(kCaraBoton, etiqueta->palette()));
        return false;
    }
    default: return false;
    }
}

// ---- as a page --------------------------------------------------------------------------------

std::vector<FilaTecla> PaginaContactos::Teclas()
{
    // Returns true even when no client is stored and NuevoTelefono does nothing, so the key goes
    // no further while this page shows.
    return {{ui::vbKeyAdd, [this] {
                 ToolTelefonos_ButtonClick(QStringLiteral("AÑADIR"));
                 return true;
             }}};
}

QWidget *PaginaContactos::BarraPestana() { return ToolTelefonos; }

void PaginaContactos::AlDecidirEstado(EstadoCarga estado)
{
    // With a client shown nothing is needed here: Cargar closes the detail and empties the list
    // before filling it.
    if (estado == EstadoCarga::ClienteMostrado)
        return;
    // No client's contacts stay on the page of a new record.
    MostrarDetalleTelefono(false);
    CmdAceptarTele->setEnabled(false);
    idEditado_.reset();
    vaciarLista();
}

void PaginaContactos::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    for (QWidget *w : {static_cast<QWidget *>(Label5), static_cast<QWidget *>(ListView1),
                       static_cast<QWidget *>(Label2Tel), static_cast<QWidget *>(FraDatosTele)})
        g[w].PonerAncho(m.W - m.P - 600);
    // With the list's top at 720, its bottom falls at TH - 380, and the frame, 2055 high from TH -
    // 2600, ends at TH - 545, 165 twips higher. A TH of 7695 gives the sizes set in construir: a
    // height of 6595 and a frame top of 5095.
    g[ListView1].PonerAlto(m.TH - 1100);
    g[FraDatosTele].setTop(m.TH - 2600);
    // Runs after the widths above, since it reads the list's new one. A list of 9015 with columns
    // of 1000 and 2200 leaves 9015 - 3200 - 400 = 5415 for the description.
    EstirarColumna(ListView1, 2, g[ListView1].Width(), {1, 3}, 400);
    // Uses the bar's real width, which AnchoBarra may have made larger than 1095, so its right
    // edge stays 120 twips inside the tab control.
    g[ToolTelefonos].setLeft(m.TW - g[ToolTelefonos].Width() - 120);
}

} // namespace billing
