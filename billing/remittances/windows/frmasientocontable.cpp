/*
 * Builds the window that turns a range of invoices into a journal entry and lets the user correct,
 * filter, print or export it. The entry lives in modelo_; the list, the edit fields and the totals
 * are views of it, refreshed by hand after each change. List row n stands for element n-1 of
 * modelo_.Mostrado(), and row 0 means no selection, so the list has to be rebuilt with
 * MostrarLista whenever the shown lines change. RecalcularSumas comes after that rebuild, because
 * it writes the running balance into rows that must already exist. Form_Resize works out the
 * layout again from the window's size.
 */
#include "billing/remittances/windows/frmasientocontable.h"

#include "common/aviso.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/remittances/exportacionasiento.h"
#include "billing/remittances/generadorasiento.h"
#include "billing/remittances/windows/elegirfactura.h"
#include "billing/shell/version.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/widgets/accionesprograma.h"
#include "billing/widgets/listview.h"
#include "billing/widgets/panelacciones.h"
#include "billing/widgets/paneltitulado.h"
#include "billing/widgets/piccabeza.h"
#include "common/windows/frmreporte.h"
#include "platform/db/error.h"
#include "platform/db/money.h"
#include "platform/text/strings.h"
#include "platform/ui/clock.h"
#include "platform/ui/keys.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/windows/dialoglayout.h"
#include "platform/ui/windows/keypreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace billing {

