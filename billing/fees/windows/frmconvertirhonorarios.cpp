/*
 * Builds the dialog in code and carries one request from its fields to ConversorHonorarios, which
 * holds the arithmetic and the wording of refusals. Leaving a range field passes through
 * eventFilter to Text_Validate, so the two codes are put right while the user is still filling in
 * the window. cmdAceptar_Click then gathers operation, factor, range and client choice, and goes
 * through refusal, question, change and refresh in that order; a stop at one step skips those
 * after it. Nothing is remembered between runs except what the controls show.
 */
#include "billing/fees/windows/frmconvertirhonorarios.h"

#include "billing/data/ejecucionventana.h"
#include "billing/fees/conversorhonorarios.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/camposvelnod.h"
#include "billing/widgets/codepickers.h"
#include "control/windows/velnod.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace billing {

namespace {

const QString kTitulo = QStringLiteral("Convertir honorarios");

// Hands back the widget it was given, so creating, naming and placing fit in one expression with
// the derived type kept. A null nombre is allowed and leaves the object name unset, as for the
// fixed labels.
template <class W>
W *colocado(W *w, const char *nombre, int l, int t, int ancho, int alto)
{
    if (nombre)
        w->setObjectName(QString::fromUtf8(nombre));
    ui::placeInTwips(w, l, t, ancho, alto);
    return w;
}

// A bold heading of fixed height 255. The font is copied, changed and set again because a widget's
// own font can't be edited in place.
QLabel *seccion(const QString &texto, QWidget *padre, int l, int t, int w)
{
    auto *label = colocado(new QLabel(texto, padre), nullptr, l, t, w, 255);
    QFont negrita = label->font();
    negrita.setBold(true);
    label->setFont(negrita);
    return label;
}

const DefinicionCampo kFactor{0, "Importe ", velnod::dtValNum, 9, 3, 240, 3630, 2775, 285, 900};

} // namespace

frmConvertirHonorarios::frmConvertirHonorarios(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmConvertirHonorarios);
    setWindowTitle(kTitulo);
    construir();
    ui::centerOnScreen(this);
}

void frmConvertirHonorarios::construir()
{
    ui::placeInTwips(this, 0, 0, 6240, 4920);
    setFixedSize(size());
    colocado(ui::titleLabel(QStringLiteral("Conversor de honorarios"), this, 2), nullptr, 120, 120, 6000, 375);
    colocado(new QLabel(QStringLiteral("Introduzca los datos precisos para recalcular sus honorarios"), this), nullptr,
             120, 495, 6000, 255);

    auto *seleccion = colocado(new QGroupBox(QStringLiteral("Selección"), this), "Frame1", 120, 840, 2880, 1095);
    const char *rotulos[] = {"Desde código:", "Hasta código:"};
    const char *nombres[] = {"Text_0", "Text_1"};
    const char *botones[] = {"cmdBuscar_0", "cmdBuscar_1"};
    // Each row lies 375 twips below the one before: the second label is at 300 + 375 = 675 and its
    // field at 645. Both button handlers capture i by value, since the loop variable is gone when
    // they run.
    for (int i = 0; i < 2; ++i) {
        colocado(new QLabel(QString::fromUtf8(rotulos[i]), seleccion), nullptr, 120, 300 + i * 375, 1215, 255);
        Text[size_t(i)] = colocado(new QLineEdit(seleccion), nombres[i], 1335, 270 + i * 375, 1035, 285);
        Text[size_t(i)]->installEventFilter(this);
        cmdBuscar[size_t(i)] =
            colocado(new QPushButton(QStringLiteral("..."), seleccion), botones[i], 2415, 270 + i * 375, 315, 285);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in a line
        // edit would then press one. The same is done below for Aceptar and Cancelar, so that
        // Enter can't start a conversion.
        cmdBuscar[size_t(i)]->setAutoDefault(false);
        connect(cmdBuscar[size_t(i)], &QPushButton::clicked, this, [this, i] { BuscarClientes(i); });
    }
    Text[0]->setText(QStringLiteral("1"));
    Text[1]->setText(QStringLiteral("999999"));

    seccion(QStringLiteral(" Procesar..."), this, 3120, 840, 3000);
    // The six radio buttons share the dialog as parent, and Qt makes siblings exclusive among
    // themselves. Without a group for each set, choosing an operation would uncheck the choice of
    // clients.
    auto *clientes = new QButtonGroup(this);
    const char *clientesTexto[] = {"Sólo clientes en activo", "Todos los clientes"};
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = colocado(new QRadioButton(QString::fromUtf8(clientesTexto[i]), this),
                                      i == 0 ? "Option1_0" : "Option1_1", 3240, 1140 + i * 330, 2880, 255);
        clientes->addButton(Option1[size_t(i)]);
    }
    Option1[0]->setChecked(true);

    seccion(QStringLiteral(" Factor de conversión"), this, 120, 2100, 6000);
    auto *operaciones = new QButtonGroup(this);
    const char *operacionesTexto[] = {"Multiplicar por", "Dividir por", "Sumar", "Restar"};
    const char *operacionesNombre[] = {"Option2_0", "Option2_1", "Option2_2", "Option2_3"};
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: i = 3 lands at 240 + 2880 =
        // 3120 across and 2430 + 330 = 2760 down. The order of the buttons is the one
        // cmdAceptar_Click relies on.
        Option2[size_t(i)] = colocado(new QRadioButton(QString::fromUtf8(operacionesTexto[i]), this),
                                      operacionesNombre[i], 240 + (i % 2) * 2880, 2430 + (i / 2) * 330, 2760, 255);
        operaciones->addButton(Option2[size_t(i)]);
    }
    Option2[0]->setChecked(true);
    Velnod1 = CrearCampo(this, "Velnod1", kFactor, [](QWidget *w, int l, int t, int a, int h) {
        ui::placeInTwips(w, l, t, a, h);
    });
    Velnod1->setObjectName(QStringLiteral("Velnod1"));
    Velnod1->setLabelFocusColor(0xE0E0E0);
    Velnod1->setAppearance(velnod::Flat);

    cmdAceptar = colocado(new QPushButton(QStringLiteral("Aceptar"), this), "cmdAceptar", 3360, 4320, 1335, 375);
    cmdCancelar = colocado(new QPushButton(QStringLiteral("Cancelar"), this), "cmdCancelar", 4785, 4320, 1335, 375);
    for (QPushButton *b : {cmdAceptar, cmdCancelar})
        b->setAutoDefault(false);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);
}

