#pragma once

namespace billing {

// What a run that offers a report needs of the window around it: the report viewer, shown
// modally with the report request in force (common/peticioninforme.h). A failure of the
// report engine reaches the caller as report::Error.
class AnfitrionInforme {
public:
    virtual ~AnfitrionInforme() = default;
    virtual void MostrarInforme() = 0;
};

} // namespace billing