namespace {

const QString kAviso = QStringLiteral("Aviso");
constexpr int kAnchoIzquierda = 3465; // twips
// The 345 twips under the header are the band where Label24 shows the active filter, above the
// tabs.
constexpr int kArribaPestanas = PicCabeza::kAlto + 345;
constexpr int kIzquierdaLista = 60, kArribaLista = 60;


QLabel *etiqueta(const QString &texto, QWidget *padre, const char *nombre, int x, int y, int ancho)
{
    QLabel *l = ui::labelInTwips(texto, padre, x, y, ancho);
    // Captions that no code looks up pass a null name and get no object name.
    if (nombre)
        l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

PanelTitulado *panel(QWidget *padre, const char *nombre, const QString &titulo, int arriba, int alto)
{
    auto *p = new PanelTitulado(padre);
    p->setObjectName(QString::fromLatin1(nombre));
    // A margin of 120 on both sides leaves a panel 3465 - 240 = 3225 twips wide.
    ui::placeInTwips(p, 120, arriba, kAnchoIzquierda - 240, alto);
    p->setCaption(titulo);
    return p;
}

// The six actions: index, caption, panel (0 "Selección ", 1 "Opciones disponibles"), top.
struct DefinicionAccion {
    int indice;
    const char *texto;
    int panel;
    int arriba;
};
// The rows stand in screen order within a panel, while the index is what lbl_cmd_Click switches
// on. The export, for example, is the fourth row but action 0, so rows may move but an index may
// change only together with its case.
constexpr DefinicionAccion kAcciones[] = {
    {1, "Generar asiento contable", 0, 2220}, {2, "Recalcular sumas", 1, 480},
    {3, "Imprimir asiento", 1, 780},          {0, "Generar fichero de intercambio", 1, 1080},
    {5, "Ver último fichero generado", 1, 1380}, {4, "Salir", 1, 1740},
};

// The edit fields of a line: index, caption, row top, left, width.
struct DefinicionCampo {
    const char *etiqueta;
    int arriba, izquierda, ancho;
};
// The position in this table is the column number in Apunte: CargarApunte copies column i into
// Text1[i], and Command1_Click uses Apunte::Debe and Apunte::Haber as indexes of Text1. Reordering
// the rows would put values under the wrong caption. Saldo and Orden have no row here, so they are
// not edited.
constexpr DefinicionCampo kCampos[] = {
    {"Nº", 720, 120, 700},           {"Cuenta", 720, 900, 1200},     {"Subcuenta", 720, 2180, 1400},
    {"Libre 1", 720, 3660, 800},     {"Libre 2", 720, 4540, 800},    {"Libre 3", 720, 5420, 800},
    {"Libre 4", 720, 6300, 800},     {"Descripción", 1440, 120, 6980}, {"Debe", 2160, 120, 1700},
    {"Haber", 2160, 1900, 1700},
};

} // namespace

// The controls are made first, then come the values and sizes of the load step. The header leaves
// most control pointers uninitialised, so a handler that uses them must not run before the control
// it touches has been created.
FrmAsientoContable::FrmAsientoContable(QWidget *parent) : QWidget(parent)
{
    setObjectName(kFrmAsientoContable);
    setWindowTitle(QStringLiteral("Confección de asiento contable"));

    Cabecera = new PicCabeza(this);
    Cabecera->setTitulo(QStringLiteral("Asiento contable"));
    Cabecera->setSubtitulo(
        QStringLiteral("Generará un fichero adaptado a su programa contable con las factura seleccionadas"));
    Cabecera->logo->setPixmap(LogoZvk(48));
    Cabecera->setMargenLogo(120);
    Label24 = etiqueta(QString(), this, "Label24", kAnchoIzquierda + 120, PicCabeza::kAlto + 60, 6000);
    QPalette azul = Label24->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label24->setPalette(azul);

    auto *izquierda = new QWidget(this);
    izquierda->setObjectName(QStringLiteral("PICIzquierda"));
    ui::placeInTwips(izquierda, 0, PicCabeza::kAlto, kAnchoIzquierda, 7800);
    PanelSeleccion = panel(izquierda, "PanelXP1", QStringLiteral("Selección "), 120, 2700);
    PanelOpciones = panel(izquierda, "PanelXP2", QStringLiteral("Opciones disponibles"), 2940, 2160);
    PanelInformacion = panel(izquierda, "PanelXP3", QStringLiteral("Información de asiento"), 5220, 2160);

    const auto boton = [](QWidget *padre, const QString &nombre) {
        auto *b = new QPushButton(QStringLiteral("..."), padre);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        return b;
    };
    for (int i = 0; i < 2; ++i) {
        const int arriba = 480 + i * 420;
        etiqueta(i == 0 ? QStringLiteral("Factura inicial:") : QStringLiteral("Factura final:"), PanelSeleccion,
                 nullptr, 240, arriba + 30, 1260);
        auto *t = new QLineEdit(PanelSeleccion);
        t->setObjectName(QStringLiteral("txt_%1").arg(i));
        ui::placeInTwips(t, 1500, arriba, 1200, 315);
        txt[i] = t;
        CmdListaFactura[size_t(i)] = boton(PanelSeleccion, QStringLiteral("CmdListaFactura_%1").arg(i));
        ui::placeInTwips(CmdListaFactura[size_t(i)], 2760, arriba, 330, 315);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(CmdListaFactura[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdListaFactura_Click(i); });
    }
    etiqueta(QStringLiteral("Fecha:"), PanelSeleccion, nullptr, 240, 1350, 1260);
    DTPicker1 = new QDateEdit(PanelSeleccion);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui::placeInTwips(DTPicker1, 1500, 1320, 1590, 315);
    etiqueta(QStringLiteral("Formato:"), PanelSeleccion, nullptr, 240, 1770, 1260);
    Combo1 = new QComboBox(PanelSeleccion);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    ui::placeInTwips(Combo1, 1500, 1740, 1590, 315);
    // The activated signal comes from a choice made by the user, not from setCurrentIndex or
    // setCurrentText. That lets Combo1_Click put the old format back without running itself again.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    Acciones = new AccionesPrograma(this);
    for (const DefinicionAccion &d : kAcciones) {
        // The cast gives both branches of the conditional the common type QWidget *.
        QWidget *padre = d.panel == 0 ? static_cast<QWidget *>(PanelSeleccion) : PanelOpciones;
        auto *l = new EtiquetaBoton(QString::fromUtf8(d.texto), padre);
        l->setObjectName(QStringLiteral("lbl_cmd_%1").arg(d.indice));
        ui::placeInTwips(l, 360, d.arriba, kAnchoIzquierda - 720, 255);
        Acciones->Agregar(d.indice, l);
    }
    connect(Acciones, &AccionesPrograma::accion, this, &FrmAsientoContable::lbl_cmd_Click);

    Label22 = etiqueta(QStringLiteral("Facturas emitidas"), PanelInformacion, "Label22", 240, 480, 2880);
    Label23 = etiqueta(QString(), PanelInformacion, "Label23", 240, 780, 2880);
    const char *sumas[] = {"Suma del DEBE", "Suma del HABER", "Descuadre"};
    const char *nombres[] = {"lblSumDebe", "lblSumHaber", "lblSumDif"};
    // Pointers to the three label members, so that the loop below can create each label and store
    // it in its member. The rows fall at 1140, 1440 and 1740 twips.
    QLabel **destinos[] = {&lblSumDebe, &lblSumHaber, &lblSumDif};
    for (int i = 0; i < 3; ++i) {
        etiqueta(QString::fromUtf8(sumas[i]), PanelInformacion, nullptr, 240, 1140 + i * 300, 1500);
        QLabel *l = etiqueta(QStringLiteral("0,00"), PanelInformacion, nombres[i], 1560, 1140 + i * 300, 1530);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *destinos[i] = l;
    }

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *paginaAsiento = new QWidget;
    auto *paginaApunte = new QWidget;
    SSTab1->addTab(paginaAsiento, QStringLiteral("Asiento"));
    SSTab1->addTab(paginaApunte, QStringLiteral("Apunte"));
    ListView2 = new ListView(paginaAsiento);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    const auto &cabeceras = CabecerasApunte();
    for (int c = 0; c < Apunte::kColumnas; ++c) {
        // The three amount columns are aligned to the right so that their decimals line up.
        const bool importe = c == Apunte::Debe || c == Apunte::Haber || c == Apunte::Saldo;
        ListView2->addColumn(cabeceras[size_t(c)], kAnchos[size_t(c)], importe ? Qt::AlignRight : Qt::AlignLeft);
    }
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    // A sort made in the view alone would break the match between row n and modelo_.Mostrado()[n -
    // 1], and edits and filters would then act on another line.
    ListView2->header()->setSectionsClickable(false); // no column sort
    // Mouse events of an item view are delivered to its viewport, so a filter on ListView2 itself
    // would not see the button release.
    ListView2->viewport()->installEventFilter(this);
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, [this] { CargarApunte(); });

