#pragma once
// A program folder with a main database of the full schema for working year 2026 (tables of
// 2020 to 2026) on the engine of the run, opened as BdPrincipal, and small writers of the rows the reports read:
//
//   class MiPrueba : public test::BaseInformes {};
//   cliente(3, "ALBA SL", "B11111111");
//   factura(2024, 7, "A", QDate(2024, 3, 1), 3, db::Money(1000), db::Money(210));
#include "billing/data/programvalues.h"
#include "platform/db/database.h"
#include "platform/ui/messagebox.h"
#include "tests/platform/report/support.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QDate>
#include <QFile>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace test {

class BaseInformes : public ScriptedTest {
protected:
    static constexpr int kEjercicio = 2026;
    TempProgramDir dir;
    BaseComprobada base{dir.path(), kEjercicio};
    QString ruta = base.ruta();

    void SetUp() override
    {
        ASSERT_TRUE(base.copiado());
        billing::BdPrincipal = db::Database::open(ruta);
        billing::RutaBaseDatos = ruta;
        billing::CarpetaDatos = dir.path();
        billing::EjercicioActual = QString::number(kEjercicio);
        billing::TablaFacturas = QStringLiteral("Facturas%1").arg(kEjercicio);
        billing::TablaAlbaranes = QStringLiteral("Albaranes%1").arg(kEjercicio);
        billing::NombreDespacho = QStringLiteral("ASESORÍA D'ALBA");
        ui::setApplicationTitle(QStringLiteral("ZVK Brenovia"));
    }
    void TearDown() override
    {
        billing::Valores.reset();
        ScriptedTest::TearDown();
    }

    static db::Database &bd() { return billing::BdPrincipal; }

    // The report templates of the sources, as the program folder holds them.
    void copiarPlantillas(std::initializer_list<const char *> nombres)
    {
        for (const char *n : nombres) {
            const QString nombre = QString::fromUtf8(n);
            ASSERT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/templates/") + nombre, dir.file(nombre)))
                << n;
        }
    }

    static void cliente(qint32 id, const QString &nombre, const QString &cif = {}, const QDate &cese = {},
                        bool porEmail = false)
    {
        bd().execute(QStringLiteral("INSERT INTO CLIENTES (IdCliente, nombre, CIF, Cese, chkFacturaPorEmail) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {id, nombre, cif, cese, porEmail});
    }

    static void factura(int anio, qint32 numero, const QString &serie, const QDate &fecha, qint32 idCliente,
                        db::Money base, db::Money iva, bool cobrada = false)
    {
        bd().execute(QStringLiteral("INSERT INTO FACTURAS%1 (IdFactura, Serie, Fecha, IdCliente, Base, IVA, %2, Cobrada) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(anio)
                         .arg(QStringLiteral("\"Líquido\"")),
                     {numero, serie, fecha, idCliente, base, iva, base + iva, cobrada});
    }

    static void estado(int anio, qint32 numero, const QString &texto)
    {
        bd().execute(QStringLiteral("INSERT INTO ESTADOFACTURAS%1 (IdFactura, Estado) VALUES (?, ?)").arg(anio),
                     {numero, texto});
    }

    static QStringList columna(const QString &select, const db::Params &parametros = {})
    {
        QStringList out;
        for (const db::Row &r : bd().query(select, parametros))
            out << r.text(0);
        return out;
    }

    // The rows of a table as sqlite3 prints them ("a|b|c"), read by the engine's command-line tool.
    QStringList sqlite3(const QString &select) const { return sqlite3En(ruta, select); }
    static QStringList sqlite3En(const QString &base, const QString &select)
    {
        return QString::fromUtf8(leerBase(base, select)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace test
