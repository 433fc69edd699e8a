/*
 * Runs a modal window whose list and record panel are both built from the columns of one SELECT. A
 * showing starts in abrir, which loads tabla_, builds the fields and fills the list, and ends in
 * done, which drops the fields, the view-only mode and the caller's target; those two are
 * therefore set again before each showing. The panel lies over the list: anadir empties its
 * fields, modificar fills them from the selected row and guardar hands them to tabla_. After a
 * successful save the list is read again, which also replaces tabla_. Velnod1 and the columns of
 * tabla_ share one index.
 */
#include "billing/shell/windows/frm_buscador.h"

#include "common/aviso.h"
#include "billing/data/programvalues.h"
#include "billing/data/versionfila.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "common/reinicioprograma.h"
#include "control/types.h"
#include "control/windows/velnod.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace billing {

namespace {

// The window as designed; it grows when its record form needs more room.
constexpr int kAncho = 5880, kAlto = 5190;
// Sizes and positions are in twips. These are the designed values, to which ajustarTamano adds its
// growth.
constexpr int kPanelAncho = 5775, kPanelAlto = 4575;
constexpr int kCampoIzquierda = 120, kCampoArriba = 600, kCampoAncho = 5430, kCampoAlto = 285;
constexpr int kSeparacion = 60;
// Top of the panel's two buttons inside Frame1; fields reaching down too near to it make the
// window taller.
constexpr int kBotonesPanelArriba = 3840;

// Geometry is held in pixels, so it is converted back before it is mixed with the design
// constants.
QRect enTwips(const QWidget *w) { return ui::pixelsToTwips(w->geometry()); }

// QDialog makes its push buttons auto-default, so Enter in a field could press one of them;
// turning that off here prevents it.
QPushButton *boton(QWidget *parent, const QString &texto, const char *nombre)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    return b;
}

void rechazo(const db::Error &e, QWidget *parent)
{
    ui::MsgBox(e.message(), ui::vbCritical, QStringLiteral("Aviso"), parent);
}

// A text kind whose stored value may be longer than its field holds.
bool esTexto(const CampoBuscador &c)
{
    return c.tipo.kind == db::ColumnKind::Text || c.tipo.kind == db::ColumnKind::Memo
        || c.tipo.kind == db::ColumnKind::Other;
}

} // namespace

namespace {
// A QPointer turns null when the window is deleted, which is how instancia knows that it must
// create another.
QPointer<frm_buscador> compartida;
// The comma expression lets a constant's initializer register the restart handler at program
// start. Deleting is harmless when no window was ever created, since the pointer is then null.
const bool reiniciable = (AlReiniciarPrograma([] { delete compartida.data(); }), true);
} // namespace

// The reference lasts until the restart handler deletes the window, so callers ask for it again
// instead of keeping it.
frm_buscador &frm_buscador::instancia()
{
    if (!compartida)
        compartida = new frm_buscador;
    return *compartida;
}

