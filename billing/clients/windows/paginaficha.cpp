/*
 * Builds the client record's fields from a table, carries one client row between them and a
 * FichaCliente, and saves or deletes through TablaClientes. LeerCampos spreads the window's row
 * over the fields; GrabarCliente gathers them with Campos and hands them over with the row version
 * the window holds. The flags fichaNueva_ and altaEnCurso_ live in the window and steer saving.
 * The change signals fire for values set by the program too, so code that fills the fields has to
 * call QuitarCambios last. One event filter on the line fields and the notes handles keys,
 * selection and the checks on leaving.
 */
#include "billing/clients/windows/paginaficha.h"

#include "billing/clients/tablaclientes.h"
#include "billing/clients/windows/filtroeventos.h"
#include "billing/clients/windows/frmclientes.h"
#include "billing/data/conversiones.h"
#include "billing/data/dbaccess.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/identificadores.h"
#include "billing/data/programvalues.h"
#include "billing/widgets/listview.h"
#include "control/checks.h"
#include "control/windows/velnod.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/colors.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

Q_DECLARE_LOGGING_CATEGORY(lcClientes)

namespace billing {

namespace {

// One past the last index of txt (13), so Texto and PonerTexto have to branch on it before they
// index the array.
constexpr int kNotas = 14;
constexpr int kCodigo = 0, kNombre = 1, kCif = 6, kGrupo = 7, kEnlace = 8, kCese = 13;
// Height of the line fields and of their captions, in twips.
constexpr int kAltoCampo = 285;
constexpr int kAltoTitulo = 255;
// The notes of interest stand right of the options, which are as wide as their longest
// caption, "Enviar facturas por e-mail".
constexpr int kIzquierdaNotas = 2700;
// Distance from a field's top up to its caption's top. A field at 480 has its caption from 240 to
// 495, which reaches 15 twips into the field.
constexpr int kSobreElCampo = 240;

// Puts the focus back into a field once the focus change under way has ended.
void volverA(QWidget *campo)
{
    // The field is also the context object of the queued call, so the call is dropped if the field
    // is destroyed before the event loop gets to it.
    QMetaObject::invokeMethod(campo, [campo] { campo->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// Accepts ASCII digits only, where QChar::isDigit would also accept the digits of other scripts.
bool esDigitoOComa(QChar c) { return (c >= u'0' && c <= u'9') || c == u','; }

} // namespace

// The filter has to exist before construir, because campo installs it on each field as it is made.
// The complements come last, when the fields are already in place; an empty factory, or one that
// returns nothing, is passed over.
PaginaFicha::PaginaFicha(FrmClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    filtro_ = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { return filtrarCampo(o, e); });
    construir(pagina);
    for (const FabricaComplemento &f : detalle::FabricasDeComplementos())
        if (f)
            if (auto c = f(ventana_, pagina))
                complementos_.push_back(std::move(c));
}

// filtro_ deletes through a pointer to QObject, which the header itself only forward-declares, so
// the destructor is defined here, where the type is complete.
PaginaFicha::~PaginaFicha() = default;

// Makes one line field with its caption and records it in txt, Label1 and limites_ under its
// index. The widgets belong to `marco`; the arrays only point to them.
QLineEdit *PaginaFicha::campo(int indice, QWidget *marco, const QString &titulo, int izquierda, int arriba,
                              int ancho, int limite)
{
    auto *t = new QLineEdit(marco);
    t->setObjectName(QStringLiteral("txt%1").arg(indice));
    t->setMaxLength(limite);
    limites_[indice] = limite;
    ventana_.Twips().Colocar(t, izquierda, arriba, ancho, kAltoCampo);
    const int etiqueta = indice == kEnlace ? 16 : indice;
    auto *l = new QLabel(titulo, marco);
    l->setObjectName(QStringLiteral("Label1_%1").arg(etiqueta));
    ventana_.Twips().Colocar(l, izquierda, arriba - kSobreElCampo, ancho, kAltoTitulo);
    Label1[etiqueta] = l;
    txt[size_t(indice)] = t;
    t->installEventFilter(filtro_.get());
    // Keeps a longer text set by the program whole, while typing stops at the entry limit.
    QObject::connect(t, &QLineEdit::textEdited, t, [this, t, indice](const QString &texto) {
        // With a limit of 5 and a loaded text of 8 characters the maximum starts at 8, so nothing
        // can be added. Deleting down to 6 lowers it to 6, and from 5 characters down it stays at
        // the limit of 5.
        t->setMaxLength(std::max(limites_[indice], int(texto.size())));
    });
    QObject::connect(t, &QLineEdit::textChanged, t, [this, t, indice](const QString &texto) {
        // A link code has to end in a digit or a comma. "12ab" becomes "12a" and then "12", each
        // setText entering this handler again; only the innermost call, whose text is accepted or
        // empty, goes on to mark the change.
        if (indice == kEnlace && !texto.isEmpty() && !esDigitoOComa(texto.back())) {
            QString limpio = texto;
            limpio.chop(1);
            t->setText(limpio); // changes again: the rule runs until the text ends well
            return;
        }
        ventana_.MarcarCambios();
    });
    return t;
}

void PaginaFicha::construir(QWidget *pagina)
{
    ModeloTwips &g = ventana_.Twips();
    Frame1 = new QGroupBox(pagina);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    g.Colocar(Frame1, 120, 420, 9795, 3915);

    struct Campo {
        int indice;
        const char *titulo;
        int izquierda, arriba, ancho, limite;
    };
    // In tab order.
    static const Campo campos[] = {
        {0, " Código", 120, 480, 972, 5},
        {1, " Nombre y apellidos o razón social", 1080, 480, 8595, 50},
        {2, " Dirección", 120, 960, 9555, 50},
        {3, " C.P.", 120, 1440, 732, 5},
        {4, " Población", 840, 1440, 3612, 50},
        {5, " Provincia", 4440, 1440, 5235, 20},
        {6, " CIF", 120, 1920, 1395, 9},
        {7, " Grupo", 1500, 1920, 2295, 100},
        {12, " Remesa", 6660, 1920, 735, 4},
        {13, " Fecha de cese", 7380, 1920, 1335, 10},
        {8, " Cod. Enlace", 8700, 1920, 975, 149},
    };
    // The order of the table is the order of ordenTab_, which serves both the Tab key and
    // moverFoco, so a row moved here changes both.
    for (const Campo &c : campos) {
        QLineEdit *t = campo(c.indice, Frame1, QString::fromUtf8(c.titulo), c.izquierda, c.arriba, c.ancho, c.limite);
        if (c.indice == kGrupo) {
            // The bank account follows the group in tab order.
            velnod::PropertyBag bag;
            bag.write(QStringLiteral("DataType"), int(velnod::dtCCC));
            bag.write(QStringLiteral("Length"), 20);
            bag.write(QStringLiteral("Align"), int(velnod::NoLabel));
            bag.write(QStringLiteral("Appearance"), int(velnod::Flat));
            bag.write(QStringLiteral("LabelFocusColor"), 0xE0E0E0);
            bag.write(QStringLiteral("DataOptional"), true);
            // The event filter is not installed on this control: its keys and its focus changes do
            // not pass through filtrarCampo, and its content is checked when the record is saved.
            Velnod1[0] = velnod::Velnod::create(Frame1, QRect(3780, 1920, 2895, kAltoCampo), bag);
            Velnod1[0]->setObjectName(QStringLiteral("Velnod1_0"));
            g.Colocar(Velnod1[0], 3780, 1920, 2895, kAltoCampo);
            auto *l = new QLabel(QStringLiteral(" Cuenta bancaria"), Frame1);
            l->setObjectName(QStringLiteral("Label1_10"));
            g.Colocar(l, 3780, 1920 - kSobreElCampo, 2895, kAltoTitulo);
            Label1[10] = l;
            QObject::connect(Velnod1[0], &velnod::Velnod::Change, Frame1, [this] { ventana_.MarcarCambios(); });
            // The group is added here, ahead of the account, and the `continue` skips the common
            // push below, which would enter it a second time.
            ordenTab_.push_back(t);
            ordenTab_.push_back(Velnod1[0]);
            continue;
        }
        ordenTab_.push_back(t);
        // A leading minus can be typed: "-5" gets past the validator, and codes below 1 are
        // refused when the field is left.
        if (c.indice == kCodigo)
            t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), t));
    }