    Image3 = new QLabel(paginaApunte);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(FranjaDegradada());
    Image3->setScaledContents(true);
    ui::placeInTwips(Image3, 120, 120, 7000, 420);
    auto *titulo = ui::titleLabel(QStringLiteral("  Detalle de asiento seleccionado"), paginaApunte);
    QPalette blanco = titulo->palette();
    blanco.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(blanco);
    ui::placeInTwips(titulo, 180, 180, 6800, 300);
    // Ten fields, for the ten rows of kCampos and the ten slots of Text1.
    for (int i = 0; i < 10; ++i) {
        const DefinicionCampo &d = kCampos[i];
        etiqueta(QString::fromUtf8(d.etiqueta), paginaApunte, nullptr, d.izquierda, d.arriba, d.ancho);
        auto *t = new QLineEdit(paginaApunte);
        t->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // The field sits 270 twips below its caption: the description's caption is at 1440 and its
        // field at 1710.
        ui::placeInTwips(t, d.izquierda, d.arriba + 270, d.ancho, 315);
        t->installEventFilter(this);
        Text1[size_t(i)] = t;
    }
    Command1 = new QPushButton(QStringLiteral("Actualizar apunte"), paginaApunte);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    ui::placeInTwips(Command1, 120, 2880, 2040, 375);
    connect(Command1, &QPushButton::clicked, this, &FrmAsientoContable::Command1_Click);
    // Connected once both pages have been added and filled. Adding the first page to an empty
    // QTabWidget already changes the current tab, which would run SSTab1_Click and Form_Resize
    // before ListView2 and Image3 exist.
    connect(SSTab1, &QTabWidget::currentChanged, this, &FrmAsientoContable::SSTab1_Click);

