#pragma once
// The two engines a database of the suite may live on, for tests that must hold on both: a
// SQLite file in a temporary folder, or a database on the test program's PostgreSQL cluster.
//
//   class ClientesTest : public ::testing::TestWithParam<test::Motor> {
//       test::BaseVacia base{GetParam()};
//       db::Database bd = base.crear();
//   };
//   TEST_P(ClientesTest, ...) { ... }
//   ZVK_EN_LOS_DOS_MOTORES(ClientesTest);
//
// A test program with such tests is declared POSTGRES in its CMakeLists (zvk_test).
//
// A program declared BOTH_ENGINES runs every test twice: once as it is, once more with
// ZVK_PRUEBAS_MOTOR=PostgreSQL (its test names end in "/PostgreSQL"), where the fixtures that
// ask motorDeLasPruebas() put their databases on the cluster. A test that is about files
// alone says so:
//
//   ZVK_SOLO_EN_FICHERO("the journal beside the file");
#include "platform/db/database.h"
#include "tests/support/servidorpostgres.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

enum class Motor { SQLite, PostgreSQL };

inline std::string nombreMotor(const ::testing::TestParamInfo<Motor> &info)
{
    return info.param == Motor::SQLite ? "SQLite" : "PostgreSQL";
}

// The engine of this run of the program's tests.
inline Motor motorDeLasPruebas()
{
    return qgetenv("ZVK_PRUEBAS_MOTOR") == "PostgreSQL" ? Motor::PostgreSQL : Motor::SQLite;
}
inline bool pruebasEnServidor() { return motorDeLasPruebas() == Motor::PostgreSQL; }

// A place for a new database: the path of a file not made yet, or the address of a new,
// empty database (dropped when the object goes).
class BaseVacia {
public:
    explicit BaseVacia(Motor motor, const QString &fichero = QStringLiteral("Tarvelo.mdb"))
    {
        if (motor == Motor::PostgreSQL) {
            servidor_ = std::make_unique<BasePostgres>();
            ruta_ = servidor_->direccion();
        } else {
            carpeta_ = std::make_unique<QTemporaryDir>();
            ruta_ = carpeta_->filePath(fichero);
        }
    }
    // The file `fichero` in `carpeta`, or a new server database.
    BaseVacia(Motor motor, const QString &carpeta, const QString &fichero)
    {
        if (motor == Motor::PostgreSQL) {
            servidor_ = std::make_unique<BasePostgres>();
            ruta_ = servidor_->direccion();
        } else {
            ruta_ = QDir(carpeta).filePath(fichero);
        }
    }
    // The file path or the server address: what "BaseDatos" holds.
    const QString &ruta() const { return ruta_; }
    bool enServidor() const { return servidor_ != nullptr; }
    db::Database crear() const { return db::Database::create(ruta_); }
    db::Database abrir(db::OpenMode modo = db::OpenMode::ReadWrite) const { return db::Database::open(ruta_, modo); }

private:
    std::unique_ptr<QTemporaryDir> carpeta_;
    std::unique_ptr<BasePostgres> servidor_;
    QString ruta_;
};

} // namespace test

#define ZVK_SOLO_EN_FICHERO(motivo)                                                                           \
    do {                                                                                                       \
        if (test::pruebasEnServidor())                                                                         \
            GTEST_SKIP() << "only a file: " << (motivo);                                                       \
    } while (false)

#define ZVK_EN_LOS_DOS_MOTORES(suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Motores, suite, ::testing::Values(test::Motor::SQLite, test::Motor::PostgreSQL), \
                             test::nombreMotor)
