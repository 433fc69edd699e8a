/*
 * Runs report templates against a test database and compares what comes out with values worked out
 * independently. The usual path is a template opened from a file or from XML text, a database set
 * on it, and a run that yields a document of pages, items and data. Tests read that document
 * directly, or write it as PDF, workbook or saved report and read the file back with outside tools
 * such as xmllint, pdfimages, pdffonts and python3. Fee tests share sums taken straight from the
 * HONORARIOS table, so the engine's grouping is never checked against itself. Failure tests
 * compare the kind of report::Error and often its exact Spanish message.
 */
#include "platform/report/error.h"
#include "platform/report/report.h"
#include "tests/platform/report/support.h"
#include "tests/support/scripted.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace rtest;

namespace {

// Expected sums per client, as the database holds them.
std::map<int, db::Money> feeTotals(const QString &database, db::Money *grand)
{
    // The sums are built in money values rather than floating point, and the map keeps clients in
    // ascending number, which later tests rely on as the expected group order.
    std::map<int, db::Money> totals;
    db::Database d = db::Database::open(database, db::OpenMode::ReadOnly);
    for (const db::Row &row : d.query(QStringLiteral("SELECT IdCliente, Importe FROM HONORARIOS")))
        totals[int(row.integer("IdCliente"))] += row.money("Importe");
    // This adds to whatever *grand already holds, so callers pass a fresh amount. The pointer must
    // not be null once there is a fee to add.
    for (const auto &[c, m] : totals)
        *grand += m;
    return totals;
}

TEST_F(ReportTest, SampleTemplatesAndSavedReportsValidateAgainstTheSchema)
{
    for (const char *name : {"grouped.rpt", "labels.rpt", "invoice.rpt"}) {
        // xmllint exits with 0 only when the file is well formed and fits the schema, so its error
        // text is shown when the code differs.
        const Result r = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                         schemaFile(), templateFile(QLatin1String(name))});
        EXPECT_EQ(r.exitCode, 0) << name << r.err.toStdString();
    }
    // A saved report holds every kind of value, a line break and a carriage return.
    report::Report r = grouped();
    // The carriage return is the hard part. An XML reader turns a literal CR LF into a single LF,
    // so the value survives only if the writer stores the CR in an escaped form. The alias Real
    // adds a computed number beside the text, date, amount and yes/no columns.
    r.setQuery(QStringLiteral("SELECT H.IdCliente, C.Nombre || char(13) || char(10) || 'x' AS Nombre, "
                              "H.Concepto, H.Fecha, H.Importe, C.chkFacturaPorEmail, C.Saldo * 1.5 AS Real "
                              "FROM HONORARIOS H JOIN CLIENTES C ON C.IdCliente = H.IdCliente"));
    const report::Document doc = r.run();
    // The file is later reopened and run without a database being set, so the values compared
    // further down can only come from what is written here.
    report::writeSaved(doc, dir.file(QStringLiteral("saved.rpt")));
    const Result saved = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                         schemaFile(), dir.file(QStringLiteral("saved.rpt"))});
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // Every value comes back as it was, the carriage return included.
    const report::Document again = report::Report::open(dir.file(QStringLiteral("saved.rpt"))).run();
    EXPECT_EQ(again.data->columns, doc.data->columns);
    EXPECT_TRUE(again.data->rows == doc.data->rows);
    EXPECT_TRUE(again.data->rows[0][1].toText().endsWith(QStringLiteral("\r\nx")));
}

TEST_F(ReportTest, TemplatesThatBreakTheFormatAreRefusedByTheSchemaAndTheEngine)
{
    // The prefix is valid as far as it goes and leaves the report element open, so a case built on
    // it puts its fault in the part that follows. The cases about page order and version need
    // their own start.
    const QString head = QStringLiteral("<?xml version=\"1.0\"?><report version=\"1\"><page/>");
    const struct {
        const char *what;
        QString xml;
    } cases[] = {
        {"unknown element", head + QStringLiteral("<detail height=\"5\"><blink x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></detail></report>")},
        {"field without name", head + QStringLiteral("<detail height=\"5\"><field x=\"0\" y=\"0\" width=\"9\" height=\"4\"/></detail></report>")},
        {"unknown font", head + QStringLiteral("<detail height=\"5\"><text value=\"a\" font=\"Comic Sans MS\" x=\"0\" y=\"0\" width=\"9\" height=\"4\"/></detail></report>")},
        {"three groups", head + QStringLiteral("<group field=\"a\"/><group field=\"b\"/><group field=\"c\"/></report>")},
        {"bad colour", head + QStringLiteral("<detail height=\"5\"><line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" color=\"red\"/></detail></report>")},
        {"page not first", QStringLiteral("<?xml version=\"1.0\"?><report version=\"1\"><detail height=\"5\"/><page/></report>")},
        {"negative position", head + QStringLiteral("<detail height=\"5\"><text value=\"a\" x=\"-1\" y=\"0\" width=\"9\" height=\"4\"/></detail></report>")},
        {"unknown version", QStringLiteral("<?xml version=\"1.0\"?><report version=\"2\"><page/></report>")},
    };
    for (const auto &c : cases) {
        const QString file = dir.write(QStringLiteral("bad.rpt"), c.xml.toUtf8());
        // The same command gives 0 for the sample templates in the test above, which is what makes
        // a non-zero code meaningful here.
        EXPECT_NE(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaFile(), file})
                      .exitCode,
                  0)
            << c.what;
        try {
            // Opening alone must throw. No database is set and nothing is run, so the fault has to
            // be found while the template is read. The next line is reached only if it was not.
            report::Report::open(file);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const report::Error &e) {
            EXPECT_EQ(e.kind(), report::Error::InvalidTemplate) << c.what;
            // The prefix stops just before the line number, so the check asks for a position in
            // the message without fixing which one.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("La plantilla de informe no es válida (línea ")))
                << e.message().toStdString();
        }
    }
    // Entity declarations never expand (no entity bombs, no outside files).
    const QString bomb = dir.write(QStringLiteral("bomb.rpt"),
                                   "<?xml version=\"1.0\"?><!DOCTYPE report [<!ENTITY a \"aaaaaaaaaa\">"
                                   "<!ENTITY b SYSTEM \"file:///etc/passwd\">]><report version=\"1\" name=\"&a;&b;\"><page/></report>");
    EXPECT_THROW(report::Report::open(bomb), report::Error);
}

