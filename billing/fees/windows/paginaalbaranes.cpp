#include "billing/fees/windows/paginaalbaranes.h"

#include "billing/clients/windows/controlpestanas.h"
#include "billing/clients/windows/filtroeventos.h"
#include "billing/data/conversiones.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/fees/albaranescliente.h"
#include "billing/fees/traspasoalbaranes.h"
#include "billing/clients/windows/constructorpagina.h"
#include "billing/fees/windows/estadobotones.h"
#include "billing/fees/windows/menulista.h"
#include "billing/shell/ejerciciodetrabajo.h"
#include "billing/shell/windows/mdiform1.h"
#include "billing/widgets/codepickers.h"
#include "billing/widgets/etiquetaboton.h"
#include "billing/widgets/listfill.h"
#include "billing/widgets/listview.h"
#include "control/windows/velnod.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

namespace billing {

namespace {

const BotonBarra kBotones[] = {
    {"NUEVO", "Nuevo albarán", QStyle::SP_FileIcon},
    {"ELIMINAR", "Eliminar albarán", QStyle::SP_TrashIcon},
    {"ANTERIOR", "Anterior albarán", QStyle::SP_ArrowBack},
    {"SIGUIENTE", "Siguiente Albarán", QStyle::SP_ArrowForward},
    {"GRABAR", "Guardar cambios", QStyle::SP_DialogSaveButton},
    {"SALIR", "Salir", QStyle::SP_DialogCloseButton},
};

// The detail's fields: number, date (ddmmyy), client, amount.
constexpr int kNumero = 0, kFecha = 1, kCliente = 2, kImporte = 3;
const DefinicionCampo kCampos[] = {
    {kNumero, " Nº de albarán", velnod::dtNumKey, 7, 0, 120, 840, 2700, 285, 1200},
    {kFecha, " Fecha", velnod::dtFecha, 6, 0, 120, 1200, 2400, 285, 1200},
    {kCliente, " Cliente", velnod::dtNumKey, 7, 0, 120, 1560, 6960, 285, 1200},
    {kImporte, " Importe   ", velnod::dtValNum, 9, 2, 120, 1920, 2700, 285, 1200},
};

const QString kTituloLista = QStringLiteral(" Lista de albaranes");
constexpr EstadoBotones kEnLista{true, false, false, false, false, true};
constexpr EstadoBotones kAbierto{true, true, true, true, false, true};

QString blanco(const QString &texto) { return texto.isEmpty() ? QStringLiteral(" ") : texto; }

} // namespace

PaginaAlbaranes::PaginaAlbaranes(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    filtro_ = std::make_unique<FiltroEventos>([this](QObject *o, QEvent *e) { return filtrar(o, e); });
    construir(pagina);
}

PaginaAlbaranes::~PaginaAlbaranes() = default;

void PaginaAlbaranes::construir(QWidget *pagina)
{
    ConstructorPagina c(ventana_.Twips());
    SSTab2Abaranes = c.crear<QTabBar>(pagina, "SSTab2Abaranes", 120, 360, 12245, 345);
    SSTab2Abaranes->setExpanding(false);
    for (int i = 0; i < 5; ++i)
        SSTab2Abaranes->addTab(QString());
    sTabAlbaranes = c.crear<ControlPestanas>(pagina, "sTabAlbaranes", 120, 705, 12245, 6495);
    QWidget *lista = sTabAlbaranes->AnadirPagina(QStringLiteral("Lista"));
    QWidget *detalle = sTabAlbaranes->AnadirPagina(QStringLiteral("Detalle"));
    ToolbarAlba = c.barra(pagina, "ToolbarAlba", {7200, 360, 1035, 330}, kBotones,
                          [this](const QString &clave) { manejar([&] { ToolbarAlba_ButtonClick(clave); }); },
                          {"ANTERIOR", "SIGUIENTE", "SALIR"});

    Label1Alba = c.crear<QLabel>(lista, "Label1Alba", 120, 420, 8295, 255, kTituloLista);
    Label22 = c.crear<EtiquetaBoton>(lista, "Label22", 3780, 420, 4635, 255,
                                     QStringLiteral("Existen albaranes del ejercicio anterior pendientes de facturar"));
    Label22->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette rojo = Label22->palette();
    rojo.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label22->setPalette(rojo);
    Label22->hide();
    LvAlbaran = c.crear<ListView>(lista, "LvAlbaran", 120, 660, 11945, 5745);
    LvAlbaran->addColumn(QStringLiteral("Id."), 900);
    LvAlbaran->addColumn(QStringLiteral("Fecha"), 1100);
    LvAlbaran->addColumn(QStringLiteral("Detalle"), 5000);
    LvAlbaran->addColumn(QStringLiteral("Importe"), 1200, Qt::AlignRight);
    LvAlbaran->addColumn(QStringLiteral("Facturado"), 900);

    Frame1Alba = c.crear<QWidget>(detalle, "Frame1Alba", 120, 420, 11445, 315);
    Label6Alba = c.titulo(Frame1Alba, "Label6Alba", QStringLiteral(" Detalle de albarán"), 0, 0, 11445, 315);
    Label4Alba = c.crear<QLabel>(detalle, "Label4Alba", 5280, 840, 6825, 255);
    for (const DefinicionCampo &d : kCampos)
        Velnod1Alba[size_t(d.indice)] = c.campo(detalle, "Velnod1Alba", d);
    CmdBuscarClienteAlba = c.crear<QPushButton>(detalle, "CmdBuscarClienteAlba", 7140, 1560, 315, 285,
                                                QStringLiteral("..."));
    txtAlba4 = c.crear<QPlainTextEdit>(detalle, "txtAlba4", 120, 2340, 11445, 1455);
    Command2Alba = c.crear<QPushButton>(detalle, "Command2Alba", 120, 3900, 3000, 330,
                                        QStringLiteral("Seleccionar conceptos codificados"));
    Check1Alba = c.crear<QCheckBox>(detalle, "Check1Alba", 120, 4350, 1800, 255, QStringLiteral("Es un suplido"));
    Check2Alba = c.crear<QCheckBox>(detalle, "Check2Alba", 2040, 4350, 1800, 255, QStringLiteral("Está facturado"));
    Label3Alba = c.crear<QLabel>(detalle, "Label3Alba", 120, 4740, 9825, 255,
                                 QStringLiteral("Facturado en fra. número:"));

    QObject::connect(SSTab2Abaranes, &QTabBar::currentChanged, SSTab2Abaranes,
                     [this] { manejar([this] { SSTab2Abaranes_Click(); }); });
    QObject::connect(sTabAlbaranes, &ControlPestanas::PaginaCambiada, sTabAlbaranes,
                     [this](int nueva) { manejar([this, nueva] { sTabAlbaranes_Click(nueva); }); });
    QObject::connect(LvAlbaran, &QTreeWidget::itemDoubleClicked, LvAlbaran, [this] { LvAlbaran_DblClick(); });
    QObject::connect(LvAlbaran, &ListView::columnClicked, LvAlbaran, [this](int columna) {
        LvAlbaran->setSortKey(columna);
        LvAlbaran->setSortOrder(LvAlbaran->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                            : Qt::AscendingOrder);
        LvAlbaran->setSorted(true);
    });
    QObject::connect(Label22, &EtiquetaBoton::clicked, Label22, [this] { Label22_Click(); });
    QObject::connect(CmdBuscarClienteAlba, &QPushButton::clicked, CmdBuscarClienteAlba,
                     [this] { CmdBuscarClienteAlba_Click(); });
    QObject::connect(Command2Alba, &QPushButton::clicked, Command2Alba, [this] { Command2Alba_Click(); });
    for (velnod::Velnod *v : Velnod1Alba) {
        QObject::connect(v, &velnod::Velnod::Change, v, [this] { marcarCambio(); });
        // The caret at the start of the field, nothing selected.
        QObject::connect(v, &velnod::Velnod::GotFocus, v, [v] {
            v->setSelStart(0);
            v->setSelLength(0);
        });
    }
    QObject::connect(Velnod1Alba[kCliente], &velnod::Velnod::Validate, Velnod1Alba[kCliente], [this](bool &) {
        try {
            const auto codigo = text::toInt32(text::val(ValorCampo(Velnod1Alba[kCliente])));
            Velnod1Alba[kCliente]->setInfoText(codigo ? AlbaranesCliente::NombreCliente(*codigo) : QString());
        } catch (const db::Error &) {
            Velnod1Alba[kCliente]->setInfoText(QString());
        }
    });
    QObject::connect(txtAlba4, &QPlainTextEdit::textChanged, txtAlba4, [this] { marcarCambio(); });
    for (QCheckBox *b : {Check1Alba, Check2Alba})
        QObject::connect(b, &QCheckBox::clicked, b, [this] { marcarCambio(); });
    for (QObject *o : {static_cast<QObject *>(LvAlbaran), static_cast<QObject *>(LvAlbaran->viewport()),
                       static_cast<QObject *>(txtAlba4)})
        o->installEventFilter(filtro_.get());
}

QWidget *PaginaAlbaranes::BarraPestana() { return ToolbarAlba; }

bool PaginaAlbaranes::manejar(const std::function<void()> &paso) { return EjecutarEnVentana(ventana_.Ventana(), paso); }

QString PaginaAlbaranes::tabla() const { return TablaAlbaranes; }

int PaginaAlbaranes::anioMostrado() const { return SSTab2Abaranes->tabText(SSTab2Abaranes->currentIndex()).toInt(); }

void PaginaAlbaranes::estado(const EstadoBotones &e) { EstadoBotonesAlbaran(ToolbarAlba, ventana_, e); }

void PaginaAlbaranes::marcarCambio()
{
    if (cargando_ == 0)
        MarcarCambioAlbaran(ToolbarAlba, ventana_);
}

// ---- loading and the list ----------------------------------------------------------------------

void PaginaAlbaranes::ponerEjercicios()
{
    const int anio = EjercicioDeTrabajo();
    const QSignalBlocker bloqueo(SSTab2Abaranes);
    for (int i = 0; i < 5; ++i)
        SSTab2Abaranes->setTabText(i, QString::number(anio - i));
    SSTab2Abaranes->setCurrentIndex(0);
}

void PaginaAlbaranes::CargarEjerciciosAlbaranes()
{
    ++cargando_;
    ponerEjercicios();
    sTabAlbaranes->setCurrentIndex(kLista);
    --cargando_;
    TablaAlbaranes = AlbaranesCliente::NombreTabla(anioMostrado());
    ventana_.EstablecerTitulo(QStringLiteral("Albaranes de ") + NombreClienteActual);
    const int n = AlbaranesCliente::Contar(tabla(), {ventana_.IdClienteFicha(), false, false});
    PonerValor(Velnod1Alba[kCliente], QString::number(ventana_.IdClienteFicha()));
    Velnod1Alba[kCliente]->setEnabled(false);
    CmdBuscarClienteAlba->setEnabled(false);
    for (int i : {kFecha, kImporte})
        Velnod1Alba[size_t(i)]->setEnabled(n > 0);
    txtAlba4->setEnabled(n > 0);
    Label4Alba->setText(n > 0 ? QStringLiteral("Número de albaranes: ") + QString::number(n) + u' ' : QString());
    sTabAlbaranes->setTabSeleccionable(kDetalle, n > 0);
    Velnod1Alba[kNumero]->setEnabled(false);
    estado(kAbierto);
    CargarAlbaranes();
    estado(kEnLista);
}

bool PaginaAlbaranes::AlCambiarEjercicio()
{
    // A note being edited belongs to the year shown until now, where it can be saved no more.
    if (ventana_.IdClienteFicha() != 0)
        manejar([this] { CargarEjerciciosAlbaranes(); });
    else
        ponerEjercicios();
    return true;
}

void PaginaAlbaranes::CargarAlbaranes()
{
    TablaAlbaranes = AlbaranesCliente::NombreTabla(anioMostrado());
    const FiltroAlbaranes filtro{ventana_.IdClienteFicha(), check3_, check4_};
    const int n = AlbaranesCliente::Contar(tabla(), filtro);
    sTabAlbaranes->setTabSeleccionable(kDetalle, n > 0);
    // A count of no notes would be another list's.
    Label4Alba->setText(n > 0 ? QStringLiteral("Numero de albaranes: ") + QString::number(n) : QString());
    CargarListaDesdeSql(LvAlbaran, AlbaranesCliente::SelectLista(tabla(), filtro), 0, nullptr, 0, false, true);
    LvAlbaran->setHeaderLabels([this] {
        QStringList h;
        for (int c = 1; c <= LvAlbaran->columns(); ++c)
            h << (c == 2 ? QStringLiteral("Fecha") : LvAlbaran->heading(c));
        return h;
    }());
    // The text column takes what the other four leave ("Facturado" too, which would otherwise
    // end behind the scroll bar).
    if (LvAlbaran->columns() > 1) {
        const int ancho = LvAlbaran->widthTwips() - LvAlbaran->columnWidthTwips(1) - LvAlbaran->columnWidthTwips(2)
            - LvAlbaran->columnWidthTwips(4) - LvAlbaran->columnWidthTwips(5) - 300;
        if (ancho >= 0)
            LvAlbaran->setColumnWidthTwips(3, ancho);
    }
    EstadoBotones e = EstadoActual(ToolbarAlba);
    e[2] = e[3] = n > 0;
    estado(e);
    const int filas = LvAlbaran->rows();
    Label1Alba->setText(filas > 0 ? kTituloLista + QStringLiteral(" (") + QString::number(filas) + u')' : kTituloLista);
    Label22->setVisible(AlbaranesCliente::HayPendientesCliente(AlbaranesCliente::AnioDeTabla(tabla()) - 1,
                                                                ventana_.IdClienteFicha()));
}

void PaginaAlbaranes::mostrarLista()
{
    if (sTabAlbaranes->currentIndex() == kLista)
        sTabAlbaranes_Click(kLista);
    else
        sTabAlbaranes->setCurrentIndex(kLista);
}

void PaginaAlbaranes::sTabAlbaranes_Click(int nueva)
{
    if (cargando_ > 0)
        return;
    if (nueva == kLista) {
        CargarAlbaranes();
        if (idAlbaranActual_ > 0) {
            for (int i = 1; i <= LvAlbaran->rows(); ++i) {
                if (LvAlbaran->tag(i).toLongLong() == idAlbaranActual_) {
                    LvAlbaran->selectRow(i);
                    LvAlbaran->scrollToItem(LvAlbaran->row(i));
                    break;
                }
            }
        }
        LvAlbaran->setFocus(Qt::OtherFocusReason);
        estado(kEnLista);
        return;
    }
    const int fila = LvAlbaran->selectedRow();
    if (fila > 0 && !albaranNuevo_) {
        idAlbaranActual_ = LvAlbaran->tag(fila).toLongLong();
        LeerCamposAlbaran(idAlbaranActual_);
        estado(kAbierto);
    }
    Velnod1Alba[kImporte]->setFocus(Qt::OtherFocusReason);
}

void PaginaAlbaranes::SSTab2Abaranes_Click()
{
    if (cargando_ > 0)
        return;
    // The detail's unsaved changes are dropped.
    CargarAlbaranes();
    mostrarLista();
}

void PaginaAlbaranes::Restablecer()
{
    sTabAlbaranes->setCurrentIndex(kLista);
}

// ---- the filters ------------------------------------------------------------------------------

void PaginaAlbaranes::setCheck3Alba(bool marcada)
{
    if (marcada == check3_)
        return;
    check3_ = marcada;
    manejar([this] { Check_Click(); });
}

void PaginaAlbaranes::setCheck4Alba(bool marcada)
{
    if (marcada == check4_)
        return;
    check4_ = marcada;
    manejar([this] { Check_Click(); });
}

void PaginaAlbaranes::Check_Click()
{
    const QString pendientes = check4_ ? QStringLiteral("pendientes ") : QString();
    ventana_.EstablecerTitulo(check3_ ? QStringLiteral("Albaranes ") + pendientes + QStringLiteral("de todos los clientes")
                                      : QStringLiteral("Albaranes ") + pendientes + QStringLiteral("de ")
                                            + NombreClienteActual);
    CargarAlbaranes();
}

// ---- one note -----------------------------------------------------------------------------------

void PaginaAlbaranes::LvAlbaran_DblClick()
{
    const int fila = LvAlbaran->selectedRow();
    if (fila == 0)
        return;
    albaranNuevo_ = false;
    idAlbaranActual_ = LvAlbaran->tag(fila).toLongLong();
    sTabAlbaranes->setCurrentIndex(kDetalle);
}

void PaginaAlbaranes::LeerCamposAlbaran(qint64 numero)
{
    if (numero > 0) {
        // A note gone meanwhile keeps the detail as it was; a save then finds it gone.
        version_ = AlbaranesCliente::Version(tabla(), numero);
        const auto a = AlbaranesCliente::Leer(tabla(), numero);
        if (!a)
            return;
        PonerValor(Velnod1Alba[kNumero], QString::number(a->id));
        PonerValor(Velnod1Alba[kFecha], blanco(text::formatDate(a->fecha, u"ddmmyy")));
        PonerValor(Velnod1Alba[kCliente], QString::number(a->idCliente));
        Velnod1Alba[kCliente]->setInfoText(AlbaranesCliente::NombreCliente(a->idCliente));
        PonerValor(Velnod1Alba[kImporte], a->importe.toDouble());
        txtAlba4->setPlainText(blanco(a->texto));
        Label3Alba->setText(QStringLiteral(" Factura número ")
                            + (a->idFactura ? QString::number(*a->idFactura) : QStringLiteral(" ")));
        Check1Alba->setChecked(a->suplido);
        Check2Alba->setChecked(a->facturado);
        if (!a->facturado)
            Label3Alba->clear();
        for (int i : {kFecha, kCliente, kImporte})
            Velnod1Alba[size_t(i)]->setEnabled(true);
        txtAlba4->setEnabled(true);
        albaranNuevo_ = false;
    } else {
        for (velnod::Velnod *v : Velnod1Alba)
            PonerValor(v, QStringLiteral(" "));
        txtAlba4->setPlainText(QStringLiteral(" "));
    }
    EstadoBotones e = EstadoActual(ToolbarAlba);
    e[4] = false;
    estado(e);
}

void PaginaAlbaranes::NuevoAlbaran()
{
    const qint64 numero = AlbaranesCliente::NumeroPropuesto(tabla());
    albaranNuevo_ = true;
    PonerValor(Velnod1Alba[kNumero], QString::number(numero));
    if (sTabAlbaranes->currentIndex() == kLista)
        sTabAlbaranes->setCurrentIndex(kDetalle);
    for (int i : {kFecha, kCliente, kImporte}) {
        Velnod1Alba[size_t(i)]->setEnabled(true);
        PonerValor(Velnod1Alba[size_t(i)], QStringLiteral(" "));
    }
    txtAlba4->setEnabled(true);
    txtAlba4->setPlainText(QStringLiteral(" "));
    PonerValor(Velnod1Alba[kFecha], text::formatDate(ui::today(), u"ddmmyy"));
    Velnod1Alba[kCliente]->setInfoText(QString());
    if (ventana_.IdClienteFicha() > 0) {
        PonerValor(Velnod1Alba[kCliente], QString::number(ventana_.IdClienteFicha()));
        Velnod1Alba[kCliente]->setInfoText(NombreClienteActual);
        Velnod1Alba[kCliente]->setEnabled(false);
    }
    Check1Alba->setChecked(false);
    Check2Alba->setChecked(false);
    Label3Alba->clear();
    idAlbaranActual_ = 0;
    version_ = AlbaranesCliente::Nuevo(tabla());
    estado({false, false, false, false, false, true});
    Velnod1Alba[kImporte]->setFocus(Qt::OtherFocusReason);
}

void PaginaAlbaranes::GrabarAlbaran()
{
    const auto cliente = text::toInt32(text::val(ValorCampo(Velnod1Alba[kCliente])));
    if (!cliente || *cliente <= 0) {
        ui::MsgBox(QStringLiteral("No ha indicado el cliente"), ui::vbCritical | ui::vbOKOnly,
                   QStringLiteral("No se puede grabar el registro"), ventana_.Ventana());
        return;
    }
    bool valida = false;
    const QString fecha = ValidarFecha(Velnod1Alba[kFecha]->text(), true, valida);
    if (fecha.right(4) != EjercicioActual) {
        ui::MsgBox(QStringLiteral("La fecha del albarán no corresponde con el ejercicio de trabajo"),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("No se graba el albarán"), ventana_.Ventana());
        return;
    }
    // A text that is no date never reaches the date column.
    const auto dia = valida ? text::toDate(fecha) : std::nullopt;
    if (!dia)
        return;
    const auto importe = db::Money::fromText(text::trim(Velnod1Alba[kImporte]->value().toString()));
    // A note opened with no row read (nothing selected) is stored as a new one.
    const bool nuevo = albaranNuevo_ || idAlbaranActual_ <= 0;
    const Albaran a{nuevo ? 0 : idAlbaranActual_, *cliente, *dia, BlancoSiVacio(txtAlba4->toPlainText()),
                    importe.value_or(db::Money()), Check1Alba->isChecked(), Check2Alba->isChecked(), {}};
    if (nuevo)
        version_ = AlbaranesCliente::Nuevo(tabla());
    switch (AlbaranesCliente::Grabar(tabla(), a, version_)) {
    case EstadoGrabacion::Grabada:
        break;
    case EstadoGrabacion::Eliminada:
        ui::MsgBox(QStringLiteral("El albarán ya no existe: no se ha grabado."), ui::vbInformation, {},
                   ventana_.Ventana());
        idAlbaranActual_ = 0;
        break;
    case EstadoGrabacion::Cambiada:
        // Nothing written: the detail keeps what was typed, unless the stored note is read again.
        if (PreguntarReleerRegistro(ventana_.Ventana())) {
            LeerCamposAlbaran(idAlbaranActual_);
            estado(kAbierto);
        }
        return;
    }
    if (nuevo)
        albaranNuevo_ = false;
    estado(kAbierto);
    LeerCamposAlbaran(0);
    mostrarLista();
}

void PaginaAlbaranes::EliminarAlbaran()
{
    // The note open in the detail, or the one selected in the list; none: nothing.
    qint64 id = 0;
    if (sTabAlbaranes->currentIndex() == kDetalle) {
        id = albaranNuevo_ ? 0 : idAlbaranActual_;
    } else if (const int fila = LvAlbaran->selectedRow(); fila > 0) {
        id = LvAlbaran->tag(fila).toLongLong();
    }
    if (id <= 0)
        return;
    const auto a = AlbaranesCliente::Leer(tabla(), id);
    if (!a) {
        mostrarLista();
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿Confirma que quiere eliminar el albarán\r\n") + a->texto + u'?',
                   ui::vbYesNo | ui::vbExclamation, QStringLiteral("Eliminar albarán"), ventana_.Ventana())
        != ui::vbYes)
        return;
    AlbaranesCliente::Eliminar(tabla(), id);
    if (id == idAlbaranActual_)
        idAlbaranActual_ = 0;
    mostrarLista();
}