    mnu_popup = new QMenu(this);
    mnu_popup->setObjectName(QStringLiteral("mnu_popup"));
    mnu_filtrar_por = mnu_popup->addAction(QStringLiteral("Filtro por"));
    mnu_filtrar_por->setObjectName(QStringLiteral("mnu_filtrar_por"));
    mnu_quitar_filtro = mnu_popup->addAction(QStringLiteral("Quitar filtro"));
    mnu_quitar_filtro->setObjectName(QStringLiteral("mnu_quitar_filtro"));
    connect(mnu_filtrar_por, &QAction::triggered, this, &FrmAsientoContable::FiltrarPorSeleccion);
    connect(mnu_quitar_filtro, &QAction::triggered, this, &FrmAsientoContable::QuitarFiltroPorSeleccion);

    // Key preview: Esc is the window's whichever control has the focus.
    ui::installKeyPreview(this, this);

    // Form_Load.
    DTPicker1->setDate(ui::today());
    Combo1->clear();
    Combo1->addItems({QStringLiteral("CONTAPLUS"), QStringLiteral("EXCEL")});
    Combo1->setCurrentIndex(0);
    // Combo1_Click compares against this value and goes back to it, so it must match the combo
    // from the start.
    FormatoActual = Combo1->currentText();
    // The window opens wide enough for the description at its design width beside the other
    // columns (the frame shrinks it where its area is narrower), and is never narrower than
    // what shows every heading whole, nor lower than the panels on the left.
    int otras = 0;
    // With the widths of kAnchos the columns other than the description add up to 1058 + 1411 +
    // 1587 + 4 * 441 + 3 * 1764 = 11112 twips.
    for (int c = 0; c < Apunte::kColumnas; ++c)
        if (c != Apunte::Descripcion)
            otras += kAnchos[size_t(c)];
    // What a line of the list does not get of the window's width: the left panels, the margins
    // around the tabs and the list, and the 350 that Form_Resize also sets aside. It comes to 3465
    // + 240 + 60 + 60 + 350 = 4175. A change to those margins in Form_Resize has to be repeated
    // here.
    const int marcos = kAnchoIzquierda + 240 + kIzquierdaLista + 60 + 350;
    const int alto = PicCabeza::kAlto + 7800;
    const int descripcion = ui::pixelsToTwipsX(ui::headingWidth(ListView2->header(), Apunte::Descripcion));
    setMinimumSize(ui::twipsToPixelsX(marcos + otras + descripcion), ui::twipsToPixelsY(alto));
    // With the present widths the sum is 4175 + 11112 + 3000 = 18287, which exceeds the floor of
    // 15600 and so decides the opening width.
    resize(ui::twipsToPixelsX(std::max(15600, marcos + otras + kAnchos[Apunte::Descripcion])), ui::twipsToPixelsY(alto));
}

FrmAsientoContable::~FrmAsientoContable() = default;

EtiquetaBoton *FrmAsientoContable::lbl_cmd(int indice) const { return Acciones->Etiqueta(indice); }

// The AnfitrionInforme side of the window, which is passed as *this to ImprimirAsiento.
void FrmAsientoContable::MostrarInforme() { SolicitarInforme(NombreDespacho, this); }

// Brings the totals up to date when the window is activated. The flag makes a second activation
// that arrives during the recalculation return at once instead of nesting.
void FrmAsientoContable::Form_Activate()
{
    if (activando_)
        return;
    activando_ = true;
    RecalcularSumas();
    activando_ = false;
}

