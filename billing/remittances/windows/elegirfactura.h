#pragma once
// The invoice chooser of the remittance and journal-entry windows: the generic table editor,
// view-only, over the invoices of the working year with their date and client.
#include <QString>

class QWidget;

namespace billing {

// The statement the chooser lists: number (key), number (the text returned), date and the
// client's name, every series, by number.
QString SelectEleccionFactura();

// Shows the chooser modally; the number chosen, or "" when the user cancelled (or the
// editor is not available).
QString ElegirFactura(QWidget *padre);

} // namespace billing
