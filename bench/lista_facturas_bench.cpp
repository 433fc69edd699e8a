// The detailed list of issued invoices ("Detallado", template 9Fac0006.rpt) on a year of N
// invoices: the whole run of the program (the invoices and their states copied into the work
// tables, the report read, laid out and written as PDF by the engine) against a baseline that
// reads the same invoices and states straight from the year's tables with one SELECT and draws
// the same fields, line by line, with QPdfWriter.
//
//   bench_lista_facturas [invoices] [rounds]      (20 000, one state row for every fourth; 7 rounds)
//
// Rounds alternate which side goes first. Goal: the run costs at most 3 times the baseline.
#include "bench/rounds.h"
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/esquema.h"
#include "billing/data/programvalues.h"
#include "billing/reports/listafacturas.h"
#include "common/peticioninforme.h"
#include "platform/report/fonts.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kPorDefecto = 20000;
constexpr int kRondas = 7;
constexpr double kObjetivo = 3;
constexpr int kClientes = 400;
constexpr int kAnio = 2024;

using bench::seconds;

// Needs the year's tables to exist already. Clients are inserted without a number, and the
// invoices count on them being numbered from 1 to kClientes.
void llenar(const QString &ruta, int facturas)
{
    db::Database bd = db::Database::open(ruta);
    db::Transaction t(bd);
    for (int c = 1; c <= kClientes; ++c)
        bd.execute(QStringLiteral("INSERT INTO CLIENTES (nombre, CIF) VALUES (?, ?)"),
                   {QStringLiteral("Cliente de prueba número %1, S.L.").arg(c), QStringLiteral("B%1").arg(c, 8, 10, QLatin1Char('0'))});
    // The first arg() puts the year in %1 and the second the quoted column name in %2; the
    // question marks are left for the bound values.
    const QString alta = QStringLiteral("INSERT INTO FACTURAS%1 (IdFactura, Serie, Fecha, IdCliente, Base, Suplido, IVA, "
                                        "IRPF, %2, Cobrada) VALUES (?, 'A', ?, ?, ?, 0, ?, ?, ?, ?)")
                             .arg(kAnio)
                             .arg(db::quoteName(billing::esquema::Liquido));
    for (int i = 1; i <= facturas; ++i) {
        // Steps of 100 units keep the percentages whole: invoice 1 has a base of 1000100 units,
        // IVA 210021, IRPF 150015 and a net of 1060106.
        const db::Money base = db::Money::fromUnits(1000000 + (i % 5000) * 100);
        const db::Money iva = base * 21 / 100, irpf = base * 15 / 100;
        // i % 366 fits because kAnio is a leap year. In a common year offset 365 would fall on 1
        // January of the next one, outside the range that ronda asks for.
        bd.execute(alta, {i, QDate(kAnio, 1, 1).addDays(i % 366), i % kClientes + 1, base, iva, irpf,
                          base + iva - irpf, i % 3 == 0});
        if (i % 4 == 0)
            bd.execute(QStringLiteral("INSERT INTO ESTADOFACTURAS%1 (IdFactura, Estado) VALUES (?, ?)").arg(kAnio),
                       {i, QStringLiteral("Enviada por correo electrónico")});
    }
    t.commit();
}

// ---- the program: copy, then the engine ---------------------------------------------------

double ronda(const QString &plantilla, int &paginas)
{
    // The clock covers the whole path, from the copy into the work tables to the PDF bytes, and
    // the template is opened again each round.
    const auto inicio = std::chrono::steady_clock::now();
    billing::ParametrosListaFacturas p;
    p.fechaInicial = QStringLiteral("01/01/%1").arg(kAnio);
    p.fechaFinal = QStringLiteral("31/12/%1").arg(kAnio);
    // Comes before the report is set up, because the Informe... globals are read below for its
    // database, title and subtitle. Without a report there is nothing to time, so the program
    // ends.
    if (!billing::PrepararListaFacturas(billing::BdPrincipal, p).informe)
        std::exit(1);
    report::Report r = report::Report::open(plantilla);
    r.setDatabase(InformeBaseDatos);
    r.setParameter(QStringLiteral("Usuario"), QStringLiteral("DESPACHO"));
    r.setParameter(QStringLiteral("TituloInforme"), InformeTitulo);
    r.setParameter(QStringLiteral("DetalleInforme"), InformeSubtitulo);
    const report::Document doc = r.run();
    const QByteArray pdf = report::pdfBytes(doc);
    if (pdf.isEmpty())
        std::exit(1);
    paginas = doc.pageCount();
    return seconds(inicio);
}

// ---- the baseline: one SELECT and a drawing loop -------------------------------------------

QString importe(double valor)
{
    // Rounds to whole cents first, so sign, units and decimals all come from one integer:
    // 1234567.891 becomes 123456789 and then 1.234.567,89, while -0.001 becomes 0 and gets no
    // minus.
    const qint64 centimos = qRound64(valor * 100);
    QString entero = QString::number(std::llabs(centimos) / 100);
    // Works from the right and stops before position 0, so 1234567 gets dots at 4 and then 1, and
    // 123 gets none.
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, QLatin1Char('.'));
    return (centimos < 0 ? QStringLiteral("-") : QString()) + entero + QLatin1Char(',')
        + QString::number(std::llabs(centimos) % 100).rightJustified(2, QLatin1Char('0'));
}