bool FrmAsientoContable::event(QEvent *e)
{
    // The activation is handled here and still passed on, so QWidget does its own work for it.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void FrmAsientoContable::lbl_cmd_Click(int indice)
{
    switch (indice) {
    case 0:
        // The export takes the imbalance as the text now in lblSumDif, so that label has to be
        // current before this call.
        ExportacionAsiento::GenerarFicheroIntercambio(modelo_, lblSumDif->text(), Combo1->currentText(),
                                                      DTPicker1->date());
        MostrarLista(); // the list stays sorted by "orden"
        break;
    case 1: GenerarAsientoContable(); break;
    case 2: RecalcularSumas(); break;
    case 3: ExportacionAsiento::ImprimirAsiento(modelo_, Label22->text(), Label23->text(), *this); break;
    case 4: close(); break;
    case 5: ExportacionAsiento::VerUltimoFichero(); break;
    default: break;
    }
}

// Clears the old entry before generating, so a range without invoices leaves an empty list and not
// the previous lines. The two description labels are written in either case, while the model is
// loaded only if the generator reports invoices.
void FrmAsientoContable::GenerarAsientoContable()
{
    QuitarFiltroPorSeleccion();
    modelo_.Vaciar();
    MostrarLista();
    EjecutarEnVentana(nullptr, [this] {
        const ResultadoAsiento r = GeneradorAsiento::Generar(txt[0]->text(), txt[1]->text());
        Label22->setText(r.label22);
        Label23->setText(r.label23);
        if (r.hayFacturas) {
            modelo_.Cargar(r.apuntes);
            // After Cargar this call is what brings the new lines to the screen, since it goes
            // through MostrarLista.
            QuitarFiltroPorSeleccion();
        }
    });
    // Runs with or without invoices, so the totals also follow an entry that came out empty.
    RecalcularSumas();
}

void FrmAsientoContable::CmdListaFactura_Click(int indice)
{
    const QString elegida = ElegirFactura(this);
    // An empty result means nothing was chosen, and the field keeps its number.
    if (!elegida.isEmpty())
        txt[indice]->setText(elegida);
}

// Changes the format at once when there is no entry. With lines loaded and a different format, it
// asks first: yes discards the entry and its labels, no puts FormatoActual back in the combo.
// Choosing the current format again asks nothing.
void FrmAsientoContable::Combo1_Click()
{
    const QString elegido = Combo1->currentText();
    if (!modelo_.Completo().empty() && elegido != FormatoActual) {
        if (ui::MsgBox(QStringLiteral("Al cambiar de formato de asiento se eliminará la selección actual.\r"
                                      "¿desea continuar?"),
                       ui::vbYesNo | ui::vbQuestion, kAviso)
            == ui::vbYes) {
            modelo_.Vaciar();
            MostrarLista();
            Label22->clear();
            Label23->clear();
            Label24->clear();
            // A default SumasAsiento stands for the totals of no entry, without going through the
            // model.
            mostrarSumas(SumasAsiento());
            FormatoActual = elegido;
        } else {
            Combo1->setCurrentText(FormatoActual); // no question: a choice made by the window
        }
        return;
    }
    FormatoActual = elegido;
}

// Rebuilds all the rows from modelo_.Mostrado(), in the model's order. The selection is kept by
// row number, not by line: after a filter, row 3 may hold a different line, and if there are fewer
// than three rows nothing is selected.
void FrmAsientoContable::MostrarLista()
{
    const int seleccionada = ListView2->selectedRow();
    ListView2->clearRows();
    QList<QTreeWidgetItem *> filas;
    filas.reserve(qsizetype(modelo_.Mostrado().size()));
    for (const LineaMostrada &l : modelo_.Mostrado()) {
        QStringList sub;
        for (int c = 1; c < Apunte::kColumnas; ++c)
            sub << l.apunte[c];
        // Column 0 is the row's own text and the rest are its subitems, which is why the loop
        // above starts at 1.
        QTreeWidgetItem *item = ListView2->makeRow(l.apunte[Apunte::Asiento], sub);
        for (int c = 0; c < Apunte::kColumnas; ++c) {
            // Bold is set cell by cell; a line marked with negritaLinea gets it in its first
            // column even if that cell has no mark.
            if (l.negrita[size_t(c)] || (c == 0 && l.negritaLinea)) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            }
        }
        filas.append(item);
    }
    ListView2->addRows(filas);
    if (ListView2->row(seleccionada))
        ListView2->selectRow(seleccionada);
}

