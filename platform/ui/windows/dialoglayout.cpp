#include "platform/ui/windows/dialoglayout.h"

#include "platform/ui/twips.h"

#include <QLabel>
#include <QWidget>

namespace ui {

void placeInTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left, top, width, height));
}

QLabel *titleLabel(const QString &text, QWidget *parent, qreal pointsLarger, qreal scale)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (scale != 1 || pointsLarger != 0)
        font.setPointSizeF(font.pointSizeF() * scale + pointsLarger);
    label->setFont(font);
    return label;
}

} // namespace ui
