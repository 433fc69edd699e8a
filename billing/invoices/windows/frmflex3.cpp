/*
 * Shows invoices grouped by client in a read-only grid whose groups fold and unfold, and hands the
 * client number of a chosen row to the rest of the program. The rows are read again on showing and
 * on activation, and an empty result closes the window. Methods number rows and columns from 1,
 * with 0 for the heading row and the marker column, while the table widget counts from 0 and keeps
 * markers in its vertical header. Folding hides detail rows without removing them. A row counts as
 * a group when its marker has text, so filling, folding and toggling all depend on that marker.
 */
#include "billing/invoices/windows/frmflex3.h"

#include "billing/data/programvalues.h"
#include "billing/invoices/facturasagrupadas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "platform/db/error.h"
#include "platform/text/parse.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows/dialoglayout.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>

namespace billing {

namespace {

// Twips, as are the positions passed to placeInTwips. At 15 twips per pixel (96 dpi) the window
// opens at 585 by 403 pixels.
constexpr int kAncho = 8775, kAlto = 6045;
constexpr int kArribaRejilla = 720;
const QColor kGris(192, 192, 192);

// The headings of columns 1 to 4; their blanks give the columns their widths. Column 0's
// heading is four blanks.
const QString kMarcas = QStringLiteral("    ");
const QString kTitulos[] = {QStringLiteral("Descripción") + QString(96, u' '), QStringLiteral("Fecha") + QString(9, u' '),
                            QStringLiteral("Importe") + QString(15, u' '), QString()};

// One toolbar entry. A null clave stands for a separator; otherwise clave is the action's object
// name, the key boton() finds it by and the command Toolbar2_ButtonClick receives.
struct Boton {
    const char *clave;
    const char *ayuda;
    QStyle::StandardPixmap icono;
};
constexpr Boton kBotones[] = {
    {"COMPRIMIR", "Comprimir todo", QStyle::SP_ArrowUp},
    {"DESCOMPRIMIR", "Expandir todo", QStyle::SP_ArrowDown},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"FICHA", "Abrir ficha", QStyle::SP_FileDialogDetailedView},
    {nullptr, nullptr, QStyle::SP_CustomBase},
    {"SALIR", "Cerrar la pantalla", QStyle::SP_DialogCloseButton},
};

} // namespace

