// Renders a list of fees grouped by client to PDF through the report engine (template read,
// rows read through the database layer, pages laid out, PDF written) and through a baseline
// that does the same work by hand: the same rows read with the SQLite C API, the same page
// breaks (the template's band heights, page body, page header and footer, a group header
// kept with its first row) and the same texts drawn with the engine's font settings (no
// kerning, no shaping, no hinting).
//
//   bench_report_pdf [rows] [rounds]      (2 000 rows, 7 rounds when not given)
//
// Prints the first (cold) round, run for each side in processes of its own (the best of a few,
// against the load of the machine), and the rounds in one process, the two sides in turn.
// Goal: the engine costs at most 1.1 times the baseline.
#include "bench/rounds.h"
#include "platform/db/database.h"
#include "platform/report/fonts.h"
#include "platform/report/report.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Makes one database and has both sides turn it into a PDF. The engine works from templateXml; the
// baseline goes through readRows, paginate and draw, with the template's measures repeated by
// hand. main first starts this same program with --cold for the first-round figures, then
// alternates both sides in its own process. The first of those rounds goes through sameTexts, and
// a difference stops the run. A change to the template must be carried into the constants,
// paginate and draw.
constexpr int DefaultRows = 2000;
constexpr int DefaultRounds = 7;
constexpr int ColdProcesses = 3;
constexpr double Goal = 1.1;

// Shared by both sides: it goes into the template and straight to SQLite. readRows takes the
// columns by position, and the order by client is what keeps each group together.
const char *query = "SELECT H.IdCliente, C.Nombre, H.Concepto, H.Fecha, H.Importe FROM HONORARIOS H\n"
                    "JOIN CLIENTES C ON C.IdCliente = H.IdCliente ORDER BY H.IdCliente, H.Fecha";

const QString templateXml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" name="Honorarios" font="Arial" fontSize="9">
  <page size="A4" marginLeft="15" marginTop="12" marginRight="15" marginBottom="12"/>
  <parameters><parameter name="Usuario">DESPACHO</parameter><parameter name="TituloInforme">Honorarios</parameter></parameters>
  <query>%1</query>
  <pageHeader height="18">
    <param name="Usuario" x="0" y="0" width="120" height="5" bold="true"/>
    <special kind="printDate" x="140" y="0" width="40" height="5" align="right"/>
    <param name="TituloInforme" x="0" y="6" width="180" height="7" size="14" bold="true" align="center"/>
    <line x1="0" y1="17" x2="180" y2="17"/>
  </pageHeader>
  <group field="IdCliente">
    <header height="7">
      <field name="IdCliente" format="000000" x="0" y="1.5" width="15" height="4.5" bold="true"/>
      <field name="CLIENTES.Nombre" x="17" y="1.5" width="160" height="4.5" bold="true"/>
    </header>
    <footer height="7">
      <text value="Total cliente:" x="100" y="1" width="40" height="4.5"/>
      <summary function="sum" field="Importe" over="group1" x="150" y="1" width="30" height="4.5" align="right" bold="true"/>
    </footer>
  </group>
  <detail height="4.5">
    <field name="Fecha" x="10" y="0" width="20" height="4.5"/>
    <field name="Concepto" x="35" y="0" width="110" height="4.5"/>
    <field name="Importe" x="150" y="0" width="30" height="4.5" align="right"/>
  </detail>
  <reportFooter height="8">
    <text value="TOTAL GENERAL" x="100" y="2" width="40" height="5" bold="true"/>
    <summary function="sum" field="Importe" x="140" y="2" width="40" height="5" align="right" bold="true"/>
  </reportFooter>
  <pageFooter height="6">
    <special kind="pageNofM" x="0" y="1" width="180" height="4.5" align="center" size="8"/>
  </pageFooter>
</report>)").arg(QString::fromLatin1(query));