frm_buscador::frm_buscador(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmBuscador);
    setWindowTitle(QStringLiteral("Selección"));
    setModal(true);
    // Only the designed size; ajustarTamano sets it anew for the fields of each SELECT.
    setFixedSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(kAlto));

    auto *titulo = ui::titleLabel(QStringLiteral("Seleccione el valor adecuado"), this, 0, 1.2);
    ui::placeInTwips(titulo, 120, 60, 5535, 300);
    auto *subtitulo = new QLabel(QStringLiteral("Localice o añada un nuevo valor de selección"), this);
    ui::placeInTwips(subtitulo, 120, 330, 5535, 255);

    lv_datos = new ListView(this);
    lv_datos->setObjectName(QStringLiteral("lv_datos"));
    ui::placeInTwips(lv_datos, 120, 600, 4455, 3855);

    cmdModificar = boton(this, QStringLiteral("Modificar"), "cmdModificar");
    ui::placeInTwips(cmdModificar, 4800, 600, 975, 495);
    cmdAnadir = boton(this, QStringLiteral("Añadir"), "cmdAnadir");
    ui::placeInTwips(cmdAnadir, 4800, 1080, 975, 495);
    cmdEliminar = boton(this, QStringLiteral("Eliminar"), "cmdEliminar");
    ui::placeInTwips(cmdEliminar, 4800, 1560, 975, 495);
    cmdSeleccionar = boton(this, QStringLiteral("Seleccionar"), "cmdSeleccionar");
    ui::placeInTwips(cmdSeleccionar, 4800, 3960, 975, 495);
    cmdCerrar = boton(this, QStringLiteral("Cerrar"), "cmdCerrar");
    ui::placeInTwips(cmdCerrar, 4800, 4680, 975, 495);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    ui::placeInTwips(Text1, 120, 4680, 3975, 375);
    cmdBuscar = new QToolButton(this);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdBuscar->setToolTip(QStringLiteral("Buscar"));
    ui::placeInTwips(cmdBuscar, 4140, 4680, 375, 375);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setAccessibleName(QStringLiteral("Registro:"));
    panel->setFrameShape(QFrame::Box);
    // The panel lies over the list and its buttons, so it needs a filled background to keep them
    // from showing through.
    panel->setAutoFillBackground(true);
    Frame1 = panel;
    ui::placeInTwips(Frame1, 0, 600, kPanelAncho, kPanelAlto);
    auto *barra = new QLabel(QStringLiteral(" Registro"), Frame1);
    barra->setObjectName(QStringLiteral("barraRegistro"));
    barra->setAutoFillBackground(true);
    QPalette p = barra->palette();
    p.setColor(QPalette::Window, QColor(49, 106, 197));
    p.setColor(QPalette::WindowText, Qt::white);
    barra->setPalette(p);
    ui::placeInTwips(barra, 0, 0, kPanelAncho, 300);
    cmdGuardar = boton(Frame1, QStringLiteral("Guardar"), "cmdGuardar");
    ui::placeInTwips(cmdGuardar, 3720, kBotonesPanelArriba, 975, 495);
    cmdCerrarRegistro = boton(Frame1, QStringLiteral("Cerrar"), "cmdCerrarRegistro");
    ui::placeInTwips(cmdCerrarRegistro, 4800, kBotonesPanelArriba, 975, 495);
    // Starts hidden and without a position: crearCampos puts it beside the colour field when the
    // SELECT has one.
    CMD_COLOR = boton(Frame1, QStringLiteral("..."), "CMD_COLOR");
    CMD_COLOR->hide();
    Frame1->hide();

    setTabOrder(Text1, cmdBuscar);
    setTabOrder(cmdBuscar, lv_datos);
    setTabOrder(lv_datos, cmdModificar);
    setTabOrder(cmdModificar, cmdAnadir);
    setTabOrder(cmdAnadir, cmdEliminar);
    setTabOrder(cmdEliminar, cmdSeleccionar);
    setTabOrder(cmdSeleccionar, cmdCerrar);

    // The filter sees the keys of the search box before the box does, which lets eventFilter turn
    // Enter into a search.
    Text1->installEventFilter(this);
    connect(cmdBuscar, &QToolButton::clicked, this, &frm_buscador::buscar);
    connect(cmdSeleccionar, &QPushButton::clicked, this, &frm_buscador::seleccionar);
    connect(lv_datos, &QTreeWidget::itemDoubleClicked, this, &frm_buscador::seleccionar);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAnadir, &QPushButton::clicked, this, &frm_buscador::anadir);
    connect(cmdModificar, &QPushButton::clicked, this, &frm_buscador::modificar);
    connect(cmdEliminar, &QPushButton::clicked, this, &frm_buscador::eliminar);
    connect(cmdGuardar, &QPushButton::clicked, this, &frm_buscador::guardar);
    // Closes only the record panel and returns to the list; cmdCerrar is the one that ends the
    // dialog.
    connect(cmdCerrarRegistro, &QPushButton::clicked, this, [this] { mostrarRegistro(false); });
    connect(CMD_COLOR, &QPushButton::clicked, this, &frm_buscador::elegirColor);
}

frm_buscador::~frm_buscador() = default;

