#pragma once
// The billing settings that the settings dialog edits, read from and written to "ZVK.INI"
// without any window.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace billing {

// One credit account as the settings keep it: bank (4 digits), branch (4), check digits (2)
// and account number (10).
using PartesCuenta = std::array<QString, 4>;

// The dialog's 20-digit field from the four parts: a part of digits only is padded on the
// left with zeros to its width, an empty part stays empty, a longer part is kept whole.
// Digits are handled as text, never as a number.
QString UnirCuenta(const PartesCuenta &partes);

// The four parts of the dialog's field: a field of digits is padded on the left with zeros
// to 20 digits, then cut 4/4/2/10; an empty field gives four empty parts.
PartesCuenta PartirCuenta(const QString &campo);

// The whole number that a text begins with, after its blanks, in figures ("15 días" is
// "15"); "0" when it does not begin with a figure (a minus sign included).
QString NumeroInicial(const QString &texto);

// A rate in percent as the user types it ("21", "10,5", "10.5"): the stored form, with a
// point as decimal separator, when it is a decimal number from 0 to 100; nothing otherwise.
std::optional<QString> TipoPorcentaje(const QString &texto);

// The invoice templates of `carpeta`: the names matching "F*.rpt", then those matching
// "9F*.rpt", each without its four-character extension.
QStringList PlantillasFactura(const QString &carpeta);

struct ParametrosConfiguracion {
    QString baseDatos;
    QString ejercicio;
    QString ejercicioInfo;
    QString plantilla; // "RptFactura"
    QString tipoIva;
    QString tipoIrpf;
    std::array<QString, 4> cuentas; // the four 20-digit fields
    QString ordenante;
    QString cifOrdenante;
    bool empezarPorHonorarios = false;
    bool avisoFechaTope = false;
    QString diasPreaviso;

    // The values of the settings file `ini`, with the dialog's defaults for missing keys
    // (the current year for both years, kTipoIVAPorDefecto and "0" for the rates, "0" days).
    static ParametrosConfiguracion leer(const QString &ini);

    // The first refusal of the values, as the message the dialog shows ("" when there is
    // none), and which field it concerns.
    enum class Campo { Ninguno, TipoIva, TipoIrpf };
    struct Rechazo {
        Campo campo = Campo::Ninguno;
        QString mensaje;
    };
    Rechazo comprobar() const;

    // Writes every key, in the dialog's order. Returns false when the file could not be
    // written.
    bool grabar(const QString &ini) const;

    bool operator==(const ParametrosConfiguracion &) const = default;
};

} // namespace billing