TEST_F(ReportTest, GroupedListPrintsGroupsSumsSpanishAmountsAndPageNumbers)
{
    report::Report r = grouped();
    // The request's own SELECT, newest first and not ordered by client: the groups still
    // come out in client order, each with its fees newest first.
    r.setQuery(QStringLiteral("SELECT H.IdCliente, C.Nombre, H.Concepto, H.Fecha, H.Importe "
                              "FROM HONORARIOS H JOIN CLIENTES C ON C.IdCliente = H.IdCliente ORDER BY H.Fecha DESC;"));
    const report::Document doc = r.run();
    const QStringList pages = pdf(doc);
    // The pages found in the PDF must match the pages laid out, or the page texts indexed below
    // would not belong to the document. Three pages at least give the test a page that is neither
    // first nor last.
    ASSERT_EQ(pages.size(), doc.pageCount());
    ASSERT_GE(pages.size(), 3);

    db::Money grand;
    const std::map<int, db::Money> totals = feeTotals(database, &grand);
    // These live outside the page loop because a client's fees may run over a page break. The
    // lines at the top of the next page still belong to the last header seen.
    int client = 0, groups = 0;
    QDate previous;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList page = lines(pages[p]);
        EXPECT_EQ(page.first(), office + QStringLiteral(" 21/12/2026")) << p;
        EXPECT_EQ(page.last(), QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size()));
        EXPECT_TRUE(page.contains(QStringLiteral("Relación de honorarios por cliente")));
        for (const QString &line : page) {
            // The patterns are static so they are compiled once, not for every line. A header such
            // as "000007 CLIENTE 07 S.L." yields 7 twice, which ties the printed name to the
            // printed code.
            static const QRegularExpression header(QStringLiteral("^(\\d{6}) CLIENTE (\\d\\d) S\\.L\\.$"));
            static const QRegularExpression detail(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) Iguala \\d ([\\d.]+,\\d\\d)$"));
            if (const auto m = header.match(line); m.hasMatch()) {
                // The comparison is strict, so it fails both when clients come out of order and
                // when the same client's header is printed a second time.
                EXPECT_GT(m.captured(1).toInt(), client) << "groups in client order";
                client = m.captured(1).toInt();
                EXPECT_EQ(m.captured(2).toInt(), client);
                // An invalid date marks that no fee of this client has been seen yet, so its first
                // fee is not compared with the last one of the client before.
                previous = QDate();
                ++groups;
            } else if (const auto m = detail.match(line); m.hasMatch()) {
                const QDate d = QDate::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy"));
                if (previous.isValid())
                    EXPECT_LE(d, previous) << "the request's order within a group";
                previous = d;
            } else if (line.contains(QStringLiteral("Total cliente:"))) {
                // The map lookup throws for a client without fees, so a total line printed before
                // the first header also fails the test instead of passing unnoticed.
                EXPECT_TRUE(line.endsWith(totals.at(client).toSpanish(2)))
                    << line.toStdString() << " / " << totals.at(client).toSpanish(2).toStdString();
                // The test data gives client c a number of c % 4 + 1 fees, so client 7 must show 7
                // % 4 + 1 = 4 and client 8 just 1.
                EXPECT_TRUE(line.startsWith(QString::number(client % 4 + 1) + QStringLiteral(" conceptos.")));
            }
        }
    }
    EXPECT_EQ(groups, 40);
    const QStringList last = lines(pages.last());
    ASSERT_GE(last.size(), 2);
    // The last line of a page is its page number, as checked in the loop, so the grand total is
    // expected on the line before it.
    EXPECT_EQ(last[last.size() - 2], QStringLiteral("TOTAL GENERAL ") + grand.toSpanish(2));
    EXPECT_TRUE(grand.toSpanish(2).contains(QLatin1Char('.'))) << "thousands are grouped";
}

TEST_F(ReportTest, TwoGroupLevelsSumAtEachLevelAndKeptGroupsAreNotSplit)
{
    // Clients billed by e-mail and on paper, then each client: sums per client, per kind
    // of client and for the whole report.
    const QByteArray xml = QStringLiteral(R"(<?xml version="1.0"?>
<report version="1"><page/>
  <query>SELECT CASE WHEN C.chkFacturaPorEmail &lt;&gt; 0 THEN 'PAPEL NO' ELSE 'PAPEL' END AS Envio,
    H.IdCliente, H.Importe FROM HONORARIOS H JOIN CLIENTES C ON C.IdCliente = H.IdCliente</query>
  <group field="Envio" order="descending">
    <header height="5"><field name="Envio" x="0" y="0" width="40" height="4"/></header>
    <footer height="5"><summary function="sum" field="Importe" over="group1" x="0" y="0" width="40" height="4"/>
      <summary function="count" over="group1" x="50" y="0" width="40" height="4"/></footer>
  </group>
  <group field="IdCliente">
    <header height="5"><field name="IdCliente" format="C00" x="0" y="0" width="40" height="4"/></header>
    <footer height="5"><summary function="sum" field="Importe" over="group2" x="0" y="0" width="40" height="4"/>
      <summary function="max" field="Importe" over="group1" x="50" y="0" width="40" height="4"/></footer>
  </group>
  <reportFooter height="5"><summary function="sum" field="Importe" x="0" y="0" width="40" height="4"/></reportFooter>
</report>)").toUtf8();
    report::Report r = report::Report::fromXml(xml);
    r.setDatabase(database);
    // Texts are taken from the laid-out pages in order, without going through a PDF, so the
    // comparison does not depend on how a text extractor joins cells.
    QStringList out;
    for (const report::Page &p : r.run().pages)
        out << texts(p);

    db::Money grand;
    const std::map<int, db::Money> totals = feeTotals(database, &grand);
    QStringList expected;
    for (const bool email : {true, false}) { // descending: "PAPEL NO" before "PAPEL"
        expected << (email ? QStringLiteral("PAPEL NO") : QStringLiteral("PAPEL"));
        db::Money kind, highest = db::Money::min();
        int rows = 0;
        QStringList clients;
        for (const auto &[c, total] : totals) {
            // Clients whose number is a multiple of 3 are the ones billed by e-mail in the test
            // data, so this keeps the clients of the kind being built and skips the others.
            if ((c % 3 == 0) != email)
                continue;
            // A client contributes three texts: its header, such as C07, its own sum, and an empty
            // place for the maximum of the whole kind, which is not known until the loop ends.
            clients << QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0')) << total.toSpanish(2) << QString();
            kind += total;
            rows += c % 4 + 1;
            // A client's last fee is its highest. For client 2 the formula gives 2000000 + 5000 +
            // 5000 = 2010000 units, the 201 that the workbook test reads in that client's third
            // row.
            highest = std::max(highest, db::Money::fromUnits(1000000LL * c + 2500 * (c % 4) + 5000));
        }
        // The empty places stand at 2, 5, 8 and so on, one in each group of three. For the clients
        // on paper the value comes from client 40, 40000000 + 5000 units, and for those by e-mail
        // from client 39.
        for (qsizetype i = 2; i < clients.size(); i += 3)
            clients[i] = highest.toSpanish(2); // the highest fee of the kind, on every client footer
        // The footer of the outer group follows its last client and prints the sum first and then
        // the number of rows, in the order of the two summaries in the template.
        expected << clients << kind.toSpanish(2) << QString::number(rows);
    }
    expected << grand.toSpanish(2);
    // Both lists are joined with a bar so that a difference shows the whole sequence in the
    // failure, with the borders between texts still visible.
    EXPECT_EQ(out.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());

    // Without keepTogether a client's fees run on over a page break; with it, every page
    // begins with a client's header.
    const QByteArray list = [] {
        QFile f(templateFile(QStringLiteral("grouped.rpt")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Collects, for each page, the line right after the column headings. If a page lacks that
    // heading, indexOf gives -1 and the page's first line is taken; if nothing follows it, value
    // gives an empty text rather than reading past the end.
    auto pageStarts = [&](const QByteArray &xml) {
        report::Report g = report::Report::fromXml(xml);
        g.setDatabase(database);
        QStringList starts;
        for (const QString &page : pdf(g.run())) {
            const QStringList l = lines(page);
            starts << l.value(l.indexOf(QStringLiteral("Fecha Concepto Importe")) + 1);
        }
        return starts;
    };
    const QStringList loose = pageStarts(list);
    // A page that starts with a date starts in the middle of a client. At least one must do so
    // here, or the data would not put keepTogether to the test at all.
    EXPECT_FALSE(loose.filter(QRegularExpression(QStringLiteral("^\\d\\d/"))).isEmpty()) << loose.join(QLatin1Char('|')).toStdString();
    QByteArray kept = list;
    // The replacement depends on the exact text in the sample template. If that text changed,
    // nothing would be replaced, pages would still begin with a fee and the next check would fail.
    kept.replace("keepTogether=\"false\"", "keepTogether=\"true\"");
    const QStringList together = pageStarts(kept);
    // The number of pages that start with a header must equal the number of pages, so a single
    // page starting with anything else is enough to fail.
    EXPECT_EQ(together.filter(QRegularExpression(QStringLiteral("^\\d{6} CLIENTE"))).size(), together.size())
        << together.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(together.size(), loose.size());
}

TEST_F(ReportTest, GroupsOfNamesFollowTheSpanishOrder)
{
    // Accented names among the others, "ñ" after "n", case ignored; min and max alike.
    const QByteArray xml = QStringLiteral(R"(<?xml version="1.0"?>
<report version="1"><page/>
  <query>SELECT 'Zurita' AS Nombre UNION ALL SELECT 'Ñandú' UNION ALL SELECT 'Álvarez'
    UNION ALL SELECT 'ocaña' UNION ALL SELECT 'Núñez' UNION ALL SELECT 'NADAL'</query>
  <group field="Nombre">
    <header height="5"><field name="Nombre" x="0" y="0" width="40" height="4"/></header>
  </group>
  <reportFooter height="5"><summary function="min" field="Nombre" x="0" y="0" width="40" height="4"/>
    <summary function="max" field="Nombre" x="50" y="0" width="40" height="4"/></reportFooter>
</report>)").toUtf8();
    report::Report r = report::Report::fromXml(xml);
    r.setDatabase(database);
    const report::Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    // Plain code point order would give NADAL, Núñez, Zurita, ocaña, Álvarez, Ñandú, which differs
    // from the order wanted here. The last two texts are the minimum and maximum of the report
    // footer and must follow the same comparison as the groups.
    EXPECT_EQ(texts(doc.pages.front()).join(QLatin1Char('|')).toStdString(),
              std::string("Álvarez|NADAL|Núñez|Ñandú|ocaña|Zurita|Álvarez|Zurita"));
}

TEST_F(ReportTest, PicturesComeFromBesideTheTemplateAndTravelInSavedReports)
{
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    // The file is saved as Logo.png while the template asks for LOGO.PNG, so on a file system that
    // tells case apart the picture is found only if the engine ignores case when it looks beside
    // the template.
    ASSERT_TRUE(logo.save(dir.file(QStringLiteral("Logo.png"))));
    dir.write(QStringLiteral("membrete.rpt"),
              "<?xml version=\"1.0\"?><report version=\"1\"><page/><pageHeader height=\"20\">"
              "<picture file=\"LOGO.PNG\" x=\"0\" y=\"0\" width=\"40\" height=\"20\"/>"
              "<text value=\"Membrete\" x=\"50\" y=\"0\" width=\"40\" height=\"5\"/></pageHeader></report>");
    const report::Document doc = report::Report::open(dir.file(QStringLiteral("membrete.rpt"))).run();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::PictureItem *picture = nullptr;
    // Page items are variants, and get_if gives null for the other kinds, such as the text printed
    // next to the picture. The pointer refers into the document, which must outlive it.
    for (const report::Item &item : doc.pages[0].items)
        if (auto p = std::get_if<report::PictureItem>(&item))
            picture = p;
    ASSERT_TRUE(picture);
    // The template places the picture at 0,0 and the item is expected at 10,10: items carry
    // positions on the sheet, with the margin already added, and keep the size given in the
    // template.
    EXPECT_EQ(picture->rect, QRectF(10, 10, 40, 20)); // inside the page margins
    EXPECT_EQ(picture->image->pixelColor(5, 5), QColor(200, 30, 30));

    report::writeSaved(doc, dir.file(QStringLiteral("guardado.rpt")));
    // With the image file gone before the saved report is reopened, the picture in the PDF can
    // come only from the saved report itself.
    QFile::remove(dir.file(QStringLiteral("Logo.png")));
    const report::Document again = report::Report::open(dir.file(QStringLiteral("guardado.rpt"))).run();
    report::writePdf(again, dir.file(QStringLiteral("membrete.pdf")));
    const Result images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), dir.file(QStringLiteral("membrete.pdf"))});
    EXPECT_EQ(lines(images.out).size(), 3) << images.out.toStdString(); // two heading lines, one image
    EXPECT_TRUE(images.out.contains(QStringLiteral("60    20")) || images.out.contains(QStringLiteral(" 60 "))) << images.out.toStdString();

    // Fonts are embedded.
    const Result fonts = run(QStringLiteral("pdffonts"), {dir.file(QStringLiteral("membrete.pdf"))});
    // The first two lines of the pdffonts listing are its headings, so they are dropped. The
    // assertion below keeps the loop from passing on an empty list.
    const QStringList rows = lines(fonts.out).mid(2);
    ASSERT_FALSE(rows.isEmpty());
    for (const QString &row : rows)
        EXPECT_TRUE(row.contains(QStringLiteral(" yes "))) << row.toStdString();
}