    txtNotas = new QPlainTextEdit(Frame1);
    txtNotas->setObjectName(QStringLiteral("txt14"));
    txtNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotas->setTabChangesFocus(true);
    g.Colocar(txtNotas, kIzquierdaNotas, 2400, 9675 - kIzquierdaNotas, 1395);
    auto *notas = new QLabel(QStringLiteral(" Notas de interés"), Frame1);
    notas->setObjectName(QStringLiteral("Label1_14"));
    g.Colocar(notas, kIzquierdaNotas, 2400 - kSobreElCampo, 9675 - kIzquierdaNotas, kAltoTitulo);
    Label1[kNotas] = notas;
    txtNotas->installEventFilter(filtro_.get());
    QObject::connect(txtNotas, &QPlainTextEdit::textChanged, txtNotas, [this] { ventana_.MarcarCambios(); });
    // The notes close the list. The option boxes are not in it, so Enter and the arrows never stop
    // on them.
    ordenTab_.push_back(txtNotas);

    Frame2 = new QGroupBox(QStringLiteral(" Opciones"), Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // The frame runs from 120 to 2595, which leaves 105 twips before the notes at 2700.
    g.Colocar(Frame2, 120, 2280, kIzquierdaNotas - 225, 1515);
    QCheckBox **cajas[] = {&Check1, &Check2, &Check3, &chkFacturaporEmail};
    const char *nombres[] = {"Check1", "Check2", "Check3", "chkFacturaporEmail"};
    const char *textos[] = {"Girar recibo", "Sin retención", "Sin IVA", "Enviar facturas por e-mail"};
    // The boxes stand at 300, 585, 870 and 1155 inside the frame; the last ends at 1410, within
    // the frame's height of 1515.
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(textos[i]), Frame2);
        c->setObjectName(QString::fromLatin1(nombres[i]));
        g.Colocar(c, 120, 300 + i * 285, kIzquierdaNotas - 420, 255);
        QObject::connect(c, &QCheckBox::toggled, c, [this] { ventana_.MarcarCambios(); });
        *cajas[i] = c;
    }

    for (size_t i = 1; i < ordenTab_.size(); ++i)
        QWidget::setTabOrder(ordenTab_[i - 1], ordenTab_[i]);
}