// Asks isHidden and not isVisible, because isVisible is also false for a shown panel while the
// window itself is not on screen.
bool frm_buscador::registroVisible() const { return !Frame1->isHidden(); }

// Spontaneous show events come from the window system, as when a minimized window is restored.
// Loading again on those would throw away a record being typed.
void frm_buscador::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        abrir();
}

// Prepares one showing from tag_ and soloVer_, which must be set before the window is shown. It
// ends with the list in front, whether or not the load succeeded.
void frm_buscador::abrir()
{
    elegido_ = false;
    modificando_ = false;
    color_ = 0;
    for (QPushButton *b : {cmdAnadir, cmdEliminar, cmdModificar})
        b->setVisible(!soloVer_);
    quitarCampos();
    // A fresh object for each showing, since the SELECT may differ from the last one; crearCampos
    // needs it loaded.
    tabla_ = std::make_unique<TablaBuscador>(BdPrincipal, tag_);
    try {
        // The fields first: the window takes their size before the list its columns.
        tabla_->Cargar();
        crearCampos();
        Cargar_LV_Buscador(lv_datos, tag_);
    } catch (const db::Error &e) {
        // The failure may come after crearCampos, so fields already built are removed and the
        // window goes back to its designed size.
        quitarCampos();
        ajustarTamano();
        // The list stays empty; adding and changing have no fields to work with.
        lv_datos->clearRows();
        for (QPushButton *b : {cmdAnadir, cmdModificar})
            b->setVisible(false);
        rechazo(e, this);
    }
    mostrarRegistro(false);
    Text1->setFocus();
}

// The statement is run on a local table before the list is touched, so an error leaves the old
// rows and columns in place. Callers clear them if they want an empty list.
void frm_buscador::Cargar_LV_Buscador(ListView *lista, const QString &select)
{
    TablaBuscador tabla(BdPrincipal, select);
    tabla.Cargar();
    lista->clearRows();
    lista->clearColumns();
    const auto &campos = tabla.campos();
    int suma = 0;
    // Column 0 is the key and gets no list column; it travels as the tag of each row.
    for (size_t c = 1; c < campos.size(); ++c) {
        lista->addColumn(campos[c].nombre, campos[c].anchoLista());
        suma += campos[c].anchoLista();
    }
    // The room inside the list's frame, so that a widened last column needs no scroll bar.
    const int ancho = ui::pixelsToTwipsX(lista->viewport()->width());
    // The last column takes the space left over. With 4300 twips inside the frame and columns
    // adding up to 3500, it grows by 800.
    if (lista->columns() > 0 && ancho > suma) {
        const int ultima = lista->columns();
        lista->setColumnWidthTwips(ultima, lista->columnWidthTwips(ultima) + ancho - suma);
    }
    QList<QTreeWidgetItem *> filas;
    for (const db::Row &fila : tabla.filas()) {
        QStringList resto;
        // Column 1 is the row's own text, so sub-item 1 holds column 2, sub-item 2 holds column 3
        // and so on. modificar relies on this shift when it reads the row back.
        for (int c = 2; c < fila.size(); ++c)
            resto << TablaBuscador::TextoCelda(fila, c);
        const QString texto = fila.size() > 1 ? TablaBuscador::TextoCelda(fila, 1) : QString();
        filas << lista->makeRow(texto, resto, fila.size() > 0 ? fila.value(0).toVariant() : QVariant());
    }
    lista->addRows(filas);
    if (lista->rows() > 0)
        lista->selectRow(1);
    // Only the window's own list replaces tabla_, so that later writes work with the records just
    // listed. Filling another list leaves the window's table alone.
    if (lista == lv_datos && tabla_)
        *tabla_ = std::move(tabla);
}

// The search begins below the selection and does not wrap round. With row 2 selected it looks at
// row 3 first; with none selected, selectedRow is 0 and it begins at row 1. An empty text matches
// the next row, whatever it holds.
int frm_buscador::Find_LV_Buscador(ListView *lista, const QString &texto)
{
    const QString buscado = texto.toUpper();
    for (int i = lista->selectedRow() + 1; i <= lista->rows(); ++i) {
        if (lista->rowText(i).toUpper().contains(buscado))
            return i;
        for (int s = 1; s <= lista->subItemCount(i); ++s)
            if (lista->subItem(i, s).toUpper().contains(buscado))
                return i;
    }
    return -1;
}

