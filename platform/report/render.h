#pragma once
// Outputs of a laid-out report. Each writes its file whole or not at all, and fails with
// Error (Output) rather than leaving a partial result behind. Printing is in
// platform/report/windows/printing.h.
#include "platform/report/document.h"

#include <QPageLayout>
#include <QPointF>
#include <QString>

class QPainter;

namespace report {

// The page of the document as a page layout without margins (landscape when wider).
QPageLayout pageLayout(const PageSetup &page);

// Draws page `index` with its top left corner at `origin` (device pixels), at `pxPerMm`
// device pixels per millimetre.
void paintPage(QPainter &painter, const Document &doc, int index, double pxPerMm,
               QPointF origin = {});

// PDF file with the fonts embedded.
void writePdf(const Document &doc, const QString &path);
QByteArray pdfBytes(const Document &doc);

// Workbook: a heading row with the column names, then one row per detail line with the
// fields the template shows; amounts and dates as numbers and dates of the workbook.
void writeWorkbook(const Document &doc, const QString &path);

// Saved report: the template with its parameter values and the rows, which can be opened
// and shown again without the database. One above kMaxReportFileBytes is not written.
void writeSaved(const Document &doc, const QString &path);

enum class Format { Saved, Pdf, Workbook };
void writeFile(const Document &doc, Format format, const QString &path);

} // namespace report