// ---- fields ---------------------------------------------------------------------------------

int PaginaFicha::indiceDe(const QObject *objeto) const
{
    // Compares pointers only, so it may be asked about any object. The empty places of txt are
    // skipped, and -1 means the object is not a field with an index.
    if (objeto == txtNotas)
        return kNotas;
    for (size_t i = 0; i < txt.size(); ++i)
        if (txt[i] && txt[i] == objeto)
            return int(i);
    return -1;
}

QString PaginaFicha::Texto(int indice) const
{
    if (indice == kNotas)
        return txtNotas->toPlainText();
    // An index out of range, or one of the gaps 9 to 11, reads as an empty string.
    return indice >= 0 && indice < int(txt.size()) && txt[size_t(indice)] ? txt[size_t(indice)]->text() : QString();
}

void PaginaFicha::PonerTexto(int indice, const QString &texto)
{
    if (indice == kNotas) {
        txtNotas->setPlainText(texto);
        return;
    }
    QLineEdit *t = indice >= 0 && indice < int(txt.size()) ? txt[size_t(indice)] : nullptr;
    if (!t)
        return;
    // The maximum is raised before the text is set, because QLineEdit cuts a text to the maximum
    // in force at that moment.
    t->setMaxLength(std::max(limites_[indice], int(texto.size())));
    t->setText(texto);
}

FichaCliente PaginaFicha::Campos() const
{
    // Takes the texts as they stand, without trimming or checking them.
    FichaCliente f;
    f.codigo = Texto(kCodigo);
    f.nombre = Texto(1);
    f.direccion = Texto(2);
    f.codigoPostal = Texto(3);
    f.ciudad = Texto(4);
    f.provincia = Texto(5);
    f.cif = Texto(6);
    f.grupo = Texto(7);
    f.codigoEnlace = Texto(8);
    f.remesa = Texto(12);
    f.cese = Texto(13);
    f.notas = Texto(kNotas);
    f.cuenta = Velnod1[0]->value().toString();
    f.girar = Check1->isChecked();
    f.sinRetencion = Check2->isChecked();
    f.sinIva = Check3->isChecked();
    f.facturaPorEmail = chkFacturaporEmail->isChecked();
    return f;
}