FrmFlex3::FrmFlex3(QWidget *parent) : QWidget(parent)
{
    setObjectName(kFrmFlex3);
    setWindowTitle(QStringLiteral("Facturas agrupadas por cliente"));
    // close() also destroys the window, so a pointer to it must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);

    Toolbar1 = new QWidget(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar2 = new QToolBar(Toolbar1);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setIconSize(QSize(ui::twipsToPixelsY(240), ui::twipsToPixelsY(240)));
    for (const Boton &b : kBotones) {
        if (!b.clave) {
            Toolbar2->addSeparator();
            continue;
        }
        QAction *a = Toolbar2->addAction(style()->standardIcon(b.icono), QString::fromUtf8(b.ayuda));
        const QString clave = QString::fromLatin1(b.clave);
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        // The key is captured by value because the loop's variable is gone when the action fires.
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar2_ButtonClick(clave); });
    }
    Toolbar2->move(ui::twipsToPixelsX(240), ui::twipsToPixelsY(120));
    Toolbar2->resize(Toolbar2->sizeHint());
    Picture2 = new QWidget(Toolbar1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Label1 = new QLabel(Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::placeInTwips(Label1, 0, 120, 4815, 255);

    fg3 = new QTableWidget(this);
    fg3->setObjectName(QStringLiteral("fg3"));
    fg3->setColumnCount(4);
    fg3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg3->setSelectionBehavior(QAbstractItemView::SelectRows);
    fg3->setSelectionMode(QAbstractItemView::SingleSelection);
    fg3->setWordWrap(false);
    fg3->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(192, 192, 192); }"));
    QPalette p = fg3->palette();
    p.setColor(QPalette::Base, Qt::white);
    fg3->setPalette(p);
    for (int c = 0; c < 4; ++c) {
        auto *titulo = new QTableWidgetItem(kTitulos[c]);
        titulo->setTextAlignment(c == 1 || c == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        fg3->setHorizontalHeaderItem(c, titulo);
    }
    QHeaderView *arriba = fg3->horizontalHeader();
    arriba->setSectionResizeMode(QHeaderView::Fixed);
    arriba->setStretchLastSection(false);
    arriba->setHighlightSections(false);
    // As wide as their headings with their blanks, and never narrower than a date or an amount
    // with the cell's margins (the blanks of the font the widths were measured in were wider).
    const QFontMetrics medidas(fg3->font());
    const int margenes = 2 * medidas.horizontalAdvance(QStringLiteral("0"));
    // Only the date and amount columns get their width here. The description column waits for
    // Llenar, which needs the final width of the grid.
    fg3->setColumnWidth(1, std::max(medidas.horizontalAdvance(kTitulos[1]),
                                    medidas.horizontalAdvance(QStringLiteral("00/00/0000")) + margenes));
    fg3->setColumnWidth(2, std::max(medidas.horizontalAdvance(kTitulos[2]),
                                    medidas.horizontalAdvance(QStringLiteral("000.000.000,00")) + margenes));
    // The hidden column holds the client number as text; fg3_Click and AbrirFicha read it as
    // column 4.
    fg3->setColumnHidden(3, true);
    QHeaderView *lado = fg3->verticalHeader();
    lado->setSectionResizeMode(QHeaderView::Fixed);
    lado->setDefaultAlignment(Qt::AlignCenter);
    lado->setHighlightSections(false);
    lado->setFixedWidth(std::max(medidas.horizontalAdvance(kMarcas), medidas.horizontalAdvance(QStringLiteral("+")))
                        + 2 * medidas.averageCharWidth());

    connect(fg3, &QTableWidget::cellClicked, this, &FrmFlex3::fg3_Click);
    // A click on a marker does not raise cellClicked, so the row is made current here first and
    // fg3_Click then reads it through RowSel.
    connect(lado, &QHeaderView::sectionClicked, this, [this](int fila) {
        fg3->setCurrentCell(fila, 0);
        fg3_Click();
    });
    // A double click acts on the row under the pointer, in the cells or the markers.
    fg3->viewport()->installEventFilter(this);
    lado->viewport()->installEventFilter(this);

    // Never smaller than it opens: the grid's columns and the toolbar show whole at that size.
    setMinimumSize(ui::twipsToPixelsX(kAncho), ui::twipsToPixelsY(kAlto));
    resize(minimumSize());
}

FrmFlex3::~FrmFlex3() = default;

// Relies on the object names set in the constructor and on the toolbar being the parent of its
// actions. An unknown key gives null, and the callers here use the result unchecked.
QAction *FrmFlex3::boton(const QString &clave) const { return Toolbar2->findChild<QAction *>(clave); }

// ---- the grid as a flexible grid --------------------------------------------------------------

int FrmFlex3::Rows() const { return fg3->rowCount() + 1; }

// Text by grid coordinates: row 0 gives the headings, column 0 the markers. For example, (3, 4)
// reads table item (2, 3). A row past the end, or a cell without an item, gives an empty string;
// the column is not checked and must be 0 to 4.
QString FrmFlex3::TextMatrix(int fila, int columna) const
{
    if (fila == 0)
        return columna == 0 ? kMarcas : fg3->horizontalHeaderItem(columna - 1)->text();
    if (fila >= Rows())
        return {};
    const QTableWidgetItem *item =
        columna == 0 ? fg3->verticalHeaderItem(fila - 1) : fg3->item(fila - 1, columna - 1);
    return item ? item->text() : QString();
}

// The table reports -1 when no row is current, which becomes 0 here, the heading row.
int FrmFlex3::RowSel() const { return fg3->currentRow() + 1; }

void FrmFlex3::setRow(int fila) { fg3->setCurrentCell(fila - 1, 0); }

bool FrmFlex3::Oculta(int fila) const { return fila >= 1 && fg3->isRowHidden(fila - 1); }

// Any text in the marker makes a group, so a marker may change between plus and minus but must not
// be emptied, or the row would be taken for a detail.
bool FrmFlex3::EsGrupo(int fila) const { return fila >= 1 && !TextMatrix(fila, 0).isEmpty(); }

int FrmFlex3::ColWidth(int columna) const
{
    const int px = columna == 0 ? fg3->verticalHeader()->width() : fg3->columnWidth(columna - 1);
    return ui::pixelsToTwipsX(px);
}

// ---- fill --------------------------------------------------------------------------------------

void FrmFlex3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Llenar();
}

