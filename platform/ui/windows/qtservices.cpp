/*
 * Shows message boxes and common dialogs with Qt's widgets and translates their outcome into the
 * forms the service interfaces promise. For a message box, a table of button specs ties each Qt
 * button to its result and Spanish caption; the same table adds the buttons, picks the default and
 * Esc buttons and decodes the click. The other dialogs turn Qt's own sign of a cancel into nullopt
 * or false. installQtServices() makes both services current.
 */
#include "platform/ui/windows/qtservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <vector>

namespace ui {

namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgBoxResult result;
    const char *caption;
};

// The order of the entries matters: it is what defaultButton counts by. An unknown set gets a lone
// OK, so the list is never empty and show() can rely on a last element.
std::vector<ButtonSpec> buttonsOf(int set)
{
    switch (set) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK, "Aceptar"}, {QMessageBox::Cancel, vbCancel, "Cancelar"}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort, "&Anular"},
                {QMessageBox::Retry, vbRetry, "&Reintentar"},
                {QMessageBox::Ignore, vbIgnore, "&Omitir"}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes, "&Sí"}, {QMessageBox::No, vbNo, "&No"},
                {QMessageBox::Cancel, vbCancel, "Cancelar"}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes, "&Sí"}, {QMessageBox::No, vbNo, "&No"}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry, "&Reintentar"},
                {QMessageBox::Cancel, vbCancel, "Cancelar"}};
    default:
        return {{QMessageBox::Ok, vbOK, "Aceptar"}};
    }
}

QMessageBox::Icon iconOf(int icon)
{
    switch (icon) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

MsgBoxResult QtMessageBoxService::show(const MessageBoxRequest &request)
{
    // A request without a parent is attached to the active window, if there is one. NoButton
    // starts the box empty, as the loop below adds the buttons.
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    request.parent ? request.parent : QApplication::activeWindow());
    if (!request.detail.isEmpty())
        box.setDetailedText(request.detail);
    const std::vector<ButtonSpec> specs = buttonsOf(request.buttons);
    // The caption replaces Qt's own text for the button; fromUtf8 is needed for the accent in
    // "Sí".
    for (const ButtonSpec &s : specs)
        box.addButton(s.button)->setText(QString::fromUtf8(s.caption));
    // Never narrower than the title needs in the caption (a short text would let the window
    // manager cut the title in its middle).
    if (auto *rejilla = qobject_cast<QGridLayout *>(box.layout())) {
        // Measured in bold, so that a caption drawn in bold fits too.
        QFont negrita = box.font();
        negrita.setBold(true);
        const int ancho = QFontMetrics(negrita).horizontalAdvance(request.title) + kCaptionExtraWidth;
        // A spacer without height in a new last row, across every column: it widens the box and
        // adds no visible content. The layout owns it.
        rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), rejilla->rowCount(), 0,
                         1, rejilla->columnCount());
    }
    // Clamped to the last button: index 2 on a Yes/No box becomes min(2, 1) = 1, which is No.
    const size_t def = std::min<size_t>(size_t(request.defaultButton), specs.size() - 1);
    box.setDefaultButton(specs[def].button);
    // Esc answers Cancel where there is one, as the system box does; a lone OK also closes.
    for (const ButtonSpec &s : specs) {
        // Yes/No and Abort/Retry/Ignore match nothing here, which leaves the Esc key to Qt's own
        // rules.
        if (s.result == vbCancel || specs.size() == 1)
            box.setEscapeButton(s.button);
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonSpec &s : specs) {
        if (s.button == clicked)
            return s.result;
    }
    // Reached when the click matches none of the specs.
    return specs.size() == 1 ? vbOK : vbCancel;
}

std::optional<QString> QtDialogService::inputBox(const QString &prompt, const QString &title,
                                                 const QString &defaultText, QWidget *parent)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // The flag tells a cancel from an empty text that was accepted; the latter is returned as "".
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogService::passwordBox(const QString &prompt, const QString &title,
                                                    QWidget *parent)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Password, {}, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogService::openFile(const QString &title, const QString &folder,
                                                 const QString &filter, QWidget *parent)
{
    const QString f = QFileDialog::getOpenFileName(parent, title, folder, filter);
    // Qt reports a cancelled file dialog as an empty name; the save and folder dialogs below do
    // the same.
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> QtDialogService::saveFile(const QString &title, const QString &suggested,
                                                 const QString &filter, QWidget *parent)
{
    const QString f = QFileDialog::getSaveFileName(parent, title, suggested, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> QtDialogService::browseFolder(const QString &title, const QString &folder,
                                                     QWidget *parent)
{
    const QString f = QFileDialog::getExistingDirectory(parent, title, folder);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QColor> QtDialogService::chooseColor(const QColor &initial, QWidget *parent)
{
    const QColor c = QColorDialog::getColor(initial, parent);
    // An invalid colour is how Qt reports a cancel, so `initial` is not returned in that case.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool QtDialogService::printSetup(QPrinter &printer, QWidget *parent)
{
    // The dialog works on the caller's printer, which carries the chosen settings after an accept.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void installQtServices()
{
    // The service replaced is returned by install() and destroyed at once, so a reference taken
    // earlier from get() to an installed service must not be used after this.
    Service<MessageBoxService>::install(std::make_unique<QtMessageBoxService>());
    Service<DialogService>::install(std::make_unique<QtDialogService>());
}

} // namespace ui