// Without a row it returns at once and leaves the fields and the flags as they were. With one, the
// record stops being new, since it now shows a stored client.
void PaginaFicha::LeerCampos()
{
    const db::Row *fila = ventana_.RsClientes();
    if (!fila)
        return;
    ventana_.fichaNueva_ = false;
    const FichaCliente f = FichaCliente::DeFila(*fila);
    PonerTexto(kCodigo, f.codigo);
    PonerTexto(1, f.nombre);
    PonerTexto(2, f.direccion);
    PonerTexto(3, f.codigoPostal);
    PonerTexto(4, f.ciudad);
    PonerTexto(5, f.provincia);
    PonerTexto(6, f.cif);
    // An account the control refuses is only logged, so that the rest of the record is still
    // shown.
    try {
        Velnod1[0]->setValue(f.cuenta);
    } catch (const velnod::PropertyError &e) {
        qCWarning(lcClientes) << "bank account not shown:" << e.what();
    }
    PonerTexto(12, f.remesa);
    PonerTexto(7, f.grupo);
    PonerTexto(kCese, f.cese);
    // A client with a cease date is shown on a reddish background; without one the window goes
    // back to the system's button colour.
    ventana_.setColorFondo(f.cese.isEmpty() ? ui::vbColor(velnod::SystemButtonFace, ventana_.palette())
                                            : QColor(255, 128, 128));
    PonerTexto(kNotas, f.notas);
    Check1->setChecked(f.girar);
    Check2->setChecked(f.sinRetencion);
    Check3->setChecked(f.sinIva);
    chkFacturaporEmail->setChecked(f.facturaPorEmail);
    // The stored link code goes through the same trimming as a typed one: "12;" is shown as "12".
    PonerTexto(kEnlace, f.codigoEnlace);
    for (const auto &c : complementos_)
        c->AlLeerCampos(*fila);
    NombreClienteActual = Texto(1);
    // Has to stay last: filling the fields and boxes above has marked the record changed, although
    // the user has touched nothing.
    ventana_.QuitarCambios();
}

// Leaves the four option boxes alone; DesmarcarOpciones clears those. Emptying a field that held
// text marks the record changed.
void PaginaFicha::LimpiarCampos()
{
    for (size_t i = 0; i < txt.size(); ++i)
        if (txt[i])
            PonerTexto(int(i), QString());
    PonerTexto(kNotas, QString());
    Velnod1[0]->setValue(QStringLiteral(""));
    Velnod1[0]->setInfoText(QString());
}

void PaginaFicha::AnadirComplemento(std::unique_ptr<ComplementoFicha> complemento, bool primero)
{
    // The position matters: loading, reading the row, state changes and layout all run through the
    // complements in this order.
    complementos_.insert(primero ? complementos_.begin() : complementos_.end(), std::move(complemento));
}

void PaginaFicha::DesmarcarOpciones()
{
    for (QCheckBox *c : {Check1, Check2, Check3, chkFacturaporEmail})
        c->setChecked(false);
}

