/*
 * Builds a fixed-size window with two tabs and turns its buttons into calls on the relay (relevo),
 * the VNC programs (vnc) and a file socket (WskFile). The constructor lays out both pages,
 * attaches either a receiver or a sender to WskFile according to the mode, and starts a timer that
 * polls the socket states. Either "Conectar" needs a session code first, generated once in
 * technician mode and read from the box otherwise. The customer's ports come from the selected
 * technician and wait in the Puerto members until a button reads them. Messages come back through
 * signals into the two lists.
 */
#include "remote/windows/frmnubrisca.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"
#include "remote/emisorficheros.h"
#include "remote/envioficheros.h"
#include "remote/mdlnubrisca.h"
#include "remote/pruebasesion.h"
#include "remote/receptorficheros.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace nubrisca {

namespace {
const QString kNoDisponible = QStringLiteral("Opciones no disponible en modo servidor");

// Positions and sizes are in twips (1/1440 inch), as everywhere in this layout. Wrapped text
// starts at the top of its box; a single line is centred vertically so that it lines up with the
// field beside it.
QLabel *etiqueta(const QString &texto, QWidget *padre, int left, int top, int width, int height,
                 bool ajustar = false)
{
    QLabel *l = ui::labelInTwips(texto, padre, left, top, width, height);
    l->setWordWrap(ajustar);
    l->setAlignment(Qt::AlignLeft | (ajustar ? Qt::AlignTop : Qt::AlignVCenter));
    return l;
}

// A section header: a band with its title in bold white.
QLabel *cabecera(const QString &texto, QWidget *padre, int top)
{
    QLabel *l = etiqueta(texto, padre, 120, top, 6240, 270);
    l->setStyleSheet(QStringLiteral("background-color: #2b4f8c; color: white; font-weight: bold;"));
    return l;
}

// A panel over the controls that technician mode does not use; the one-row panels take a
// smaller type than the large one.
QWidget *cubierta(QWidget *padre, int left, int top, int width, int height, qreal puntos)
{
    // The cover is created hidden and only modoTecnico shows it, so a customer never sees it. It
    // needs the same parent as the controls below it, because modoTecnico compares their
    // geometries in that parent's coordinates.
    auto *c = new QLabel(kNoDisponible, padre);
    c->setAlignment(Qt::AlignCenter);
    c->setWordWrap(true);
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(puntos);
    fuente.setBold(true);
    c->setFont(fuente);
    // A QLabel paints no background by default; without this the controls underneath would show
    // through.
    c->setAutoFillBackground(true);
    c->setFrameShape(QFrame::StyledPanel);
    ui::placeInTwips(c, left, top, width, height);
    c->hide();
    return c;
}

QLineEdit *caja(QWidget *padre, int left, int top, int width, const QString &nombre)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(nombre);
    ui::placeInTwips(t, left, top, width, 315);
    return t;
}

// A value label, named so that tests find it.
QLabel *valor(const QString &nombre, QWidget *padre, int left, int top, int width)
{
    QLabel *l = etiqueta({}, padre, left, top, width, 255);
    l->setObjectName(nombre);
    return l;
}

// Takes the left edge and width of the section headers (120 and 6240), so only the vertical place
// varies.
QListWidget *lista(QWidget *padre, int top, int height, const QString &nombre)
{
    auto *l = new QListWidget(padre);
    l->setObjectName(nombre);
    ui::placeInTwips(l, 120, top, 6240, height);
    return l;
}
} // namespace

