/*
 * Passes input requests to the current dialog service and supplies a fallback service that shows
 * nothing. The fallback logs each request and answers as if the user had cancelled, so callers
 * need no separate case for it.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/messagebox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDialogs, "zvk.ui")

namespace ui {

// Cancelling and confirming an empty text both come back as an empty string; a caller that must
// tell them apart needs the optional from dialogs().inputBox. An empty title is replaced by the
// application's title.
QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                 QWidget *parent)
{
    const QString shownTitle = title.isEmpty() ? applicationTitle() : title;
    return dialogs().inputBox(normaliseLineBreaks(prompt), shownTitle, defaultText, parent)
        .value_or(QString());
}

namespace {
// Until a program installs its dialogs every dialog is cancelled, and written to the log.
class NoDialogs final : public DialogService {
public:
    static void note(const char *kind, const QString &title)
    {
        qCCritical(lcDialogs).noquote() << "no dialog service installed;" << kind << "dialog" << title;
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &,
                                    QWidget *) override
    {
        // The prompt is logged instead of the title, as it tells more about which question went
        // unanswered.
        note("input", prompt);
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString &title, const QString &, const QString &,
                                    QWidget *) override
    {
        note("open", title);
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString &title, const QString &, const QString &,
                                    QWidget *) override
    {
        note("save", title);
        return std::nullopt;
    }
    std::optional<QString> browseFolder(const QString &title, const QString &, QWidget *) override
    {
        note("folder", title);
        return std::nullopt;
    }
    std::optional<QColor> chooseColor(const QColor &, QWidget *) override
    {
        note("colour", {});
        return std::nullopt;
    }
    bool printSetup(QPrinter &, QWidget *) override
    {
        // False is the cancelled answer here, and the printer is left untouched.
        note("print", {});
        return false;
    }
};
} // namespace

template <>
DialogService &Service<DialogService>::fallback()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static NoDialogs s;
    return s;
}

} // namespace ui
