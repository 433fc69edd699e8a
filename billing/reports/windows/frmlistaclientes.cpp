/*
 * Lets the user choose clients by code range, invoice range or a typed list of codes, and prepares
 * the kind of client list that datos_ describes. The constructor places the controls for the full
 * layout; the first showEvent then runs Form_Load, which sets defaults, shrinks the panel for
 * compact kinds and fixes the window size. Calling setModo after that changes the kind but not the
 * layout. The option buttons and txt_Change keep the choice in step with what is typed, and
 * cmdAceptar_Click turns the controls into a ParametrosListaClientes and shows a notice or the
 * report.
 */
#include "billing/reports/windows/frmlistaclientes.h"

#include "billing/data/dbaccess.h"
#include "billing/data/programvalues.h"
#include "billing/reports/windows/comuninformes.h"
#include "billing/reports/windows/rangocodigos.h"
#include "billing/shell/windows/frm_buscador.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "common/windows/frmreporte.h"
#include "platform/fs/programdir.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <utility>

namespace billing {

namespace {
// The window as designed, in twips.
constexpr int kAncho = 5895;
// Left edge and frame width add up to 5775, which leaves the same 120 free on the right of the
// 5895 wide window.
constexpr int kIzquierda = 120;
constexpr int kAnchoMarco = 5655;
constexpr int kArribaSeleccion = 600;
constexpr int kAltoSeleccion = 3015;
// Equals the top of the second option, 1320, so in the compact layout that option and what lies
// under it fall outside the panel.
constexpr int kAltoCompacto = 1320;
constexpr int kArribaOpciones = 3720;
constexpr int kAltoOpciones = 855;
constexpr int kAltoBoton = 375;
constexpr int kMargen = 120;
} // namespace

// datos_ keeps the address of what DatosDeModo returns, so that entry must outlive the window.
// Setting it here means the pointer is usable even if setModo is never called.
frmListaClientes::frmListaClientes(QWidget *parent)
    : QDialog(parent), datos_(&DatosDeModo(QString()))
{
    setObjectName(kFrmListaClientes);
    setWindowTitle(QStringLiteral("Listas"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QWidget *cabecera = CabeceraInforme(this, QStringLiteral("Lista de clientes"),
                                        QStringLiteral("Introduzca los parámetros y opciones para acotar el informe"),
                                        &Label11, &Label12);
    ui::placeInTwips(cabecera, 0, 0, kAncho, 555);

    Frame3 = new QGroupBox(QStringLiteral(" Selección"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    ui::placeInTwips(Frame3, kIzquierda, kArribaSeleccion, kAnchoMarco, kAltoSeleccion);
    const QString opciones[] = {QStringLiteral("Por código de cliente"), QStringLiteral("Por número de factura"),
                                QStringLiteral("Aleatoria por código de cliente")};
    const int arribas[] = {300, 1320, 2280};
    for (int i = 0; i < 3; ++i) {
        Option2[size_t(i)] = OpcionInforme(QStringLiteral("Option2_%1").arg(i), opciones[i], Frame3);
        ui::placeInTwips(Option2[size_t(i)], 240, arribas[i], 3500, 255);
        // toggled fires for the button that loses the mark as well as for the one that gains it.
        // Testing `marcada` runs Option2_Click once per change, when the new choice is already in
        // place.
        connect(Option2[size_t(i)], &QRadioButton::toggled, this, [this](bool marcada) {
            if (marcada)
                Option2_Click();
        });
    }
    rango = new RangoCodigos(Frame3, 600);
    const QString facturas[] = {QStringLiteral("Factura inicial:"), QStringLiteral("Factura final:")};
    for (int i = 0; i < 2; ++i) {
        // The rows start at 1620 and 1950. Labels sit 45 lower than their boxes to line up with
        // the text inside.
        const int y = 1620 + 330 * i;
        ui::placeInTwips(new QLabel(facturas[i], Frame3), 600, y + 45, 1215, 255);
        txt[size_t(i)] = new QLineEdit(Frame3);
        txt[size_t(i)]->setObjectName(QStringLiteral("txt_%1").arg(i));
        ui::placeInTwips(txt[size_t(i)], 1860, y, 1095, 315);
        CmdListaFactura[size_t(i)] = BotonInforme(QStringLiteral("CmdListaFactura_%1").arg(i), QStringLiteral("..."), Frame3);
        ui::placeInTwips(CmdListaFactura[size_t(i)], 3000, y, 375, 315);
        connect(CmdListaFactura[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdListaFactura_Click(i); });
    }
    txt[2] = new QLineEdit(Frame3);
    txt[2]->setObjectName(QStringLiteral("txt_2"));
    ui::placeInTwips(txt[2], 600, 2580, 3360, 315);
    ui::placeInTwips(new QLabel(QStringLiteral("Separar con comas"), Frame3), 4050, 2625, 1500, 255);
    // textChanged also fires for changes made by code, which is why txt_Change blocks signals
    // while it rewrites the field.
    connect(txt[2], &QLineEdit::textChanged, this, [this] { txt_Change(2); });

    Frame1 = new QGroupBox(QStringLiteral(" Opciones de proceso"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::placeInTwips(Frame1, kIzquierda, kArribaOpciones, kAnchoMarco, kAltoOpciones);
    Option1[0] = OpcionInforme(QStringLiteral("Option1_0"), QStringLiteral("Sólo clientes en activo"), Frame1);
    ui::placeInTwips(Option1[0], 240, 330, 2500, 255);
    Option1[1] = OpcionInforme(QStringLiteral("Option1_1"), QStringLiteral("Todos los clientes"), Frame1);
    ui::placeInTwips(Option1[1], 3000, 330, 2400, 255);

    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::HLine);
    Line2->setFrameShadow(QFrame::Sunken);
    cmdAceptar = BotonInforme(QStringLiteral("cmdAceptar"), QStringLiteral("Aceptar"), this);
    cmdCancelar = BotonInforme(QStringLiteral("cmdCancelar"), QStringLiteral("Cancelar"), this);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmListaClientes::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);

    // Comes after the connections on purpose: the mark fires Option2_Click, which sets the initial
    // enabled state and needs the range, the invoice boxes and their buttons to exist.
    Option2[0]->setChecked(true);
    Option1[0]->setChecked(true);
}

void frmListaClientes::setModo(const QString &modo) { datos_ = &DatosDeModo(modo); }

void frmListaClientes::showEvent(QShowEvent *event)
{
    // exchange returns the old flag, so Form_Load runs on the first show and not on later ones,
    // where it would overwrite an invoice range the user had typed. It runs before the base
    // handler, so the size is settled first.
    if (!std::exchange(cargada_, true))
        Form_Load();
    QDialog::showEvent(event);
}

QWidget *frmListaClientes::Crear(QWidget *parent)
{
    // The layout is still pending when the window is returned, which gives the caller room to call
    // setModo before showing it. Closing the window deletes it.
    auto *ventana = new frmListaClientes(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

void frmListaClientes::Form_Load()
{
    int arribaOpciones = kArribaOpciones;
    // Labels start with the whole invoice range: from 1 to the number before the next free one, so
    // a next number of 251 proposes 250.
    if (datos_->tipo == TipoListaClientes::Etiquetas) {
        txt[0]->setText(QStringLiteral("1"));
        EjecutarConAviso(this, [this] { txt[1]->setText(QString::number(SiguienteNumeroFactura(QString()) - 1)); });
    }
    if (datos_->compacta) {
        disposicionCompacta();
        // In the compact layout the options move up to 600 + 1320 + 120 = 2040.
        arribaOpciones = kArribaSeleccion + kAltoCompacto + kMargen;
    }
    setWindowTitle(QString::fromUtf8(datos_->caption));
    Label11->setText(QString::fromUtf8(datos_->encabezado));
    // Buttons below the options, the separator 50 twips above them, the window round them.
    const int arribaBotones = arribaOpciones + kAltoOpciones + kMargen;
    ui::placeInTwips(Frame1, kIzquierda, arribaOpciones, kAnchoMarco, kAltoOpciones);
    ui::placeInTwips(cmdAceptar, 3240, arribaBotones, 1215, kAltoBoton);
    ui::placeInTwips(cmdCancelar, 4560, arribaBotones, 1215, kAltoBoton);
    ui::placeInTwips(Line2, kIzquierda, arribaBotones - 50, kAnchoMarco, 30);
    // The height follows from the button row. Full: 3720 + 855 + 120 puts the buttons at 4695, and
    // 375 + 120 more gives 5190. Compact: 2040 leads to 3015 and 3510. The rectangle's position is
    // discarded.
    setFixedSize(ui::twipsToPixels(0, 0, kAncho, arribaBotones + kAltoBoton + kMargen).size());
    ui::centerOnScreen(this);
}

void frmListaClientes::disposicionCompacta()
{
    // The panel must shrink first, because the loop compares each child's bottom edge with the new
    // height. Children are hidden and not destroyed, so cmdAceptar_Click can still read them.
    ui::placeInTwips(Frame3, kIzquierda, kArribaSeleccion, kAnchoMarco, kAltoCompacto);
    // Only the client-code range stays inside the panel.
    for (QWidget *hijo : Frame3->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        hijo->setVisible(hijo->geometry().bottom() < Frame3->height());
}

void frmListaClientes::Option2_Click()
{
    // The invoice boxes are enabled for both other options. txt[2] is left alone, so the user can
    // type codes whatever is marked and let txt_Change switch the option.
    const bool porCodigo = Option2[0]->isChecked();
    rango->setEnabled(porCodigo);
    for (int i = 0; i < 2; ++i) {
        txt[size_t(i)]->setEnabled(!porCodigo);
        CmdListaFactura[size_t(i)]->setEnabled(!porCodigo);
    }
}

void frmListaClientes::txt_Change(int index)
{
    if (index != 2)
        return;
    QLineEdit *campo = txt[2];
    // Typing codes selects the list option by itself. Emptying the field does not switch back to
    // another one.
    if (!campo->text().trimmed().isEmpty())
        Option2[2]->setChecked(true);
    // The filter receives the cursor by address so that it can adjust the position when it drops
    // characters before it.
    int cursor = campo->cursorPosition();
    const QString limpio = FiltrarListaCodigos(campo->text(), &cursor);
    if (limpio == campo->text())
        return;
    // Without the blocker setText would emit textChanged and enter this method again. The cursor
    // is restored last, since setText moves it to the end.
    const QSignalBlocker bloqueo(campo);
    campo->setText(limpio);
    campo->setCursorPosition(cursor);
}

void frmListaClientes::BuscarClientes(int index) { rango->BuscarClientes(index); }

void frmListaClientes::CmdListaFactura_Click(int index)
{
    // The result goes into this local, whose address is handed to a shared search window, so the
    // modal call has to finish before the method returns. The window is set up anew on each call
    // because other callers may have left their own settings in it.
    EleccionBuscador eleccion;
    frm_buscador &buscador = frm_buscador::instancia();
    buscador.Solover(true);
    buscador.setTag(SeleccionBuscadorFacturas(TablaFacturas));
    buscador.setEleccion(&eleccion);
    MostrarModal(&buscador);
    // Empty text means nothing was chosen, and the field keeps its content.
    if (!eleccion.texto.isEmpty())
        txt[size_t(index)]->setText(eleccion.texto);
}

void frmListaClientes::cmdAceptar_Click()
{
    ParametrosListaClientes p;
    p.tipo = datos_->tipo;
    // The third option is the fallback. In a compact window the other two are hidden, so the mark
    // set by the constructor stands and the selection is by code.
    p.seleccion = Option2[0]->isChecked()   ? SeleccionClientes::PorCodigo
                  : Option2[1]->isChecked() ? SeleccionClientes::PorFactura
                                            : SeleccionClientes::Aleatoria;
    // The inputs are copied as typed whichever option is marked; p.seleccion travels with them to
    // tell which one was chosen.
    p.desdeCodigo = rango->Text[0]->text();
    p.hastaCodigo = rango->Text[1]->text();
    p.facturaInicial = txt[0]->text();
    p.facturaFinal = txt[1]->text();
    p.lista = txt[2]->text();
    p.soloActivos = Option1[0]->isChecked();
    EjecutarConAviso(this, [&] {
        const ResultadoListaClientes r = PrepararListaClientes(BdPrincipal, p, fs::programFile(QStringLiteral("TEMPORAL.MDB")));
        // A notice takes precedence over the report. With neither, the window stays as it is and
        // nothing is shown.
        if (!r.aviso.isEmpty())
            ui::MsgBox(r.aviso, ui::vbInformation, {}, this);
        else if (r.informe)
            SolicitarInforme(NombreDespacho, this);
    });
}

} // namespace billing
