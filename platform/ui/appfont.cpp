/*
 * Sets an 8-point Liberation Sans on the application, or leaves the current font alone when that
 * family is not installed.
 */
#include "platform/ui/appfont.h"

#include <QGuiApplication>
#include <QFont>
#include <QFontDatabase>

namespace ui {

void useDialogFont()
{
    const QString family = QStringLiteral("Liberation Sans");
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return;
    QFont font(family, 8);
    font.setStyleHint(QFont::SansSerif);
    QGuiApplication::setFont(font);
}

} // namespace ui
