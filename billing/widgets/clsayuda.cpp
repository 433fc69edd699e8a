/*
 * Turns each help operation into a HelpRequest and passes it to the help viewer service, whose
 * default is defined here. The clsAyuda methods differ in command, data and file text, and meet in
 * llamar. The default viewer shows pop-up texts as tooltips and opens the help file for the other
 * commands, except the control pop-ups, which it declines with 0.
 */
#include "billing/widgets/clsayuda.h"

#include "platform/fs/paths.h"
#include "platform/shell/shell.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QToolTip>
#include <QWidget>
#include <cmath>

namespace billing {

namespace {
class SystemHelpViewer final : public HelpViewerService {
public:
    int show(const HelpRequest &request) override
    {
        if (request.command == HH_DISPLAY_TEXT_POPUP) {
            const auto *popup = std::get_if<HelpPopup>(&request.data);
            if (!popup || popup->text.isEmpty())
                return 0;
            QToolTip::showText(popup->position, popup->text, request.owner);
            return 1;
        }
        if (request.command == HH_TP_HELP_WM_HELP)
            return 0; // the pop-up texts live inside the compiled file
        QString file = request.file;
        // Both suffixes are cut, the window name first: "a.chm::/b.htm >w" becomes "a.chm::/b.htm"
        // and then "a.chm".
        if (const qsizetype w = file.indexOf(QLatin1String(" >")); w >= 0)
            file.truncate(w);
        if (const qsizetype t = file.indexOf(QLatin1String("::/")); t >= 0)
            file.truncate(t);
        const QFileInfo info(fs::resolvePath(file.trimmed()));
        if (file.trimmed().isEmpty() || !info.isFile())
            return 0;
        return shell::openDocument(info.absoluteFilePath()) ? 1 : 0;
    }
};

// The control's help context number, when it has one.
std::optional<int> contextoDe(const QWidget *control)
{
    if (!control)
        return std::nullopt;
    // An unset or non-numeric property leaves ok false and gives no context, while a stored 0
    // counts as a context number.
    bool ok = false;
    const int n = control->property("HelpContextID").toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QWidget *controlOEnfocado(QWidget *control)
{
    // The result is still null when no widget has the focus; contextoDe accepts that.
    return control ? control : QApplication::focusWidget();
}
} // namespace

QString clsAyuda::BareHelpFile() const
{
    const qsizetype t = HelpFile.indexOf(QLatin1String("::/"));
    return (t >= 0 ? HelpFile.left(t) : HelpFile).trimmed();
}

int clsAyuda::llamar(QWidget *owner, const QString &file, int command,
                     decltype(HelpRequest::data) data)
{
    HelpRequest r;
    r.owner = owner;
    r.file = file;
    r.command = command;
    r.data = std::move(data);
    return helpViewer().show(r);
}

int clsAyuda::DisplayContext(int contexto)
{
    return llamar(OwnerHwnd, BareHelpFile(), HH_HELP_CONTEXT, contexto);
}

int clsAyuda::DisplayTopic(const QString &tema)
{
    // An empty topic travels as "no data" (monostate), not as an empty string, so the viewer can
    // tell the two apart. DisplayIndex does the same.
    return llamar(OwnerHwnd, BareHelpFile(), HH_DISPLAY_TOPIC,
                  tema.isEmpty() ? decltype(HelpRequest::data)() : tema);
}

int clsAyuda::PopUp(const QString &texto)
{
    HelpPopup p;
    p.text = texto;
    const int tx = int(std::lround(ui::twipsPerPixelX()));
    const int ty = int(std::lround(ui::twipsPerPixelY()));
    if (const QWidget *activa = QApplication::activeWindow()) {
        const QRect g = activa->frameGeometry();
        const int left = ui::pixelsToTwipsX(g.x());
        const int top = ui::pixelsToTwipsY(g.y());
        const int height = ui::pixelsToTwipsY(g.height());
        // The offsets are in twips and the division gives pixels. At 15 twips per pixel, 360 is 24
        // pixels in from the window's left edge and 240 is 16 pixels below its middle.
        p.position = QPoint((left + 360) / tx, (top + height / 2 + 240) / ty);
    } else {
        p.position = QCursor::pos();
    }
    return llamar(OwnerHwnd, HelpFile, HH_DISPLAY_TEXT_POPUP, p);
}

int clsAyuda::DisplaySearch()
{
    return llamar(OwnerHwnd, BareHelpFile(), HH_DISPLAY_SEARCH, HelpSearch{});
}

int clsAyuda::DisplayTOC() { return llamar(OwnerHwnd, BareHelpFile(), HH_DISPLAY_TOC, {}); }

int clsAyuda::DisplayIndex(const QString &palabra)
{
    return llamar(OwnerHwnd, BareHelpFile(), HH_DISPLAY_INDEX,
                  palabra.isEmpty() ? decltype(HelpRequest::data)() : palabra);
}

int clsAyuda::HelpContextPop(QWidget *control)
{
    control = controlOEnfocado(control);
    const std::optional<int> contexto = contextoDe(control);
    if (!contexto)
        return 0;
    const int id = control->property("IdControl").toInt();
    // The owner is the control itself here, not OwnerHwnd, and the file keeps its "::/" part.
    return llamar(control, HelpFile, HH_TP_HELP_WM_HELP, std::array<int, 4>{id, *contexto, 0, 0});
}

int clsAyuda::HelpContext(QWidget *control, const QString &ventana)
{
    control = controlOEnfocado(control);
    const std::optional<int> contexto = contextoDe(control);
    if (!contexto)
        return 0;
    QString file = BareHelpFile();
    // The window name follows the bare file after " >", the same separator the default viewer
    // looks for.
    if (!ventana.isEmpty())
        file += QLatin1String(" >") + ventana;
    return llamar(OwnerHwnd, file, HH_HELP_CONTEXT, *contexto);
}

} // namespace billing

template <>
billing::HelpViewerService &ui::Service<billing::HelpViewerService>::fallback()
{
    static billing::SystemHelpViewer s;
    return s;
}
