#pragma once
// Printing a laid-out report: on a printer as it is set up, on the default printer without
// a dialog, or through the print dialog. Failures throw Error (Print).
#include "platform/report/document.h"

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace report {

// Prints on `printer` as it is set up (pages, copies); throws Error (Print) on failure.
void print(const Document &doc, QPrinter &printer);
// One copy on the default printer, without any dialog.
void printDirect(const Document &doc);
// The printer printDirect uses in place of the system's default one (the printer a window's
// dialog chose, a PDF printer in the tests); an empty function restores the default. Returns
// the factory it replaces.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
PrinterFactory setDirectPrinter(PrinterFactory factory);
// The printer that printing without a dialog uses: the one the factory above gives, else the
// system's default printer. Throws Error (Print) when there is none.
std::unique_ptr<QPrinter> defaultPrinter();
// Asks with the print dialog (platform/ui) and prints; false when the user cancels.
bool printWithDialog(const Document &doc, QWidget *parent = nullptr);

} // namespace report
