#pragma once
// A main database with the whole schema of 2026 open as BdPrincipal, for the client file's
// logic; checked afterwards with the sqlite3 tool.
#include "billing/data/comprobacionbbdd.h"
#include "billing/data/programvalues.h"
#include "platform/db/lockfile.h"
#include "tests/support/basedatosfacturacion.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/support/tool.h"

#include <QFile>
#include <QTemporaryDir>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace test {

class BaseClientes : public ScriptedTest {
protected:
    TempProgramDir dir;
    QString ruta = dir.file(QStringLiteral("Tarvelo.mdb"));

    void SetUp() override
    {
        // The schema check takes a while: made once per test program and copied.
        static QTemporaryDir plantillas;
        const QString plantilla = plantillas.filePath(QStringLiteral("Tarvelo2026.mdb"));
        if (!QFile::exists(plantilla)) {
            comprobarBaseNueva(plantilla, 2026);
            QFile::remove(db::lockFilePath(plantilla));
        }
        QFile::copy(plantilla, ruta);
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        billing::BdPrincipal = db::Database::open(ruta);
        billing::EjercicioActual = QStringLiteral("2026");
    }
    void TearDown() override
    {
        billing::BdPrincipal.close();
        ScriptedTest::TearDown();
    }
    // The answer of the sqlite3 tool to a statement, without the last line break.
    QString sqlite(const QString &sql) const
    {
        return QString::fromUtf8(runTool(QStringLiteral("sqlite3"), {ruta, sql})).trimmed();
    }
};

} // namespace test