void FrmFlex3::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event also arrives when the window loses activation; only gaining it reads the data
    // again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Llenar();
}

// Rebuilds the grid from the database. Old rows are dropped first, so groups folded before a
// refill come back open and the selection returns to the first row.
void FrmFlex3::Llenar()
{
    // The message box below changes the window's activation, which leads back here through
    // changeEvent. llenando_ stops that nested call, and cerrando_ stops another fill while the
    // window waits to close.
    if (llenando_ || cerrando_)
        return;
    llenando_ = true;
    // Stays disabled after the fill, since selecting the first row from code raises no click;
    // fg3_Click enables it.
    boton(QStringLiteral("FICHA"))->setEnabled(false);
    fg3->setRowCount(0);
    std::vector<FilaAgrupada> filas;
    {
        // The inner block ends the wait cursor before the message box can appear.
        ui::WaitCursor espera;
        try {
            filas = FacturasAgrupadas::Agrupar(FacturasAgrupadas::Leer(BdPrincipal.path(), consulta_));
        } catch (const db::Error &) {
            filas.clear(); // a statement that cannot run has no rows to show
        }
    }
    if (filas.empty()) {
        ui::MsgBox(QStringLiteral("No existen registros a procesar"), ui::vbOKOnly, {}, this);
        llenando_ = false;
        cerrando_ = true;
        // Queued because this runs inside a show or activation event; the window closes once that
        // event has been handled.
        QMetaObject::invokeMethod(this, &FrmFlex3::CerrarPantalla, Qt::QueuedConnection);
        return;
    }
    fg3->setUpdatesEnabled(false);
    fg3->setRowCount(int(filas.size()));
    QFont negrita = fg3->font();
    negrita.setBold(true);
    for (int r = 0; r < int(filas.size()); ++r) {
        const FilaAgrupada &f = filas[size_t(r)];
        auto *marca = new QTableWidgetItem(f.celdas[0]);
        marca->setTextAlignment(Qt::AlignCenter);
        if (f.grupo) {
            marca->setBackground(kGris);
            marca->setFont(negrita);
        }
        fg3->setVerticalHeaderItem(r, marca);
        // Cell 0 went to the marker, so cells 1 to 4 go to table columns 0 to 3.
        for (int c = 1; c < 5; ++c) {
            auto *item = new QTableWidgetItem(f.celdas[c]);
            if (c == 2 || c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (f.grupo) {
                item->setBackground(kGris);
                item->setFont(negrita);
            }
            fg3->setItem(r, c - 1, item);
        }
    }
    fg3->setUpdatesEnabled(true);
    // Column 1 takes the width left by the others; a later resize does not change it.
    const int otras = fg3->verticalHeader()->width() + fg3->columnWidth(1) + fg3->columnWidth(2);
    // Leaves 400 twips free at the right; a grid too narrow for the other columns gives 0 instead
    // of a negative width.
    fg3->setColumnWidth(0, std::max(0, fg3->width() - otras - ui::twipsToPixelsX(400)));
    fg3->setCurrentCell(0, 0);
    fg3->selectRow(0);
    boton(QStringLiteral("COMPRIMIR"))->setEnabled(true);
    boton(QStringLiteral("DESCOMPRIMIR"))->setEnabled(false);
    llenando_ = false;
}

// ---- groups --------------------------------------------------------------------------------

void FrmFlex3::ponerMarca(int fila, const QString &marca)
{
    if (QTableWidgetItem *item = fg3->verticalHeaderItem(fila - 1))
        item->setText(marca);
}

// Details have no link to their group: they are the rows that follow it, up to the next group or
// the end.
void FrmFlex3::mostrarDetalles(int grupo, bool ver)
{
    for (int f = grupo + 1; f < Rows() && !EsGrupo(f); ++f)
        fg3->setRowHidden(f - 1, !ver);
}

void FrmFlex3::fg3_DblClick(int fila)
{
    if (fila < 1 || fila >= Rows())
        return;
    // From a detail row, climbs to its group. With groups in rows 1 and 4, a double click on row 3
    // stops at row 1; ending at 0 means no group lies above.
    while (!EsGrupo(fila) && fila > 0)
        --fila;
    if (fila < 1)
        return;
    ponerMarca(fila, TextMatrix(fila, 0) == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+"));
    // The first detail's state decides for the whole group: if row 2 is visible, rows 2 and 3 are
    // hidden, otherwise both are shown.
    mostrarDetalles(fila, Oculta(fila + 1));
}

void FrmFlex3::ComprimirGrupos() { abrirTodos(false); }

void FrmFlex3::DescomprimirGrupos() { abrirTodos(true); }

void FrmFlex3::abrirTodos(bool abiertos)
{
    for (int f = 1; f < Rows(); ++f) {
        if (EsGrupo(f))
            ponerMarca(f, abiertos ? QStringLiteral("-") : QStringLiteral("+"));
        else
            fg3->setRowHidden(f - 1, !abiertos);
    }
    // Only the opposite command stays available after folding or unfolding everything.
    boton(QStringLiteral("DESCOMPRIMIR"))->setEnabled(!abiertos);
    boton(QStringLiteral("COMPRIMIR"))->setEnabled(abiertos);
}

// ---- commands --------------------------------------------------------------------------------

void FrmFlex3::fg3_Click()
{
    boton(QStringLiteral("FICHA"))->setEnabled(!TextMatrix(RowSel(), 4).isEmpty());
}

void FrmFlex3::AbrirFicha()
{
    // The number is stored before closing; text that gives no 32-bit integer stores 0.
    IdClienteActual = text::toInt32(text::val(TextMatrix(RowSel(), 4))).value_or(0);
    CerrarPantalla();
}

void FrmFlex3::CerrarPantalla()
{
    // Set before close() so that an activation change during closing does not fill the grid again.
    cerrando_ = true;
    close();
}

void FrmFlex3::Toolbar2_ButtonClick(const QString &clave)
{
    const QString c = clave.toUpper();
    if (c == QLatin1String("COMPRIMIR"))
        ComprimirGrupos();
    else if (c == QLatin1String("DESCOMPRIMIR"))
        DescomprimirGrupos();
    else if (c == QLatin1String("FICHA"))
        AbrirFicha();
    else if (c == QLatin1String("SALIR"))
        CerrarPantalla();
}

bool FrmFlex3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == fg3->viewport() || watched == fg3->verticalHeader()->viewport())) {
        const int y = int(static_cast<QMouseEvent *>(event)->position().y());
        // rowAt gives -1 below the last row, which becomes 0 and is ignored by fg3_DblClick. The
        // event is still passed on to the grid.
        fg3_DblClick(fg3->rowAt(y) + 1);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- layout ----------------------------------------------------------------------------------

void FrmFlex3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    AjustarControles();
}

// Places the controls in twips from the current size. At 8775 by 6045 the label panel starts at
// 3540 and the grid measures 8535 by 4725, leaving 600 below it. The lower bound of 0 avoids
// negative positions and sizes.
void FrmFlex3::AjustarControles()
{
    const int ancho = ui::pixelsToTwipsX(width());
    const int alto = ui::pixelsToTwipsY(height());
    ui::placeInTwips(Toolbar1, 0, 0, ancho, 600);
    ui::placeInTwips(Picture2, std::max(0, ancho - 120 - 60 - 5055), 120, 5055, 375);
    ui::placeInTwips(fg3, 120, kArribaRejilla, std::max(0, ancho - 240), std::max(0, alto - 600 - kArribaRejilla));
}

} // namespace billing