TEST_F(ReportTest, ReportWithoutRowsStillPrintsItsFrameAndZeroTotals)
{
    report::Report r = grouped();
    // WHERE 0 holds for no row, so the query still tells the engine its columns but yields no
    // data. The grand total must then be printed as zero and not left out.
    r.setQuery(QStringLiteral("SELECT H.IdCliente, C.Nombre, H.Concepto, H.Fecha, H.Importe "
                              "FROM HONORARIOS H JOIN CLIENTES C ON C.IdCliente = H.IdCliente WHERE 0"));
    const QStringList pages = pdf(r.run());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(lines(pages[0]).contains(QStringLiteral("TOTAL GENERAL 0,00")));
    EXPECT_EQ(lines(pages[0]).last(), QStringLiteral("Página 1 de 1"));
}

TEST_F(ReportTest, LabelSheetFillsThreeAcrossAndEightDown)
{
    report::Report r = report::Report::open(templateFile(QStringLiteral("labels.rpt")));
    r.setDatabase(database);
    const report::Document doc = r.run();
    const QStringList pages = pdf(doc);
    ASSERT_EQ(pages.size(), 2); // 40 labels, 24 a sheet
    const QStringList first = lines(pages[0]);
    // Text lines of the page run across the sheet, so one line holds the same part of three
    // neighbouring labels. Labels fill from left to right and then down.
    EXPECT_EQ(first[0], QStringLiteral("CLIENTE 01 S.L. CLIENTE 02 S.L. CLIENTE 03 S.L."));
    EXPECT_EQ(first[1], QStringLiteral("C/ Mayor 1 C/ Mayor 2 C/ Mayor 3"));
    EXPECT_EQ(first[2], QStringLiteral("28001 Madrid 28002 Madrid 28003 Madrid"));
    // With 24 labels in rows of three, the name appears on 24 / 3 = 8 lines, and the last of them
    // begins with client 7 * 3 + 1 = 22.
    EXPECT_EQ(first.filter(QStringLiteral("CLIENTE")).size(), 8);
    EXPECT_TRUE(first.filter(QStringLiteral("CLIENTE")).last().startsWith(QStringLiteral("CLIENTE 22 ")));
    // The second sheet holds the remaining 16 labels, which need five full rows and a sixth with
    // client 40 alone.
    EXPECT_EQ(lines(pages[1]).filter(QStringLiteral("CLIENTE")).size(), 6); // 25..40 on 6 rows
    EXPECT_TRUE(lines(pages[1]).last().startsWith(QStringLiteral("28040 Madrid")));

    // Cells are 70 mm apart across and 37 mm apart down.
    std::vector<QPointF> names;
    // Names are collected in the order they were laid out, so entry 1 is the label to the right of
    // entry 0 and entry 3 the one below it.
    for (const report::Item &item : doc.pages[0].items)
        if (auto t = std::get_if<report::TextItem>(&item); t && t->text.startsWith(QStringLiteral("CLIENTE")))
            names.emplace_back(t->x, t->baseline);
    ASSERT_EQ(names.size(), 24u);
    // The first column starts at 6 mm, and the next ones follow at 6 + 70 = 76 and 76 + 70 = 146.
    EXPECT_DOUBLE_EQ(names[0].x(), 6);
    EXPECT_DOUBLE_EQ(names[1].x(), 76);
    EXPECT_DOUBLE_EQ(names[2].x(), 146);
    EXPECT_NEAR(names[3].y() - names[0].y(), 37, 1e-9);
    // The 24th label stands in the eighth row, seven steps of 37 mm below the first. The tolerance
    // allows for rounding in the sums of floating point positions.
    EXPECT_NEAR(names[23].y() - names[0].y(), 7 * 37, 1e-9);
}

