/*
 * Charts a grid of sales figures, with years as rows, and prints a picture of it. The caller
 * stores its choices with setDatosGrafico; the first show event runs Form_Load, which fills
 * rejilla_ through CalculoVentas and draws it. Afterwards a period button reads the figures anew,
 * while a change of chart type redraws the grid in memory. Both end in dibujar, which empties the
 * one QChart and rebuilds it from rejilla_, tipo_ and leyenda_. The year labels under the pies are
 * separate items, kept in rotulosTarta_ and moved when the plot area changes.
 */
#include "billing/reports/windows/frmgrafico.h"

#include "billing/data/programvalues.h"
#include "billing/reports/windows/comuninformes.h"
#include "billing/shell/windows/nombresventanas.h"
#include "platform/report/error.h"
#include "platform/report/windows/printing.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QLegend>
#include <QLegendMarker>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace billing {

namespace {

const QString kFacturas = QStringLiteral("FACTURAS");
// In the order of the Option buttons: Option_Click uses the button's index to pick the period.
const char *const kPeriodos[] = {"ANUAL", "TRIMESTRAL", "MENSUAL"};

// One colour per period, the same in every type of chart.
const QColor kColores[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25),
                           QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e), QColor(0x2e, 0x8b, 0x57),
                           QColor(0xd8, 0x4a, 0x8c), QColor(0x8c, 0x6d, 0x31), QColor(0x4a, 0x8c, 0xd8),
                           QColor(0xc9, 0xb3, 0x1c), QColor(0x7a, 0x7a, 0x7a), QColor(0x1c, 0xc9, 0xb3)};

// The colours repeat after the last of the twelve, so column 12 looks like column 0.
QColor color(int columna) { return kColores[size_t(columna) % std::size(kColores)]; }

double valor(const RejillaVentas &r, int fila, int columna)
{
    return r.valores[size_t(fila)][size_t(columna)].toDouble();
}

// The value axis over every figure of the grid, 0 included.
QValueAxis *ejeValores(const RejillaVentas &r)
{
    // Both ends start at 0, so the axis includes the zero line even when all figures lie on one
    // side of it.
    double menor = 0, mayor = 0;
    for (const auto &fila : r.valores)
        for (const db::Money &m : fila) {
            menor = std::min(menor, m.toDouble());
            mayor = std::max(mayor, m.toDouble());
        }
    auto *eje = new QValueAxis;
    // With nothing above the lowest value, as in an empty or all-zero grid, the axis gets a height
    // of 1 instead of an empty range.
    eje->setRange(menor, mayor > menor ? mayor : menor + 1);
    eje->setLabelFormat(QStringLiteral("%.0f"));
    eje->applyNiceNumbers();
    return eje;
}

} // namespace

