/*
 * Prepares the input of the report tests and reads back their output. makeDatabase fills a
 * database in a test's own temporary directory; ReportTest keeps its path, and grouped() opens a
 * sample template on it. The document laid out from that is checked directly with texts(), or
 * written by pdf() and read back as page texts by pdfPages(), which starts pdftotext through
 * run().
 */
#pragma once
// Fixtures of the report engine tests: a small billing database, the sample templates,
// and the PDF read back with pdftotext.
#include "platform/db/database.h"
#include "platform/report/report.h"
#include "tests/support/dbtables.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QProcess>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>

namespace rtest {

inline QString templateFile(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/tests/platform/report/templates/") + name;
}

inline QString schemaFile()
{
    return test::sourceDir() + QStringLiteral("/platform/report/report.xsd");
}

struct Result {
    int exitCode = -1;
    QString out, err;
};

inline Result run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    // End of input is signalled even when nothing was written; otherwise a program reading
    // standard input to its end would wait until the time limit.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The pages of a PDF file as `pdftotext -layout` reads them.
inline QStringList pdfPages(const QString &pdf)
{
    const Result r = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pages = r.out.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. Only that piece is dropped: a blank page in the middle keeps its place, and empty
    // output gives no pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Lines of a page with runs of blanks shrunk to one, without empty lines.
inline QStringList lines(const QString &page)
{
    QStringList out;
    for (QString line : page.split(QLatin1Char('\n'))) {
        line = line.simplified();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

// The texts a laid-out page shows, in drawing order.
inline QStringList texts(const report::Page &page)
{
    QStringList out;
    for (const report::Item &item : page.items)
        if (auto t = std::get_if<report::TextItem>(&item); t && !t->text.isEmpty())
            out << t->text;
    return out;
}

// A database of the shape the samples read: clients with accented column names, fees,
// and invoice rows.
inline QString makeDatabase(const test::TempProgramDir &dir, int clients = 40)
{
    const QString path = dir.file(QStringLiteral("Tarvelo.mdb"));
    db::Database d = db::Database::create(path);
    test::createTable(d, QStringLiteral("CLIENTES"),
        QStringLiteral("IdCliente LONG, Nombre TEXT(50), Dirección TEXT(50), "
                       "CódPostal TEXT(5), Población TEXT(40), Saldo CURRENCY, Alta DATE, "
                       "Cese DATE, chkFacturaPorEmail LOGICAL, Nota MEMO"));
    test::createTable(d, QStringLiteral("HONORARIOS"),
        QStringLiteral("IdHonorario COUNTER, IdCliente LONG, Concepto TEXT(60), Fecha DATE, "
                       "Importe CURRENCY"));
    test::createTable(d, QStringLiteral("INFORMES"),
        QStringLiteral("IdInforme COUNTER, NumeroFactura LONG, FechaFactura DATE, "
                       "Nombre TEXT(50), CIF TEXT(15), Concepto MEMO, Importe CURRENCY, "
                       "IVA CURRENCY, Total CURRENCY"));
    db::Transaction t(d);
    // Clients written out of order, so that grouping has to sort them.
    for (int k = 0; k < clients; ++k) {
        // The step of 7 reaches each id from 1 to clients once, unless clients is a multiple of 7.
        // With 40 the ids run 1, 8, 15, 22, 29, 36, 3; with 7 every row would get id 1.
        const int c = (k * 7) % clients + 1;
        // Client 7 becomes CLIENTE 07 S.L. with postal code 28007, which just fills its five
        // characters. Only ids divisible by 10 get a Cese date.
        d.execute(QStringLiteral("INSERT INTO CLIENTES VALUES (?,?,?,?,?,?,?,?,?,?)"),
                  {c, QStringLiteral("CLIENTE %1 S.L.").arg(c, 2, 10, QLatin1Char('0')),
                   QStringLiteral("C/ Mayor %1").arg(c), QStringLiteral("28%1").arg(c, 3, 10, QLatin1Char('0')),
                   QStringLiteral("Madrid"), db::Money::fromUnits(c * 12345000LL), QDate(2020, 1 + c % 12, 1),
                   c % 10 == 0 ? db::Value(QDate(2024, 6, 30)) : db::Value(), c % 3 == 0,
                   QStringLiteral("0012")});
        // One to four fees for each client: id 4 gets one, id 7 four. Months stay within 1 to 4
        // and days within 1 to 28, so every date exists.
        for (int i = 0; i <= c % 4; ++i)
            d.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, Concepto, Fecha, Importe) VALUES (?,?,?,?)"),
                      {c, QStringLiteral("Iguala %1").arg(i + 1), QDate(2024, 1 + i, 1 + c % 28),
                       db::Money::fromUnits(1000000LL * c + 2500 * i + 5000)});
    }
    t.commit();
    return path;
}

// A parameter value with quotes, an apostrophe, an ampersand, accents and a name in braces, which
// has to come back unchanged from a saved report.
inline const QString office = QStringLiteral("Asesoría \"O'Brien\" & Cía {@TituloInforme}");

class ReportTest : public test::ScriptedTest {
protected:
    test::TempProgramDir dir;
    // Has to stay below dir: members are initialised in the order of declaration, and makeDatabase
    // needs the directory.
    QString database = makeDatabase(dir);

    report::Report grouped()
    {
        report::Report r = report::Report::open(templateFile(QStringLiteral("grouped.rpt")));
        r.setDatabase(database);
        EXPECT_TRUE(r.setParameter(QStringLiteral("Usuario"), office));
        EXPECT_TRUE(r.setParameter(QStringLiteral("DetalleInforme"), QStringLiteral("Relación de honorarios por cliente")));
        return r;
    }

    QStringList pdf(const report::Document &doc, const QString &name = QStringLiteral("out.pdf"))
    {
        report::writePdf(doc, dir.file(name));
        return pdfPages(dir.file(name));
    }

    QByteArray digest(const QString &file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

} // namespace rtest