bool frmConvertirHonorarios::eventFilter(QObject *objeto, QEvent *evento)
{
    // Opening a popup menu or switching to another window also takes the focus away, but the user
    // has not finished with the field then, so its text stays as typed. The event is passed on in
    // either case, as QLineEdit needs it too.
    if (evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason razon = static_cast<QFocusEvent *>(evento)->reason();
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason)
            for (int i = 0; i < 2; ++i)
                if (objeto == Text[size_t(i)])
                    Text_Validate(i);
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmConvertirHonorarios::BuscarClientes(int indice)
{
    QString codigo, nombre;
    SeleccionarCliente(codigo, nombre);
    // With no code back from the picker the field keeps its text. Setting the text from here does
    // not call Text_Validate, which waits for the field to lose the focus.
    if (!codigo.isEmpty())
        Text[size_t(indice)]->setText(text::numberText(text::val(codigo)));
}

void frmConvertirHonorarios::Text_Validate(int indice)
{
    // The lower code is corrected by itself, the upper one against the lower as it stands at that
    // moment.
    if (indice == 0)
        Text[0]->setText(ConversorHonorarios::CorregirDesde(Text[0]->text()));
    else
        Text[1]->setText(ConversorHonorarios::CorregirHasta(Text[0]->text(), Text[1]->text()));
}

void frmConvertirHonorarios::cmdAceptar_Click()
{
    OperacionConversion operacion = OperacionConversion::Multiplicar;
    // Indexed like Option2, so this list and the button texts in construir must be kept in the
    // same order.
    const OperacionConversion operaciones[] = {OperacionConversion::Multiplicar, OperacionConversion::Dividir,
                                               OperacionConversion::Sumar, OperacionConversion::Restar};
    for (int i = 0; i < 4; ++i)
        if (Option2[size_t(i)]->isChecked())
            operacion = operaciones[i];
    // A blank field and a text that is no amount both end as an empty factor. Rechazo is told so
    // by its second argument; the zero amount passed with it only fills the place.
    const bool vacio = text::trim(Velnod1->text()).isEmpty();
    const std::optional<db::Money> factor = vacio ? std::nullopt : db::Money::fromText(ValorCampo(Velnod1));
    const QString rechazo = ConversorHonorarios::Rechazo(operacion, !factor, factor.value_or(db::Money()));
    if (!rechazo.isEmpty()) {
        ui::MsgBox(rechazo, ui::vbExclamation, kTitulo, this);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Va a proceder a la actualización de la tabla de honorarios para los clientes "
                                  "seleccionados\rEl proceso que afectará a varios registros ")
                       + ConversorHonorarios::Descripcion(operacion, text::trim(Velnod1->VisualText())),
                   ui::vbOKCancel | ui::vbExclamation, QStringLiteral("Actualización de honorarios"), this)
        != ui::vbOK)
        return;
    // Dereferencing factor inside the change relies on Rechazo having returned a text for an empty
    // one. When the change fails, neither the refresh nor the closing message is reached.
    if (!EjecutarEnVentana(
            this,
            [&] {
                ConversorHonorarios::Aplicar({text::val(Text[0]->text()), text::val(Text[1]->text()),
                                              Option1[0]->isChecked(), operacion, *factor});
            },
            kTitulo))
        return;
    // The client window shows the fees as they are now.
    if (auto *clientes = dynamic_cast<VentanaClientes *>(VentanaCargada(kFrmClientes)))
        clientes->RecargarHonorarios();
    // The dialog stays open with its fields untouched, so another Aceptar applies the operation to
    // the amounts already converted.
    ui::MsgBox(QStringLiteral("Proceso finalizado"), ui::vbInformation, kTitulo, this);
}

} // namespace billing