// The template's page and bands, in millimetres, as the baseline uses them.
constexpr double PageWidth = 210, PageHeight = 297, MarginLeft = 15, MarginTop = 12, MarginBottom = 12;
// These must equal the band heights in the template, or the pages break at different rows.
constexpr double PageHeaderHeight = 18, PageFooterHeight = 6;
constexpr double GroupHeaderHeight = 7, DetailHeight = 4.5, GroupFooterHeight = 7, ReportFooterHeight = 8;
// The body runs from 30 mm to 279 mm, which leaves 249 mm for bands.
constexpr double BodyTop = MarginTop + PageHeaderHeight;
constexpr double BodyBottom = PageHeight - MarginBottom - PageFooterHeight;
constexpr double MmPerPoint = 25.4 / 72.0;

using bench::seconds;

// The file is an SQLite database whatever its extension, which is why the baseline can open it
// with the C API.
QString makeDatabase(const QTemporaryDir &dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    db::Database d = db::Database::create(path);
    d.executeScript(QStringLiteral(
        "CREATE TABLE CLIENTES (IdCliente LONG, Nombre TEXT(50) COLLATE NOCASE);"
        "CREATE TABLE HONORARIOS (IdHonorario INTEGER PRIMARY KEY AUTOINCREMENT, IdCliente LONG, "
        "Concepto TEXT(60) COLLATE NOCASE, Fecha DATE, Importe CURRENCY);"));
    // One transaction around all the inserts spares a commit for each row.
    db::Transaction t(d);
    for (int c = 1; c <= 100; ++c)
        d.execute(QStringLiteral("INSERT INTO CLIENTES VALUES (?, ?)"), {c, QStringLiteral("CLIENTE %1, S.L.").arg(c)});
    // Rows go round the 100 clients, so 2000 rows give 20 to each. Amounts start at 123,4567 and
    // rise by 0,0037, so the printed cents have to be rounded.
    for (int i = 0; i < rows; ++i)
        d.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, Concepto, Fecha, Importe) VALUES (?,?,?,?)"),
                  {i % 100 + 1, QStringLiteral("Iguala mensual de asesoría fiscal %1").arg(i),
                   QDate(2024, 1, 1).addDays(i % 366), db::Money::fromUnits(1234567 + i * 37)});
    t.commit();
    return path;
}

// ---- the report engine -------------------------------------------------------------------

struct EngineRound {
    double seconds = 0;
    report::Document doc;
};

// Reading the template, running the report and writing the PDF are all timed. The document is kept
// so that sameTexts can look at it later.
EngineRound engineRound(const QString &database)
{
    const auto start = std::chrono::steady_clock::now();
    report::Report r = report::Report::fromXml(templateXml.toUtf8());
    r.setDatabase(database);
    EngineRound round;
    round.doc = r.run();
    const QByteArray pdf = report::pdfBytes(round.doc);
    round.seconds = seconds(start);
    if (pdf.isEmpty())
        std::exit(1);
    return round;
}

// ---- the baseline --------------------------------------------------------------------------

// The fonts the template uses: regular 9, bold 9, bold 14 (title), regular 8 (page footer).
enum FontIndex { Regular, Bold, Title, Footer, FontCount };
// Indexed by FontIndex, so the entries must keep the order of the enumeration; draw builds its
// fonts in this same order.
const struct {
    double points;
    bool bold;
} fontSpecs[FontCount] = {{9, false}, {9, true}, {14, true}, {8, false}};

enum class Align { Left, Center, Right };

// One text already placed on its page. paginate has added the margins, so draw has nothing left to
// do but scale and align.
struct Text {
    double x, top, width; // box, millimetres from the page's top left corner
    FontIndex font;
    Align align;
    QString text;
};
struct Page {
    std::vector<Text> texts;
};

struct Row {
    qint64 client;
    QString name, description, date;
    qint64 units; // ten-thousandths
};

