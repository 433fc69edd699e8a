#pragma once
// The templates: generic case files (client 0) with their tasks, applied to a client as a new
// case file of that client.
//
//   for (const Expediente &p : Plantillas::Todas()) ...          // by Id
//   const auto nuevo = Plantillas::Aplicar(idPlantilla, cliente);  // nullopt: the template is gone
//
// The new case file takes the template's code, description and flags, today as its start,
// no other dates, and number and series by the numbering of case files (series = the clock's
// year). Each task is copied with its order number, description, finished mark, amounts,
// time and notes, without dates and without the person in charge. Numbering, case file and
// tasks are one transaction: all of it or nothing.
#include "billing/cases/expedientes.h"

#include <QString>

#include <optional>
#include <vector>

namespace billing {

class Plantillas {
public:
    static std::vector<Expediente> Todas();
    // The list's text of a template's code: a numeric code in six digits, any other unchanged.
    static QString Codigo(const QString &codigo);
    // The new case file of `idCliente`; nullopt when the template is gone (nothing is
    // written). Throws db::Error; nothing is written then either.
    static std::optional<Expediente> Aplicar(qint64 idPlantilla, qint32 idCliente);
};

} // namespace billing
