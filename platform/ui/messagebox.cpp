/*
 * Turns a VB-style call into a MessageBoxRequest and hands it to the installed message box
 * service, whose answer goes back to the caller. With no service installed, the fallback logs the
 * box and answers as if it had been dismissed. The application title lives in one static string,
 * read when a request without a title is built.
 */
#include "platform/ui/messagebox.h"

#include "platform/ui/service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBoxes, "zvk.ui")

namespace ui {

namespace {
QString &titleSlot()
{
    static QString t;
    return t;
}
} // namespace

void setApplicationTitle(const QString &title) { titleSlot() = title; }
QString applicationTitle() { return titleSlot(); }

QString normaliseLineBreaks(const QString &text)
{
    QString t = text;
    // CR LF goes first; otherwise its CR would become a second line break.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

MessageBoxRequest MessageBoxRequest::fromStyle(const QString &text, int style, const QString &title)
{
    MessageBoxRequest r;
    r.text = normaliseLineBreaks(text);
    r.title = title.isEmpty() ? applicationTitle() : title;
    // vbYesNo + vbQuestion + vbDefaultButton2 is 292: the masks give buttons 4, icon 32 and, after
    // the shift, default button 1.
    r.buttons = style & 0x7;
    r.icon = style & 0x70;
    r.defaultButton = (style & 0x300) >> 8;
    return r;
}

MsgBoxResult MsgBox(const QString &text, int style, const QString &title, QWidget *parent)
{
    MessageBoxRequest r = MessageBoxRequest::fromStyle(text, style, title);
    r.parent = parent;
    return Service<MessageBoxService>::get().show(r);
}

MsgBoxResult cancelAnswer(int buttons)
{
    switch (buttons) {
    case vbOKOnly: return vbOK;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbCancel;
    }
}

namespace {
class NoMessageBoxes final : public MessageBoxService {
public:
    MsgBoxResult show(const MessageBoxRequest &request) override
    {
        qCCritical(lcBoxes).noquote() << "no message box service installed; box [" + request.title + "]"
                                      << request.text;
        return cancelAnswer(request.buttons);
    }
};
} // namespace

template <>
MessageBoxService &Service<MessageBoxService>::fallback()
{
    static NoMessageBoxes s;
    return s;
}

} // namespace ui
