#pragma once
// Context help over a compiled help file: each operation forms one request (command, file,
// data, owner window) and hands it to the help viewer service.
#include "platform/ui/service.h"

#include <QPoint>
#include <QString>
#include <array>
#include <variant>

class QWidget;

namespace billing {

enum HelpCommand : int {
    HH_DISPLAY_TOPIC = 0x0000,
    HH_DISPLAY_TOC = 0x0001,
    HH_DISPLAY_INDEX = 0x0002,
    HH_DISPLAY_SEARCH = 0x0003,
    HH_DISPLAY_TEXT_POPUP = 0x000E,
    HH_HELP_CONTEXT = 0x000F,
    HH_TP_HELP_WM_HELP = 0x0011,
};

// A text pop-up: the text at a point of the screen (pixels); -1 means the default.
struct HelpPopup {
    QString text;
    QPoint position;
    int foreground = -1;
    int background = -1;
    int margins[4] = {-1, -1, -1, -1};
    QString font = QStringLiteral("Verdana,8");
};

// The search page's query: empty text, run at once.
struct HelpSearch {
    QString text;
    bool unicode = false;
    int proximity = 0;
    bool stemmed = false;
    bool titlesOnly = false;
    bool execute = true;
    QString window;
};

struct HelpRequest {
    QWidget *owner = nullptr;
    QString file;
    int command = HH_DISPLAY_TOPIC;
    // Nothing, a context number, a topic or keyword, a pop-up, a search, or the control id
    // list (control id, help context, 0, 0).
    std::variant<std::monostate, int, QString, HelpPopup, HelpSearch, std::array<int, 4>> data;
};

// Shows help. Returns the help window's handle, 0 when nothing could be shown. The installed
// viewer opens the help file with the program the system associates with it (topics and
// context numbers are the viewer's matter) and shows text pop-ups itself; a missing file,
// or a file no program opens, shows nothing.
class HelpViewerService {
public:
    virtual ~HelpViewerService() = default;
    virtual int show(const HelpRequest &request) = 0;
};

inline HelpViewerService &helpViewer() { return ui::Service<HelpViewerService>::get(); }

// The help service of one owner window. A control's help context number is its dynamic
// property "HelpContextID"; its dialog id the property "IdControl" (0 when unset).
class clsAyuda {
public:
    QWidget *OwnerHwnd = nullptr;
    // The help file, optionally followed by "::/" and a topic inside it.
    QString HelpFile;

    int DisplayContext(int contexto);
    int DisplayTopic(const QString &tema);
    int PopUp(const QString &texto);
    int DisplaySearch();
    int DisplayTOC();
    int DisplayIndex(const QString &palabra);
    int HelpContextPop(QWidget *control = nullptr);
    int HelpContext(QWidget *control = nullptr, const QString &ventana = {});

private:
    QString BareHelpFile() const;
    int llamar(QWidget *owner, const QString &file, int command, decltype(HelpRequest::data) data);
};

} // namespace billing

template <>
billing::HelpViewerService &ui::Service<billing::HelpViewerService>::fallback();
