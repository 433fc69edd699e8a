#pragma once
// A main database with the named tables for the tests of the case-file logic, on the engine
// of the run, the fake clock on 10 March 2024 at 9:00, and the engine's tool to read back what
// was stored.
#include "billing/data/programvalues.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QStringList>

namespace test {

class BaseExpedientes : public ScriptedTest {
protected:
    explicit BaseExpedientes(QStringList tablas) : tablas_(std::move(tablas)) {}
    void SetUp() override
    {
        crearBaseDatosFacturacion(base.ruta(), tablas_);
        ruta = billing::RutaBaseDatos;
        clock().current = QDateTime(QDate(2024, 3, 10), QTime(9, 0));
    }
    void TearDown() override
    {
        billing::BdPrincipal.close();
        ScriptedTest::TearDown();
    }
    QString sqlite(const QString &select) const
    {
        return QString::fromUtf8(leerBase(ruta, select)).trimmed();
    }

    TempProgramDir dir;
    BaseVacia base{motorDeLasPruebas(), dir.path(), QStringLiteral("Tarvelo.mdb")};
    QString ruta;

private:
    QStringList tablas_;
};

} // namespace test