// Needs tabla_ loaded and Velnod1 empty, because fields are appended in column order and their
// index must equal the column's.
void frm_buscador::crearCampos()
{
    velnod::PropertyBag comun;
    comun.write(QStringLiteral("Align"), int(velnod::LabelLeft));
    comun.write(QStringLiteral("LateralLabelWidth"), 1100.0);
    comun.write(QStringLiteral("LabelFocusColor"), 0xE0E0E0u);
    comun.write(QStringLiteral("Appearance"), int(velnod::Flat));

    columnaColor_ = -1;
    int arriba = kCampoArriba;
    const auto &campos = tabla_->campos();
    for (size_t i = 0; i < campos.size(); ++i) {
        const CampoBuscador &campo = campos[i];
        // A colour field gives up 300 twips, 5430 - 300 = 5130, to leave room for the button at
        // its right.
        const int ancho = campo.esColor() ? kCampoAncho - 300 : kCampoAncho;
        QWidget *w = velnod::createControl(QString::fromLatin1(velnod::Velnod::ProgId), Frame1,
                                           QRect(kCampoIzquierda, arriba, ancho, kCampoAlto), comun);
        w->setObjectName(QStringLiteral("Velnod1_%1").arg(i));
        w->setProperty("DataType", int(campo.tipoDato()));
        if (campo.longitud() > 0)
            w->setProperty("Length", int(campo.longitud()));
        w->setProperty("Caption", QStringLiteral(" ") + campo.nombre);
        // The counter is shown but cannot be typed in; guardar uses it as the key of the record.
        w->setEnabled(!campo.contador);
        w->setVisible(true);
        Velnod1.push_back(w);
        // Read back after the properties are set, because the control may have taken another size
        // than the one asked for.
        const QRect caja = enTwips(w);
        if (campo.esColor()) {
            // With several colour columns the last one keeps the button, as there is a single
            // CMD_COLOR.
            columnaColor_ = int(i);
            ui::placeInTwips(CMD_COLOR, caja.right() + 1, caja.top(), 300, caja.height());
            CMD_COLOR->show();
        }
        // QRect::bottom is one less than top plus height, hence the + 1. A field at 600 that is
        // 285 high ends at 884, and the next starts at 884 + 1 + 60 = 945.
        arriba = caja.bottom() + 1 + kSeparacion;
    }
    if (columnaColor_ < 0)
        CMD_COLOR->hide();
    // The fields come right after the search box in the tab order, as the panel's buttons do.
    QWidget *anterior = Text1;
    for (QWidget *w : Velnod1) {
        setTabOrder(anterior, w);
        anterior = w;
    }
    setTabOrder(anterior, cmdGuardar);
    setTabOrder(cmdGuardar, cmdCerrarRegistro);
    ajustarTamano();
}

void frm_buscador::quitarCampos()
{
    // Later: a field may be the one whose key closed the window.
    for (QWidget *w : Velnod1) {
        // deleteLater waits for the event loop, so the field is hidden now or it would stay on
        // screen until then.
        w->hide();
        w->deleteLater();
    }
    // Cleared together, since both snapshot vectors are indexed by field. From here on an empty
    // Velnod1 means that there is no record form.
    Velnod1.clear();
    mostrados_.clear();
    cargados_.clear();
    CMD_COLOR->hide();
    columnaColor_ = -1;
}

