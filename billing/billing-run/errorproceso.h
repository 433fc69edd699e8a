#pragma once
// Failures of the billing run as the run reports them: a number and a description, whatever
// layer they come from (database, report engine, files, the run's own checks).
#include <QString>

#include <exception>
#include <stdexcept>

namespace billing {

// A failure of the run itself (a folder it cannot make, a field it cannot read), numbered as
// the system numbers such failures: 13 a value of the wrong kind, 76 a path not found.
class ErrorProceso : public std::runtime_error {
public:
    ErrorProceso(int numero, const QString &descripcion)
        : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion)
    {
    }
    int numero() const { return numero_; }
    const QString &descripcion() const { return descripcion_; }

private:
    int numero_;
    QString descripcion_;
};

struct Fallo {
    int numero = 0;
    QString descripcion;
};

// The number and description of a failure caught by the run.
Fallo DescribirFallo(std::exception_ptr fallo);

// The text of the run's error box: "Error de impresión. Revise impresora" for number 20513,
// otherwise "Error de proceso " with the number, a line break and the description.
QString TextoErrorProceso(const Fallo &fallo);

} // namespace billing
