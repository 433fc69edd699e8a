#pragma once
// A main database with the whole schema of 2026 open as BdPrincipal, for the client file's
// logic, on the engine of the run; checked afterwards with the engine's tool.
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/programvalues.h"
#include "platform/db/lockfile.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/lecturabase.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"

#include <QFile>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace test {

class BaseClientes : public ScriptedTest {
protected:
    TempProgramDir dir;
    BaseComprobada base{dir.path(), 2026};
    QString ruta = base.ruta();

    void SetUp() override
    {
        if (!base.enServidor())
            QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        billing::BdPrincipal = db::Database::open(ruta);
        billing::EjercicioActual = QStringLiteral("2026");
    }
    void TearDown() override
    {
        billing::BdPrincipal.close();
        ScriptedTest::TearDown();
    }
    // The answer of the engine's tool to a statement, without the last line break.
    QString sqlite(const QString &sql) const
    {
        return QString::fromUtf8(leerBase(ruta, sql)).trimmed();
    }
};

} // namespace test
