#pragma once
#include "platform/ui/service.h"

#include <QColor>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace ui {

// The common dialogs. Each returns nothing (std::nullopt / false) when the user cancels.
// Programs install the Qt ones at start (platform/ui/windows/qtservices.h); until then every
// dialog is written to the log and cancelled.
class DialogService {
public:
    virtual ~DialogService() = default;
    // A one-line text question with a default answer.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText, QWidget *parent) = 0;
    // The same question for a password: what is typed is not shown.
    virtual std::optional<QString> passwordBox(const QString &prompt, const QString &title,
                                               QWidget *parent)
    {
        return inputBox(prompt, title, {}, parent);
    }
    // File to open; `filter` in Qt's form ("PDF (*.pdf);;Todos (*)").
    virtual std::optional<QString> openFile(const QString &title, const QString &folder,
                                            const QString &filter, QWidget *parent) = 0;
    // File to save into; `suggested` may hold a folder and a file name.
    virtual std::optional<QString> saveFile(const QString &title, const QString &suggested,
                                            const QString &filter, QWidget *parent) = 0;
    // An existing folder.
    virtual std::optional<QString> browseFolder(const QString &title, const QString &folder,
                                                QWidget *parent) = 0;
    // A colour, starting from `initial`.
    virtual std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent) = 0;
    // The print dialog on `printer`; true when the user accepts.
    virtual bool printSetup(QPrinter &printer, QWidget *parent) = 0;
};

// VB-style input box: "" when cancelled.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                 QWidget *parent = nullptr);

inline DialogService &dialogs() { return Service<DialogService>::get(); }

} // namespace ui

template <>
ui::DialogService &ui::Service<ui::DialogService>::fallback();