// Fields wider than designed (long texts) or more of them than fit above the panel's
// buttons make the window grow; the buttons keep their places at its right and bottom.
void frm_buscador::ajustarTamano()
{
    // Starts from the designed right edge, 120 + 5430 = 5550, so that narrow fields never shrink
    // the window.
    int derecha = kCampoIzquierda + kCampoAncho, abajo = kCampoArriba;
    for (QWidget *w : Velnod1) {
        derecha = std::max(derecha, enTwips(w).right() + 1);
        abajo = std::max(abajo, enTwips(w).bottom() + 1);
    }
    if (columnaColor_ >= 0)
        derecha = std::max(derecha, enTwips(CMD_COLOR).right() + 1);
    // At the designed edge this is 5550 + 225 - 5775 = 0, so only wider fields add width.
    const int dx = std::max(0, derecha + 225 - kPanelAncho);
    // Fields of 285 with gaps of 60 fit up to nine: the ninth ends at 3645, and 3645 + 180 - 3840
    // is below zero. A tenth ends at 3990 and adds 330.
    const int dy = std::max(0, abajo + kSeparacion + 120 - kBotonesPanelArriba);
    setFixedSize(ui::twipsToPixelsX(kAncho + dx), ui::twipsToPixelsY(kAlto + dy));
    ui::placeInTwips(Frame1, 0, 600, kPanelAncho + dx, kPanelAlto + dy);
    Frame1->findChild<QLabel *>(QStringLiteral("barraRegistro"))->resize(Frame1->width(), ui::twipsToPixelsY(300));
    ui::placeInTwips(cmdGuardar, 3720 + dx, kBotonesPanelArriba + dy, 975, 495);
    ui::placeInTwips(cmdCerrarRegistro, 4800 + dx, kBotonesPanelArriba + dy, 975, 495);
    ui::placeInTwips(lv_datos, 120, 600, 4455 + dx, 3855 + dy);
    ui::placeInTwips(cmdModificar, 4800 + dx, 600, 975, 495);
    ui::placeInTwips(cmdAnadir, 4800 + dx, 1080, 975, 495);
    ui::placeInTwips(cmdEliminar, 4800 + dx, 1560, 975, 495);
    ui::placeInTwips(cmdSeleccionar, 4800 + dx, 3960 + dy, 975, 495);
    ui::placeInTwips(cmdCerrar, 4800 + dx, 4680 + dy, 975, 495);
    ui::placeInTwips(Text1, 120, 4680 + dy, 3975 + dx, 375);
    ui::placeInTwips(cmdBuscar, 4140 + dx, 4680 + dy, 375, 375);
}

// Raising puts the panel above the list's widgets, which are its siblings. The focus goes to the
// first enabled field, passing over the counter and texts too long to edit.
void frm_buscador::mostrarRegistro(bool visible)
{
    Frame1->setVisible(visible);
    if (visible) {
        Frame1->raise();
        for (QWidget *w : Velnod1)
            if (w->isEnabled()) {
                w->setFocus();
                break;
            }
    }
}

QVariant frm_buscador::valorCampo(int i) const
{
    const QWidget *campo = Velnod1.at(size_t(i));
    const QVariant valor = campo->property("Value");
    // A date or number that is none gives no value: its text is then what was typed, and
    // writing it is refused rather than stored as empty.
    if (!valor.isValid()) {
        const QString texto = campo->property("Text").toString().trimmed();
        if (!texto.isEmpty())
            return texto;
    }
    return valor;
}

void frm_buscador::ponerValor(int i, const QVariant &valor)
{
    try {
        Velnod1.at(size_t(i))->setProperty("Value", valor);
    } catch (const velnod::PropertyError &) {
        // A value the field does not take leaves it as it was.
    }
}

void frm_buscador::seleccionar()
{
    const int fila = lv_datos->selectedRow();
    if (fila == 0) {
        Aviso(QStringLiteral("No ha seleccionado ningún registro. Acción cancelada"), this);
        return;
    }
    if (eleccion_) {
        eleccion_->id = lv_datos->tag(fila).toDouble();
        eleccion_->texto = lv_datos->rowText(fila);
    }
    // Must be set before accept, which calls done: there an unset flag means that nothing was
    // chosen and the text is cleared.
    elegido_ = true;
    accept();
}

