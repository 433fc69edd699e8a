#pragma once
// The pages of the client window, as its frame handles them: their captions (exactly as
// stored, blanks included), the caption prefix of the window on entering each, which page's
// operations the main toolbar's "AÑADIR", "ELIMINAR" and "GRABAR" run on each, which save the
// question on leaving a page with unsaved changes calls, which pages save with F9 as a click
// on "GRABAR", and the order in which the window's load runs the pages' loaders and its
// layout pass lays the pages out. Page 5 never asks; pages 6 and 8 have nothing to save.
#include <QString>

#include <array>

namespace billing {

struct PaginaClientes {
    int indice;
    QString titulo;
    QString prefijo;      // of the window caption, followed by the client's name
    int altaBaja;         // the page whose new and delete "AÑADIR" and "ELIMINAR" run; -1: none
    bool grabar;          // "GRABAR" runs this page's save
    bool preguntaAlSalir; // leaving it with unsaved changes asks whether to save
    bool grabaAlSalir;    // and Yes runs this page's save
    bool f9Graba;         // F9 is a click on "GRABAR" while the button is enabled
};

namespace paginas_clientes {

// Page numbers.
inline constexpr int Ficha = 0, Honorarios = 1, Albaranes = 2, ACuenta = 3, Notas = 4, Obligaciones = 5,
                     Contacto = 6, Expedientes = 7, Facturas = 8, Unidades = 9;
inline constexpr int Numero = 10;

inline const std::array<PaginaClientes, Numero> &Tabla()
{
    static const std::array<PaginaClientes, Numero> tabla{{
        // page, caption, caption prefix, AÑADIR/ELIMINAR page, GRABAR, asks on leaving, saves on Yes, F9
        {Ficha, QStringLiteral("  Ficha  "), QStringLiteral("Ficha de "), Ficha, true, true, true, true},
        {Honorarios, QStringLiteral("  Honorarios "), QStringLiteral("Honorarios de "), Honorarios, true, true, true,
         false},
        {Albaranes, QStringLiteral("  Albaranes  "), QStringLiteral("Albaranes de "), Albaranes, true, true, true,
         true},
        {ACuenta, QStringLiteral(" A cta.  "), QStringLiteral("Entregas a cuenta de "), ACuenta, true, true, true,
         true},
        {Notas, QStringLiteral("  Notas  "), QStringLiteral("Notas en factura de "), Ficha, true, true, true, true},
        {Obligaciones, QStringLiteral("   Obligaciones  "), QStringLiteral("Obligaciones de "), Obligaciones, true,
         false, false, false},
        {Contacto, QStringLiteral("  Contacto  "), QStringLiteral("Contactos de "), -1, false, true, false, false},
        {Expedientes, QStringLiteral("  Expdtes.  "), QStringLiteral("Expedientes de "), Expedientes, true, true,
         true, true},
        {Facturas, QStringLiteral("  Facturas"), QStringLiteral("Facturas de "), -1, false, true, false, false},
        {Unidades, QStringLiteral(" Unidades"), QStringLiteral("Unidades de facturación de "), -1, true, true, true,
         true},
    }};
    return tabla;
}

// The loaders the window's load runs for a client shown, in this order; the record page's
// loader (its documents) runs last.
inline constexpr std::array<int, 9> OrdenCarga{Honorarios, Contacto, ACuenta, Notas, Obligaciones, Albaranes,
                                               Facturas, Expedientes, Ficha};
// The pages' layout blocks, after the frame's own (which includes the record page).
inline constexpr std::array<int, 9> OrdenDisposicion{Honorarios, Contacto, ACuenta, Notas, Obligaciones,
                                                     Facturas, Unidades, Albaranes, Expedientes};

} // namespace paginas_clientes

} // namespace billing