void PaginaAlbaranes::ToolbarAlba_ButtonClick(const QString &clave)
{
    const QString k = clave.toUpper();
    if (k == QLatin1String("NUEVO"))
        NuevoAlbaran();
    else if (k == QLatin1String("ELIMINAR"))
        EliminarAlbaran();
    else if (k == QLatin1String("GRABAR"))
        GrabarAlbaran();
    else if (k == QLatin1String("SALIR"))
        ventana_.CerrarFicha();
}

void PaginaAlbaranes::Label22_Click()
{
    MoverAlbaranesPendientes(FormaTraspaso::Cliente, ventana_.IdClienteFicha(), ventana_.Ventana());
    manejar([this] { CargarAlbaranes(); });
}

void PaginaAlbaranes::CmdBuscarClienteAlba_Click()
{
    QString codigo, nombre;
    SeleccionarCliente(codigo, nombre);
    if (codigo.isEmpty())
        return;
    PonerValor(Velnod1Alba[kCliente], codigo);
    Velnod1Alba[kCliente]->setInfoText(nombre);
}

void PaginaAlbaranes::Command2Alba_Click()
{
    QString codigo, texto;
    SeleccionarConcepto(codigo, texto);
    if (!codigo.isEmpty())
        txtAlba4->setPlainText(texto);
}