frmGrafico::frmGrafico(QWidget *parent) : QDialog(parent)
{
    setObjectName(kFrmGrafico);
    setWindowTitle(QStringLiteral(" Gráfico de evolución"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    MSChart1 = new QWidget(this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setAutoFillBackground(true);
    QPalette blanco = MSChart1->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    MSChart1->setPalette(blanco);
    vista = new QChartView(new QChart, MSChart1);
    vista->setRenderHint(QPainter::Antialiasing);
    vista->setMinimumSize(640, 400);
    pie = new QLabel(MSChart1);
    pie->setObjectName(QStringLiteral("pie"));
    pie->setAlignment(Qt::AlignCenter);
    pie->hide();
    auto *lg = new QVBoxLayout(MSChart1);
    lg->setContentsMargins(0, 0, 0, 4);
    lg->addWidget(vista);
    lg->addWidget(pie);

    Frame = new QGroupBox(QStringLiteral("Período"), this);
    Frame->setObjectName(QStringLiteral("Frame"));
    const QString periodos[] = {QStringLiteral("Anual"), QStringLiteral("Trimestral"), QStringLiteral("Mensual")};
    auto *lp = new QHBoxLayout(Frame);
    for (int i = 0; i < 3; ++i) {
        Option[size_t(i)] = OpcionInforme(QStringLiteral("Option_%1").arg(i), periodos[i], Frame);
        lp->addWidget(Option[size_t(i)]);
    }
    // Checked before the signals are connected, so building the window does not set off
    // Option_Click.
    Option[0]->setChecked(true);
    // A change of option emits toggled twice, from the button released and from the one pressed;
    // the handler acts on the pressed one, so the figures are read once.
    for (int i = 0; i < 3; ++i)
        connect(Option[size_t(i)], &QRadioButton::toggled, this, [this, i](bool marcada) {
            if (marcada)
                Option_Click(i);
        });

    Label12 = new QLabel(QStringLiteral("Tipo de gráfico"), this);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    cmdAceptar = BotonInforme(QStringLiteral("cmdAceptar"), QStringLiteral("Imprimir"), this);
    cmdCancelar = BotonInforme(QStringLiteral("cmdCancelar"), QStringLiteral("Cerrar"), this);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmGrafico::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);

    auto *abajo = new QHBoxLayout;
    abajo->addWidget(Frame);
    abajo->addSpacing(12);
    abajo->addWidget(Label12);
    abajo->addWidget(Combo2);
    abajo->addStretch();
    abajo->addWidget(cmdAceptar);
    abajo->addWidget(cmdCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(MSChart1, 1);
    todo->addLayout(abajo);

    // The chart object stays the same through all redraws, so one connection is enough to keep the
    // year labels under their pies when the window is resized.
    connect(grafico(), &QChart::plotAreaChanged, this, &frmGrafico::colocarRotulosTarta);
}

QWidget *frmGrafico::Crear(QWidget *parent)
{
    auto *ventana = new frmGrafico(parent);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    return ventana;
}

QChart *frmGrafico::grafico() const { return vista->chart(); }

// Stores the choices and sets the footnote, but reads no figures and redraws nothing. It has to
// come before the first show, because Form_Load takes its values from these fields.
void frmGrafico::setDatosGrafico(const DatosGrafico &datos)
{
    OrigenGrafico = datos.OrigenGrafico;
    PeriodoGrafico = datos.PeriodoGrafico;
    IdClienteGrafico = datos.IdClienteGrafico;
    EjercicioDesde = datos.EjercicioDesde;
    EjercicioHasta = datos.EjercicioHasta;
    pie->setText(datos.PieGrafico);
    pie->setVisible(!datos.PieGrafico.isEmpty());
}

void frmGrafico::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown again after being hidden; the flag keeps that from reading the figures
    // and resetting the chart type a second time.
    if (!cargado_)
        Form_Load();
}

void frmGrafico::Form_Load()
{
    cargado_ = true;
    Combo2->clear();
    Combo2->addItems({QStringLiteral("BARRAS"), QStringLiteral("LINEA"), QStringLiteral("PUNTOS")});
    Combo2->setCurrentIndex(0);
    // Connected after the list is filled and its first entry chosen, so that on the first load
    // filling it does not draw a chart before there are figures. UniqueConnection keeps a repeated
    // Form_Load from adding a second connection.
    connect(Combo2, &QComboBox::currentTextChanged, this, &frmGrafico::PonerTipo, Qt::UniqueConnection);
    tipo_ = QStringLiteral("BARRAS");
    leyenda_ = false;
    // Any origin other than "FACTURAS" charts the delivery notes.
    if (OrigenGrafico == kFacturas)
        CalcularVentasFacturas(PeriodoGrafico, IdClienteGrafico);
    else
        CalcularVentasAlbaranes();
}

void frmGrafico::CalcularVentasFacturas(QString &periodo, qint32 idCliente)
{
    // The grid is assigned only when the calculation returns. If it throws, the user sees the
    // message and rejilla_ keeps its former content, which is what dibujar then draws; on the
    // first load that is an empty grid.
    EjecutarConAviso(this, [&] {
        rejilla_ = CalculoVentas(BdPrincipal, EjercicioDesde, EjercicioHasta).CalcularVentasFacturas(periodo, idCliente);
    });
    if (!rejilla_.tituloVentana.isEmpty())
        setWindowTitle(rejilla_.tituloVentana);
    dibujar();
}

void frmGrafico::CalcularVentasAlbaranes()
{
    {
        // The blocker holds back the button's toggled signal while the code, not the user, checks
        // it.
        const QSignalBlocker bloqueo(Option[0]);
        Option[0]->setChecked(true);
    }
    EjecutarConAviso(this, [&] {
        rejilla_ = CalculoVentas(BdPrincipal, EjercicioDesde, EjercicioHasta).CalcularVentasAlbaranes(IdClienteGrafico);
    });
    leyenda_ = true;
    dibujar();
}

void frmGrafico::Option_Click(int index)
{
    // The period buttons apply to invoices alone, and a click counts only once Form_Load has run.
    if (!cargado_ || OrigenGrafico != kFacturas)
        return;
    PeriodoGrafico = QString::fromLatin1(kPeriodos[index]);
    CalcularVentasFacturas(PeriodoGrafico, IdClienteGrafico);
}

void frmGrafico::PonerTipo(const QString &tipo)
{
    tipo_ = tipo;
    dibujar();
}

// Draws rejilla_ from scratch as tipo_ says. First everything of the former chart is removed, then
// one branch per type adds its axes and series; the pies need no axes and return early.
void frmGrafico::dibujar()
{
    QChart *g = grafico();
    g->removeAllSeries();
    // removeAllSeries leaves the axes in place, and removeAxis hands ownership back to the caller,
    // so they are deleted here; otherwise they would pile up with each redraw.
    for (QAbstractAxis *eje : g->axes()) {
        g->removeAxis(eje);
        delete eje;
    }
    // These labels are child items of the chart, not part of a series, so removing the series does
    // not touch them. The list is emptied too, since colocarRotulosTarta would otherwise follow
    // pointers to deleted items.
    for (QGraphicsSimpleTextItem *r : rotulosTarta_)
        delete r;
    rotulosTarta_.clear();
    g->setTitle(rejilla_.titulo);
    g->legend()->setVisible(leyenda_);

    const RejillaVentas &r = rejilla_;
    const int filas = int(r.filas.size());
    const int columnas = int(r.columnas.size());
    const auto categorias = [&] {
        auto *eje = new QBarCategoryAxis;
        eje->append(r.filas);
        return eje;
    };
    // A series can be attached to an axis only when both are in the chart. The series is added
    // here; the branches add their axes before they call this.
    const auto unir = [&](QAbstractSeries *s, QAbstractAxis *x, QAbstractAxis *y) {
        g->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    };

    if (tipo_ == QLatin1String("PUNTOS")) {
        // One pie per year, side by side. A pie says nothing without its periods: the legend
        // names them (once, the pies share their colours) and each slice shows its share.
        g->legend()->setVisible(true);
        for (int f = 0; f < filas; ++f) {
            auto *tarta = new QPieSeries;
            tarta->setName(r.filas[f]);
            // A slice cannot have a negative size, so a negative figure counts as 0 and the shares
            // are those of the positive figures.
            for (int c = 0; c < columnas; ++c)
                tarta->append(r.columnas[c], std::max(0.0, valor(r, f, c)))->setColor(color(c));
            // Centres the pie in its equal part of the width: three years lie at 1/6, 1/2 and 5/6.
            // colocarRotulosTarta uses the same fraction for the labels.
            tarta->setHorizontalPosition((f + 0.5) / filas);
            tarta->setVerticalPosition(0.45);
            // One or two pies get 0.8 * 0.8 = 0.64 of the plot area; from three on they shrink to
            // fit side by side, four of them to 0.4 * 0.8 = 0.32.
            tarta->setPieSize(std::min(0.8, 1.6 / filas) * 0.8);
            // The share inside its slice, for the slices wide enough to hold it.
            for (QPieSlice *porcion : tarta->slices()) {
                porcion->setLabel(QString::number(qRound(porcion->percentage() * 100)) + QStringLiteral(" %"));
                porcion->setLabelVisible(porcion->percentage() >= 0.05);
                porcion->setLabelPosition(QPieSlice::LabelInsideHorizontal);
            }
            g->addSeries(tarta);
            // The legend has markers for a pie only after addSeries. They show the slice labels,
            // which are percentages by now, so the first pie's markers get the period names back
            // and those of the other pies are hidden.
            if (f > 0)
                for (QLegendMarker *m : g->legend()->markers(tarta))
                    m->setVisible(false);
            else
                for (int c = 0; c < columnas; ++c)
                    g->legend()->markers(tarta).at(c)->setLabel(r.columnas[c]);
            auto *rotulo = new QGraphicsSimpleTextItem(r.filas[f], g);
            rotulosTarta_.push_back(rotulo);
        }
        // Places the new labels at once, because a redraw that leaves the plot area unchanged
        // emits no signal to do it.
        colocarRotulosTarta();
        return;
    }

    QAbstractAxis *x = nullptr;
    QValueAxis *y = ejeValores(r);
    g->addAxis(y, Qt::AlignLeft);
    if (tipo_ == QLatin1String("BARRAS")) {
        auto *barras = new QBarSeries;
        for (int c = 0; c < columnas; ++c) {
            auto *conjunto = new QBarSet(r.columnas[c]);
            conjunto->setColor(color(c));
            for (int f = 0; f < filas; ++f)
                *conjunto << valor(r, f, c);
            barras->append(conjunto);
        }
        x = categorias();
        g->addAxis(x, Qt::AlignBottom);
        unir(barras, x, y);
    } else if (tipo_ == QLatin1String("XY")) {
        auto *ejeX = new QValueAxis;
        // Here x is the year itself, with half a year of room on both sides: 2019 to 2021 gives
        // 2018.5 to 2021.5.
        ejeX->setRange(EjercicioDesde - 0.5, EjercicioHasta + 0.5);
        ejeX->setLabelFormat(QStringLiteral("%d"));
        ejeX->setTickCount(std::max(2, filas + 1));
        g->addAxis(ejeX, Qt::AlignBottom);
        for (int c = 0; c < columnas; ++c) {
            auto *puntos = new QScatterSeries;
            puntos->setName(r.columnas[c]);
            puntos->setColor(color(c));
            for (int f = 0; f < filas; ++f)
                puntos->append(r.filas[f].toInt(), valor(r, f, c));
            unir(puntos, ejeX, y);
        }
    } else if (tipo_ == QLatin1String("SALTO")) {
        auto *ejeX = new QCategoryAxis;
        ejeX->setRange(-0.5, filas - 0.5);
        ejeX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        for (int f = 0; f < filas; ++f)
            ejeX->append(r.filas[f], f + 0.5);
        g->addAxis(ejeX, Qt::AlignBottom);
        for (int c = 0; c < columnas; ++c) {
            auto *escalones = new QLineSeries;
            escalones->setName(r.columnas[c]);
            escalones->setColor(color(c));
            // Two points at the same height make the level stretch of a row, and the next row
            // starts at the x where this one ends, which draws the vertical step. Figures 10 and
            // 15 give (-0.5, 10), (0.5, 10), (0.5, 15), (1.5, 15).
            for (int f = 0; f < filas; ++f) {
                escalones->append(f - 0.5, valor(r, f, c));
                escalones->append(f + 0.5, valor(r, f, c));
            }
            unir(escalones, ejeX, y);
        }
    } else if (tipo_ == QLatin1String("AREA")) {
        // Stacked areas: each period over the ones before it.
        x = categorias();
        g->addAxis(x, Qt::AlignBottom);
        // Running total per year: the upper edge of one period is the lower edge of the next.
        // Figures 10 and 5 for a year give bands from 0 to 10 and from 10 to 15.
        std::vector<double> base(size_t(filas), 0);
        double cima = 0;
        for (int c = 0; c < columnas; ++c) {
            auto *abajo = new QLineSeries, *arriba = new QLineSeries;
            for (int f = 0; f < filas; ++f) {
                abajo->append(f, base[size_t(f)]);
                base[size_t(f)] += valor(r, f, c);
                arriba->append(f, base[size_t(f)]);
                cima = std::max(cima, base[size_t(f)]);
            }
            auto *area = new QAreaSeries(arriba, abajo);
            area->setName(r.columnas[c]);
            area->setColor(color(c));
            area->setBorderColor(color(c).darker());
            unir(area, x, y);
        }
        // ejeValores measured single figures, but the stack reaches their sum, so the axis is
        // raised to the highest total and rounded again.
        y->setMax(std::max(y->max(), cima));
        y->applyNiceNumbers();
    } else {
        // "LINEA" and any other text: lines.
        x = categorias();
        g->addAxis(x, Qt::AlignBottom);
        for (int c = 0; c < columnas; ++c) {
            auto *linea = new QLineSeries;
            linea->setName(r.columnas[c]);
            linea->setColor(color(c));
            // The category axis centres category f on x = f, so the row's index serves as its x.
            for (int f = 0; f < filas; ++f)
                linea->append(f, valor(r, f, c));
            unir(linea, x, y);
        }
    }
}

// Centres each label in its share of the plot area's width, at the bottom. With a left edge of 0,
// a width of 600 and three labels, the centres are 100, 300 and 500. Without pies the list is
// empty and the loop, with its division by n, does not run.
void frmGrafico::colocarRotulosTarta()
{
    const QRectF area = grafico()->plotArea();
    const int n = int(rotulosTarta_.size());
    for (int i = 0; i < n; ++i) {
        QGraphicsSimpleTextItem *r = rotulosTarta_[size_t(i)];
        const QRectF caja = r->boundingRect();
        r->setPos(area.left() + area.width() * (i + 0.5) / n - caja.width() / 2, area.bottom() - caja.height());
    }
}

void frmGrafico::cmdAceptar_Click()
{
    // Taken before the print dialog opens, and copied to the clipboard even if the user then
    // cancels. The picture covers the whole MSChart1 widget, so the footnote is included.
    const QPixmap imagen = MSChart1->grab();
    QGuiApplication::clipboard()->setPixmap(imagen);
    // The printer is chosen in the print dialog, as for every report (a machine may have no
    // default printer; the dialog offers printing into a PDF file too).
    auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!ui::dialogs().printSetup(*impresora, this))
        return;
    // Failures of the painter are thrown as report::Error so that EjecutarConAviso shows them and
    // returns false, which also holds back the message of success below.
    const bool impreso = EjecutarConAviso(this, [&] {
        QPainter pintor;
        if (!pintor.begin(impresora.get()))
            throw report::Error(report::Error::Print, QStringLiteral("La impresora no responde"));
        // At the page's top left corner, as wide as the page allows and no wider than on screen.
        const QRect pagina = impresora->pageLayout().paintRectPixels(impresora->resolution());
        // The smaller of two scales: true screen size, and the page's full width. At 600 dots per
        // inch against 96 on screen the first is 6.25; a picture 800 pixels wide on a page of 4700
        // dots gets 4700 / 800 = 5.875 instead. The floor of 1 avoids dividing by 0.
        const double escala = std::min(double(impresora->resolution()) / std::max(1, logicalDpiX()),
                                       double(pagina.width()) / std::max(1, imagen.width()));
        pintor.drawPixmap(QRectF(0, 0, imagen.width() * escala, imagen.height() * escala), imagen,
                          QRectF(imagen.rect()));
        if (!pintor.end())
            throw report::Error(report::Error::Print, QStringLiteral("La impresión no ha terminado"));
    });
    if (impreso)
        ui::MsgBox(QStringLiteral("El gráfico ha sido enviado para su impresión."), ui::vbInformation,
                   QStringLiteral("Imprimir gráfico"), this);
}

} // namespace billing