// Rounds ten-thousandths to cents, halves away from zero: 1234567 gives 12346 cents and "123,46",
// and 123456789 gives "12.345,68".
QString amount(qint64 units)
{
    const bool negative = units < 0;
    const qint64 cents = (std::llabs(units) + 50) / 100;
    QString whole = QString::number(cents / 100);
    // Goes from the right in threes and stops before position 0, so "123" gets no leading point.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
        + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}

std::vector<Row> readRows(const QString &database)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, query, -1, &st, nullptr);
    // Copies the text at once, since SQLite's pointer is good only until the next step.
    const auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    };
    std::vector<Row> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString iso = text(3);
        // The date arrives as yyyy-MM-dd and is turned round: "2024-01-15" becomes "15/01/2024".
        // The amount is read as a double, and rounding after the multiplication recovers the exact
        // ten-thousandths.
        rows.push_back({sqlite3_column_int64(st, 0), text(1), text(2),
                        iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4),
                        std::llround(sqlite3_column_double(st, 4) * 10000)});
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

// The engine's rule: a band that does not fit in what is left of the page begins the next
// one, and a group header goes with the first row of its group.
std::vector<Page> paginate(const std::vector<Row> &rows)
{
    // Starts with one page, so a report without rows still has somewhere to print its general
    // total.
    std::vector<Page> pages(1);
    double y = BodyTop;
    // Must run before a band is placed, as it may add a page and send y back to the top. The small
    // tolerance lets a band that ends exactly at the bottom stay. Adding a page can move the
    // others in memory, so callers take pages.back() again afterwards.
    auto room = [&](double need) {
        if (y + need > BodyBottom + 1e-6) {
            pages.emplace_back();
            y = BodyTop;
        }
    };
    auto put = [](Page &page, double top, double x, double width, FontIndex font, Align align, QString text) {
        page.texts.push_back({MarginLeft + x, top, width, font, align, std::move(text)});
    };
    qint64 total = 0, group = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        if (i == 0 || r.client != rows[i - 1].client) {
            // Asks for 11.5 mm, the header and one row. At y = 268 the header alone would fit,
            // ending at 275, but the two together reach 279.5 and both go to the next page.
            room(GroupHeaderHeight + DetailHeight);
            put(pages.back(), y + 1.5, 0, 15, Bold, Align::Left,
                QString::number(r.client).rightJustified(6, QLatin1Char('0')));
            put(pages.back(), y + 1.5, 17, 160, Bold, Align::Left, r.name);
            y += GroupHeaderHeight;
            group = 0;
        }
        room(DetailHeight);
        put(pages.back(), y, 10, 20, Regular, Align::Left, r.date);
        put(pages.back(), y, 35, 110, Regular, Align::Left, r.description);
        put(pages.back(), y, 150, 30, Regular, Align::Right, amount(r.units));
        y += DetailHeight;
        group += r.units;
        total += r.units;
        // The last row is tested first, so rows[i + 1] is not read past the end. The group's total
        // may land alone on a new page.
        if (i + 1 == rows.size() || rows[i + 1].client != r.client) {
            room(GroupFooterHeight);
            put(pages.back(), y + 1, 100, 40, Regular, Align::Left, QStringLiteral("Total cliente:"));
            put(pages.back(), y + 1, 150, 30, Bold, Align::Right, amount(group));
            y += GroupFooterHeight;
        }
    }
    room(ReportFooterHeight);
    put(pages.back(), y + 2, 100, 40, Bold, Align::Left, QStringLiteral("TOTAL GENERAL"));
    put(pages.back(), y + 2, 140, 40, Bold, Align::Right, amount(total));

    // Page headers and footers, once the number of pages is known.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // These come after the body texts in each page's list; sameTexts sorts both lists, so that
    // order does not matter.
    for (size_t p = 0; p < pages.size(); ++p) {
        Page &page = pages[p];
        put(page, MarginTop, 0, 120, Bold, Align::Left, QStringLiteral("DESPACHO"));
        put(page, MarginTop, 140, 40, Regular, Align::Right, today);
        put(page, MarginTop + 6, 0, 180, Title, Align::Center, QStringLiteral("Honorarios"));
        put(page, BodyBottom + 1, 0, 180, Footer, Align::Center,
            QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size()));
    }
    return pages;
}