// Opens its own read-only connection inside the timed span, so the baseline also pays for opening
// the database.
double base(const QString &ruta)
{
    const auto inicio = std::chrono::steady_clock::now();
    db::Database bd = db::Database::open(ruta, db::OpenMode::ReadOnly);
    // arg() replaces both %1 marks with the year. The drawing loop reads columns by position and
    // detects groups by change, so the column order and the ORDER BY must stay in step with it.
    const db::RecordSet filas = bd.query(QStringLiteral(
        "SELECT F.IdCliente, C.nombre, F.Serie, F.IdFactura, F.Fecha, F.Base, F.Suplido, F.IVA, F.IRPF, "
        "F.\"Líquido\", F.Cobrada, E.Estado FROM FACTURAS%1 AS F LEFT JOIN CLIENTES AS C ON C.IdCliente = "
        "F.IdCliente LEFT JOIN ESTADOFACTURAS%1 AS E ON E.IdFactura = F.IdFactura "
        "ORDER BY F.IdCliente, F.Serie, F.IdFactura, E.IdEstado").arg(kAnio));

    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    {
        // The writer and its painter live in this inner scope: the PDF is completed when they are
        // destroyed, which must happen before `bytes` is checked.
        QPdfWriter pdf(&salida);
        // Set before `mm` is computed: 1200 dots per inch make about 47.2 units a millimetre, the
        // scale of every coordinate below.
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        const double mm = pdf.resolution() / 25.4;
        QFont letra(QStringLiteral("Liberation Sans"));
        // Turns 8 points into device units and back into points at the logical resolution; when
        // that is also 1200 the result is 8 again.
        letra.setPointSizeF(8 * 25.4 / 72.0 * mm * 72.0 / pdf.logicalDpiY());
        QPainter pintor(&pdf);
        pintor.setFont(letra);
        // From 39 mm down to 279 mm there is room for 53 lines of 4.5 mm.
        const double alto = 4.5 * mm, arriba = 39 * mm, abajo = (297 - 18) * mm;
        double y = arriba;
        // Breaks the page before drawing a line that would pass the bottom limit. Positions are
        // millimetres from a left margin of 15 mm, and the text baseline lies 3.5 mm below the top
        // of the line.
        const auto linea = [&](std::initializer_list<std::pair<double, QString>> textos) {
            if (y + alto > abajo) {
                pdf.newPage();
                y = arriba;
            }
            for (const auto &[x, t] : textos)
                pintor.drawText(QPointF((15 + x) * mm, y + 3.5 * mm), t);
            y += alto;
        };
        // No client or invoice is numbered -1, so the first row prints both its client line and
        // its invoice line.
        qint64 cliente = -1, factura = -1;
        for (const db::Row &f : filas) {
            if (f.integer(0) != cliente) {
                cliente = f.integer(0);
                linea({{0, QString::number(cliente).rightJustified(6, QLatin1Char('0'))}, {16, f.text(1)}});
            }
            // The join repeats an invoice for each of its states, and this check prints it once.
            // Comparing the number alone is enough because llenar never repeats one.
            if (f.integer(3) != factura) {
                factura = f.integer(3);
                linea({{6, f.text(2)},
                       {17, QString::number(factura).rightJustified(6, QLatin1Char('0'))},
                       {34, f.date(4).toString(QStringLiteral("dd/MM/yyyy"))},
                       {54, importe(f.real(5))},
                       {79, importe(f.real(6))},
                       {102, importe(f.real(7))},
                       {123, importe(f.real(8))},
                       {144, importe(f.real(9))},
                       {170, f.logical(10) ? QStringLiteral("Sí") : QStringLiteral("No")}});
            }
            // An invoice without a state still yields one row, with a null Estado, and gets no
            // state line.
            if (!f.isNull(11))
                linea({{34, QStringLiteral("Estado:")}, {48, f.text(11)}});
        }
    }
    if (bytes.isEmpty())
        std::exit(1);
    return seconds(inicio);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int facturas = bench::sizeArgument(argc, argv, 1, "invoices", kPorDefecto);
    const int rondas = bench::sizeArgument(argc, argv, 2, "rounds", kRondas);
    if (facturas < 0 || rondas < 0)
        return 2;
    // Called ahead of the rounds, so anything it sets up on first use is not charged to the first
    // one.
    report::Fonts::get();

    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Tarvelo.mdb"));
    // The order matters: this prepares the year's tables, llenar fills them, and only then is the
    // shared connection opened.
    billing::ModuloComprobacionBBDD::ComprobarBaseDatos(ruta, std::int16_t(kAnio));
    llenar(ruta, facturas);
    billing::BdPrincipal = db::Database::open(ruta);
    billing::RutaBaseDatos = ruta;
    billing::TablaFacturas = QStringLiteral("Facturas%1").arg(kAnio);
    // ZVK_SUITE_DIR must be defined by the build as a string literal, or QStringLiteral will not
    // compile.
    const QString plantilla = QDir(QStringLiteral(ZVK_SUITE_DIR)).filePath(QStringLiteral("9Fac0006.rpt"));

    bench::Rounds programa, linea;
    int paginas = 0;
    // `paginas` keeps the count of the last program round, and stays 0 when no round runs.
    for (int r = 0; r < rondas; ++r)
        bench::alternate(r, [&] { programa.add(ronda(plantilla, paginas)); }, [&] { linea.add(base(ruta)); });
    char titulo[96];
    std::snprintf(titulo, sizeof titulo, "detailed invoice list of %d clients, %d pages", kClientes, paginas);
    bench::printTitle(titulo, facturas, "invoices", rondas);
    bench::printSide("baseline (one SELECT, QPdfWriter loop)", linea);
    bench::printSide("copy to the work tables + report engine", programa);
    bench::printRatio("program/baseline", programa, linea, kObjetivo);
    // A missed goal does not change the exit status; the printed ratio is the only sign of it.
    return 0;
}
