// Renders a 2 000-row list grouped by client to PDF through the report engine (data read,
// pages laid out, PDF written) and through a bare QPdfWriter loop that draws the same texts
// at the same places; prints pages per second and the ratio of the two times.
// Target: the engine costs at most 3 times the bare loop.
#include "platform/db/database.h"
#include "platform/report/fonts.h"
#include "platform/report/report.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int Rows = 2000;

const char *templateXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" name="Honorarios" font="Arial" fontSize="9">
  <page size="A4" marginLeft="15" marginTop="12" marginRight="15" marginBottom="12"/>
  <parameters><parameter name="Usuario">DESPACHO</parameter><parameter name="TituloInforme">Honorarios</parameter></parameters>
  <query>SELECT H.IdCliente, C.Nombre, H.Concepto, H.Fecha, H.Importe FROM HONORARIOS H
JOIN CLIENTES C ON C.IdCliente = H.IdCliente ORDER BY H.IdCliente, H.Fecha</query>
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
</report>)";

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString makeDatabase(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    db::Database d = db::Database::create(path);
    d.executeScript(QStringLiteral(
        "CREATE TABLE CLIENTES (IdCliente LONG, Nombre TEXT(50) COLLATE NOCASE);"
        "CREATE TABLE HONORARIOS (IdHonorario INTEGER PRIMARY KEY AUTOINCREMENT, IdCliente LONG, "
        "Concepto TEXT(60) COLLATE NOCASE, Fecha DATE, Importe CURRENCY);"));
    db::Transaction t(d);
    for (int c = 1; c <= 100; ++c)
        d.execute(QStringLiteral("INSERT INTO CLIENTES VALUES (?, ?)"), {c, QStringLiteral("CLIENTE %1, S.L.").arg(c)});
    for (int i = 0; i < Rows; ++i)
        d.execute(QStringLiteral("INSERT INTO HONORARIOS (IdCliente, Concepto, Fecha, Importe) VALUES (?,?,?,?)"),
                  {i % 100 + 1, QStringLiteral("Iguala mensual de asesoría fiscal %1").arg(i),
                   QDate(2024, 1, 1).addDays(i % 366), db::Money::fromUnits(1234567 + i * 37)});
    t.commit();
    return path;
}

// The same texts at the same places, drawn one by one with no engine around them.
double bareLoop(const report::Document &doc)
{
    const auto start = std::chrono::steady_clock::now();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageLayout(report::pageLayout(doc.page));
    QPainter painter(&writer);
    const double s = writer.resolution() / 25.4;
    QFont regular(QStringLiteral("Liberation Sans"));
    regular.setPointSizeF(9);
    QFont bold = regular;
    bold.setBold(true);
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const report::Item &item : doc.pages[size_t(p)].items)
            if (auto t = std::get_if<report::TextItem>(&item)) {
                painter.setFont(t->font.bold ? bold : regular);
                painter.drawText(QPointF(t->x * s, t->baseline * s), t->text);
            }
    }
    painter.end();
    return seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString database = makeDatabase(dir);
    report::Fonts::get(); // font files loaded once, outside the timings

    double engine = 1e9, bare = 1e9;
    int pages = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        report::Report r = report::Report::fromXml(QByteArray(templateXml));
        r.setDatabase(database);
        const report::Document doc = r.run();
        const QByteArray pdf = report::pdfBytes(doc);
        engine = std::min(engine, seconds(start));
        pages = doc.pageCount();
        bare = std::min(bare, bareLoop(doc));
        if (pdf.isEmpty())
            return 1;
    }
    std::printf("report engine: %d rows, %d pages in %.3f s (%.1f pages/s)\n", Rows, pages, engine,
                pages / engine);
    std::printf("bare QPdfWriter loop, same texts: %.3f s\n", bare);
    std::printf("ratio engine / bare: %.2f (target: at most 3)\n", engine / bare);
    return 0;
}
