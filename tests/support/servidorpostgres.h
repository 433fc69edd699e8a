#pragma once
// A local PostgreSQL cluster for the tests of one test program, and databases on it.
//
//   test::BasePostgres base;              // a new, empty database, dropped at the end
//   db::Database bd = db::Database::open(base.direccion());
//
// The cluster lives in a folder of the temporary directory named after the test program, so
// that every test of one program, each run in a process of its own, finds the same one: the
// test run starts it once before the program's tests and stops it after them (the
// zvk_test_postgres tool, through CTest fixtures). A program run by hand without it starts
// one of its own on first use and stops it when it ends. The server runs as an unprivileged
// user ("postgres" when the tests run as root), listens only on a Unix socket in that
// folder, and trusts its local users; the role "zvk" owns everything.
#include <QString>

#include <functional>

namespace test {

class ServidorPostgres {
public:
    // The cluster of this test program, started when it is not running.
    static ServidorPostgres &delPrograma();

    // The folder of the cluster of the test program `programa` (its path).
    static QString carpetaDe(const QString &programa);
    // Starts (or finds running) the cluster in `carpeta`; false with the reason in *error.
    static bool arrancar(const QString &carpeta, QString *error);
    static void parar(const QString &carpeta);

    // The address of database `nombre` on the cluster.
    QString direccion(const QString &nombre) const;
    // A new database (a copy of `plantilla` when given, which nobody may have open); its name.
    QString crearBase(const QString &plantilla = {});
    void borrarBase(const QString &nombre);
    // The database `nombre`, made by `hacer` (given its address) the first time any test of
    // the program asks for it, to be copied by crearBase; its name.
    QString plantilla(const QString &nombre, const std::function<void(const QString &direccion)> &hacer);
    // Runs one statement in database `nombre` as the administrator.
    void ejecutar(const QString &nombre, const QString &sql);

    const QString &carpeta() const { return carpeta_; }

private:
    explicit ServidorPostgres(QString carpeta, bool propio);
    ~ServidorPostgres();
    QString carpeta_;
    bool propio_;
};

// A new database on the program's cluster, dropped when the object goes.
class BasePostgres {
public:
    explicit BasePostgres(const QString &plantilla = {});
    ~BasePostgres();
    BasePostgres(const BasePostgres &) = delete;
    BasePostgres &operator=(const BasePostgres &) = delete;
    QString direccion() const;
    const QString &nombre() const { return nombre_; }

private:
    QString nombre_;
};

} // namespace test
