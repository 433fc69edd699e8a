#pragma once
// What the billing-run benchmarks share: the office they bill (clients with their delivery
// notes of March 2026) and the run itself, committed at once with no output and no question.
//
//   bench::LlenarDespacho(d, 5000, 3);                  // into a checked, empty main database
//   const double s = bench::EjecutarFacturacion(main);  // opens `main` (a path or an address)
#include "bench/rounds.h"
#include "billing/billing-run/procesarfacturacion.h"
#include "billing/data/programvalues.h"
#include "platform/db/database.h"

#include <QDate>
#include <QFileInfo>

#include <chrono>
#include <cstdio>

namespace bench {

// The run up to its invoices, committed at once: no output, no question.
class SoloGrabar final : public billing::ProcesarFacturacion {
public:
    using ProcesarFacturacion::ProcesarFacturacion;

protected:
    void Completar() override { Grabar(); }
};

class SinInformes final : public billing::SalidaInformes {
public:
    void Solicitar() override {}
};

// `clientes` clients, each with `notas` delivery notes (the last one supplied), in one
// transaction.
inline void LlenarDespacho(db::Database &d, int clientes, int notas)
{
    db::Transaction t(d);
    for (int c = 1; c <= clientes; ++c) {
        d.execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, \"Dirección\", Ciudad, CIF, Banco, "
                                 "AGENCIA, CCC, Girar, Remesa) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                  {c, QStringLiteral("CLIENTE %1 SL").arg(c), QStringLiteral("C/ Mayor %1").arg(c),
                   QStringLiteral("Zaragoza"), QStringLiteral("B%1").arg(c, 8, 10, QLatin1Char('0')),
                   QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"), c % 2 == 0,
                   QStringLiteral("1")});
        for (int n = 0; n < notas; ++n)
            d.execute(QStringLiteral("INSERT INTO Albaranes2026 (IdCliente, Fecha, Texto, Importe, Suplido) "
                                     "VALUES (?,?,?,?,?)"),
                      {c, QDate(2026, 3, 1 + n), QStringLiteral("Honorarios de asesoría, línea %1").arg(n + 1),
                       db::Money::fromUnits(1000000 + 2500 * c + n), n == 2});
    }
    t.commit();
}

// Bills March 2026 from invoice 1 on the main database `principal`; the seconds the run took.
inline double EjecutarFacturacion(const QString &principal)
{
    billing::BdPrincipal = db::Database::open(principal);
    billing::CarpetaDatos = db::isServerAddress(principal) ? QString() : QFileInfo(principal).absolutePath();
    billing::TablaFacturas = QStringLiteral("Facturas2026");
    billing::TablaAlbaranes = QStringLiteral("Albaranes2026");
    billing::EntradaFacturacion e;
    e.Text[4] = QStringLiteral("1");
    e.Text[5] = QStringLiteral("31/03/2026");
    e.Text[6] = QStringLiteral("0");
    e.chkFichero = false;
    SinInformes informes;
    billing::AnfitrionFacturacion anfitrion;
    const auto start = std::chrono::steady_clock::now();
    SoloGrabar run(e, informes, anfitrion);
    run.Ejecutar();
    const double t = seconds(start);
    if (run.fin() != billing::ProcesarFacturacion::Fin::Grabado || run.Facturas().empty())
        std::fprintf(stderr, "the run did not commit\n");
    billing::BdPrincipal.close();
    return t;
}

} // namespace bench
