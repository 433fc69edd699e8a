#pragma once
// A host for the editing core without a window: cells of 120 × 240 twips, 15 twips per
// pixel, a fixed today, counted beeps and events, and a form of controls by tab index.
#include "control/core.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace test {

class FakeForm final : public velnod::FocusForm {
public:
    // One entry per tab index: whether that control can take the focus.
    std::vector<bool> takesFocus = {true, true, true, true, true};
    int active = 2;
    std::vector<int> tried;
    bool focusedBack = false;

    int controlCount() const override { return int(takesFocus.size()); }
    int activeTabIndex() const override { return active; }
    bool focusTabIndex(int index) override
    {
        tried.push_back(index);
        if (!takesFocus[size_t(index)])
            return false;
        active = index;
        return true;
    }
    void focusActive() override { focusedBack = true; }
};

class CoreHost final : public velnod::CoreHost {
public:
    static constexpr double CharWidth = 120;
    static constexpr double CharHeight = 240;
    static constexpr double PixelSize = 15;

    QDate date = QDate(2026, 12, 21);
    bool runMode = true;
    FakeForm form;
    int beeps = 0;
    int changes = 0;
    QStringList paints;   // texts given to drawField
    QStringList errors;   // ValidationError messages
    QStringList notified; // property-changed names
    int labelPaints = 0;
    int clicks = 0;
    double resizedWidth = 0, resizedHeight = 0;
    // Event handlers may change the arguments, as containers do.
    short keyPressReplacement = -1;

    double fixedTextWidth(QStringView text) const override { return text.size() * CharWidth; }
    void beep() override { ++beeps; }
    QDate today() const override { return date; }
    bool userMode() const override { return runMode; }
    velnod::FocusForm *focusForm() override { return &form; }
    void drawField(const QString &text) override { paints.push_back(text); }
    void drawLabel() override { ++labelPaints; }
    void resizeTo(double width, double height) override
    {
        resizedWidth = width;
        resizedHeight = height;
    }
    void propertyChanged(const char *name) override { notified.push_back(QString::fromLatin1(name)); }
    void raiseChange() override { ++changes; }
    void raiseValidationError(QString &message) override { errors.push_back(message); }
    void raiseClick() override { ++clicks; }
    void raiseKeyPress(short &keyAscii) override
    {
        if (keyPressReplacement >= 0)
            keyAscii = keyPressReplacement;
    }
};

// Feeds a script of keys to the core: plain characters are typed; {Name} presses a key,
// {+Name} with Shift: Left Right Home End Del BS Ins Up Down Enter Esc PgUp F2.
// Returns what the container received of the last key (0 when the field took it).
short typeKeys(velnod::Core &core, const QString &script);

} // namespace test