void FrmAsientoContable::mostrarSumas(const SumasAsiento &s)
{
    lblSumDebe->setText(s.debe);
    lblSumHaber->setText(s.haber);
    lblSumDif->setText(s.descuadre);
    QPalette p = lblSumDif->palette();
    // The colour is set in both cases, so a balanced entry also clears the red left by an earlier
    // imbalance.
    p.setColor(QPalette::WindowText, s.descuadrado ? QColor(255, 0, 0) : QColor(0, 0, 0)); // VB 255 and 0
    lblSumDif->setPalette(p);
}

// Has the model work out the totals and balances, then refreshes just the Saldo cells, leaving the
// rows and the selection as they are. The loop stops at the shorter of list and model, so neither
// is read past its end; list rows count from 1 and model elements from 0.
void FrmAsientoContable::RecalcularSumas()
{
    mostrarSumas(modelo_.RecalcularSumas());
    for (int i = 1; i <= ListView2->rows() && size_t(i) <= modelo_.Mostrado().size(); ++i)
        ListView2->setSubItem(i, Apunte::Saldo, modelo_.Mostrado()[size_t(i - 1)].apunte[Apunte::Saldo]);
}

// Copies the first ten columns of the selected line into the edit fields and shows their tab.
// SSTab1_Click also calls it, in which case the tab is already the current one and the switch at
// the end changes nothing.
void FrmAsientoContable::CargarApunte()
{
    const int fila = ListView2->selectedRow();
    if (fila == 0) {
        Aviso(QStringLiteral("Primero seleccione un apunte del asento"));
        // Returns to the list, which matters when the user came here by clicking the "Apunte" tab
        // with no line selected.
        SSTab1->setCurrentIndex(0);
        return;
    }
    for (QLineEdit *t : Text1)
        t->clear();
    const Apunte &a = modelo_.Mostrado()[size_t(fila - 1)].apunte;
    for (int i = 0; i < 10; ++i)
        Text1[size_t(i)]->setText(a[i]);
    // Without the flag, the change of tab would make SSTab1_Click call this method again.
    cambiandoPestana_ = true;
    SSTab1->setCurrentIndex(1);
    cambiandoPestana_ = false;
}

// Writes the edit fields back to the selected line. Both amounts are checked before the model is
// touched, so a bad one leaves the line entirely unchanged and the focus on the field concerned.
void FrmAsientoContable::Command1_Click()
{
    const int fila = ListView2->selectedRow();
    if (fila == 0) {
        Aviso(QStringLiteral("Se perdió el foco sobre la linea a modificar, no se efectuarán cambios"));
        SSTab1->setCurrentIndex(0);
        return;
    }
    // An amount is a blank or a number by the rule of amounts typed as text; the line keeps it
    // exactly, with a decimal comma and no grouping, as the generated lines write theirs.
    std::array<QString, 10> valores;
    // Takes all ten texts as typed; the loop that follows replaces just the amounts that hold
    // something.
    for (int i = 0; i < 10; ++i)
        valores[size_t(i)] = Text1[size_t(i)]->text();
    for (const auto &[campo, nombre] : {std::pair{Apunte::Debe, "Debe"}, std::pair{Apunte::Haber, "Haber"}}) {
        const QString t = text::trim(Text1[size_t(campo)]->text());
        // A blank amount is accepted and stays as it was typed; it is not turned into a zero.
        if (t.isEmpty())
            continue;
        const std::optional<db::Money> importe = db::Money::tryFromSpanish(t);
        if (!importe) {
            Aviso(QStringLiteral("El importe del %1 no es válido: escriba un número con coma decimal o déjelo "
                                 "en blanco")
                      .arg(QString::fromLatin1(nombre)));
            Text1[size_t(campo)]->setFocus();
            return;
        }
        // The amount's text has a decimal point, so 12.5 is stored as 12,5.
        valores[size_t(campo)] = importe->toString().replace(u'.', u',');
    }
    // The row was read at the start and the list has not been rebuilt since, so fila - 1 is still
    // the line that was edited.
    modelo_.Actualizar(size_t(fila - 1), valores);
    MostrarLista();
    ListView2->selectRow(fila);
    SSTab1->setCurrentIndex(0);
    // Comes after MostrarLista because the new balances are written into the rows just rebuilt.
    RecalcularSumas();
}

