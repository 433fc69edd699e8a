#include "platform/report/windows/printing.h"

#include "platform/report/error.h"
#include "platform/report/render.h"
#include "platform/ui/dialogs.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

void print(const Document &doc, QPrinter &printer)
{
    auto failed = [&](const QString &why) {
        const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
        return Error(Error::Print, QStringLiteral("Error al imprimir en \"%1\": %2").arg(name, why));
    };
    printer.setFullPage(true);
    if (!printer.setPageLayout(pageLayout(doc.page)))
        printer.setPageOrientation(doc.page.width > doc.page.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw failed(QStringLiteral("la impresora no responde"));
    const double s = printer.resolution() / 25.4;
    bool first = true;
    for (int c = 0; c < copies; ++c) {
        for (int i = from; i <= to; ++i) {
            if (!first && !printer.newPage()) {
                painter.end();
                throw failed(QStringLiteral("no se puede pasar de página"));
            }
            first = false;
            paintPage(painter, doc, i - 1, s);
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw failed(QStringLiteral("la impresión no ha terminado"));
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
    if (directPrinter())
        return directPrinter()();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw Error(Error::Print, QStringLiteral("No hay ninguna impresora predeterminada"));
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void printDirect(const Document &doc)
{
    std::unique_ptr<QPrinter> printer = defaultPrinter();
    printer->setCopyCount(1);
    print(doc, *printer);
}

bool printWithDialog(const Document &doc, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(doc.page));
    printer.setFromTo(1, std::max(1, doc.pageCount()));
    if (!ui::dialogs().printSetup(printer, parent))
        return false;
    print(doc, printer);
    return true;
}

} // namespace report
