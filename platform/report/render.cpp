/*
 * Turns a laid-out report into a file in one of three forms. The PDF is painted from the
 * document's pages, the workbook is filled from its table of typed values, and the saved report is
 * XML made from the template together with its data. writeFile picks the form, and each writer
 * builds its complete content before handing it to store, which replaces the target atomically.
 * Failures detected on the way are thrown as Error::Output, with a message in Spanish for the
 * user. paintPage knows nothing of PDF: it draws on whatever device the painter is open on, at the
 * scale it is given.
 */
#include "platform/report/render.h"

#include "platform/fs/paths.h"
#include "platform/report/error.h"
#include "platform/report/fonts.h"
#include "platform/report/reportxml.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>

#include <xlsxwriter.h>

namespace report {

namespace {

QString fileError(const QString &path, const QString &why)
{
    // Both arguments go in one arg() call, so a path that itself contains "%2" is not taken for a
    // placeholder.
    return QStringLiteral("No se puede escribir el fichero \"%1\": %2").arg(path, why);
}

// Last step of each writer. A failed write becomes an exception carrying the reason that
// writeFileAtomically left in why.
void store(const QString &path, const QByteArray &bytes)
{
    QString why;
    if (!fs::writeFileAtomically(path, bytes, &why))
        throw Error(Error::Output, fileError(path, why));
}

} // namespace

// QPageSize is given upright and the orientation carries the turn: a 297 x 210 page becomes 210 x
// 297 plus Landscape. Passing the wide size with Landscape would turn it twice. A square page
// counts as portrait. The margins stay at zero so that the painter's origin is the corner of the
// sheet.
QPageLayout pageLayout(const PageSetup &page)
{
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// s is device units per millimetre, and origin is already in device units, so it is added after
// scaling. index must be an existing page; at() throws std::out_of_range otherwise. Items are
// drawn in their stored order, later ones over earlier ones.
void paintPage(QPainter &painter, const Document &doc, int index, double s, QPointF origin)
{
    const Fonts &fonts = Fonts::get();
    const QPaintDevice &device = *painter.device();
    auto at = [&](double x, double y) { return origin + QPointF(x * s, y * s); };
    auto rect = [&](const QRectF &r) { return QRectF(at(r.left(), r.top()), r.size() * s); };
    std::optional<FontSpec> current;
    // The page's fonts made once each, and the pen of its texts set only when it changes: a
    // page holds hundreds of texts in a few fonts and colours.
    std::vector<std::pair<FontSpec, QFont>> made;
    std::optional<QColor> textPen;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Item &item : doc.pages.at(size_t(index)).items) {
        if (auto t = std::get_if<TextItem>(&item)) {
            if (t->text.isEmpty())
                continue;
            // current is empty until the first text, which therefore sets its font. Lines and
            // boxes change the pen but not the font, so it stays valid across them.
            if (!current || !(*current == t->font)) {
                auto f = std::find_if(made.begin(), made.end(), [&](const auto &m) { return m.first == t->font; });
                if (f == made.end())
                    f = made.insert(made.end(), {t->font, fonts.qfont(t->font, device, s)});
                painter.setFont(f->second);
                current = t->font;
            }
            // An empty textPen differs from any colour, so the first text, and the first one after
            // a line or box, sets the pen again.
            if (textPen != t->color) {
                painter.setPen(t->color);
                textPen = t->color;
            }
            // The point is the left end of the baseline, not the top left corner of the text.
            painter.drawText(at(t->x, t->baseline), t->text);
        } else if (auto l = std::get_if<LineItem>(&item)) {
            // The pen is about to be replaced, so the remembered text colour no longer holds.
            // Without this, a following text of the same colour would be drawn with the line's
            // pen.
            textPen.reset();
            painter.setPen(QPen(l->color, l->width * s, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QLineF(at(l->line.x1(), l->line.y1()), at(l->line.x2(), l->line.y2())));
        } else if (auto b = std::get_if<BoxItem>(&item)) {
            textPen.reset();
            // A width of zero needs NoPen, because Qt draws a zero-width pen as a one-pixel
            // outline. The mitre join keeps the corners square.
            painter.setPen(b->lineWidth > 0 ? QPen(b->color, b->lineWidth * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                            : QPen(Qt::NoPen));
            painter.setBrush(b->fill ? QBrush(*b->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(rect(b->rect));
            painter.setBrush(Qt::NoBrush);
        } else {
            const auto &p = std::get<PictureItem>(item);
            if (!p.image || p.image->isNull())
                continue;
            QRectF target = rect(p.rect);
            // The picture is fitted inside its box and centred: a 400 x 200 image in a 100 x 100
            // box becomes 100 x 50, moved down by 25.
            const QSizeF size = QSizeF(p.image->size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.topLeft() + QPointF((target.width() - size.width()) / 2,
                                                       (target.height() - size.height()) / 2),
                            size);
            painter.drawImage(target, *p.image);
        }
    }
    painter.restore();
}

QByteArray pdfBytes(const Document &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // Resolution and layout are set before the painter begins, since begin() opens the first
        // page with them. The inner block ends painter and writer before bytes is returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout(doc.page));
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("ZVK"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(Error::Output, QStringLiteral("No se puede generar el PDF"));
        // At 1200 dots per inch this is about 47.24 units per millimetre, so a 210 mm width spans
        // about 9921 units.
        const double s = writer.resolution() / 25.4;
        for (int i = 0; i < doc.pageCount(); ++i) {
            // begin() has already opened page one, so a new page is asked for only between pages.
            // A document without pages gives one blank sheet.
            if (i > 0)
                writer.newPage();
            paintPage(painter, doc, i, s);
        }
        painter.end();
    }
    return bytes;
}

void writePdf(const Document &doc, const QString &path)
{
    store(path, pdfBytes(doc));
}

void writeWorkbook(const Document &doc, const QString &path)
{
    // The library writes to a named file, so the workbook is built in a temporary folder and its
    // bytes are then stored at path. The folder is removed on leaving the function, also by an
    // exception.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(Error::Output, fileError(path, QStringLiteral("sin carpeta temporal")));
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("informe.xlsx")));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    // Kept in a variable so that the pointer in options stays valid during the call that creates
    // the workbook.
    const QByteArray tmp = QFile::encodeName(dir.path());
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        throw Error(Error::Output, fileError(path, QStringLiteral("no se puede crear el libro")));
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Informe");
    lxw_format *heading = workbook_add_format(wb);
    format_set_bold(heading);

    const Table &t = doc.table;
    std::vector<lxw_format *> numberFormats(t.columns.size(), nullptr), dateFormats(t.columns.size(), nullptr);
    // Formats belong to the workbook and are made once per column, on the first value that needs
    // one. The column's own pattern wins over the fallback; with neither, the number keeps the
    // general format.
    auto numberFormat = [&](size_t c, const QString &fallback) {
        if (!numberFormats[c]) {
            numberFormats[c] = workbook_add_format(wb);
            const QString pattern = t.columns[c].format.isEmpty() ? fallback : t.columns[c].format;
            if (!pattern.isEmpty())
                format_set_num_format(numberFormats[c], pattern.toUtf8().constData());
        }
        return numberFormats[c];
    };
    auto dateFormat = [&](size_t c, bool withTime) {
        if (!dateFormats[c]) {
            dateFormats[c] = workbook_add_format(wb);
            QString pattern = t.columns[c].format;
            if (pattern.isEmpty())
                pattern = withTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : QStringLiteral("dd/mm/yyyy");
            format_set_num_format(dateFormats[c], pattern.toUtf8().constData());
        }
        return dateFormats[c];
    };

    for (size_t c = 0; c < t.columns.size(); ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), t.columns[c].caption.toUtf8().constData(), heading);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // Row 0 holds the captions, so data row r goes to sheet row r + 1.
        const lxw_row_t row = lxw_row_t(r + 1);
        // c also indexes the format vectors, which are sized by the columns, so a row must not
        // have more cells than there are columns.
        for (size_t c = 0; c < t.rows[r].size(); ++c) {
            const Value &v = t.rows[r][c];
            const lxw_col_t col = lxw_col_t(c);
            switch (v.kind()) {
            case ValueKind::Null: break;
            case ValueKind::Text: worksheet_write_string(ws, row, col, v.toText().toUtf8().constData(), nullptr); break;
            case ValueKind::Integer: worksheet_write_number(ws, row, col, double(v.toInteger()), numberFormat(c, {})); break;
            case ValueKind::Real: worksheet_write_number(ws, row, col, v.toReal(), numberFormat(c, {})); break;
            case ValueKind::Money:
                worksheet_write_number(ws, row, col, v.toMoney().toDouble(), numberFormat(c, QStringLiteral("#,##0.00")));
                break;
            case ValueKind::Date:
            case ValueKind::DateTime: {
                // A plain date is taken at the start of its day, so both kinds share one path and
                // differ in their default pattern.
                const QDateTime dt = v.kind() == ValueKind::Date ? v.toDate().startOfDay() : v.toDateTime();
                lxw_datetime when{dt.date().year(), dt.date().month(), dt.date().day(),
                                  dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                worksheet_write_datetime(ws, row, col, &when, dateFormat(c, v.kind() == ValueKind::DateTime));
                break;
            }
            case ValueKind::Logical: worksheet_write_boolean(ws, row, col, v.toLogical(), nullptr); break;
            }
        }
    }
    // Closing writes the file and frees the workbook with its sheet and formats; none of them may
    // be used afterwards.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw Error(Error::Output, fileError(path, QString::fromUtf8(lxw_strerror(err))));
    QFile f(QFile::decodeName(file));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(Error::Output, fileError(path, f.errorString()));
    store(path, f.readAll());
}

void writeSaved(const Document &doc, const QString &path)
{
    // Both the template and the data are needed to open the report again, so either one missing is
    // refused before anything is written.
    if (!doc.source || !doc.data)
        throw Error(Error::Output, fileError(path, QStringLiteral("el informe no tiene datos")));
    SavedData saved{*doc.data, doc.printed};
    // The size is known only once the XML exists. A result of exactly the limit is accepted, and
    // the shift by 20 turns bytes into megabytes for the message.
    const QByteArray bytes = writeReportXml(*doc.source, &saved);
    // Not written when it could not be opened again.
    if (bytes.size() > kMaxReportFileBytes)
        throw Error(Error::Output, fileError(path, QStringLiteral("el informe guardado ocuparía más de %1 MB, "
                                                                  "más de lo que se puede volver a abrir")
                                                       .arg(kMaxReportFileBytes >> 20)));
    store(path, bytes);
}

void writeFile(const Document &doc, Format format, const QString &path)
{
    switch (format) {
    case Format::Saved: writeSaved(doc, path); break;
    case Format::Pdf: writePdf(doc, path); break;
    case Format::Workbook: writeWorkbook(doc, path); break;
    }
}

} // namespace report
