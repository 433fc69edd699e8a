#pragma once
// The main database of the tests of the client billing data: the named tables of the real
// schema in a new database of the run's engine, open as BdPrincipal, and what it holds read
// back with the engine's tool.
#include "billing/data/programvalues.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/scripted.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace test {

class BaseHonorarios : public ScriptedTest {
protected:
    explicit BaseHonorarios(QStringList tablas) : tablas_(std::move(tablas)) {}
    void SetUp() override { crearBaseDatosFacturacion(base.ruta(), tablas_); }
    void TearDown() override
    {
        billing::BdPrincipal.close();
        ScriptedTest::TearDown();
    }
    // Runs statements on the main database.
    static void datos(const QString &sql) { billing::BdPrincipal.executeScript(sql); }
    QString sqlite(const QString &sql) const
    {
        return QString::fromUtf8(leerBase(billing::RutaBaseDatos, sql)).trimmed();
    }
    // The row number of a table, in order of the rows' insertion (rowid in a file).
    static QString fila(QStringView tabla) { return billing::BdPrincipal.rowid(tabla.toString()); }
    TempProgramDir dir;
    BaseVacia base{motorDeLasPruebas(), dir.path(), QStringLiteral("Tarvelo.mdb")};

private:
    QStringList tablas_;
};

} // namespace test
