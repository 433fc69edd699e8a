#pragma once
// Scripted stand-ins for the platform services. The test main installs fresh ones before
// every test; a box or dialog that a test did not script fails that test with its text and
// is answered at once (Cancel / No / nothing), so no test ever waits on a window.
#include "platform/shell/shell.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <functional>
#include <optional>
#include <vector>

namespace test {

class ScriptedMessageBoxes final : public ui::MessageBoxService {
public:
    // The next box gets `result`, whatever its text.
    void answer(ui::MsgBoxResult result);
    // The next box must show exactly `text` (after line-break normalisation) and gets `result`.
    void expect(const QString &text, ui::MsgBoxResult result = ui::vbOK);

    ui::MsgBoxResult show(const ui::MessageBoxRequest &request) override;

    // Every box shown so far, in order.
    const std::vector<ui::MessageBoxRequest> &shown() const { return shown_; }
    QStringList texts() const;
    // Answers scripted but not used by a box.
    size_t pending() const { return answers_.size(); }

private:
    struct Answer {
        std::optional<QString> text;
        ui::MsgBoxResult result;
    };
    std::deque<Answer> answers_;
    std::vector<ui::MessageBoxRequest> shown_;
};

class ScriptedDialogs final : public ui::DialogService {
public:
    // Each queue answers the next dialog of its kind; std::nullopt means Cancel.
    std::deque<std::optional<QString>> inputs, openFiles, saveFiles, folders;
    std::deque<std::optional<QColor>> colors;
    std::deque<bool> printSetups;
    // Runs on the printer of an accepted print dialog, as the user's choices would (for
    // example to print into a PDF file).
    std::function<void(QPrinter &)> onPrint;

    struct Asked {
        QString kind;  // "input", "password", "open", "save", "folder", "color", "print"
        QString title; // or the prompt for an input box
        QString detail;
    };
    std::vector<Asked> asked;

    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, QWidget *parent) override;
    // Answered from `inputs` too; asked as kind "password".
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

    size_t pending() const;
};

class FakeClock final : public ui::ClockService {
public:
    QDateTime current = QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0));
    QDateTime now() const override { return current; }
};

// Records exit requests instead of ending the test process.
class RecordingExit final : public ui::ExitService {
public:
    std::vector<int> codes;
    void exitProcess(int code) override { codes.push_back(code); }
    bool exited() const { return !codes.empty(); }
};

// Records what would have been opened or started.
class RecordingShell final : public shell::ShellService {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDir;
        QStringList environment; // added to the program's environment
    };
    std::vector<QUrl> opened;
    std::vector<Start> started;
    bool result = true;

    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return result;
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDir) override
    {
        started.push_back({program, arguments, workingDir, {}});
        return result;
    }
    bool startProgramWithEnvironment(const QString &program, const QStringList &arguments,
                                     const QStringList &environment) override
    {
        started.push_back({program, arguments, {}, environment});
        return result;
    }
};

// The services installed for the running test.
ScriptedMessageBoxes &messageBoxes();
ScriptedDialogs &dialogs();
FakeClock &clock();
RecordingExit &exits();
RecordingShell &shell();

// Installs a fresh set of scripted services (the test main does this before every test),
// with no application title set, and returns a check that reports unused scripted answers.
void installScriptedServices();
void checkScriptedServicesUsed();

// Scripted services of later layers join the same cycle: `reset` runs with every
// installScriptedServices() (before each test), `check` with checkScriptedServicesUsed().
void registerScriptedService(std::function<void()> reset, std::function<void()> check);

} // namespace test

#include <gtest/gtest.h>
namespace test {
// A fixture whose tear-down fails the test when scripted answers were left unused
// (a box or dialog the test expected never appeared).
class ScriptedTest : public ::testing::Test {
protected:
    void TearDown() override { checkScriptedServicesUsed(); }
};
} // namespace test
