#pragma once
// The schema of the billing database and of the temporary report database: every table with
// its columns (name and type word) in the order the schema check ensures them, the default
// rows of the catalogue tables, and the indexes of the index rebuild.
#include "platform/db/schema.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace billing::esquema {

// Names with accents in their one canonical spelling (SQLite folds only ASCII letters).
inline const QString Facturacion = QStringLiteral("FACTURACIÓN");
inline const QString Direccion = QStringLiteral("Dirección");
inline const QString CodPostal = QStringLiteral("CódPostal");
inline const QString NumMovil = QStringLiteral("NúmMovil");
inline const QString Liquido = QStringLiteral("Líquido");

// The per-year tables exist for the working year and the six years before it.
inline constexpr int AniosAnteriores = 6;

struct Tabla {
    QString nombre;
    std::vector<db::ColumnDef> campos;
};

// The tables of the main database in the order of the check, with the per-year families
// for every year from `ejercicio` - 6 up to `ejercicio`.
std::vector<Tabla> TablasPrincipales(int ejercicio);

// The default rows of a catalogue table that is empty: the columns set and, per row, their
// values in that order. CLAVES, DEVENGOS and USUARIOS have them; USUARIOS takes the two
// initial passwords, already in their stored form.
struct FilasPorDefecto {
    QStringList campos;
    std::vector<QStringList> filas;
};
bool TieneFilasPorDefecto(const QString &tabla);
FilasPorDefecto FilasIniciales(const QString &tabla, const QString &passAdministrador,
                               const QString &passUsuario);

// One index of the rebuild: created as "PrimaryKey_<tabla>" (index names are global).
struct Indice {
    QString tabla;
    QString campo;
    QString nombre() const { return QStringLiteral("PrimaryKey_") + tabla; }
};
// The invoice tables whose indexes the rebuild deletes first: FACTURAS and the seven years.
QStringList TablasConIndicesRehechos(int ejercicio);
// The index statements of the rebuild, in their order.
std::vector<Indice> IndicesPrincipales(int ejercicio);

// The tables of the temporary report database.
std::vector<Tabla> TablasTemporales();

} // namespace billing::esquema