TEST_F(ReportTest, InvoicesOnePerPageWithAMemoThatGrowsAndContinues)
{
    db::Database d = db::Database::open(database);
    const QString memo = QStringLiteral(
        "Servicios de asesoría fiscal y contable del primer trimestre, con la presentación de "
        "los modelos 303, 111 y 115 y la llevanza de los libros registro. ");
    // Every invoice gets three lines of 100, 200 and 300, which make the base of 600,00 checked
    // below. The memo is the middle line: two copies for invoices 101 and 102, and forty for 103
    // so that it cannot fit on one page.
    for (int invoice = 101; invoice <= 103; ++invoice)
        for (int line = 0; line < 3; ++line)
            d.execute(QStringLiteral("INSERT INTO INFORMES (NumeroFactura, FechaFactura, Nombre, CIF, Concepto, Importe, IVA, Total) "
                                     "VALUES (?,?,?,?,?,?,?,?)"),
                      {invoice, QDate(2024, 1, 31), QStringLiteral("EMPRESA %1 SL").arg(invoice), QStringLiteral("B12345678"),
                       line == 1 ? memo.repeated(invoice == 103 ? 40 : 2).trimmed() : QStringLiteral("Suplidos"),
                       db::Money(100 * (line + 1)), db::Money(126), db::Money(1326)});
    // The writing connection is closed before the report opens the same file through its own.
    d.close();
    report::Report r = report::Report::open(templateFile(QStringLiteral("invoice.rpt")));
    r.setDatabase(database);
    r.setParameter(QStringLiteral("Usuario"), QStringLiteral("DESPACHO PÉREZ"));
    const report::Document doc = r.run();
    const QStringList pages = pdf(doc);
    ASSERT_EQ(pages.size(), 4); // the third invoice's memo needs two pages
    for (int p = 0; p < 4; ++p) {
        const QStringList page = lines(pages[p]);
        EXPECT_EQ(page.first(), QStringLiteral("DESPACHO PÉREZ"));
        EXPECT_EQ(page.last(), QString::number(p + 1));
    }
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("FACTURA")));
        EXPECT_TRUE(lines(pages[p]).contains(QStringLiteral("Número: %1 EMPRESA %2 SL").arg(101 + p, 6, 10, QLatin1Char('0')).arg(101 + p)));
        // A page must not mention another invoice. This searches for bare numbers, so the other
        // texts have to stay clear of 101, 102 and 103; the model numbers 303, 111 and 115 in the
        // memo do.
        for (int other = 101; other <= 103; ++other)
            if (other != 101 + p)
                EXPECT_FALSE(pages[p].contains(QString::number(other))) << p;
    }
    // The totals follow the memo, on the page where it ends.
    EXPECT_FALSE(pages[2].contains(QStringLiteral("TOTAL FACTURA")));
    EXPECT_TRUE(lines(pages[3]).contains(QStringLiteral("TOTAL FACTURA 1.326,00")));
    EXPECT_TRUE(lines(pages[0]).contains(QStringLiteral("Base imponible 600,00")));
    // No word of the memo is lost across the break.
    const QString memoWords = memo.repeated(40).simplified();
    QString printed = (pages[2] + pages[3]).simplified();
    // Everything up to the end of the first line's amount is cut. The marker "Suplidos 100,00 " is
    // 16 characters long with its final space, which is the offset added.
    printed = printed.mid(printed.indexOf(QStringLiteral("Suplidos 100,00 ")) + 16);
    printed = printed.left(printed.indexOf(QStringLiteral(" Suplidos 300,00")));
    // What is left between the two neighbouring lines still holds text that is not memo: the
    // amount of the memo's own line, and the number at the foot of page 3 followed by the heading
    // of page 4.
    printed.remove(QStringLiteral(" 200,00"));
    printed.remove(QStringLiteral(" 3 DESPACHO PÉREZ"));
    EXPECT_EQ(printed, memoWords);

    // On the first invoice the separator under the memo line moved down with it.
    double memoBottom = 0, separator = 0;
    // The scan relies on items being stored in print order. Grey lines met before the memo are
    // skipped because memoBottom is still zero, and only the first grey line below the memo's
    // lowest baseline so far is kept.
    for (const report::Item &item : doc.pages[0].items) {
        if (auto t = std::get_if<report::TextItem>(&item); t && t->text.contains(QStringLiteral("libros")))
            memoBottom = std::max(memoBottom, t->baseline);
        if (auto l = std::get_if<report::LineItem>(&item); l && l->color == QColor(0x80, 0x80, 0x80)
            && l->line.y1() > memoBottom && memoBottom > 0 && separator == 0)
            separator = l->line.y1();
    }
    EXPECT_GT(memoBottom, 0);
    EXPECT_GT(separator, memoBottom);
}

