#pragma once
// The main database of the tests of the client billing data: the named tables of the real
// schema in a new file, open as BdPrincipal, and what it holds read back with sqlite3.
#include "billing/data/programvalues.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/tool.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace test {

class BaseHonorarios : public ScriptedTest {
protected:
    explicit BaseHonorarios(QStringList tablas) : tablas_(std::move(tablas)) {}
    void SetUp() override { crearBaseDatosFacturacion(dir, tablas_); }
    void TearDown() override
    {
        billing::BdPrincipal.close();
        ScriptedTest::TearDown();
    }
    // Runs statements on the main database.
    static void datos(const QString &sql) { billing::BdPrincipal.executeScript(sql); }
    QString sqlite(const QString &sql) const
    {
        return QString::fromUtf8(runTool(QStringLiteral("sqlite3"), {billing::RutaBaseDatos, sql})).trimmed();
    }
    TempProgramDir dir;

private:
    QStringList tablas_;
};

} // namespace test
