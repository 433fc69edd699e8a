#pragma once
// Child processes of a test: the test executable itself, started to run one registered
// function in place of its tests, for tests that need a second real process.
//
//   ZVK_TEST_CHILD(writeKeys) { ...; return 0; }        // at file scope; gets the arguments
//   test::runChild("writeKeys", {"a", "b"}, &output);    // in a test
//
// A child inherits the environment (program folder, configuration folder) of the test.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace test {

using ChildMain = int (*)(const QStringList &args);

struct ChildRegistration {
    ChildRegistration(const char *name, ChildMain main);
};

// Starts the child `name`; the caller waits for it. Its standard output is read by the
// caller; its error output goes to the test's.
std::unique_ptr<QProcess> startChild(const QString &name, const QStringList &args = {});

// Runs the child `name` to its end; its exit code (-1 when it did not end in time or
// crashed), with its standard output in *output.
int runChild(const QString &name, const QStringList &args = {}, QByteArray *output = nullptr,
             int timeoutMs = 10000);

// The program and arguments that start the child `name`: the test executable first.
QStringList childCommandLine(const QString &name, const QStringList &args = {});

// For the test main: when this process was started as a child, runs it and returns true
// with its exit code.
bool runChildIfAsked(const QStringList &arguments, int *exitCode);

} // namespace test

#define ZVK_TEST_CHILD(name)                                                                   \
    static int zvkTestChild_##name(const QStringList &args);                                   \
    static const ::test::ChildRegistration zvkTestChildRegistration_##name(#name,              \
                                                                           zvkTestChild_##name); \
    static int zvkTestChild_##name([[maybe_unused]] const QStringList &args)