// ---- keys, mouse and layout -------------------------------------------------------------------

bool PaginaAlbaranes::filtrar(QObject *objeto, QEvent *evento)
{
    if (objeto == LvAlbaran && evento->type() == QEvent::KeyPress
        && ui::windowsKeyCode(static_cast<QKeyEvent *>(evento)) == ui::vbKeyReturn) {
        LvAlbaran_DblClick();
        return true;
    }
    if (objeto == LvAlbaran->viewport() && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
        if (MDIForm1 *principal = MDIForm1::actual())
            if (QAction *a = principal->entrada(QStringLiteral("Mnu_alba_clienteseleccionado")))
                a->setText(QStringLiteral("Albaranes del cliente ") + NombreClienteActual);
        const QPoint puntero = static_cast<QMouseEvent *>(evento)->position().toPoint();
        MostrarMenuDeLista(ventana_, LvAlbaran, LvAlbaran->viewport()->mapTo(LvAlbaran, puntero),
                           QStringLiteral("mnu_albaranes"));
        return false;
    }
    if (objeto == txtAlba4) {
        if (evento->type() == QEvent::FocusIn)
            txtAlba4->selectAll();
        else if (evento->type() == QEvent::KeyPress
                 && ui::windowsKeyCode(static_cast<QKeyEvent *>(evento)) == ui::vbKeyUp) {
            // As Shift+Tab: the previous control that takes the focus.
            for (QWidget *w = txtAlba4->previousInFocusChain(); w && w != txtAlba4; w = w->previousInFocusChain()) {
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                    w->setFocus(Qt::BacktabFocusReason);
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

std::vector<FilaTecla> PaginaAlbaranes::Teclas()
{
    const auto nuevo = [this] {
        manejar([this] { ToolbarAlba_ButtonClick(QStringLiteral("NUEVO")); });
        return true;
    };
    return {{ui::vbKeyAdd, nuevo}, {ui::vbKeyOemPlus, nuevo}};
}

void PaginaAlbaranes::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    const auto ancho = [&g](QWidget *w, int v) {
        if (v >= 0)
            g[w].setWidth(v);
    };
    const int libre = m.W - m.P;
    ancho(sTabAlbaranes, libre - 550);
    ancho(SSTab2Abaranes, libre - 550);
    if (m.TH - 1200 >= 0)
        g[sTabAlbaranes].setHeight(m.TH - 1200);
    if (g[sTabAlbaranes].Height() - 750 >= 0)
        g[LvAlbaran].setHeight(g[sTabAlbaranes].Height() - 750);
    ancho(LvAlbaran, g[SSTab2Abaranes].Width() - 300);
    const int detalle = g[LvAlbaran].Width() - LvAlbaran->columnWidthTwips(1) - LvAlbaran->columnWidthTwips(2)
        - LvAlbaran->columnWidthTwips(4) - LvAlbaran->columnWidthTwips(5) - 400;
    if (detalle >= 0)
        LvAlbaran->setColumnWidthTwips(3, detalle);
    ancho(Label1Alba, g[SSTab2Abaranes].Width() - 300);
    const int izquierda22 = g[Label1Alba].Left() + g[Label1Alba].Width() - g[Label22].Width();
    if (izquierda22 >= 0)
        g[Label22].setLeft(izquierda22);
    for (QWidget *w : {static_cast<QWidget *>(Label6Alba), Frame1Alba, static_cast<QWidget *>(txtAlba4)})
        ancho(w, libre - 1300);
    ancho(Label4Alba, libre - 5970);
    ancho(Label3Alba, libre - 2970);
    const int izquierdaBarra = m.TW - g[ToolbarAlba].Width() - 120;
    if (izquierdaBarra >= 0)
        g[ToolbarAlba].setLeft(izquierdaBarra);
}

} // namespace billing
