#pragma once
// A scripted picker window for tests of the windows that call the code pickers:
//
//   auto pickers = test::installScriptedPickers();   // for the rest of the test
//   pickers->choose("000007", "GARCIA PEREZ");       // the next picker returns this row
//   pickers->cancel();                               // ... and the one after, nothing
//
// A picker that was not scripted fails the test and returns nothing; every request is kept.
// Header-only: link zvk_billing_data.
#include "billing/widgets/codepickers.h"
#include "tests/support/scripted.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace test {

class ScriptedPickers final : public billing::SelectorService {
public:
    void choose(const QString &codigo, const QString &descripcion)
    {
        answers_.push_back({codigo, descripcion});
    }
    void cancel() { answers_.push_back({}); }

    billing::ResultadoSelector seleccionar(const billing::PeticionSelector &peticion) override
    {
        asked.push_back(peticion);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected picker: \"" << peticion.titulo.toStdString() << "\"";
            return {};
        }
        billing::ResultadoSelector r = answers_.front();
        answers_.pop_front();
        return r;
    }

    size_t pending() const { return answers_.size(); }
    std::vector<billing::PeticionSelector> asked;

private:
    std::deque<billing::ResultadoSelector> answers_;
};

// Installs a scripted picker window for the running test (the next test starts with the
// real window again). test::ScriptedTest fails a test whose scripted answers went unused.
inline ScriptedPickers *installScriptedPickers()
{
    static ScriptedPickers *current = nullptr;
    static std::unique_ptr<billing::SelectorService> real;
    static const bool registered = [] {
        registerScriptedService(
            [] {
                if (current)
                    ui::Service<billing::SelectorService>::install(std::move(real));
                current = nullptr;
            },
            [] {
                if (current) {
                    EXPECT_EQ(current->pending(), 0u) << "scripted picker answers were not used";
                }
            });
        return true;
    }();
    (void)registered;
    auto impl = std::make_unique<ScriptedPickers>();
    ScriptedPickers *raw = impl.get();
    auto previous = ui::Service<billing::SelectorService>::install(std::move(impl));
    if (!current)
        real = std::move(previous);
    current = raw;
    return raw;
}

} // namespace test