// Runs on each change of tab, by the user or by code. The signal brings just the new index, so
// pestanaAnterior_ remembers the one to return to. Entering the "Apunte" tab by hand loads the
// selected line, or is undone if there is no entry.
void FrmAsientoContable::SSTab1_Click(int nueva)
{
    const int anterior = pestanaAnterior_;
    pestanaAnterior_ = nueva;
    if (nueva == 1 && !cambiandoPestana_) {
        if (modelo_.Completo().empty()) {
            // Refused without a message: the previous tab stays.
            cambiandoPestana_ = true;
            // This change of tab enters SSTab1_Click a second time before returning, with the flag
            // set.
            SSTab1->setCurrentIndex(anterior);
            pestanaAnterior_ = anterior;
            cambiandoPestana_ = false;
            return;
        }
        CargarApunte();
    }
    Form_Resize();
}

// Adds up column widths until the sum passes the click. With widths 1058 and 1411, a click at 1500
// is not below 1058 but is below 2469, so the result is 1. A click exactly on 1058 already belongs
// to column 1. A column of width 0 adds nothing to the sum and is never returned.
int FrmAsientoContable::ColumnaBajoClic() const
{
    int suma = 0;
    for (int c = 1; c <= ListView2->columns(); ++c) {
        suma += ListView2->columnWidthTwips(c);
        if (suma > XUltimoClic)
            return c - 1;
    }
    return -1;
}

void FrmAsientoContable::ListView2_MouseUp(Qt::MouseButton boton, const QPoint &posicion)
{
    // The position is relative to the visible part of the list; adding the scroll value measures
    // it from the left edge of the first column, as ColumnaBajoClic expects. It is stored for any
    // button, before the early return.
    XUltimoClic = ui::pixelsToTwipsX(posicion.x() + ListView2->horizontalScrollBar()->value());
    if (ListView2->rows() == 0 || boton != Qt::RightButton)
        return;
    // The right button first selects the line under the pointer. Below the last line there is
    // none, and the menu then refers to the line that was already selected.
    if (QTreeWidgetItem *bajo = ListView2->itemAt(posicion))
        ListView2->selectRow(ListView2->rowIndex(bajo));
    const int columna = ColumnaBajoClic();
    const int fila = ListView2->selectedRow();
    if (columna < 0 || fila == 0)
        return; // right of the last column, or no line: no menu
    mnu_filtrar_por->setText(QStringLiteral("Filtrar por ") + modelo_.Mostrado()[size_t(fila - 1)].apunte[columna]);
    mnu_popup->popup(ListView2->viewport()->mapToGlobal(posicion));
}

// The menu passes no arguments: the line comes from the selection and the column from XUltimoClic,
// both left in place by ListView2_MouseUp. The model is sorted before MostrarLista, since the list
// takes the order it finds, and the totals follow the filtered lines.
void FrmAsientoContable::FiltrarPorSeleccion()
{
    QString valor;
    const int fila = ListView2->selectedRow();
    const int columna = ColumnaBajoClic();
    if (fila == 0)
        Aviso(QStringLiteral("No hay nada por lo que filtrar"));
    else if (columna >= 0)
        valor = modelo_.FiltrarPorSeleccion(size_t(fila - 1), columna);
    modelo_.OrdenarPorOrden();
    MostrarLista();
    RecalcularSumas();
    Label24->setText(QStringLiteral("Filtrado por ") + valor);
}

