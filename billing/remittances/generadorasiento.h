#pragma once
// The journal entry of a range of invoices (GenerarAsiento): every invoice of the working
// year's table whose number lies between the bounds, every series, by number then series,
// becomes one entry with the lines the template "asiento.cfg" of the program folder gives it.
//
//   const ResultadoAsiento r = GeneradorAsiento::Generar(txt0, txt1);
//   Label22 = r.label22;  Label23 = r.label23;  modelo.Cargar(r.apuntes);
//
// Bounds are the fields' leading digits (an empty first bound is 0; a last bound below 1 is
// 999999), bound as parameters. Entries are numbered from 1 in the order read, at least three
// digits ("001"), 32 bits. Without a template file no invoice gets lines, the entry numbers
// still count. An empty range is told ("No existen facturas en el intervalo seleccionado.",
// title "Aviso"); the template's messages come through the message-box service too.
#include "billing/remittances/plantillaasiento.h"

#include <QString>

#include <vector>

namespace billing {

struct ResultadoAsiento {
    QString label22; // "Facturas del ejercicio " and the year
    QString label23; // "desde la nº ", first bound, " hasta la nº ", last bound
    bool hayFacturas = false;
    std::vector<Apunte> apuntes;
};

class GeneradorAsiento {
public:
    static constexpr std::int64_t kUltimaPorDefecto = 999999;
    static constexpr const char *kPlantilla = "asiento.cfg";

    // The range's invoices from TablaFacturas on BdPrincipal, with the program folder's
    // template. Throws db::Error.
    static ResultadoAsiento Generar(const QString &primera, const QString &ultima);

    // The entries of invoices already read, numbered from 1 in their order.
    static std::vector<Apunte> Apuntes(const std::vector<FacturaAsiento> &facturas,
                                       const PlantillaAsiento &plantilla,
                                       const std::function<void(const QString &)> &aviso);

    // "001", "1000": the entry number written with at least three digits.
    static QString NumeroAsiento(std::int64_t n);
};

} // namespace billing
