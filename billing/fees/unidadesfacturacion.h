#pragma once
// The unit counts (table UNIDADES of the main database): per unit key, month ("YYYYMM") and
// client link code, a number of units that the billing run multiplies a fee by. A row belongs
// to a client when its link code equals one of the client's link codes (CodZVK, codes
// separated by commas, each taken without blanks around it), the test the billing run makes.
// Values go into the statements bound; every operation works on BdPrincipal and throws
// db::Error.
//
//   for (const Unidad &u : UnidadesFacturacion::Todas())
//       if (UnidadesFacturacion::DelCliente(u, codigos) && UnidadesFacturacion::Coincide(u, busqueda)) ...
//   VersionFila version = UnidadesFacturacion::Version(id);     // before the row is read
//   const auto g = UnidadesFacturacion::Grabar({clave, periodo, enlace, unidades}, version);
//   if (g.resultado != UnidadesFacturacion::Resultado::Grabada) aviso(UnidadesFacturacion::Motivo(g.resultado));
#include "billing/data/versionfila.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace billing {

struct Unidad {
    qint64 id = 0;
    QString clave;   // "" for none
    QString periodo; // as stored, "" for none
    QString enlace;  // link code, "" for none
    std::optional<double> unidades;
};

// The detail's four boxes as typed.
struct DatosUnidad {
    QString clave, periodo, enlace, unidades;
};

class UnidadesFacturacion {
public:
    static constexpr int kLargoClave = 10, kLargoPeriodo = 6, kLargoEnlace = 100;

    // Every row, in table order.
    static std::vector<Unidad> Todas();
    static std::optional<Unidad> Leer(qint64 id);

    // The units as the list and the search show them: the Spanish number of single
    // precision ("12,5"); "" for none.
    static QString TextoUnidades(const Unidad &u);
    // The texts the search looks in, in capitals: the key, the period written through
    // "000000" ("" for none, which matches nothing), the link code and the units text.
    static QStringList TextosBusqueda(const Unidad &u);
    // The search test: the text (already trimmed and in capitals) is empty or occurs in one
    // of the row's search texts.
    static bool Coincide(const Unidad &u, const QString &busqueda);

    // A client's link codes: its text split at commas, each code trimmed, empty ones left out.
    static QStringList CodigosEnlace(const QString &codZvk);
    // Whether the row's link code is one of `codigos`.
    static bool DelCliente(const Unidad &u, const QStringList &codigos);
    // The link code of a client without one: its code in six digits ("000042").
    static QString EnlaceDeCodigo(qint32 codigoCliente);

    enum class Resultado {
        Grabada,
        NoExiste,          // the row to change is gone: nothing written
        Cambiada,          // another workstation changed the row since it was read: nothing written
        UnidadesNoValidas, // empty, or not a number written the Spanish way
        PeriodoLargo,
        ClaveLarga,
        EnlaceConComa,
        EnlaceLargo,
    };
    struct Grabacion {
        Resultado resultado = Resultado::Grabada;
        qint64 id = 0; // the row written
    };
    // The boxes' values read for storage: texts trimmed, the units as a Spanish number;
    // the first refusal, or Grabada.
    static Resultado Validar(const DatosUnidad &datos, double *unidades = nullptr);
    // The version of the row, read now, and that of a row not stored yet.
    static VersionFila Version(qint64 id);
    static VersionFila Nueva();
    // A new row (the version of a new one) or the row the version read takes the values;
    // nothing is written when they are refused or the row is gone or changed. The version
    // then holds the row written.
    static Grabacion Grabar(const DatosUnidad &datos, VersionFila &version);
    // The message of a refusal.
    static QString Motivo(Resultado r);
    // Deletes the row; false when it was gone.
    static bool Eliminar(qint64 id);
};

} // namespace billing
