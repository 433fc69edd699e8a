/*
 * Saves XDG_CONFIG_HOME before replacing it and puts it back on destruction, telling an unset
 * variable from an empty one.
 */
#include "tests/support/tempconfighome.h"

namespace test {

TempConfigHome::TempConfigHome()
    : previous_(qgetenv("XDG_CONFIG_HOME")), hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
}

TempConfigHome::~TempConfigHome()
{
    if (hadPrevious_)
        qputenv("XDG_CONFIG_HOME", previous_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace test