// Accepting, rejecting and closing the window all end here, so this is the one place that undoes
// the settings of a showing.
void frm_buscador::done(int result)
{
    // An empty text is how the caller learns that nothing was chosen; the id is left as it was.
    if (!elegido_ && eleccion_)
        eleccion_->texto.clear();
    // The target belongs to the caller and may be gone after the call, so the pointer is not kept
    // for the next showing.
    eleccion_ = nullptr;
    elegido_ = false;
    soloVer_ = false;
    mostrarRegistro(false);
    quitarCampos();
    QDialog::done(result);
}

void frm_buscador::anadir()
{
    if (Velnod1.empty())
        return;
    for (int i = 0; i < int(Velnod1.size()); ++i) {
        ponerValor(i, QString());
        // Enabled again here because modificar may have locked a field whose stored text was too
        // long.
        Velnod1[size_t(i)]->setEnabled(!tabla_->campos()[size_t(i)].contador);
    }
    // Without snapshots, guardar has no stored text to put back into a new record.
    mostrados_.clear();
    cargados_.clear();
    modificando_ = false;
    mostrarRegistro(true);
}

// Fills the panel from the texts of the selected list row, without asking the database.
void frm_buscador::modificar()
{
    const int fila = lv_datos->selectedRow();
    if (fila == 0) {
        Aviso(QStringLiteral("Primero debe de seleccionar el registro"), this);
        return;
    }
    if (Velnod1.empty())
        return;
    mostrados_.assign(Velnod1.size(), QVariant());
    cargados_.assign(Velnod1.size(), QString());
    for (int i = 0; i < int(Velnod1.size()); ++i) {
        // Undoes the layout made by Cargar_LV_Buscador: column 0 is the tag, column 1 the row
        // text, and column 3, for example, is sub-item 2.
        const QString texto = i == 0 ? lv_datos->tag(fila).toString()
                              : i == 1 ? lv_datos->rowText(fila)
                                       : lv_datos->subItem(fila, i - 1);
        ponerValor(i, texto);
        cargados_[size_t(i)] = texto;
        // Read back from the field and not copied from texto, since the field may hold it in
        // another form; guardar compares against this.
        mostrados_[size_t(i)] = valorCampo(i);
        // A stored text longer than its field can hold is shown but not edited, so that
        // saving the record cannot cut it.
        const CampoBuscador &campo = tabla_->campos()[size_t(i)];
        Velnod1[size_t(i)]->setEnabled(!campo.contador
                                       && !(esTexto(campo) && texto.size() > Velnod1[size_t(i)]->property("Length").toInt()));
        if (tabla_->campos()[size_t(i)].esColor()) {
            bool esNumero = false;
            const qint64 color = texto.trimmed().toLongLong(&esNumero);
            // Only values from 0 to 0xFFFFFF (16777215) are taken as a colour; for others color_
            // and the field's background stay as they were.
            if (esNumero && color >= 0 && color <= 0xFFFFFF) {
                color_ = quint32(color);
                Velnod1[size_t(i)]->setProperty("BackColor", color_);
            }
        }
    }
    modificando_ = true;
    mostrarRegistro(true);
}

void frm_buscador::guardar()
{
    // This refers into tabla_, whose contents rellenar and releer replace, so it must not be used
    // after either call.
    const auto &campos = tabla_->campos();
    std::vector<QVariant> valores;
    for (int i = 0; i < int(Velnod1.size()); ++i) {
        QVariant v = valorCampo(i);
        // A stored text longer than its field holds is written back whole while the field
        // keeps what it was given.
        const size_t k = size_t(i);
        // With a Length of 50 and a stored text of 80 characters, a field still showing what
        // modificar put there contributes all 80. Blanks at the ends do not count as a change.
        if (modificando_ && k < cargados_.size() && esTexto(campos[k])
            && cargados_[k].size() > Velnod1[k]->property("Length").toInt()
            && v.toString().trimmed() == mostrados_[k].toString().trimmed())
            v = cargados_[k];
        valores.push_back(v);
    }
    try {
        if (!modificando_) {
            tabla_->Anadir(valores);
        } else {
            // The first counter column identifies the record to change. A SELECT without one can
            // add records but not modify them.
            int clave = -1;
            for (int i = 0; i < int(Velnod1.size()); ++i)
                if (campos[size_t(i)].contador) {
                    clave = i;
                    break;
                }
            if (clave < 0) {
                Aviso(QStringLiteral("Imposible editar el registro"), this);
                return;
            }
            switch (tabla_->Modificar(valorCampo(clave), valores)) {
            case TablaBuscador::Modificacion::Modificado: break;
            case TablaBuscador::Modificacion::NoEncontrado:
                Aviso(QStringLiteral("No se puede reemplazar,registro no encontrado"), this);
                // Returning here skips the closing of the panel, so what was typed stays for
                // another try.
                return;
            case TablaBuscador::Modificacion::Cambiado:
                // Nothing written: the panel keeps what was typed, unless the record is read again.
                if (PreguntarReleerRegistro(this))
                    releer(valorCampo(clave));
                return;
            }
        }
    } catch (const db::Error &e) {
        // A refused write also leaves the panel open with its values.
        rechazo(e, this);
        return;
    }
    mostrarRegistro(false);
    rellenar();
}

