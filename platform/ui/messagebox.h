#pragma once
#include "platform/ui/service.h"

#include <QString>

class QWidget;

namespace ui {

// Button sets, icons and default buttons combined into one style value, as the
// system's callers give them (vbYesNo + vbQuestion + vbDefaultButton2 ...).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// One message box as it is asked for: the text (line breaks already as "\n"), the title
// shown, the button set, the icon and the default button (0, 1 or 2).
struct MessageBoxRequest {
    QString text;
    QString title;
    int buttons = vbOKOnly;
    int icon = 0;
    int defaultButton = 0;
    QWidget *parent = nullptr;
    // A longer text the box offers behind its details button (a list of lines, say); "" for none.
    QString detail;

    static MessageBoxRequest fromStyle(const QString &text, int style, const QString &title);
};

// Shows message boxes and returns the button pressed. Programs install the Qt one at start
// (platform/ui/windows/qtservices.h); until one is installed a box is written to the log
// and gets cancelAnswer().
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MsgBoxResult show(const MessageBoxRequest &request) = 0;
};

// The title used when a box names none (each program sets its own, e.g. "ZVK Brenovia").
void setApplicationTitle(const QString &title);
QString applicationTitle();

// A message box with a VB-style `style`; an empty title shows the application title.
// A lone CR in the text becomes a line break.
MsgBoxResult MsgBox(const QString &text, int style = vbOKOnly, const QString &title = {},
                    QWidget *parent = nullptr);

// The text as Qt shows it: CR LF and lone CR become "\n".
QString normaliseLineBreaks(const QString &text);

// The answer of a box that nobody can answer: OK, No, Abort or Cancel, by its buttons.
MsgBoxResult cancelAnswer(int buttons);

} // namespace ui

template <>
ui::MessageBoxService &ui::Service<ui::MessageBoxService>::fallback();