// Also used by GenerarAsientoContable, before the model is emptied and again once it is loaded, so
// that a new entry does not start with an old filter or its caption.
void FrmAsientoContable::QuitarFiltroPorSeleccion()
{
    modelo_.QuitarFiltro();
    MostrarLista();
    Label24->clear();
    RecalcularSumas();
}

// Places the header, the tabs, the filter caption, the list and the gradient strip, in that order,
// because the list and the strip are measured from the tabs' box.
void FrmAsientoContable::Form_Resize()
{
    // Any step that would give a negative size is skipped; the control keeps its size.
    const int w = ui::pixelsToTwipsX(width()), h = ui::pixelsToTwipsY(height());
    ui::placeInTwips(Cabecera, 0, 0, w, PicCabeza::kAlto);
    const QRect tab(kAnchoIzquierda + 120, kArribaPestanas, w - kAnchoIzquierda - 120 - 120,
                    h - kArribaPestanas - 550);
    if (tab.width() >= 0 && tab.height() >= 0)
        ui::placeInTwips(SSTab1, tab.x(), tab.y(), tab.width(), tab.height());
    const QRect l24 = ui::boxInTwips(Label24);
    if (w - l24.x() - 300 >= 0)
        ui::placeInTwips(Label24, l24.x(), l24.y(), w - l24.x() - 300, l24.height());
    // The box is read back instead of reusing tab, since the step above may have been skipped and
    // the control kept its former size.
    const QRect t = ui::boxInTwips(SSTab1);
    const int anchoLista = t.width() - kIzquierdaLista - 60, altoLista = t.height() - kArribaLista - 400;
    if (anchoLista >= 0 && altoLista >= 0)
        ui::placeInTwips(ListView2, kIzquierdaLista, kArribaLista, anchoLista, altoLista);
    int otras = 0;
    for (int c = 0; c < Apunte::kColumnas; ++c)
        if (c != Apunte::Descripcion && c != Apunte::Orden)
            otras += ListView2->columnWidthTwips(c + 1);
    // The description takes what the other columns leave. For a window of 18287 twips the tabs get
    // 14582, the list 14462, and 14462 - 350 - 11112 gives 3000, its design width, apart from
    // rounding to pixels.
    const int descripcion = ui::boxInTwips(ListView2).width() - 350 - otras;
    if (descripcion >= 0)
        ListView2->setColumnWidthTwips(Apunte::Descripcion + 1, descripcion);
    const QRect i3 = ui::boxInTwips(Image3);
    // The strip keeps its left margin and repeats it on the right: with x = 120 it is 240 narrower
    // than the tabs.
    if (t.width() - 2 * i3.x() >= 0)
        ui::placeInTwips(Image3, i3.x(), i3.y(), t.width() - 2 * i3.x(), i3.height());
}

void FrmAsientoContable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Receives the list's mouse releases and the previewed keys. Returning true ends the event here;
// false lets the control handle it as well.
bool FrmAsientoContable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListView2->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(event);
        ListView2_MouseUp(m->button(), m->position().toPoint());
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride && watched != mnu_popup
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc as an ordinary key press, handled below,
        // instead of offering it to shortcuts. The popup menu is left out so that Esc closes the
        // menu and not the window.
        event->accept();
        return false;
    }
    if (event->type() != QEvent::KeyPress || watched == mnu_popup)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Escape) {
        // On the "Apunte" tab Esc goes back to the list, dropping what was typed; on the list it
        // closes the window.
        if (SSTab1->currentIndex() == 1)
            SSTab1->setCurrentIndex(0);
        else
            close();
        return true;
    }
    if (watched == ListView2 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        CargarApunte();
        return true;
    }
    // In the line's text fields a typed point is a comma; the amounts take the point as typed,
    // as their rule reads it.
    for (QLineEdit *t : Text1) {
        if (watched == t && t != Text1[Apunte::Debe] && t != Text1[Apunte::Haber]
            && k->text() == QLatin1String(".")) {
            // The comma goes in at the cursor, replacing any selected text, and returning true
            // keeps the typed point out.
            t->insert(QStringLiteral(","));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace billing