TEST_F(ReportTest, OnlyOneReadOnlySelectIsAcceptedAndNothingChanges)
{
    // Taken before the refused statements and compared after them, so a statement that was
    // reported as refused but still changed the database would be noticed.
    const QByteArray before = digest(database);
    // The list mixes two statements in one text, plain writes, writes that start with WITH or take
    // their rows from a SELECT, commands that are not queries, a table that does not exist and a
    // blank text. Looking only at the first word would not be enough to refuse them.
    const char *refused[] = {
        "SELECT * FROM CLIENTES; DELETE FROM CLIENTES",
        "SELECT * FROM CLIENTES; SELECT * FROM HONORARIOS",
        "UPDATE CLIENTES SET Nombre = 'X'",
        "DELETE FROM HONORARIOS",
        "DROP TABLE CLIENTES",
        "WITH x AS (SELECT 1) DELETE FROM CLIENTES",
        "INSERT INTO CLIENTES (IdCliente) SELECT 99",
        "PRAGMA table_info(CLIENTES)",
        "ATTACH DATABASE 'otra.db' AS otra",
        "SELECT * FROM NOEXISTE",
        "   ",
    };
    for (const char *sql : refused) {
        // A new report is made for each statement, so a refused query cannot affect the next one.
        report::Report r = grouped();
        r.setQuery(QString::fromUtf8(sql));
        if (QString::fromUtf8(sql).trimmed().isEmpty()) {
            EXPECT_EQ(r.query(), r.content().query); // blank restores the template's own
            continue;
        }
        try {
            r.run();
            ADD_FAILURE() << sql << " was run";
        } catch (const report::Error &e) {
            EXPECT_EQ(e.kind(), report::Error::Query) << sql;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("La consulta del informe"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(digest(database), before);
    db::Database d = db::Database::open(database, db::OpenMode::ReadOnly);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM CLIENTES")).toInteger(), 40);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("otra.db"))));

    // Comments, a final semicolon and a WITH are fine.
    report::Report ok = grouped();
    // The line break after the first comment is needed, because an SQL comment opened with two
    // hyphens runs to the end of its line and would swallow the query. Clients 1 and 2 have two
    // and three fees, which gives the five rows expected.
    ok.setQuery(QStringLiteral("-- honorarios\nWITH h AS (SELECT * FROM HONORARIOS WHERE IdCliente < 3) "
                               "SELECT h.IdCliente, C.Nombre, h.Concepto, h.Fecha, h.Importe FROM h "
                               "JOIN CLIENTES C ON C.IdCliente = h.IdCliente; /* fin */ "));
    EXPECT_EQ(ok.run().table.rows.size(), 5u);
}

// A template over CLIENTES written here, for binding, kinds, formats and suppression.
QByteArray clientList(const QString &detail, const QString &query = QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente <= 4 ORDER BY IdCliente"))
{
    // The detail is inserted as markup, while the query is escaped because operators such as <=
    // would break the XML. The parameter DetalleInforme has no text of its own and Usuario starts
    // as "x", which later tests depend on.
    return QStringLiteral("<?xml version=\"1.0\"?><report version=\"1\"><page/>"
                          "<parameters><parameter name=\"DetalleInforme\"/><parameter name=\"Usuario\">x</parameter></parameters>"
                          "<query>%1</query><detail height=\"5\">%2</detail></report>")
        .arg(query.toHtmlEscaped(), detail)
        .toUtf8();
}

QString el(const QString &attrs)
{
    // Only the attributes vary. The box is 100 mm wide so that the short values tested are not
    // cut.
    return QStringLiteral("<field %1 x=\"0\" y=\"0\" width=\"100\" height=\"4\"/>").arg(attrs);
}

QStringList detailTexts(const report::Document &doc)
{
    // Pages are joined in order, so the expected lists do not depend on where a page ends.
    QStringList out;
    for (const report::Page &p : doc.pages)
        out << texts(p);
    return out;
}

TEST_F(ReportTest, FieldsBindByNameAndPrintByTheirKind)
{
    // With an empty format the kind of the column decides: amounts get two decimals, dates the
    // Spanish order, yes/no columns a word, and text keeps its leading zeros. Names match whatever
    // their case and may carry the table's name. In "X;" the part for zero is empty, so only
    // client 3 leaves a text.
    const struct {
        const char *field;
        const char *format;
        QStringList expected; // clients 1 to 4
    } cases[] = {
        {"clientes.NOMBRE", "", {"CLIENTE 01 S.L.", "CLIENTE 02 S.L.", "CLIENTE 03 S.L.", "CLIENTE 04 S.L."}},
        {"DIRECCIÓN", "", {"C/ Mayor 1", "C/ Mayor 2", "C/ Mayor 3", "C/ Mayor 4"}},
        {"Saldo", "", {"1.234,50", "2.469,00", "3.703,50", "4.938,00"}},
        {"Saldo", "#,##0.00 €", {"1.234,50 €", "2.469,00 €", "3.703,50 €", "4.938,00 €"}},
        {"Alta", "", {"01/02/2020", "01/03/2020", "01/04/2020", "01/05/2020"}},
        {"Alta", "yyyymmdd", {"20200201", "20200301", "20200401", "20200501"}},
        {"chkFacturaPorEmail", "", {"No", "No", "Sí", "No"}},
        {"chkFacturaPorEmail", "X;", {"X"}},
        {"Nota", "", {"0012", "0012", "0012", "0012"}},
        {"IdCliente", "000000", {"000001", "000002", "000003", "000004"}},
        {"Doble", "#,##0.00", {"2.469,00", "4.938,00", "7.407,00", "9.876,00"}},
    };
    for (const auto &c : cases) {
        // The format attribute is left out altogether when the case has none, so those cases test
        // the default and not an empty format.
        const QString attrs = QStringLiteral("name=\"%1\"").arg(QString::fromUtf8(c.field))
            + (*c.format ? QStringLiteral(" format=\"%1\"").arg(QString::fromUtf8(c.format)) : QString());
        report::Report r = report::Report::fromXml(
            clientList(el(attrs), QStringLiteral("SELECT *, Saldo * 2 AS Doble FROM CLIENTES WHERE IdCliente <= 4 ORDER BY IdCliente")));
        r.setDatabase(database);
        EXPECT_EQ(detailTexts(r.run()), c.expected) << c.field << " " << c.format;
    }
    // The template itself is valid, since its columns are known only once the query runs. The
    // missing field is therefore reported by run, as a data error that names it.
    report::Report missing = report::Report::fromXml(clientList(el(QStringLiteral("name=\"Telefono\""))));
    missing.setDatabase(database);
    try {
        missing.run();
        ADD_FAILURE();
    } catch (const report::Error &e) {
        EXPECT_EQ(e.kind(), report::Error::Data);
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Telefono\"")));
    }
}

TEST_F(ReportTest, SinglePrecisionColumnsPrintTheirSevenDigits)
{
    {
        // The inner block ends the writing connection before the report opens the database.
        db::Database d = db::Database::open(database);
        d.execute(QStringLiteral("CREATE TABLE TIPOS (IdCliente LONG, Tipo SINGLE)"));
        // The float 2.3f widened to double is about 2.2999999523, the value that is stored.
        // Printed with all the digits of a double it would show that tail; limited to the digits a
        // SINGLE can hold, it is 2,3 again.
        d.execute(QStringLiteral("INSERT INTO TIPOS VALUES (1, ?)"), {double(2.3f)});
        d.execute(QStringLiteral("INSERT INTO TIPOS VALUES (2, ?)"), {double(16.67f)});
    }
    report::Report r = report::Report::fromXml(
        clientList(el(QStringLiteral("name=\"Tipo\"")), QStringLiteral("SELECT * FROM TIPOS ORDER BY IdCliente")));
    r.setDatabase(database);
    EXPECT_EQ(detailTexts(r.run()), (QStringList{QStringLiteral("2,3"), QStringLiteral("16,67")}));
}

TEST_F(ReportTest, ParametersPrintAsGivenAndMatchTheirNameExactly)
{
    report::Report r = report::Report::fromXml(clientList(
        QStringLiteral("<param name=\"Usuario\" x=\"0\" y=\"0\" width=\"150\" height=\"4\"/>"),
        QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente = 1")));
    r.setDatabase(database);
    // The names come back in the order in which the template declares them.
    EXPECT_EQ(r.parameterNames(), (QStringList{QStringLiteral("DetalleInforme"), QStringLiteral("Usuario")}));
    EXPECT_EQ(detailTexts(r.run()), QStringList{QStringLiteral("x")}); // the template's own text
    // A name in another case or with decoration around it is refused through the return value,
    // without an exception, so callers must look at the result to know whether the parameter
    // exists. Field names, by contrast, ignore case.
    EXPECT_FALSE(r.setParameter(QStringLiteral("usuario"), QStringLiteral("no")));
    EXPECT_FALSE(r.setParameter(QStringLiteral("{@Usuario}"), QStringLiteral("no")));
    // The value holds XML markup, SQL quotes, and braces around the names of a real parameter and
    // a real column. It must be printed as plain text, with nothing in it expanded or escaped.
    const QString value = QStringLiteral("D'Angelo & \"Hijos\" <S.L.> '' {@DetalleInforme} {Nombre}");
    EXPECT_TRUE(r.setParameter(QStringLiteral("Usuario"), value));
    EXPECT_EQ(detailTexts(r.run()), QStringList{value});
}

TEST_F(ReportTest, TextsCutByTheirBoxesAreListedOnceAndAGrowingSubtitleWidensThePageHeader)
{
    // In the detail the first text is too wide for its box, the second too high for its box, and
    // the third fits. The subtitle may grow, and the caption placed below it at 5 mm has to move
    // down by what the subtitle gains.
    report::Report r = report::Report::fromXml(QStringLiteral(R"(<?xml version="1.0"?>
<report version="1" font="Arial" fontSize="9"><page/>
  <parameters><parameter name="DetalleInforme"/></parameters>
  <query>SELECT * FROM CLIENTES WHERE IdCliente &lt;= 4 ORDER BY IdCliente</query>
  <pageHeader height="10">
    <param name="DetalleInforme" x="0" y="0" width="40" height="4.5" grow="true"/>
    <text value="Código" x="0" y="5" width="20" height="4.5"/>
  </pageHeader>
  <detail height="5">
    <text value="Retención" x="0" y="0" width="10" height="5"/>
    <text value="IVA" x="12" y="0" width="10" height="3"/>
    <text value="Total" x="24" y="0" width="10" height="5"/>
  </detail>
</report>)").toUtf8());
    r.setDatabase(database);
    r.setParameter(QStringLiteral("DetalleInforme"),
                   QStringLiteral("Detalle de obligaciones para los devengos del tipo M B T C S A 1 2 3 4 5 6 7 8 9 10 11 12"));
    const report::Document d = r.run();
    // The word wider than its box and the line higher than its box, once each over four rows;
    // the subtitle grows instead of being cut.
    ASSERT_EQ(d.clipped.size(), 2u);
    EXPECT_EQ(d.clipped[0].element, QStringLiteral("text"));
    EXPECT_EQ(d.clipped[0].text, QStringLiteral("Retención"));
    EXPECT_EQ(d.clipped[0].width, 10);
    EXPECT_GT(d.clipped[0].neededWidth, 10);
    EXPECT_EQ(d.clipped[1].text, QStringLiteral("IVA"));
    EXPECT_GT(d.clipped[1].neededHeight, 3);
    // Every line of the subtitle is printed, the caption under it comes down with it and the
    // rows start below the header so grown.
    const QStringList pagina = texts(d.pages.at(0));
    EXPECT_TRUE(pagina.join(QLatin1Char(' ')).contains(QStringLiteral("9 10 11 12")));
    // The start values suit the searches that follow: primeraFila begins far beyond any page
    // because the smallest baseline is wanted, the first row being the highest on the page.
    double codigo = 0, primeraFila = 1e9;
    for (const report::Item &i : d.pages.at(0).items)
        if (const auto *t = std::get_if<report::TextItem>(&i)) {
            if (t->text == QStringLiteral("Código"))
                codigo = t->baseline;
            if (t->text == QLatin1String("Total"))
                primeraFila = std::min(primeraFila, t->baseline);
        }
    // Without growth the caption's box would end at 10 of margin + 5 + 4.5 = 19.5 mm, and its
    // baseline would lie above that. A baseline beyond 19.5 shows that it was pushed down.
    EXPECT_GT(codigo, 10 + 5 + 4.5);
    EXPECT_GT(primeraFila, codigo);
}

TEST_F(ReportTest, ConditionsSuppressElementsAndBands)
{
    // A condition says when to hide, not when to print. The first one belongs to the band and
    // drops the whole row; the others sit inside one element and hide only that. For client 3 the
    // balance of 3.703,50 is less than 12345.00, so "grande" is hidden. The value " MADRID " shows
    // that text is compared without regard to case or outer spaces.
    const QString detail =
        QStringLiteral("<suppressIf field=\"Cese\" op=\"notEmpty\"/>"
                       "<field name=\"IdCliente\" x=\"0\" y=\"0\" width=\"19\" height=\"4\"/>"
                       "<text value=\"email\" x=\"20\" y=\"0\" width=\"19\" height=\"4\"><suppressIf field=\"chkFacturaPorEmail\" op=\"eq\" value=\"0\"/></text>"
                       "<text value=\"grande\" x=\"40\" y=\"0\" width=\"19\" height=\"4\"><suppressIf field=\"Saldo\" op=\"lt\" value=\"12345.00\"/></text>"
                       "<text value=\"madrid\" x=\"60\" y=\"0\" width=\"19\" height=\"4\"><suppressIf field=\"Población\" op=\"ne\" value=\" MADRID \"/></text>"
                       "<text value=\"alta2020\" x=\"80\" y=\"0\" width=\"19\" height=\"4\"><suppressIf field=\"Alta\" op=\"ge\" value=\"2020-06-01\"/></text>"
                       "<param name=\"DetalleInforme\" x=\"100\" y=\"0\" width=\"19\" height=\"4\"><suppressIf parameter=\"DetalleInforme\" op=\"empty\"/></param>");
    report::Report r = report::Report::fromXml(clientList(detail, QStringLiteral("SELECT * FROM CLIENTES WHERE IdCliente IN (3, 9, 10, 11) ORDER BY IdCliente")));
    r.setDatabase(database);
    const report::Document doc = r.run();
    // Client 10 has ceased; 3 and 9 are billed by e-mail; 10 and 11 have balances over 12.345;
    // clients registered in months before June 2020: 3 (April).
    EXPECT_EQ(detailTexts(doc), (QStringList{"3", "email", "madrid", "alta2020", "9", "email", "madrid", "11", "grande", "madrid"}));
    // A row whose detail band is suppressed is also left out of the table, so four rows of data
    // give three.
    EXPECT_EQ(doc.table.rows.size(), 3u);
    // The parameter was empty in the first run, which hid its element. Once it has a text the
    // element appears on the three rows that are printed, and the same report can be run again.
    r.setParameter(QStringLiteral("DetalleInforme"), QStringLiteral("detalle"));
    EXPECT_EQ(detailTexts(r.run()).count(QStringLiteral("detalle")), 3);

    // The condition compares an amount with a word. The template loads, since nothing there tells
    // what kind Saldo is, and the error is expected only when the report runs.
    report::Report wrong = report::Report::fromXml(clientList(
        QStringLiteral("<suppressIf field=\"Saldo\" op=\"gt\" value=\"mucho\"/>")));
    wrong.setDatabase(database);
    EXPECT_THROW(wrong.run(), report::Error);
}

TEST_F(ReportTest, AreasAreListedInOrderAndTheirOptionsChangeTheReport)
{
    report::Report r = grouped();
    // The loop and the fixed positions used below need exactly these seven areas, so the test
    // stops here if the count differs.
    ASSERT_EQ(r.areaCount(), 7);
    const report::Area::Kind kinds[] = {report::Area::ReportHeader, report::Area::PageHeader, report::Area::GroupHeader,
                                        report::Area::Detail, report::Area::GroupFooter, report::Area::ReportFooter,
                                        report::Area::PageFooter};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(r.area(i).kind, kinds[i]) << i;
    // Groups are numbered from 1, as in "group1" in a template.
    EXPECT_EQ(r.area(2).group, 1);
    // The area is changed in a local variable and takes effect only when it is handed back with
    // setArea under the same position.
    report::Area detail = r.area(3);
    detail.suppressed = true;
    r.setArea(3, detail);
    EXPECT_TRUE(r.area(3).suppressed);
    const QStringList pages = pdf(r.run());
    // Hiding the detail removes the fee lines but not the rows behind them, so the client totals
    // are still printed.
    EXPECT_FALSE(pages.join(QString()).contains(QStringLiteral("Iguala")));
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("Total cliente:")));
}

TEST_F(ReportTest, ReportHeaderOpensTheFirstPageAboveThePageHeader)
{
    // With margins of 10 mm, an upright A5 sheet keeps 210 - 20 - 8 - 6 = 176 mm for rows, which
    // is 29 rows of 6 mm. The 40 clients therefore fill two pages after the cover, three in total.
    report::Report r = report::Report::fromXml(QStringLiteral(R"(<?xml version="1.0"?>
<report version="1"><page size="A5"/>
  <query>SELECT * FROM CLIENTES ORDER BY IdCliente</query>
  <reportHeader height="20" newPageAfter="true"><text value="PORTADA" x="0" y="0" width="50" height="5"/></reportHeader>
  <pageHeader height="8"><text value="CABECERA" x="0" y="0" width="50" height="5"/>
    <field name="Nombre" x="60" y="0" width="60" height="5"/></pageHeader>
  <detail height="6"><field name="IdCliente" x="0" y="0" width="20" height="5"/></detail>
  <reportFooter height="6"><text value="FIN" x="0" y="0" width="20" height="5"/></reportFooter>
  <pageFooter height="6"><special kind="pageNofM" x="0" y="0" width="60" height="5"/>
    <field name="Nombre" x="60" y="0" width="60" height="5"/></pageFooter>
</report>)").toUtf8());
    r.setDatabase(database);
    const QStringList pages = pdf(r.run());
    ASSERT_EQ(pages.size(), 3);
    // The cover page shows the first client it leads to in its header and footer.
    EXPECT_EQ(lines(pages[0]), (QStringList{"PORTADA", "CABECERA CLIENTE 01 S.L.", "Página 1 de 3 CLIENTE 01 S.L."}));
    const QStringList second = lines(pages[1]);
    // The cover used up no data: the next page begins again with client 1 in its header and in its
    // first row.
    EXPECT_EQ(second.first(), QStringLiteral("CABECERA CLIENTE 01 S.L."));
    EXPECT_EQ(second[1], QStringLiteral("1"));
    EXPECT_TRUE(second.last().startsWith(QStringLiteral("Página 2 de 3 CLIENTE ")));
    EXPECT_EQ(lines(pages[2]).mid(lines(pages[2]).size() - 2, 1), QStringList{QStringLiteral("FIN")});
}

TEST_F(ReportTest, WorkbookHasOneRowPerDetailLineWithTypedCells)
{
    report::Report r = grouped();
    r.setQuery(QStringLiteral("SELECT H.IdCliente, C.Nombre, H.Concepto, H.Fecha, H.Importe "
                              "FROM HONORARIOS H JOIN CLIENTES C ON C.IdCliente = H.IdCliente WHERE H.IdCliente <= 2 ORDER BY H.IdHonorario"));
    report::writeWorkbook(r.run(), dir.file(QStringLiteral("lista.xlsx")));
    // The sheet read back with its shared strings resolved: one line per row, cells by tab.
    const char *script = R"(
import sys, zipfile, re
z = zipfile.ZipFile(sys.argv[1])
strings = re.findall(r'<t[^>]*>([^<]*)</t>', z.read('xl/sharedStrings.xml').decode())
sheet = z.read('xl/worksheets/sheet1.xml').decode()
for row in re.findall(r'<row[^>]*>(.*?)</row>', sheet):
    cells = []
    for attrs, value in re.findall(r'<c ([^>]*)>(?:<v>([^<]*)</v>)?</c>', row):
        cells.append(strings[int(value)] if 't="s"' in attrs else value)
    print('\t'.join(cells))
)";
    const Result out = run(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), dir.file(QStringLiteral("lista.xlsx"))});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    const QStringList rows = out.out.trimmed().split(QLatin1Char('\n'));
    // One row of headings, two fees of client 1 and three of client 2.
    ASSERT_EQ(rows.size(), 1 + 2 + 3);
    // Fecha comes before Concepto although the query selects them the other way round, so the
    // columns follow the report's layout and not the SELECT.
    EXPECT_EQ(rows[0], QStringLiteral("IdCliente\tNombre\tFecha\tConcepto\tImporte"));
    // 2024-01-02 is day 45293 of the workbook's calendar.
    EXPECT_EQ(rows[1], QStringLiteral("1\tCLIENTE 01 S.L.\t45293\tIguala 1\t100.5"));
    EXPECT_EQ(rows[5], QStringLiteral("2\tCLIENTE 02 S.L.\t45354\tIguala 3\t201"));
}