// Runs in three stages: the bank check, the write with its result, and the update of the window's
// state. Returning false leaves the fields as typed, except when the user agrees to read the
// client again.
bool PaginaFicha::GrabarCliente()
{
    FrmClientes &v = ventana_;
    const FichaCliente ficha = Campos();
    // Bank and branch of zeros are no bank account: nothing could be debited from it.
    if (velnod::namesNoBank(ficha.cuenta)) {
        ui::MsgBox(QStringLiteral("El CCC introducido no es correcto"), ui::vbInformation, QStringLiteral("Aviso"), &v);
        Velnod1[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    TablaClientes tabla(BdPrincipal);
    TablaClientes::Grabacion g{};
    // A new record must not carry the version of a row read earlier, so it is replaced by the
    // version of a client not yet stored.
    if (v.fichaNueva_ && !v.versionCliente_.EsNueva())
        v.versionCliente_ = TablaClientes::Nueva();
    try {
        g = tabla.Grabar(ficha, v.versionCliente_);
    } catch (const db::Error &e) {
        ui::MsgBox(e.message(), ui::vbCritical, {}, &v);
        return false;
    }
    switch (g.resultado) {
    case TablaClientes::Resultado::Grabado: break;
    case TablaClientes::Resultado::SinCodigo:
        ui::MsgBox(QStringLiteral("No se puede grabar si no se indica código de cliente primero"), ui::vbInformation,
                   QStringLiteral("Aviso"), &v);
        return false;
    case TablaClientes::Resultado::CodigoNegativo:
        ui::MsgBox(QStringLiteral("El código del cliente ha de ser mayor que cero"), ui::vbExclamation,
                   QStringLiteral("Clientes"), &v);
        return false;
    case TablaClientes::Resultado::CodigoExistente:
        ui::MsgBox(QStringLiteral("Ya existe cliente con ese número"), ui::vbExclamation, QStringLiteral("Clientes"), &v);
        return false;
    // The stored row is no longer the one that was read. Nothing is written, and reading it again
    // replaces what was typed.
    case TablaClientes::Resultado::Cambiado:
        if (PreguntarReleerRegistro(&v))
            v.ReleerCliente();
        return false;
    }
    if (v.fichaNueva_) {
        // The new id becomes the one to select, and with the flag cleared the next save treats the
        // record as an existing client.
        v.IdClienteSeleccionar = g.idCliente;
        v.fichaNueva_ = false;
    }
    // The window's row is replaced by the one held in the version after the write, so a later
    // LeerCampos shows what was stored.
    if (const db::Row *escrita = v.versionCliente_.Fila())
        v.rsClientes_ = *escrita;
    NombreClienteActual = Texto(1);
    for (int b = 1; b <= 7; ++b)
        v.boton(b)->setEnabled(true);
    v.QuitarCambios();
    // The flag is cleared before the list is loaded and Form_Load runs, so that both find no new
    // client in progress.
    if (v.altaEnCurso_) {
        v.altaEnCurso_ = false;
        v.CargarLvClientesIzquierda(VerSoloClientesEnAlta);
        v.habilitarPaginas(1, 7, true);
        v.Form_Load();
        v.boton(1)->setEnabled(true);
    }
    return true;
}

// Sets the window's state first and lets Form_Load act on it; the focus goes to the name
// afterwards, once the form is ready. Button 1 stays disabled until GrabarCliente enables it
// again.
void PaginaFicha::NuevoCliente()
{
    FrmClientes &v = ventana_;
    v.boton(1)->setEnabled(false);
    v.altaEnCurso_ = true;
    // Zero means that no client is selected; EliminarCliente tests for it.
    v.idClienteFicha_ = 0;
    IdClienteActual = 0;
    v.EstablecerTitulo(QStringLiteral("Nuevo cliente"));
    v.Form_Load();
    txt[kNombre]->setFocus(Qt::OtherFocusReason);
}

// Invoices are looked for before the question is asked, and Eliminar can still refuse afterwards,
// which covers an invoice issued while the question was open.
void PaginaFicha::EliminarCliente()
{
    FrmClientes &v = ventana_;
    if (v.idClienteFicha_ == 0) {
        ui::MsgBox(QStringLiteral("Primero seleccione el cliente a eliminar"), ui::vbInformation, QStringLiteral("Aviso"), &v);
        return;
    }
    // Issued invoices are kept: a client that has any is not deleted, nothing is asked.
    const auto conFacturas = [&] {
        ui::MsgBox(QStringLiteral("El cliente tiene facturas emitidas y no se puede eliminar; puede darlo de baja "
                                  "con una fecha de cese."),
                   ui::vbExclamation, QStringLiteral("Eliminar cliente"), &v);
    };
    TablaClientes clientes(BdPrincipal);
    bool tieneFacturas = false;
    // If the search itself fails, nothing is known about the invoices and the deletion stops here.
    if (!EjecutarEnVentana(&v, [&] { tieneFacturas = clientes.TieneFacturas(v.idClienteFicha_); }, QString()))
        return;
    if (tieneFacturas) {
        conFacturas();
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿Está seguro de querer eliminar el cliente seleccionado y todos su datos asociados."),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Eliminar cliente"), &v)
        != ui::vbYes)
        return;
    {
        ui::WaitCursor espera;
        try {
            if (!clientes.Eliminar(v.idClienteFicha_, EjercicioActual.toInt())) {
                // The cursor is restored before the message, which would otherwise wait for an
                // answer under the hourglass.
                espera.restore();
                conFacturas(); // billed meanwhile from another seat
                return;
            }
        } catch (const db::Error &e) {
            espera.restore();
            ui::MsgBox(e.message(), ui::vbCritical, {}, &v);
            return;
        }
    }
    if (v.lvClientes->rows() > 0) {
        // The deleted client's pending edits are dropped before the selection moves to another
        // row.
        v.QuitarCambios();
        {
            // The load below fills the list for the empty search text.
            const QSignalBlocker bloqueo(v.TxtBuscaClientes);
            v.TxtBuscaClientes->clear();
        }
        v.lvClientes->selectRow(1);
        v.altaEnCurso_ = false;
        PonerTexto(kNombre, QString());
        v.Form_Load();
    } else {
        NuevoCliente();
        v.CargarLvClientesIzquierda(VerSoloClientesEnAlta);
    }
}

