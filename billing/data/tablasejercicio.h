#pragma once
// The names of a year's invoice and delivery-note tables: "Facturas" and "Albaranes" followed
// by the year's digits, spelt as the program names them in its statements (the stored tables
// may be spelt in capitals; names compare without regard to case).
//
//   TablaFacturas = TablaFacturasDe(EjercicioActual);          // "Facturas2026"
//   const QString tabla = bd.tableName(TablaAlbaranesDe(2024)); // "" when the year has none
//
// The text form takes the year as the settings give it, four digits, and keeps them as they
// are; the number form writes the year without leading zeros.
#include <QString>

namespace billing {

QString TablaFacturasDe(int anio);
QString TablaAlbaranesDe(int anio);
QString TablaFacturasDe(const QString &anio);
QString TablaAlbaranesDe(const QString &anio);

} // namespace billing
