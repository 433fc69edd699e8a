/*
 * Lists a client's invoices for the year chosen in one of five tabs, marks those with an archived
 * PDF and opens it on a double click. CargarFacturas fills facturas_ and the rows together, and
 * each row carries its index into that vector, so the two must be emptied and filled as a pair.
 * The tabs have no text until ponerEjercicios runs, and the year is read back from that text, so
 * it must come before the first load. Entering the page, changing tab and changing the working
 * year all lead to CargarFacturas.
 */
#include "billing/fees/windows/paginafacturas.h"

#include "billing/clients/windows/frmclientes.h"
#include "billing/clients/windows/paginaficha.h"
#include "billing/data/ejecucionventana.h"
#include "billing/data/programvalues.h"
#include "billing/clients/windows/constructorpagina.h"
#include "billing/shell/ejerciciodetrabajo.h"
#include "billing/shell/windows/interfacesventanas.h"
#include "billing/shell/windows/nombresventanas.h"
#include "billing/shell/windows/registroventanas.h"
#include "billing/widgets/camposvelnod.h"
#include "billing/widgets/listview.h"
#include "platform/shell/shell.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"
#include "common/abrirfichero.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

namespace billing {

namespace {

// The list's columns: head, width in twips, alignment.
struct Columna {
    const char *cabecera;
    int ancho;
    Qt::Alignment alineacion;
};
const Columna kColumnas[] = {
    {"NºFac", 900, Qt::AlignLeft},     {"Fecha", 1100, Qt::AlignHCenter}, {"Base", 1100, Qt::AlignRight},
    {"Suplido", 1000, Qt::AlignRight}, {"% IVA", 700, Qt::AlignHCenter},  {"IVA", 1000, Qt::AlignRight},
    {"% IRPF", 700, Qt::AlignHCenter}, {"IRPF", 1000, Qt::AlignRight},    {"Líquido", 1100, Qt::AlignRight},
    {"yyyymmdd", 0, Qt::AlignLeft},
};
// Positions counted from 1 in kColumnas. The tenth column has no width and holds the date as a key
// that sorts correctly as text.
constexpr int kColumnaFecha = 2, kColumnaClaveFecha = 10;
// Where an item keeps the index of its invoice.
constexpr int kIndice = Qt::UserRole + 1;
constexpr int kNombre = 1, kCif = 6;

} // namespace

PaginaFacturas::PaginaFacturas(AnfitrionClientes &ventana, QWidget *pagina) : ventana_(ventana)
{
    construir(pagina);
}

void PaginaFacturas::construir(QWidget *pagina)
{
    ConstructorPagina c(ventana_.Twips());
    SSTabFacturas = c.crear<QTabBar>(pagina, "SSTabFacturas", 60, 360, 9435, 345);
    SSTabFacturas->setExpanding(false);
    for (int i = 0; i < 5; ++i)
        SSTabFacturas->addTab(QString());
    PictureFacturas = c.crear<QWidget>(pagina, "PictureFacturas", 60, 705, 9435, 6945);
    Label14 = c.crear<QLabel>(PictureFacturas, "Label14", 0, 0, 8295, 240, QStringLiteral(" Lista de facturas"));
    ListViewFacturas = c.crear<ListView>(PictureFacturas, "ListViewFacturas", 0, 240, 8295, 3735);
    for (const Columna &col : kColumnas)
        ListViewFacturas->addColumn(QString::fromUtf8(col.cabecera), col.ancho, col.alineacion);
    cmdGrafico = c.crear<QPushButton>(pagina, "cmdGrafico", 9555, 360, 495, 345);
    cmdGrafico->setIcon(cmdGrafico->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdGrafico->setToolTip(QStringLiteral("Gráfico de ventas"));
    // The button works only if the chart window is registered. CargarFacturas checks again on each
    // load.
    cmdGrafico->setEnabled(VentanaRegistrada(kFrmGrafico));

    // Connected after the tabs are added, because QTabBar announces a current tab as soon as it
    // gets its first one.
    QObject::connect(SSTabFacturas, &QTabBar::currentChanged, SSTabFacturas, [this] {
        if (cargando_ == 0)
            manejar([this] { CargarFacturas(); });
    });
    QObject::connect(ListViewFacturas, &QTreeWidget::itemDoubleClicked, ListViewFacturas,
                     [this] { ListViewFacturas_DblClick(); });
    QObject::connect(ListViewFacturas, &ListView::columnClicked, ListViewFacturas,
                     [this](int columna) { ListViewFacturas_ColumnClick(columna); });
    QObject::connect(cmdGrafico, &QPushButton::clicked, cmdGrafico, [this] { cmdGrafico_Click(); });
}

bool PaginaFacturas::manejar(const std::function<void()> &paso)
{
    return EjecutarEnVentana(ventana_.Ventana(), paso, QString());
}

int PaginaFacturas::anioSeleccionado() const
{
    // The tab's text is the year itself. An empty text, or no current tab, gives 0.
    return SSTabFacturas->tabText(SSTabFacturas->currentIndex()).toInt();
}

QString PaginaFacturas::textoFicha(int indice) const
{
    // In a window of another type the text is empty, and callers go on with an empty name or CIF.
    const auto *clientes = dynamic_cast<const FrmClientes *>(ventana_.Ventana());
    return clientes ? clientes->ficha().Texto(indice) : QString();
}

void PaginaFacturas::CargarFacturas()
{
    cmdGrafico->setEnabled(VentanaRegistrada(kFrmGrafico));
    Label14->setText(FacturasCliente::Resumen({}));
    ventana_.EstablecerTitulo(QStringLiteral("Facturas de ") + textoFicha(kNombre));
    // Everything old goes before the read. If the read fails, the page is left empty and does not
    // show the previous client's or year's invoices.
    ListViewFacturas->clearRows();
    facturas_.clear();
    // Kept for the double click, which must look for the PDF in the year of the rows listed.
    anioListado_ = anioSeleccionado();
    facturas_ = FacturasCliente::Leer(anioListado_, ventana_.IdClienteFicha());
    if (facturas_.empty())
        return;
    ui::WaitCursor espera;
    // The archive is listed once for the whole year and each invoice is then looked up in that
    // list.
    const QStringList pdfs = FacturasCliente::PdfsArchivados(CarpetaDatos, anioListado_);
    const QString cif = textoFicha(kCif);
    const QIcon marca = ListViewFacturas->style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem *> items;
    for (size_t i = 0; i < facturas_.size(); ++i) {
        const FacturaCliente &f = facturas_[i];
        const QStringList columnas = FacturasCliente::Columnas(f);
        QTreeWidgetItem *item = ListViewFacturas->makeRow(columnas.first(), columnas.mid(1), f.idFactura);
        // Sorting moves the rows, so a row's position stops matching its place in facturas_. The
        // stored index does not change.
        item->setData(0, kIndice, qulonglong(i));
        const bool archivada = !FacturasCliente::Imagen(pdfs, f, cif).isEmpty();
        item->setIcon(0, archivada ? marca : QIcon());
        item->setToolTip(0, archivada ? kConsejoArchivada : QString());
        items << item;
    }
    ListViewFacturas->addRows(items);
    Label14->setText(FacturasCliente::Resumen(facturas_));
}

void PaginaFacturas::ListViewFacturas_DblClick()
{
    const int fila = ListViewFacturas->selectedRow();
    if (fila == 0)
        return;
    const size_t i = ListViewFacturas->row(fila)->data(0, kIndice).toULongLong();
    // Guards the access below against an index that facturas_ no longer covers.
    if (i >= facturas_.size())
        return;
    // The archive is listed again, so a PDF added or removed since the load is taken into account.
    // An invoice without one does nothing.
    const QString ruta = FacturasCliente::Imagen(FacturasCliente::PdfsArchivados(CarpetaDatos, anioListado_),
                                                 facturas_[i], textoFicha(kCif));
    if (!ruta.isEmpty())
        AbrirFichero(ruta, ventana_.Ventana());
}

void PaginaFacturas::ListViewFacturas_ColumnClick(int columna)
{
    // Each click reverses the order, even when it is on a different column from the last one.
    ListViewFacturas->setSortOrder(ListViewFacturas->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                       : Qt::AscendingOrder);
    // As text, a day-first 02/03/2024 would sort before 15/01/2024. The keys 20240302 and 20240115
    // give the right order.
    ListViewFacturas->setSortKey(columna == kColumnaFecha ? kColumnaClaveFecha : columna);
    ListViewFacturas->setSorted(true);
}

void PaginaFacturas::cmdGrafico_Click()
{
    DatosGrafico datos;
    datos.OrigenGrafico = QStringLiteral("FACTURAS");
    datos.PeriodoGrafico = QStringLiteral("ANUAL");
    datos.IdClienteGrafico = ventana_.IdClienteFicha();
    datos.EjercicioHasta = qint16(EjercicioDeTrabajo());
    // Seven years, both ends included: a working year of 2024 gives 2018 to 2024.
    datos.EjercicioDesde = qint16(datos.EjercicioHasta - 6);
    datos.PieGrafico = textoFicha(kNombre);
    AbrirVentanaComo<VentanaGrafico>(kFrmGrafico, Apertura::Modal, ventana_.Ventana(),
                                     [&](VentanaGrafico &g) { g.setDatosGrafico(datos); });
}

void PaginaFacturas::AlEntrar()
{
    manejar([this] { CargarFacturas(); });
    // Shows again what Restablecer hid, even when the load failed.
    PictureFacturas->show();
}

void PaginaFacturas::Restablecer() { PictureFacturas->hide(); }

void PaginaFacturas::ponerEjercicios()
{
    // Selecting the first tab emits currentChanged if another was current, and the raised counter
    // keeps that from loading the invoices. Callers load them when needed. For 2024 the tabs read
    // 2024 to 2020.
    ++cargando_;
    const int anio = EjercicioDeTrabajo();
    for (int i = 0; i < 5; ++i)
        SSTabFacturas->setTabText(i, QString::number(anio - i));
    SSTabFacturas->setCurrentIndex(0);
    --cargando_;
}

bool PaginaFacturas::AlCambiarEjercicio()
{
    ponerEjercicios();
    // With no client there is nothing to read, but the tabs have already moved to the new year.
    if (ventana_.IdClienteFicha() != 0)
        manejar([this] { CargarFacturas(); });
    return true;
}

void PaginaFacturas::AlDecidirEstado(EstadoCarga estado)
{
    // The tabs go back to the working year for any state. A shown client's invoices are not read
    // here but in AlEntrar.
    ponerEjercicios();
    if (estado != EstadoCarga::ClienteMostrado) {
        // No client's invoices stay on the page of a new record.
        ListViewFacturas->clearRows();
        facturas_.clear();
        Label14->setText(FacturasCliente::Resumen({}));
    }
}

void PaginaFacturas::Disponer(const MedidasVentana &m)
{
    ModeloTwips &g = ventana_.Twips();
    // The tab bar comes first, as the panel and the list take their width from it.
    Paso(m.TW - 360, [&](int v) { g[SSTabFacturas].setWidth(v); });
    Paso(g[SSTabFacturas].Width(), [&](int v) { g[PictureFacturas].setWidth(v); });
    Paso(m.TH - 750, [&](int v) { g[PictureFacturas].setHeight(v); });
    Paso(g[SSTabFacturas].Left(), [&](int v) { g[PictureFacturas].setLeft(v); });
    for (QWidget *w : {static_cast<QWidget *>(Label14), static_cast<QWidget *>(ListViewFacturas)})
        Paso(g[SSTabFacturas].Width(), [&](int v) { g[w].setWidth(v); });
    // Uses the panel height set above: a TH of 7695 gives a panel of 6945 and, with the list
    // starting at 240, a list of 6705.
    Paso(g[PictureFacturas].Height() - g[ListViewFacturas].Top(), [&](int v) { g[ListViewFacturas].setHeight(v); });
}

} // namespace billing