void PaginaFicha::ValidarCampos(int indice, bool &cancelar)
{
    // Neither check keeps the user in the field: a wrong identifier only turns red, and a group
    // such as "norte" becomes "NORTE".
    cancelar = false;
    if (indice == kCif) {
        QPalette p = txt[kCif]->palette();
        // An empty answer from ValidarNif counts as valid; any other text colours the field.
        p.setColor(QPalette::Text, text::trim(ValidarNif(Texto(kCif))).isEmpty() ? Qt::black : QColor(255, 0, 0));
        txt[kCif]->setPalette(p);
    } else if (indice == kGrupo) {
        const QString mayusculas = text::upper(Texto(kGrupo));
        if (mayusculas != Texto(kGrupo))
            txt[kGrupo]->setText(mayusculas);
    }
}

void PaginaFicha::alSalirDe(int indice)
{
    FrmClientes &v = ventana_;
    if (indice == kCodigo) {
        // A disabled code cannot be corrected by the user, so it is not checked.
        if (!txt[kCodigo]->isEnabled())
            return;
        const TablaClientes::Codigo codigo = TablaClientes::LeerCodigo(Texto(kCodigo));
        // Cancel closes the record and OK brings the focus back to the code. Without the Cancel
        // way out, a user with no valid code could not leave the field.
        if (codigo.valor < 1) {
            if (ui::MsgBox(QStringLiteral("El código del cliente ha de ser mayor que cero"),
                           ui::vbExclamation | ui::vbOKCancel, QStringLiteral("Clientes"), &v)
                == ui::vbCancel)
                v.CerrarFicha();
            else
                volverA(txt[kCodigo]);
            return;
        }
        // Only a new record is searched for: the code of a stored client would find the client
        // itself. A failed search lets the user go on, as the save has its own result for an
        // existing code.
        if (v.fichaNueva_) {
            QString existe;
            if (!EjecutarEnVentana(
                    &v,
                    [&] {
                        existe = BuscarValor(QStringLiteral("IdCliente"), QStringLiteral("IdCliente"),
                                             text::trim(Texto(kCodigo)), QStringLiteral("CLIENTES"), false,
                                             RutaBaseDatos);
                    },
                    QString()))
                return;
            if (!existe.isEmpty()) {
                ui::MsgBox(QStringLiteral("Ya existe cliente con ese número"), ui::vbExclamation,
                           QStringLiteral("Clientes"), &v);
                txt[kCodigo]->clear();
            }
        }
    } else if (indice == kCif || indice == kGrupo) {
        bool cancelar = false;
        ValidarCampos(indice, cancelar);
    } else if (indice == kCese) {
        bool valida = true;
        // A valid date is written back in the form ValidarFecha returns; an invalid one stays as
        // typed and takes the focus back.
        const QString fecha = ValidarFecha(Texto(kCese), false, valida);
        if (!valida)
            volverA(txt[kCese]);
        else if (fecha != Texto(kCese))
            PonerTexto(kCese, fecha);
    }
}

