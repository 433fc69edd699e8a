/*
 * Replaces the message box, dialog, clock, exit and shell services with objects a test can script
 * and inspect. Ownership goes to ui::Service and a raw pointer stays here for the accessor
 * functions, so installScriptedServices() must run before any of them. A box or dialog request is
 * recorded first, then takes the front answer of its queue; an empty queue records a test failure
 * and yields a cancelling answer. After the test, checkScriptedServicesUsed() reports answers
 * still queued.
 */
#include "tests/support/scripted.h"

#include <gtest/gtest.h>

namespace test {

namespace {
ScriptedMessageBoxes *gBoxes = nullptr;
ScriptedDialogs *gDialogs = nullptr;
FakeClock *gClock = nullptr;
RecordingExit *gExit = nullptr;
RecordingShell *gShell = nullptr;

struct Registered {
    std::function<void()> reset;
    std::function<void()> check;
};
// A function-local static is built on first use, so a service can register even from another
// file's static initialiser.
std::vector<Registered> &registered()
{
    static std::vector<Registered> r;
    return r;
}

template <class T, class I>
T *installFresh()
{
    auto impl = std::make_unique<T>();
    // Taken before the move empties impl. It is good only until the next install replaces the
    // object, so do not keep references from the accessors across tests.
    T *raw = impl.get();
    ui::Service<I>::install(std::move(impl));
    return raw;
}

template <class Q>
auto take(Q &queue, const QString &what, const QString &title) -> typename Q::value_type
{
    if (queue.empty()) {
        // ADD_FAILURE does not leave the function, so the empty value below decides what the
        // caller sees: nullopt (Cancel) for the optional queues, false for printSetups.
        ADD_FAILURE() << "unexpected " << what.toStdString() << " dialog: \"" << title.toStdString()
                      << "\"";
        return {};
    }
    auto v = queue.front();
    queue.pop_front();
    return v;
}
} // namespace

void ScriptedMessageBoxes::answer(ui::MsgBoxResult result) { answers_.push_back({{}, result}); }

void ScriptedMessageBoxes::expect(const QString &text, ui::MsgBoxResult result)
{
    answers_.push_back({ui::normaliseLineBreaks(text), result});
}

ui::MsgBoxResult ScriptedMessageBoxes::show(const ui::MessageBoxRequest &request)
{
    shown_.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << request.text.toStdString()
                      << "\" (title \"" << request.title.toStdString() << "\")";
        return ui::cancelAnswer(request.buttons);
    }
    // Copied because the pop destroys the queue's element. A wrong text still uses up the answer
    // and returns its result, so later boxes stay in step with the script.
    const Answer a = answers_.front();
    answers_.pop_front();
    if (a.text && *a.text != request.text) {
        ADD_FAILURE() << "message box shows \"" << request.text.toStdString()
                      << "\", expected \"" << a.text->toStdString() << "\"";
    }
    return a.result;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList t;
    for (const auto &r : shown_)
        t << r.text;
    return t;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString &prompt, const QString &title,
                                                 const QString &defaultText, QWidget *)
{
    // The prompt takes the title field here; title and default text share the detail, so title
    // Alta with default 1 is kept as "Alta|1".
    asked.push_back({QStringLiteral("input"), prompt, title + QLatin1Char('|') + defaultText});
    return take(inputs, QStringLiteral("input box"), prompt);
}

std::optional<QString> ScriptedDialogs::passwordBox(const QString &prompt, const QString &title, QWidget *)
{
    asked.push_back({QStringLiteral("password"), prompt, title});
    // Sharing the queue with inputBox() makes order matter: with a and b queued, an input box
    // followed by a password box gets a, then b.
    return take(inputs, QStringLiteral("password box"), prompt);
}

std::optional<QString> ScriptedDialogs::openFile(const QString &title, const QString &folder,
                                                 const QString &filter, QWidget *)
{
    asked.push_back({QStringLiteral("open"), title, folder + QLatin1Char('|') + filter});
    return take(openFiles, QStringLiteral("open file"), title);
}

std::optional<QString> ScriptedDialogs::saveFile(const QString &title, const QString &suggested,
                                                 const QString &filter, QWidget *)
{
    asked.push_back({QStringLiteral("save"), title, suggested + QLatin1Char('|') + filter});
    return take(saveFiles, QStringLiteral("save file"), title);
}

std::optional<QString> ScriptedDialogs::browseFolder(const QString &title, const QString &folder,
                                                     QWidget *)
{
    asked.push_back({QStringLiteral("folder"), title, folder});
    return take(folders, QStringLiteral("folder"), title);
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &initial, QWidget *)
{
    asked.push_back({QStringLiteral("color"), QString(), initial.name()});
    return take(colors, QStringLiteral("colour"), initial.name());
}

bool ScriptedDialogs::printSetup(QPrinter &printer, QWidget *)
{
    asked.push_back({QStringLiteral("print"), QString(), QString()});
    const bool accepted = take(printSetups, QStringLiteral("print"), QString());
    // The callback runs only after an accepted answer; an unscripted print dialog counts as
    // refused.
    if (accepted && onPrint)
        onPrint(printer);
    return accepted;
}

size_t ScriptedDialogs::pending() const
{
    return inputs.size() + openFiles.size() + saveFiles.size() + folders.size() + colors.size()
        + printSetups.size();
}

ScriptedMessageBoxes &messageBoxes() { return *gBoxes; }
ScriptedDialogs &dialogs() { return *gDialogs; }
FakeClock &clock() { return *gClock; }
RecordingExit &exits() { return *gExit; }
RecordingShell &shell() { return *gShell; }

void installScriptedServices()
{
    gBoxes = installFresh<ScriptedMessageBoxes, ui::MessageBoxService>();
    gDialogs = installFresh<ScriptedDialogs, ui::DialogService>();
    gClock = installFresh<FakeClock, ui::ClockService>();
    gExit = installFresh<RecordingExit, ui::ExitService>();
    gShell = installFresh<RecordingShell, shell::ShellService>();
    ui::setApplicationTitle(QString());
    // Runs once the built-in services are fresh, so a reset may already use them.
    for (const Registered &r : registered())
        r.reset();
}

void registerScriptedService(std::function<void()> reset, std::function<void()> check)
{
    registered().push_back({std::move(reset), std::move(check)});
}

void checkScriptedServicesUsed()
{
    // Expectations rather than assertions: a leftover here does not stop the later checks.
    EXPECT_EQ(gBoxes->pending(), 0u) << "scripted message-box answers were not used";
    EXPECT_EQ(gDialogs->pending(), 0u) << "scripted dialog answers were not used";
    for (const Registered &r : registered())
        r.check();
}

} // namespace test
