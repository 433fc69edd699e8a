/*
 * Declares the Qt side of the message box and dialog interfaces, to be reached through
 * Service<...>::get() once installed. Neither class has data members of its own: what a call needs
 * arrives in its arguments, and the outcome goes back as a button, an optional value or, for
 * printing, a bool beside the caller's own printer.
 */
#pragma once
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

namespace ui {

// The Qt implementations, installed by default.
class QtMessageBoxService final : public MessageBoxService {
public:
    MsgBoxResult show(const MessageBoxRequest &request) override;
};

class QtDialogService final : public DialogService {
public:
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, QWidget *parent) override;
    std::optional<QString> openFile(const QString &title, const QString &folder,
                                    const QString &filter, QWidget *parent) override;
    std::optional<QString> saveFile(const QString &title, const QString &suggested,
                                    const QString &filter, QWidget *parent) override;
    std::optional<QString> browseFolder(const QString &title, const QString &folder,
                                        QWidget *parent) override;
    std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent) override;
    bool printSetup(QPrinter &printer, QWidget *parent) override;
};

} // namespace ui