// The order of the members in the class matters here: vnc is declared before relevo, which is
// handed it during construction, and WskFile before the sender and receiver that use it, so these
// are also destroyed first. The body has an order too: the pages must exist before the boxes are
// filled, and the receiver before modoTecnico uses it.
FrmNubrisca::FrmNubrisca(const Arranque &modo, const PuertosNubrisca &puertos, const AjustesNubrisca &ajustes,
                         QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      vnc(ajustes.servidorVnc, ajustes.visorVnc), relevo(modo.modoServidor, vnc), puertos_(puertos),
      ajustes_(ajustes)
{
    setObjectName(QStringLiteral("FrmNubrisca"));
    setWindowTitle(QStringLiteral("Nubrisca v4 "));
    setFixedSize(ui::twipsToPixelsX(6705), ui::twipsToPixelsY(6330));

    // The header band.
    auto *banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("Banda"));
    // The "#Banda" selector matches the object name set above and confines the gradient to the
    // band; a bare property would also reach the labels and the code box inside it.
    banda->setStyleSheet(QStringLiteral(
        "#Banda { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #123a7a, stop:1 #4f86d1); }"));
    ui::placeInTwips(banda, 0, 0, 6705, 900);
    Label7 = etiqueta(QStringLiteral("Nubrisca"), banda, 240, 120, 3000, 360);
    QFont titulo = font();
    titulo.setPointSizeF(12);
    titulo.setBold(true);
    titulo.setItalic(true);
    Label7->setFont(titulo);
    Label7->setStyleSheet(QStringLiteral("color: white;"));
    QLabel *lema = etiqueta(QStringLiteral("Servicio de asistencia remota en línea de Zevkora"), banda, 240, 510,
                            6000, 270);
    lema->setStyleSheet(QStringLiteral("color: white;"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    ui::placeInTwips(SSTab1, 60, 960, 6585, 4860);
    // Both pages are made without a parent because addTab hands them to the tab widget, which then
    // owns them.
    auto *remota = new QWidget;
    auto *ficheros = new QWidget;
    SSTab1->addTab(remota, QStringLiteral("Conexión remota"));
    SSTab1->addTab(ficheros, QStringLiteral("Envío de ficheros"));
    construirConexionRemota(remota);
    construirEnvioFicheros(ficheros);
    construirCodigoSesion(banda); // after the tabs, so that the keyboard starts in them
    TxtIpRecibir->setText(ajustes.direccionAyuda);
    Text1->setText(ajustes.direccionFicheros);

    Command2 = boton(QStringLiteral("Salir"), this, 5370, 5880, 1275, QStringLiteral("Command2"),
                     &FrmNubrisca::Command2_Click);

    connect(&relevo, &Relevo::Mensaje, this, [this](const QString &linea) { anadir(List1, linea); });
    if (!modo.modoServidor) {
        // Each tab has its own socket, so a rejected code gives back only the button that started
        // that attempt. The technician's side makes the code, so it does not listen for this
        // signal.
        connect(&relevo.WskRecibir, &Conexion::CodigoNoAceptado, this, [this] { codigoNoAceptado(Command1); });
        connect(&WskFile, &Conexion::CodigoNoAceptado, this, [this] { codigoNoAceptado(Command3); });
    }
    if (modo.modoServidor) {
        // Only one of receptor_ and emisor_ is ever made, and the other stays null; Command3_Click
        // and modoTecnico rely on ModoServidor agreeing with this choice.
        receptor_ = std::make_unique<ReceptorFicheros>(WskFile);
        connect(receptor_.get(), &ReceptorFicheros::Mensaje, this, [this](const QString &l) { anadir(List2, l); });
        connect(receptor_.get(), &ReceptorFicheros::Recibido, this, [this](const QString &texto) {
            Label16->setText(texto);
            // Paints at once instead of waiting for the event loop, so the text is up to date even
            // while a reception keeps the thread busy.
            Label16->repaint();
        });
    } else {
        emisor_ = std::make_unique<EmisorFicheros>(WskFile);
        connect(emisor_.get(), &EmisorFicheros::Mensaje, this, [this](const QString &l) { anadir(List2, l); });
        connect(emisor_.get(), &EmisorFicheros::Progreso, this, [this](qint64 enviados, qint64 longitud) {
            // The bar counts kilobytes, so that files of any size fit its range.
            pb1->setMaximum(static_cast<int>(qMin<qint64>(longitud / 1024 + 1, INT_MAX)));
            // Both figures are divided by 1024: a file of 2,500,000 bytes gives a maximum of 2442,
            // and 1,024,000 bytes sent give 1000. The added 1 keeps the maximum above zero for
            // files under a kilobyte, since a QProgressBar with the range 0 to 0 shows a busy
            // indicator. The qMin calls bound the values before they are narrowed to int.
            pb1->setValue(static_cast<int>(qMin<qint64>(enviados / 1024, pb1->maximum())));
        });
        // With both boxes emptied, the next transfer needs a fresh choice of folder or file.
        connect(emisor_.get(), &EmisorFicheros::Terminado, this, [this] {
            Text2->clear();
            Text3->clear();
        });
    }

    // Checking the first radio button from code emits no clicked signal, so the ports of
    // technician 0 are loaded here by hand; otherwise they would stay at 0.
    OptTecnico_Click(0);
    pb1->hide();
    ModoServidor = modo.modoServidor;
    if (ModoServidor)
        modoTecnico();

    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &FrmNubrisca::Timer1_Timer);
    Timer1->start();
    // Fills the state labels now; the timer's first tick comes two seconds later.
    Timer1_Timer();

    ui::centerOnScreen(this);
}

// The body runs before the members are destroyed, so vnc is still usable. It covers a window that
// is deleted without being closed. After a normal close the server has already been told to stop,
// so CerrarServidor has to accept repeated calls.
FrmNubrisca::~FrmNubrisca() { vnc.CerrarServidor(); }

void FrmNubrisca::construirCodigoSesion(QWidget *banda)
{
    LblCodigoSesion = etiqueta(QStringLiteral("Código de sesión:"), banda, 3165, 150, 1500, 300);
    LblCodigoSesion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblCodigoSesion->setStyleSheet(QStringLiteral("color: white;"));
    TxtCodigoSesion = caja(banda, 4725, 120, 1860, QStringLiteral("TxtCodigoSesion"));
    // Placed a second time to make it 345 twips high, where caja gives 315, to suit the larger
    // bold digits.
    ui::placeInTwips(TxtCodigoSesion, 4725, 120, 1860, 345);
    TxtCodigoSesion->setAlignment(Qt::AlignCenter);
    QFont cifras = TxtCodigoSesion->font();
    cifras.setBold(true);
    cifras.setPointSizeF(10);
    TxtCodigoSesion->setFont(cifras);
    // A code has twelve digits, so 20 characters leave room for separators. The limit also cuts
    // text set from code, so the form CodigoParaMostrar returns has to fit in it.
    TxtCodigoSesion->setMaxLength(20);
    LblCodigoSesion->setBuddy(TxtCodigoSesion);
}

void FrmNubrisca::construirConexionRemota(QWidget *pagina)
{
    cabecera(QStringLiteral(" Asistencia remota"), pagina, 60);
    etiqueta(
        QStringLiteral("Esta utilidad solicitará a ZVK una conexión remota y le facilitará el acceso provisional "
                       "a su equipo. Un técnico de ZVK podrá ver y manipular su equipo como si estuviera "
                       "sentado frente a él y podrá guiarle en el manejo del programa o solventar el posible "
                       "problema. "),
        pagina, 120, 390, 6240, 840, true);
    etiqueta(QStringLiteral("En cualquier momento usted podrá cortar la conexión pulsando el botón \"Salir\"."),
             pagina, 120, 1260, 6240, 255, true);
    List1 = lista(pagina, 1560, 840, QStringLiteral("List1"));

    cabecera(QStringLiteral(" Datos de conexión"), pagina, 2490);
    etiqueta(QStringLiteral("Dirección IP del servicio de ayuda:"), pagina, 120, 2850, 2700, 315);
    TxtIpRecibir = caja(pagina, 2880, 2850, 2040, QStringLiteral("TxtIpRecibir"));
    TxtIpRecibir->setAlignment(Qt::AlignCenter);
    etiqueta(QStringLiteral("A instancia de lo indicado desde ZVK, seleccione el técnico de ayuda que atenderá la "
                            "conexión"),
             pagina, 120, 3225, 6240, 420, true);
    // Button i stands 1560 twips to the right of the one before: i = 1 is "Técnico 2" at 1680. The
    // lambda copies i, which is also the index into puertos_.tecnicos, so buttons and ports must
    // keep the same order.
    for (int i = 0; i < kTecnicos; ++i) {
        OptTecnico[i] = new QRadioButton(QStringLiteral("Técnico %1").arg(i + 1), pagina);
        OptTecnico[i]->setObjectName(QStringLiteral("OptTecnico%1").arg(i));
        ui::placeInTwips(OptTecnico[i], 120 + i * 1560, 3660, 1500, 285);
        connect(OptTecnico[i], &QRadioButton::clicked, this, [this, i] { OptTecnico_Click(i); });
    }
    OptTecnico[0]->setChecked(true);
    // The rectangle runs from 2820 to 3990 and encloses the address, the instruction and the radio
    // buttons, whose lowest edge is 3945. "Conectar" starts at 4020 and stays usable. If a row is
    // moved, the cover has to keep enclosing it, because modoTecnico hides only what lies wholly
    // inside.
    Picture2 = cubierta(pagina, 120, 2820, 6240, 1170, 15.75);

    Command1 = boton(QStringLiteral("Conectar"), pagina, 5085, 4020, 1275, QStringLiteral("Command1"),
                     &FrmNubrisca::Command1_Click);
    etiqueta(QStringLiteral("Estado Local"), pagina, 120, 4080, 1080, 255);
    Label1 = valor(QStringLiteral("Label1"), pagina, 1230, 4080, 600);
    etiqueta(QStringLiteral("Estado Remoto"), pagina, 2040, 4080, 1200, 255);
    Label2 = valor(QStringLiteral("Label2"), pagina, 3270, 4080, 600);
}

void FrmNubrisca::construirEnvioFicheros(QWidget *pagina)
{
    cabecera(QStringLiteral(" Servidor de ficheros"), pagina, 60);
    etiqueta(
        QStringLiteral("Antes de enviar los ficheros, consulte con el proveedor para verificar la recepción del "
                       "mismo"),
        pagina, 120, 390, 6240, 420, true);
    Label10 = etiqueta(QStringLiteral("Carpeta a transmitir (se incluirán todos los ficheros de la misma)"),
                       pagina, 120, 840, 6240, 255);
    Text2 = caja(pagina, 120, 1110, 5790, QStringLiteral("Text2"));
    Command4 = boton(QStringLiteral("..."), pagina, 5955, 1080, 405, QStringLiteral("Command4"),
                     &FrmNubrisca::Command4_Click);
    etiqueta(QStringLiteral("Fichero a transmitir"), pagina, 120, 1500, 6240, 255);
    Text3 = caja(pagina, 120, 1770, 5790, QStringLiteral("Text3"));
    Command5 = boton(QStringLiteral("..."), pagina, 5955, 1740, 405, QStringLiteral("Command5"),
                     &FrmNubrisca::Command5_Click);
    // Covers the single-file row only. The folder row above stays in use, since in technician mode
    // it holds the reception folder.
    Picture3 = cubierta(pagina, 120, 1470, 6240, 660, 12);

    cabecera(QStringLiteral(" Progreso del envío"), pagina, 2220);
    List2 = lista(pagina, 2550, 840, QStringLiteral("List2"));
    pb1 = new QProgressBar(pagina);
    ui::placeInTwips(pb1, 120, 3420, 6240, 195);
    Label16 = valor(QStringLiteral("Label16"), pagina, 120, 3420, 6240);

    etiqueta(QStringLiteral("Dirección IP del servicio de ayuda"), pagina, 120, 3750, 2700, 315);
    Text1 = caja(pagina, 2880, 3750, 2040, QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    // Ends at 4950, short of "Conectar" at 5085, so the technician loses the address but keeps the
    // button.
    Picture4 = cubierta(pagina, 120, 3720, 4830, 375, 9);
    Command3 = boton(QStringLiteral("Conectar"), pagina, 5085, 3720, 1275, QStringLiteral("Command3"),
                     &FrmNubrisca::Command3_Click);
    etiqueta(QStringLiteral("Estado del envío"), pagina, 120, 4140, 1380, 255);
    Label15 = valor(QStringLiteral("Label15"), pagina, 1530, 4140, 600);
}

// alPulsar is a member function of this window taking no arguments; the clicked signal's checked
// flag is dropped by the connection.
QPushButton *FrmNubrisca::boton(const QString &texto, QWidget *padre, int left, int top, int width,
                                const QString &nombre, void (FrmNubrisca::*alPulsar)())
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    ui::placeInTwips(b, left, top, width, 375);
    connect(b, &QPushButton::clicked, this, alPulsar);
    return b;
}

// Runs once, at the end of construction, because it needs the finished pages and an existing
// receptor_.
void FrmNubrisca::modoTecnico()
{
    Label7->setText(QStringLiteral("Nubrisca como SERVER"));
    // One code for the run: the customer types it, the technician may copy it.
    codigoSesion_ = NuevoCodigoSesion();
    TxtCodigoSesion->setText(CodigoParaMostrar(codigoSesion_));
    TxtCodigoSesion->setReadOnly(true);
    Text2->setText(CarpetaRecepcion());
    Label10->setText(QStringLiteral("Ruta de recepción de ficheros "));
    // The covers hide what technician mode does not use; what they cover takes no focus.
    for (QWidget *c : {Picture2, Picture3, Picture4}) {
        for (QWidget *debajo : c->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // A rectangle contains itself, so the cover has to be excluded or it would be hidden
            // with the rest. Only direct children are looked at, since their geometries share the
            // cover's coordinates.
            if (debajo != c && c->geometry().contains(debajo->geometry()))
                debajo->hide();
        }
        c->show();
        c->raise();
    }
    // The folder was put in Text2 before the signal was connected, so the first value is passed by
    // hand. Later changes, typed or chosen with Command4, arrive through textChanged.
    receptor_->SetCarpeta(Text2->text());
    connect(Text2, &QLineEdit::textChanged, receptor_.get(), &ReceptorFicheros::SetCarpeta);
}

void FrmNubrisca::anadir(QListWidget *l, const QString &linea)
{
    l->addItem(linea);
    // Making the new line current scrolls the list to it, so the latest message stays in view.
    l->setCurrentRow(l->count() - 1);
}

// Only stores the ports; Command1_Click and Command3_Click read them when pressed, so changing
// technician does not touch a connection already started. The index must be one of the entries in
// puertos_.tecnicos.
void FrmNubrisca::OptTecnico_Click(int index)
{
    const PuertosTecnico &p = puertos_.tecnicos.at(index);
    PuertoSesion = p.sesion;
    PuertoSesion2 = p.sesion2;
    PuertoFicheros = p.ficheros;
}

QString FrmNubrisca::codigoCliente()
{
    QString codigo = LeerCodigoSesion(TxtCodigoSesion->text());
    if (!codigo.isEmpty())
        return codigo;
    // The dialog starts with whatever the box holds, so a customer who mistyped one digit can
    // correct it. Cancelling returns an empty code without a message, while an unreadable entry is
    // explained first; callers treat both as "do not connect".
    const std::optional<QString> tecleado
        = ui::dialogs().inputBox(QStringLiteral("Escriba el código de sesión que le indica el técnico:"),
                                 QStringLiteral("Código de sesión"), TxtCodigoSesion->text(), this);
    if (!tecleado)
        return {};
    codigo = LeerCodigoSesion(*tecleado);
    if (codigo.isEmpty()) {
        ui::MsgBox(QStringLiteral("El código de sesión son las doce cifras que le indica el técnico."),
                   ui::vbInformation, QStringLiteral("Código de sesión"), this);
        return {};
    }
    // Written back so that the other tab's "Conectar" finds the code and does not ask again.
    TxtCodigoSesion->setText(CodigoParaMostrar(codigo));
    return codigo;
}

void FrmNubrisca::codigoNoAceptado(QPushButton *conectar)
{
    // A mistyped code must not cost the run: the button serves again.
    conectar->setEnabled(true);
    ui::MsgBox(QStringLiteral("El servicio de ayuda no ha aceptado el código de sesión. Compruebe con el técnico el "
                              "código y la dirección, y pulse «Conectar» de nuevo."),
               ui::vbExclamation, QStringLiteral("Código de sesión"), this);
}

void FrmNubrisca::Command1_Click()
{
    const QString codigo = ModoServidor ? codigoSesion_ : codigoCliente();
    if (codigo.isEmpty())
        return;
    Command1->setEnabled(false);
    // Works on a copy, so the configured ports stay intact for another attempt. The customer
    // replaces the two session ports with those of the chosen technician; the technician's side
    // uses the configured ones unchanged.
    PuertosRelevo p = puertos_.relevo;
    if (!ModoServidor) {
        p.sesion = PuertoSesion;
        p.sesion2 = PuertoSesion2;
    }
    relevo.Iniciar(TxtIpRecibir->text().trimmed(), p, codigo);
}

void FrmNubrisca::Command2_Click()
{
    if (ui::MsgBox(QStringLiteral("¿Desea salir del entorno?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Salir del programa"), this)
        != ui::vbYes)
        return;
    // close() also passes through closeEvent, which repeats this call.
    vnc.CerrarServidor();
    close();
}

void FrmNubrisca::Command3_Click()
{
    const QString codigo = ModoServidor ? codigoSesion_ : codigoCliente();
    if (codigo.isEmpty())
        return;
    Command3->setEnabled(false);
    // Drops any earlier connection on the socket before it is used again for listening or sending.
    WskFile.Close();
    if (!RutaDeEnvioValida(Text2->text(), Text3->text())) {
        ui::MsgBox(
            QStringLiteral("La ruta de ficheros a transmitir no es válida o el fichero es incorrecto. Revise "
                           "la selección."),
            ui::vbInformation, QStringLiteral("Aviso"), this);
        anadir(List2, QStringLiteral("La ruta de ficheros no es válida."));
        return;
    }
    if (ModoServidor) {
        // The limit is set before listening starts, so it already holds for the first data
        // received.
        receptor_->SetLimite(ajustes_.limiteRecepcion);
        receptor_->Escuchar(puertos_.ficheros, codigo);
    } else {
        // The customer sends to the port of the selected technician, while the technician listens
        // on puertos_.ficheros; a transfer needs the two to agree.
        emisor_->Enviar(Text1->text().trimmed(), PuertoFicheros, FicherosAEnviar(Text2->text(), Text3->text()),
                        codigo);
    }
}

void FrmNubrisca::Command4_Click()
{
    const QString carpeta = SeleccionarCarpeta(this, QStringLiteral("Indique la ruta:"));
    if (carpeta.isEmpty())
        return;
    Text2->setText(carpeta);
    // Folder and single file exclude each other: choosing one empties the other box, here and in
    // Command5_Click. An empty result, as on cancelling, leaves both as they were.
    Text3->clear();
}

void FrmNubrisca::Command5_Click()
{
    const std::optional<QString> fichero = ui::dialogs().openFile(
        QStringLiteral("Seleccione el fichero a transmitir"), {}, QStringLiteral("Todos los archivos (*)"), this);
    if (!fichero)
        return;
    Text2->clear();
    Text3->setText(*fichero);
}

void FrmNubrisca::Timer1_Timer()
{
    // Each label joins the states of two sockets with a comma, so states 2 and 7 would read "2,7".
    // They are polled, so a state that lasts less than the two-second interval may never appear.
    Label1->setText(QStringLiteral("%1,%2").arg(relevo.WskEnviar.State()).arg(relevo.WskEnviar2.State()));
    Label2->setText(QStringLiteral("%1,%2").arg(relevo.WskRecibir.State()).arg(relevo.WskRecibir2.State()));
    Label15->setText(QString::number(WskFile.State()));
}

void FrmNubrisca::closeEvent(QCloseEvent *event)
{
    vnc.CerrarServidor();
    event->accept();
}

} // namespace nubrisca
