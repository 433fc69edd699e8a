#pragma once
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"

namespace ui {

// What a window manager's caption takes beside the title (the icon, three buttons and their
// margins), in pixels: a message box is at least as wide as its title in bold plus this.
constexpr int kCaptionExtraWidth = 120;

// The Qt implementations of the message boxes and common dialogs.
class QtMessageBoxService final : public MessageBoxService {
public:
    MsgBoxResult show(const MessageBoxRequest &request) override;
};

class QtDialogService final : public DialogService {
public:
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, QWidget *parent) override;
    std::optional<QString> passwordBox(const QString &prompt, const QString &title,
                                       QWidget *parent) override;
    std::optional<QString> openFile(const QString &title, const QString &folder,
                                    const QString &filter, QWidget *parent) override;
    std::optional<QString> saveFile(const QString &title, const QString &suggested,
                                    const QString &filter, QWidget *parent) override;
    std::optional<QString> browseFolder(const QString &title, const QString &folder,
                                        QWidget *parent) override;
    std::optional<QColor> chooseColor(const QColor &initial, QWidget *parent) override;
    bool printSetup(QPrinter &printer, QWidget *parent) override;
};

// Installs the Qt message boxes and dialogs; every program calls it at start.
void installQtServices();

} // namespace ui
