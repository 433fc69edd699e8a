#include "platform/ui/windows/dialoglayout.h"

#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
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
    window->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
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
