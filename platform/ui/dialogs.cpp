#include "platform/ui/dialogs.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/qtservices.h"

namespace ui {

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                 QWidget *parent)
{
    const QString shownTitle = title.isEmpty() ? applicationTitle() : title;
    return dialogs().inputBox(normaliseLineBreaks(prompt), shownTitle, defaultText, parent)
        .value_or(QString());
}

template <>
DialogService &Service<DialogService>::fallback()
{
    static QtDialogService s;
    return s;
}

} // namespace ui