// Keys are compared as trimmed text, because the field and the row's tag may hold the same key as
// different types.
void frm_buscador::releer(const QVariant &clave)
{
    rellenar();
    for (int fila = 1; fila <= lv_datos->rows(); ++fila) {
        if (lv_datos->tag(fila).toString().trimmed() == clave.toString().trimmed()) {
            // The row must be selected first, as modificar works on the selected one. It also
            // takes new snapshots, replacing what was typed.
            lv_datos->selectRow(fila);
            modificar();
            return;
        }
    }
    mostrarRegistro(false); // gone meanwhile: the list shows what is left
}

void frm_buscador::rellenar()
{
    try {
        Cargar_LV_Buscador(lv_datos, tag_);
    } catch (const db::Error &e) {
        // The failed load left the old rows in the list; they are removed so that outdated records
        // cannot be picked.
        lv_datos->clearRows();
        rechazo(e, this);
    }
}

void frm_buscador::eliminar()
{
    const int fila = lv_datos->selectedRow();
    if (fila > 0) {
        try {
            tabla_->Eliminar(db::Value::fromVariant(lv_datos->tag(fila)));
        } catch (const db::Error &e) {
            rechazo(e, this);
        }
    }
    // Runs after a failed delete as well, so the list shows what the table really holds.
    rellenar();
}

// Each search goes on from the match selected by the last one. With matches in rows 3 and 7 and
// row 1 selected, the first search stops at 3, the second at 7 and the third reports nothing
// found.
void frm_buscador::buscar()
{
    if (lv_datos->rows() == 0)
        return;
    const QString texto = Text1->text();
    const int fila = Find_LV_Buscador(lv_datos, texto);
    if (fila < 0) {
        ui::MsgBox(QStringLiteral("No se encontro ") + texto + QStringLiteral(" en la lista."), ui::vbInformation,
                   QStringLiteral("No se encontró en la lista"), this);
        return;
    }
    lv_datos->selectRow(fila);
    lv_datos->scrollToItem(lv_datos->row(fila));
}

// Colours are numbers with red in the lowest byte, then green, then blue: red 255, green 128 and
// blue 0 give 255 + 256 * 128 = 33023. The same packing is undone to preset the colour dialog.
void frm_buscador::elegirColor()
{
    if (columnaColor_ < 0)
        return;
    if (const std::optional<QColor> elegido = ui::dialogs().chooseColor(QColor::fromRgb(
            int(color_ & 0xFF), int((color_ >> 8) & 0xFF), int((color_ >> 16) & 0xFF)), this))
        color_ = quint32(elegido->red()) + 256u * quint32(elegido->green()) + 65536u * quint32(elegido->blue());
    QWidget *campo = Velnod1[size_t(columnaColor_)];
    ponerValor(columnaColor_, QString::number(color_));
    campo->setProperty("BackColor", color_);
}

bool frm_buscador::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search box searches.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            buscar();
            // Returning true consumes the key, so neither the search box nor the dialog handles it
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace billing