TEST_F(ReportTest, FilesAreReadOnlyWhenRegularAndWithinTheirLimits)
{
    // Opening a FIFO for reading blocks until something opens it for writing, so code that opens a
    // file before checking its type would wait forever here.
    const QString fifo = dir.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Resizing gives the file its length without writing any contents, so files just over a limit
    // are cheap to make.
    auto sparse = [&](const QString &name, qint64 size) {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        return f.fileName();
    };
    // The table of cases builds every template before the first case runs, so each needs a file of
    // its own; with a shared name only the last one written would remain.
    int templates = 0;
    auto withPicture = [&](const QString &file) {
        return dir.write(QStringLiteral("membrete%1.rpt").arg(++templates),
                         QStringLiteral("<?xml version=\"1.0\"?><report version=\"1\"><page/><pageHeader height=\"20\">"
                                        "<picture file=\"%1\" x=\"0\" y=\"0\" width=\"40\" height=\"20\"/>"
                                        "</pageHeader></report>")
                             .arg(file)
                             .toUtf8());
    };
    // Returns an action that holds its own copy of the path. Nothing is opened until the case
    // runs, so the error arises inside the timed task and not while the table is built.
    auto open = [](const QString &file) { return [file] { report::Report::open(file); }; };
    const QString badPicture = QStringLiteral("La plantilla de informe no es válida (línea 1): la imagen \"%1\" %2");

    QByteArray attributes = "<?xml version=\"1.0\"?>\n<report version=\"1\"><page";
    // The names are all different, because a repeated attribute would make the XML ill formed and
    // the test would then meet another error.
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    attributes += "/></report>";
    QByteArray attributeList = "<?xml version=\"1.0\"?>\n<!DOCTYPE report [\n<!ATTLIST page";
    for (int i = 0; i < 100000; ++i)
        attributeList += " a" + QByteArray::number(i) + " CDATA \"1\"";
    attributeList += ">\n]>\n<report version=\"1\"><page/></report>";

    const QString bigTemplate = sparse(QStringLiteral("grande.rpt"), report::kMaxReportFileBytes + 1);
    const QString bigPicture = sparse(QStringLiteral("grande.png"), report::kMaxPictureFileBytes + 1);
    const QString fifoDatabase = dir.file(QStringLiteral("fifo.mdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoDatabase).constData(), 0600), 0);

    // A saved report that would be too large to open again.
    report::Document huge;
    // This document is put together by hand, with an empty template and one text column, because
    // only its size matters.
    huge.source = std::make_shared<report::Template>();
    auto rows = std::make_shared<report::DataSet>();
    rows->columns.push_back({QStringLiteral("Nota"), {}, report::ValueKind::Text});
    const report::Value mebibyte = report::Value::text(QString(1 << 20, QLatin1Char('x')));
    // The bound is inclusive, which is what takes the text over the limit: 32 whole mebibytes give
    // i from 0 to 32, and so 33 rows of one mebibyte each.
    for (qint64 i = 0; i <= report::kMaxReportFileBytes >> 20; ++i)
        rows->rows.push_back({mebibyte});
    huge.data = rows;
    const QString hugeSaved = dir.file(QStringLiteral("enorme.rpt"));

    // An amount that no amount can hold.
    const QString overflowing = dir.file(QStringLiteral("importes.mdb"));
    {
        // The value goes in as an SQL literal, so it never passes through the money type on its
        // way to the file. The range is exceeded only when the report reads it.
        db::Database d = db::Database::create(overflowing);
        d.executeScript(QStringLiteral("CREATE TABLE T (Importe CURRENCY); INSERT INTO T VALUES (1e300);"));
    }

    // The message is given whole, so a case fails when the right kind of error arises for the
    // wrong reason.
    const struct {
        const char *what;
        std::function<void()> action;
        report::Error::Kind kind;
        QString message;
    } cases[] = {
        {"picture /dev/zero", open(withPicture(QStringLiteral("/dev/zero"))), report::Error::InvalidTemplate,
         badPicture.arg(QStringLiteral("/dev/zero"), QStringLiteral("no es un fichero normal"))},
        {"picture FIFO", open(withPicture(QStringLiteral("FIFO"))), report::Error::InvalidTemplate,
         badPicture.arg(QStringLiteral("FIFO"), QStringLiteral("no es un fichero normal"))},
        {"picture folder", open(withPicture(QStringLiteral("."))), report::Error::InvalidTemplate,
         badPicture.arg(QStringLiteral("."), QStringLiteral("no es un fichero normal"))},
        {"picture too large", open(withPicture(QStringLiteral("grande.png"))), report::Error::InvalidTemplate,
         badPicture.arg(QStringLiteral("grande.png"), QStringLiteral("ocupa más de 4 MB"))},
        {"template /dev/zero", open(QStringLiteral("/dev/zero")), report::Error::MissingTemplate,
         QStringLiteral("No se puede leer la plantilla de informe \"/dev/zero\": no es un fichero normal")},
        {"template FIFO", open(fifo), report::Error::MissingTemplate,
         QStringLiteral("No se puede leer la plantilla de informe \"%1\": no es un fichero normal").arg(fifo)},
        {"template too large", open(bigTemplate), report::Error::InvalidTemplate,
         QStringLiteral("La plantilla de informe \"%1\" no es válida: ocupa más de 32 MB").arg(bigTemplate)},
        {"template bytes too large",
         [] { report::Report::fromXml(QByteArray(report::kMaxReportFileBytes + 1, ' ')); },
         report::Error::InvalidTemplate, QStringLiteral("La plantilla de informe no es válida: ocupa más de 32 MB")},
        {"100 000 attributes", [&] { report::Report::fromXml(attributes); }, report::Error::InvalidTemplate,
         QStringLiteral("La plantilla de informe no es válida (línea 2): más de 64 atributos en <page>")},
        {"attribute list of a DTD", [&] { report::Report::fromXml(attributeList); }, report::Error::InvalidTemplate,
         QStringLiteral("La plantilla de informe no es válida (línea 2): las declaraciones de tipo de documento no se admiten")},
        {"attribute list of a DTD in UTF-16",
         [&] {
             // The bytes are UTF-16 in the machine's own order, with the mark in front that tells
             // the reader so. Looking for an ASCII "<!DOCTYPE" in the raw bytes would miss this
             // declaration, so the text has to be decoded before it is refused.
             const QString text = QChar(QChar::ByteOrderMark) + QString::fromUtf8(attributeList);
             report::Report::fromXml(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
         },
         report::Error::InvalidTemplate,
         QStringLiteral("La plantilla de informe no es válida (línea 2): las declaraciones de tipo de documento no se admiten")},
        {"database FIFO",
         [&] {
             report::Report r = grouped();
             r.setDatabase(fifoDatabase);
             r.run();
         },
         report::Error::Data,
         QStringLiteral("No se puede abrir la base de datos del informe \"%1\": No existe el fichero de base de datos %1 [14]")
             .arg(fifoDatabase)},
        {"amount out of range",
         [&] {
             report::Report r = report::Report::fromXml(
                 "<?xml version=\"1.0\"?><report version=\"1\"><page/><query>SELECT Importe FROM T</query></report>");
             r.setDatabase(overflowing);
             r.run();
         },
         report::Error::Data,
         QStringLiteral("El campo \"Importe\" tiene un valor que el informe no puede leer: Desbordamiento [6]")},
        {"saved report too large", [&] { report::writeSaved(huge, hugeSaved); }, report::Error::Output,
         QStringLiteral("No se puede escribir el fichero \"%1\": el informe guardado ocuparía más de 32 MB, "
                        "más de lo que se puede volver a abrir")
             .arg(hugeSaved)},
    };
    ASSERT_TRUE(QFile::exists(bigPicture));
    for (const auto &c : cases) {
        // The action runs in its own thread so that a hang can be reported instead of stopping the
        // whole run. It refers to the case by reference, which holds because get is called before
        // the loop moves on. A result of -1 means that nothing was thrown.
        auto done = std::async(std::launch::async, [&] {
            try {
                c.action();
            } catch (const report::Error &e) {
                return std::make_pair(int(e.kind()), e.message());
            }
            return std::make_pair(-1, QString());
        });
        // The wait has a limit but the thread cannot be cancelled, and get below waits for it
        // without one. After a timeout both FIFOs are therefore opened for reading and writing,
        // which does not block here, and closed again, so a stuck reader can finish first.
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << " hangs";
            // A reader blocked on a FIFO gets its end of file.
            for (const QString &f : {fifo, fifoDatabase})
                ::close(::open(QFile::encodeName(f).constData(), O_RDWR | O_NONBLOCK));
        }
        const auto [kind, message] = done.get();
        EXPECT_EQ(kind, int(c.kind)) << c.what;
        EXPECT_EQ(message.toStdString(), c.message.toStdString()) << c.what;
    }
    // The refused save must not leave a file behind.
    EXPECT_FALSE(QFile::exists(hugeSaved));
}

TEST_F(ReportTest, FailuresAreDistinctErrors)
{
    // Turns the outcome of a call into a number so that it can be compared in one line: the
    // error's kind, or -1 when nothing was thrown. Other exceptions pass through and fail the
    // test. It also requires every error to carry a message.
    auto kindOf = [](auto &&f) {
        try {
            f();
        } catch (const report::Error &e) {
            EXPECT_FALSE(e.message().isEmpty());
            return int(e.kind());
        }
        return -1;
    };
    EXPECT_EQ(kindOf([&] { report::Report::open(dir.file(QStringLiteral("9Fac0099.rpt"))); }), report::Error::MissingTemplate);
    // This template is never closed, so it is not well-formed XML, while the next one is well
    // formed but has a foreign root element. Both count as invalid, unlike a file that is not
    // there.
    dir.write(QStringLiteral("roto.rpt"), "<report version=\"1\"><page/>");
    EXPECT_EQ(kindOf([&] { report::Report::open(dir.file(QStringLiteral("roto.rpt"))); }), report::Error::InvalidTemplate);
    dir.write(QStringLiteral("otro.rpt"), "<factura/>");
    EXPECT_EQ(kindOf([&] { report::Report::open(dir.file(QStringLiteral("otro.rpt"))); }), report::Error::InvalidTemplate);
    EXPECT_EQ(kindOf([&] {
                  report::Report r = grouped();
                  r.setDatabase(dir.file(QStringLiteral("noexiste.mdb")));
                  r.run();
              }),
              report::Error::Data);
    EXPECT_EQ(kindOf([&] {
                  report::Report r = grouped();
                  // The length is given because the header contains zero bytes, and the first of
                  // them would otherwise end the text. It is 4 + 15 = 19 bytes.
                  r.setDatabase(dir.write(QStringLiteral("jet.mdb"), QByteArray("\0\1\0\0Standard Jet DB", 19)));
                  r.run();
              }),
              report::Error::Data);

    // The document is made once, outside the checks, so an error below can come only from writing
    // it.
    const report::Document doc = grouped().run();
    // The folders in this path do not exist, and the writers must report that as an output error
    // rather than create them.
    const QString nowhere = dir.file(QStringLiteral("no/hay/carpeta/informe.pdf"));
    for (report::Format f : {report::Format::Pdf, report::Format::Workbook, report::Format::Saved})
        EXPECT_EQ(kindOf([&] { report::writeFile(doc, f, nowhere); }), report::Error::Output);
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