void PaginaFicha::moverFoco(QWidget *desde, int paso)
{
    const auto it = std::find(ordenTab_.begin(), ordenTab_.end(), desde);
    if (it == ordenTab_.end())
        return;
    // Disabled or hidden fields are stepped over and the ends do not wrap. Up from the name while
    // the code is disabled tries place 0, then runs out at -1, and the focus stays where it is.
    for (auto i = it - ordenTab_.begin() + paso; i >= 0 && i < qsizetype(ordenTab_.size()); i += paso) {
        QWidget *w = ordenTab_[size_t(i)];
        if (w->isEnabled() && w->isVisibleTo(w->window())) {
            w->setFocus(paso > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Returning true swallows the event; false lets the field handle it as usual, which the focus
// events need in order to draw the caret and the selection.
bool PaginaFicha::filtrarCampo(QObject *objeto, QEvent *evento)
{
    const int indice = indiceDe(objeto);
    if (indice < 0)
        return false;
    auto *w = static_cast<QWidget *>(objeto);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->text() == QLatin1String("+"))
            return true; // the window's new-row key is never typed
        const bool notas = indice == kNotas;
        const int codigo = ui::windowsKeyCode(k);
        // Combinations with Ctrl or Alt are left to the field and its shortcuts. Shift is not
        // tested, so Shift+Enter moves forward like Enter.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if ((codigo == ui::vbKeyReturn || codigo == ui::vbKeyDown) && !notas) {
            moverFoco(w, 1);
            return true;
        }
        if (codigo == ui::vbKeyUp && indice != kCodigo) {
            moverFoco(w, -1);
            return true;
        }
        return false;
    }
    case QEvent::FocusIn: {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        if (auto *t = qobject_cast<QLineEdit *>(w)) {
            t->selectAll();
            if (razon == Qt::MouseFocusReason) // the click that follows places the caret
                QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else {
            txtNotas->selectAll();
        }
        return false;
    }
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent *>(evento)->reason();
        // Opening a context menu or switching windows is not leaving the field. The checks show
        // message boxes, which take the active window themselves and would set off the checks
        // again.
        if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason || ventana_.cargando_
            || ventana_.cerrando_)
            return false;
        alSalirDe(indice);
        return false;
    }
    default: return false;
    }
}

// ---- as a page --------------------------------------------------------------------------------

void PaginaFicha::Cargar()
{
    // Only the complements load here; the fields are filled by LeerCampos.
    for (const auto &c : complementos_)
        c->Cargar();
}

std::vector<FilaTecla> PaginaFicha::Teclas()
{
    const auto mover = [this](const char *clave) {
        // The key is captured as a bare pointer, which holds because the callers below pass string
        // literals.
        return [this, clave] {
            ventana_.MoverLvClientes(QString::fromUtf8(clave));
            txt[kNombre]->setFocus(Qt::OtherFocusReason);
            return true;
        };
    };
    return {
        {ui::vbKeyEscape,
         [this] {
             // The window closes without asking about unsaved changes.
             ventana_.rsClientes_.reset();
             ventana_.fichaNueva_ = false;
             ventana_.altaEnCurso_ = false;
             ventana_.CerrarFicha();
             return true;
         }},
        {ui::vbKeyPageUp, mover("ANTERIOR")},
        {ui::vbKeyPageDown, mover("SIGUIENTE")},
    };
}

void PaginaFicha::AlDecidirEstado(EstadoCarga estado)
{
    for (const auto &c : complementos_)
        c->AlDecidirEstado(estado);
}

void PaginaFicha::Disponer(const MedidasVentana &m)
{
    for (const auto &c : complementos_)
        c->Disponer(m);
    // Each caption as wide as its field; the link code's from its design left edge to 110
    // twips short of the frame's right edge.
    ModeloTwips &g = ventana_.Twips();
    // With a width of 10305 the frame gets 9795, as in the design, the name 8605, the address 9575
    // and the province 5250.
    const int ancho = m.W - m.P;
    // The frame is set first, since the link code's width is taken from it: 9795 - 8700 - 110 =
    // 985. The field then copies its caption, so that line has to follow too.
    g[Frame1].PonerAncho(ancho - 510);
    g[Label1[1]].PonerAncho(ancho - 1700);
    g[Label1[2]].PonerAncho(ancho - 730);
    g[Label1[5]].PonerAncho(ancho - 5055);
    g[Label1[16]].PonerAncho(g[Frame1].Width() - g[Label1[16]].Left() - 110);
    g[txt[kEnlace]].PonerAncho(g[Label1[16]].Width());
    g[Label1[kNotas]].PonerAncho(ancho - 610 - kIzquierdaNotas);
    g[txt[1]].PonerAncho(ancho - 1700);
    g[txt[2]].PonerAncho(ancho - 730);
    g[txt[5]].PonerAncho(ancho - 5055);
    g[txtNotas].PonerAncho(ancho - 610 - kIzquierdaNotas);
}

} // namespace billing