// Draws as the engine does: 1 200 dots per inch, fonts built like Fonts::qfont.
QByteArray draw(const std::vector<Page> &pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer, which completes the PDF before
        // bytes is returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        // No page margins here, because the positions from paginate already include them.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(QStringLiteral("Honorarios"));
        writer.setCreator(QStringLiteral("ZVK"));
        // Dots per millimetre: 1200 / 25.4, about 47.24.
        const double s = writer.resolution() / 25.4;
        std::vector<QFont> fonts;
        std::vector<QFontMetricsF> metrics;
        for (const auto &spec : fontSpecs) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setBold(spec.bold);
            f.setKerning(false);
            f.setHintingPreference(QFont::PreferNoHinting);
            f.setStyleStrategy(QFont::PreferNoShaping);
            // Converts points to dots and back to points at the device's logical resolution. For 9
            // points that is 3.175 mm, or 150 dots, and 150 * 72 / 1200 is 9 again when that
            // resolution is 1200.
            f.setPointSizeF(spec.points * MmPerPoint * s * 72.0 / writer.logicalDpiY());
            fonts.push_back(f);
            // Measured against the writer, so widths come in the same dots the painter uses.
            metrics.emplace_back(f, &writer);
        }
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPen line(Qt::black, 0.2 * s, Qt::SolidLine, Qt::FlatCap);
        for (size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            // No font has this index, so the first text of each page sets its font; after that it
            // is set only on a change.
            int current = -1;
            for (const Text &t : pages[p].texts) {
                if (t.font != current) {
                    painter.setFont(fonts[t.font]);
                    current = t.font;
                }
                const QFontMetricsF &m = metrics[t.font];
                double x = t.x * s;
                if (t.align != Align::Left) {
                    // What the text leaves free in its box: right alignment shifts by all of it,
                    // centring by half. A text wider than its box gives a negative value and
                    // sticks out to the left.
                    const double free = t.width * s - m.horizontalAdvance(t.text);
                    x += t.align == Align::Right ? free : free / 2;
                }
                // drawText places the baseline, so the ascent is added to reach it from the top of
                // the box.
                painter.drawText(QPointF(x, t.top * s + m.ascent()), t.text);
            }
            painter.setPen(line);
            // The template's rule under the page header, at 17 mm and 180 mm long.
            painter.drawLine(QLineF(MarginLeft * s, (MarginTop + 17) * s, (MarginLeft + 180) * s, (MarginTop + 17) * s));
            // Texts are drawn with the current pen, so the next page needs the plain one back.
            painter.setPen(Qt::black);
        }
    }
    return bytes;
}

struct BaselineRound {
    double seconds = 0;
    std::vector<Page> pages;
};

// Covers the same span as engineRound, from opening the database to the finished bytes, and keeps
// the pages for the comparison.
BaselineRound baselineRound(const QString &database)
{
    const auto start = std::chrono::steady_clock::now();
    BaselineRound round;
    round.pages = paginate(readRows(database));
    const QByteArray pdf = draw(round.pages);
    round.seconds = seconds(start);
    if (pdf.isEmpty())
        std::exit(1);
    return round;
}

