#pragma once
// The obligations of a client (table CLIOBLIGACIONES): catalogue obligations with an accrual
// code and a note. The list joins the client, the catalogue and the accrual codes, so a row
// whose obligation or accrual code is gone is not listed (it stays in the table).
//
//   for (const ObligacionCliente &o : ObligacionesCliente::DeCliente(12)) ...
//   VersionFila version = ObligacionesCliente::Nueva();     // or Version(id), before Leer(id)
//   const auto r = ObligacionesCliente::Guardar(version, {12, 7, "T", nota});
//
// The note is stored trimmed, cut to 59 characters and followed by one blank. A save names a
// catalogue obligation (1 to 32 767: the column holds 16 bits) and an accrual code, or it is
// refused with what is missing; nothing is written then.
#include "billing/data/versionfila.h"

#include <QString>

#include <optional>
#include <vector>

namespace billing {

struct ObligacionCliente {
    qint64 idCliObligacion = 0;
    qint32 idCliente = 0;
    QString nombre;      // the client's name
    qint64 idObligacion = 0;
    QString descripcion; // the catalogue's description
    QString devengo;     // the accrual code
    QString texto;       // the accrual code's text ("Mensual")
    QString nota;
};

// What the detail stores.
struct DatosObligacionCliente {
    qint32 idCliente = 0;
    std::optional<qint64> idObligacion; // nullopt: none chosen
    QString devengo;
    QString nota;
};

class ObligacionesCliente {
public:
    // The note as it is stored.
    static QString NotaGuardada(const QString &nota);

    static std::vector<ObligacionCliente> DeCliente(qint32 idCliente);
    // The joined row of one client obligation; nullopt when it is not listed.
    static std::optional<ObligacionCliente> Leer(qint64 idCliObligacion);

    // The version of the row, read now, and that of a client obligation not stored yet.
    static VersionFila Version(qint64 idCliObligacion);
    static VersionFila Nueva();

    enum class Resultado { Guardada, FaltaObligacion, FaltaDevengo, FaltanAmbos, CodigoFueraDeRango, NoExiste, Cambiada };
    struct Guardado {
        Resultado resultado;
        qint64 idCliObligacion = 0; // the stored row's key
    };
    // Inserts (the version of a new one) or updates the row the version read while it is as
    // read. NoExiste: the row to update is gone; Cambiada: another workstation changed it.
    // The version then holds the row stored.
    static Guardado Guardar(VersionFila &version, const DatosObligacionCliente &datos);
    // What the user is told when a save was refused.
    static QString Motivo(Resultado resultado, const DatosObligacionCliente &datos);

    static void Eliminar(qint64 idCliObligacion);
};

} // namespace billing
