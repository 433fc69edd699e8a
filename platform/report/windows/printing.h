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

// One print job held open across several prints, each adding its pages after the earlier
// ones: prints to a printer that writes a file all land in that one file, in order, instead
// of each replacing the last.
//
//   PrintJob job(printerWritingAFile);
//   PrintJob *before = setDirectJob(&job);   // printDirect adds to it
//   ... the prints ...
//   setDirectJob(before);
//   job.finish();
class PrintJob {
public:
    explicit PrintJob(std::unique_ptr<QPrinter> printer);
    // Ends a job not finished; its failure is not heard of then.
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;
    // Adds the document's pages (its page setup is the job's when it is the first); throws
    // Error (Print) on failure.
    void add(const Document &doc);
    // Ends the job, which completes its file; throws Error (Print) when it cannot. A job to
    // which nothing was added writes nothing.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};
// While a job is set, printDirect adds to it instead of printing on a printer of its own;
// nullptr restores that. Returns the job it replaces.
PrintJob *setDirectJob(PrintJob *job);

} // namespace report
