/*
 * Places controls by boxes in twips, builds the dialogs' labels and measures table headings. The
 * twips functions all go through the conversions of twips.h, so layouts follow the screen's DPI.
 * Labels are created with a parent, which owns them from then on.
 */
#include "platform/ui/windows/dialoglayout.h"

#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace ui {

void placeInTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left, top, width, height));
}

QRect boxInTwips(const QWidget *widget) { return pixelsToTwips(widget->geometry()); }

QLabel *labelInTwips(const QString &text, QWidget *parent, int left, int top, int width, int height)
{
    auto *label = new QLabel(text, parent);
    placeInTwips(label, left, top, width, height);
    return label;
}

void centerOnScreen(QWidget *window)
{
    // The size must be settled first, since the move is worked out from the window's centre.
    window->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QLabel *titleLabel(const QString &text, QWidget *parent, qreal pointsLarger, qreal scale)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    // The scale comes before the addition: 10 points with scale 1.5 and 4 more give 19.
    if (scale != 1 || pointsLarger != 0)
        font.setPointSizeF(font.pointSizeF() * scale + pointsLarger);
    label->setFont(font);
    return label;
}

int headingWidth(const QHeaderView *header, int section)
{
    const QAbstractItemModel *model = header->model();
    const QString text = model ? model->headerData(section, header->orientation(), Qt::DisplayRole).toString() : QString();
    if (text.trimmed().isEmpty())
        return 0;
    QFont font = header->font();
    // A model may give a section its own font, which then replaces the header's for the
    // measurement.
    const QVariant own = model->headerData(section, header->orientation(), Qt::FontRole);
    if (own.canConvert<QFont>())
        font = own.value<QFont>();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // One margin on each side of the text; a sort mark adds its own width and a third margin.
    int width = margin + QFontMetrics(font).horizontalAdvance(text) + margin;
    if (header->isSortIndicatorShown())
        width += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    return width;
}

} // namespace ui