// Whether both sides put the same texts on the same pages.
bool sameTexts(const report::Document &doc, const std::vector<Page> &pages)
{
    // Settled first, so the loop can index both sides with the same page number.
    if (doc.pageCount() != int(pages.size()))
        return false;
    for (size_t p = 0; p < pages.size(); ++p) {
        QStringList engine, baseline;
        // Lines and other items that are not text are passed over, and so are empty texts.
        for (const report::Item &item : doc.pages[p].items)
            if (auto t = std::get_if<report::TextItem>(&item); t && !t->text.isEmpty())
                engine << t->text;
        for (const Text &t : pages[p].texts)
            baseline << t.text;
        // The sides may place their texts in a different order. Sorting keeps repeated texts, so a
        // missing copy still shows; positions and fonts are not compared.
        engine.sort();
        baseline.sort();
        if (engine != baseline) {
            std::fprintf(stderr, "page %zu differs\n", p + 1);
            return false;
        }
    }
    return true;
}

// The first round of one side in a process of its own: nothing is warm but the font files.
double coldRound(const char *side, const QString &database)
{
    QProcess p;
    // Errors of the child go to this process's stderr, which leaves its standard output with
    // nothing but the figure.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--cold"), QLatin1String(side), database});
    // Waits without a time limit. Any failure comes back as -1, which no timing can be, and main
    // stops on it.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const double s = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? s : -1;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object, which picks its platform plugin when it is built; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    report::Fonts::get(); // font files loaded once, outside the timings

    // The child's side of coldRound: exactly these three arguments, one round, and the seconds on
    // standard output. It is handled before the sizes are read, as its arguments are not numbers.
    if (args.size() == 4 && args[1] == QLatin1String("--cold")) {
        const double s = args[2] == QLatin1String("engine") ? engineRound(args[3]).seconds
                                                            : baselineRound(args[3]).seconds;
        std::printf("%.6f\n", s);
        return 0;
    }

    const int rows = bench::sizeArgument(argc, argv, 1, "rows", DefaultRows);
    const int rounds = bench::sizeArgument(argc, argv, 2, "rounds", DefaultRounds);
    if (rows < 0 || rounds < 0)
        return 2;
    QTemporaryDir dir;
    const QString database = makeDatabase(dir, rows);

    // Larger than any real timing, so the first process replaces them.
    double coldBaseline = 1e9, coldEngine = 1e9;
    for (int i = 0; i < ColdProcesses; ++i) {
        // Each pass starts one process per side, close together, so both meet a similar load. The
        // minimum of each side is kept separately.
        const double b = coldRound("baseline", database), e = coldRound("engine", database);
        if (b < 0 || e < 0) {
            std::fprintf(stderr, "the cold round failed\n");
            return 1;
        }
        coldBaseline = std::min(coldBaseline, b);
        coldEngine = std::min(coldEngine, e);
    }
    bench::Rounds engine, baseline;
    int pages = 0;
    for (int round = 0; round < rounds; ++round) {
        // Declared outside the timed functions, so both results survive for the comparison
        // whichever side runs first.
        BaselineRound b;
        EngineRound e;
        bench::alternate(
            round,
            [&] {
                b = baselineRound(database);
                baseline.add(b.seconds);
            },
            [&] {
                e = engineRound(database);
                engine.add(e.seconds);
            });
        // One round is enough, since later ones read the same database; the comparison falls
        // outside both timings.
        if (round == 0 && !sameTexts(e.doc, b.pages)) {
            std::fprintf(stderr, "the baseline does not print what the engine prints\n");
            return 1;
        }
        pages = e.doc.pageCount();
    }
    char title[96];
    std::snprintf(title, sizeof title, "report to PDF, rows grouped by client, %d pages", pages);
    bench::printTitle(title, rows, "rows", rounds);
    std::printf("  cold, first round in a new process (best of %d processes): baseline %.3f s, engine %.3f s, "
                "ratio %.2f\n",
                ColdProcesses, coldBaseline, coldEngine, coldEngine / coldBaseline);
    bench::printSide("baseline (SQLite C API, same pages)", baseline);
    bench::printSide("report engine", engine);
    // The exit status stays 0 whatever the ratio; a failed round or differing texts have already
    // ended the run.
    bench::printRatio("engine/baseline", engine, baseline, Goal);
    return 0;
}
