#pragma once
// The deadline warning: the unfinished tasks of numbered case files of active clients whose
// planned end (FechaFinPrevista, its date part) falls on or before today plus [EXPEDIENTES]
// DIASAVISO days; overdue tasks stay listed until they are finished. The warning is on while
// DIASAVISO and AVISOFECHATOPE of "ZVK.INI" are both whole numbers of 16 bits other than 0
// (missing keys read "0"; any other text turns it off).
//
//   if (AvisoTareas::Activo()) {
//       const QDate limite = AvisoTareas::Limite();
//       for (const TareaAviso &t : AvisoTareas::Tareas(limite)) ...
//       InformeSQL = AvisoTareas::Seleccion(limite);   // the same rows for the report
//   }
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct TareaAviso {
    qint32 idCliente = 0;
    std::optional<qint16> numero;
    std::optional<QString> serie;
    qint32 idTarea = 0;
    QString descripcion;
    QDate fechaFinPrevista;

    // The list's columns: "000000", "n/serie" ("0" for a missing part), "00" and the
    // description trimmed, the date as dd/mm/yyyy.
    QStringList Columnas() const;
};

class AvisoTareas {
public:
    // A setting as the warning reads it: a whole number of 16 bits, else nullopt.
    static std::optional<qint16> Numero(const QString &texto);
    static bool Activo();
    // Today (the clock's) plus DIASAVISO days.
    static QDate Limite();
    static std::vector<TareaAviso> Tareas(const QDate &limite);
    // The same selection as one SELECT with the limit written as an ISO date literal, for the
    // report's query.
    static QString Seleccion(const QDate &limite);
};

} // namespace billing
