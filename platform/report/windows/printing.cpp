/*
 * Paints documents on a QPrinter in three steps: begin() sets the page and opens the painter,
 * paintDocument() adds pages, and end() closes and checks the result. print() runs them for one
 * document, while PrintJob spreads them over add() and finish() so that several documents share
 * one painter. printDirect() adds to the job held in directJob() if one is set, and otherwise
 * prints on what defaultPrinter() gives. That job and the printer factory are process-wide, and
 * their setters hand back the previous value so that a caller can restore it.
 */
#include "platform/report/windows/printing.h"

#include "platform/report/error.h"
#include "platform/report/render.h"
#include "platform/ui/dialogs.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

Error printFailure(const QPrinter &printer, const QString &why)
{
    // A printer without a name is identified in the message by the file it writes.
    const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    return Error(Error::Print, QStringLiteral("Error al imprimir en \"%1\": %2").arg(name, why));
}

// Sets the printer up for the document's page and begins painting on it.
void begin(const Document &doc, QPrinter &printer, QPainter &painter)
{
    // Puts the origin at the corner of the paper instead of the printable area, so page positions
    // count from the paper's edge.
    printer.setFullPage(true);
    // If the printer refuses the layout, at least the orientation follows the document.
    if (!printer.setPageLayout(pageLayout(doc.page)))
        printer.setPageOrientation(doc.page.width > doc.page.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!painter.begin(&printer))
        throw printFailure(printer, QStringLiteral("la impresora no responde"));
}

// The document's pages in the printer's range, as many times as its copies, after the pages
// painted already (`first` while there are none).
void paintDocument(const Document &doc, QPrinter &printer, QPainter &painter, bool &first)
{
    int from = 1, to = doc.pageCount();
    // Pages count from 1 and both ends are included. A range of 2 to 9 on a document of 5 pages
    // prints 2 to 5, and one that starts past the end prints nothing.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    // A printer that makes copies itself gets the pages once. Otherwise the whole document is
    // repeated here, in the order 1, 2, 1, 2.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    // Dots per millimetre, the scale paintPage() gets: 600 dpi makes 23.6.
    const double s = printer.resolution() / 25.4;
    for (int c = 0; c < copies; ++c) {
        for (int i = from; i <= to; ++i) {
            // Opening the painter already provides the first sheet, so only later pages ask for a
            // new one. In a PrintJob `first` lasts across documents, which makes the second
            // document start on a fresh sheet.
            if (!first && !printer.newPage()) {
                painter.end();
                throw printFailure(printer, QStringLiteral("no se puede pasar de página"));
            }
            first = false;
            paintPage(painter, doc, i - 1, s);
        }
    }
}

void end(QPrinter &printer, QPainter &painter)
{
    // The painter is ended first, so that the printer's state is read after the output has been
    // closed.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw printFailure(printer, QStringLiteral("la impresión no ha terminado"));
}

// Returned by reference so that setDirectJob() can swap it. The job is not owned here: whoever
// sets it must take it out before destroying it.
PrintJob *&directJob()
{
    static PrintJob *job = nullptr;
    return job;
}

} // namespace

void print(const Document &doc, QPrinter &printer)
{
    QPainter painter;
    begin(doc, printer, painter);
    bool first = true;
    paintDocument(doc, printer, painter, first);
    end(printer, painter);
}

// The painter is declared after the printer and so is destroyed before it, while the device it
// paints on still exists.
struct PrintJob::State {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    bool started = false;
    bool first = true;
};

PrintJob::PrintJob(std::unique_ptr<QPrinter> printer) : state_(std::make_unique<State>())
{
    state_->printer = std::move(printer);
}

PrintJob::~PrintJob()
{
    if (state_->started)
        state_->painter.end();
}

void PrintJob::add(const Document &doc)
{
    State &s = *state_;
    // Begun at the first add(), because the page setup comes from that document. If begin()
    // throws, started stays false and finish() has nothing to end.
    if (!s.started) {
        begin(doc, *s.printer, s.painter);
        s.started = true;
    }
    paintDocument(doc, *s.printer, s.painter, s.first);
}

void PrintJob::finish()
{
    State &s = *state_;
    if (!s.started)
        return;
    // Cleared before end(), so that the destructor does not end the painter again if end() throws.
    s.started = false;
    end(*s.printer, s.painter);
}

PrintJob *setDirectJob(PrintJob *job)
{
    std::swap(directJob(), job);
    return job;
}

namespace {
PrinterFactory &directPrinter()
{
    static PrinterFactory factory;
    return factory;
}
} // namespace

PrinterFactory setDirectPrinter(PrinterFactory factory)
{
    std::swap(directPrinter(), factory);
    return factory;
}

std::unique_ptr<QPrinter> defaultPrinter()
{
    // A factory that is set goes before the system's printer and is called anew for each request.
    if (directPrinter())
        return directPrinter()();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw Error(Error::Print, QStringLiteral("No hay ninguna impresora predeterminada"));
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void printDirect(const Document &doc)
{
    if (PrintJob *job = directJob()) {
        job->add(doc);
        return;
    }
    std::unique_ptr<QPrinter> printer = defaultPrinter();
    printer->setCopyCount(1);
    print(doc, *printer);
}

bool printWithDialog(const Document &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(doc.page));
    // Offers the dialog the full range; the max keeps it at 1 to 1 for a document without pages.
    printer.setFromTo(1, std::max(1, doc.pageCount()));
    if (!ui::dialogs().printSetup(printer, parent))
        return false;
    print(doc, printer);
    return true;
}

} // namespace report
