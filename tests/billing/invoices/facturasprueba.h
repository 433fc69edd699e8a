#pragma once
// Invoices on a real database file for the tests of the issued invoices: the billing schema
// of a working year (made once per test program by the schema check, then copied), clients
// and invoice rows as the billing run writes them.
//
//   test::TempProgramDir dir;
//   BdPrincipal = db::Database::open(test::BaseFacturas(dir, 2024));
//   test::Cliente(BdPrincipal, 1, "García López, Ana");
//   test::Factura(BdPrincipal, 2024, {1, "A ", {2024, 3, 5}, 1, "100.00"});
#include "billing/data/tablasejercicio.h"
#include "platform/db/database.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/tempdir.h"

#include <QDate>
#include <QFile>

#include <optional>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral("|")).toStdString() << '}';
}

namespace test {

// "Tarvelo.mdb" in `dir` with the schema of `ejercicio` (the invoice tables of that year and
// the six before it).
inline QString BaseFacturas(const TempProgramDir &dir, int ejercicio)
{
    const QString ruta = dir.file(QStringLiteral("Tarvelo.mdb"));
    QFile::remove(ruta);
    copiarBaseComprobada(ruta, ejercicio);
    return ruta;
}

inline void Cliente(db::Database &bd, qint32 id, const QString &nombre)
{
    bd.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre) VALUES (?, ?)"), {id, nombre});
}

// One invoice row; the series as stored ("A " for A, " " for none, null when missing).
struct DatosFactura {
    qint32 numero = 0;
    std::optional<QString> serie;
    QDate fecha;
    qint32 cliente = 0;
    QString base = QStringLiteral("0"); // an amount with a decimal point
    bool cobrada = false;
};

inline void Factura(db::Database &bd, int anio, const DatosFactura &f)
{
    bd.execute(QStringLiteral("INSERT INTO \"%1\" (IdFactura, Serie, Fecha, IdCliente, Base, Cobrada) "
                              "VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(billing::TablaFacturasDe(anio)),
               {f.numero, f.serie ? db::Value(*f.serie) : db::Value(), f.fecha, f.cliente,
                db::Money::fromText(f.base).value(), f.cobrada});
}

// Three clients and the invoices of 2024 and 2023 that the tests share: the series A, B and
// none, a series stored in small letters, a client that does not exist (99), a collected
// invoice and a negative base.
//
//   2024  1 A  05/03 client 1   100,00 collected     2023  1 A  01/03 client 1  500,00
//         2 A  20/03 client 2   250,50
//         1 B  07/03 client 3 1.000,00
//         3 A  02/04 client 99   40,00
//         5 -  15/03 client 1    60,00
//         6 -  01/05 client 2   -20,00
//         7 x  10/03 client 2    10,00
//         8 B  28/03 client 2     5,25
inline void FacturasDeMuestra(db::Database &bd)
{
    Cliente(bd, 1, QStringLiteral("García López, Ana"));
    Cliente(bd, 2, QStringLiteral("Bea Ruiz"));
    Cliente(bd, 3, QStringLiteral("zapatería ñandú"));
    const DatosFactura facturas[] = {
        {1, QStringLiteral("A "), {2024, 3, 5}, 1, QStringLiteral("100.00"), true},
        {2, QStringLiteral("A "), {2024, 3, 20}, 2, QStringLiteral("250.50")},
        {1, QStringLiteral("B "), {2024, 3, 7}, 3, QStringLiteral("1000.00")},
        {3, QStringLiteral("A "), {2024, 4, 2}, 99, QStringLiteral("40.00")},
        {5, QStringLiteral(" "), {2024, 3, 15}, 1, QStringLiteral("60.00")},
        {6, QStringLiteral(" "), {2024, 5, 1}, 2, QStringLiteral("-20.00")},
        {7, QStringLiteral("x "), {2024, 3, 10}, 2, QStringLiteral("10.00")},
        {8, QStringLiteral("B "), {2024, 3, 28}, 2, QStringLiteral("5.25")},
    };
    for (const auto &f : facturas)
        Factura(bd, 2024, f);
    Factura(bd, 2023, {1, QStringLiteral("A "), {2023, 3, 1}, 1, QStringLiteral("500.00")});
}

} // namespace test
