// Starts or stops the PostgreSQL cluster of one test program, for the test run:
//   zvk_test_postgres arrancar <test program>
//   zvk_test_postgres parar <test program>
#include "tests/support/servidorpostgres.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: zvk_test_postgres arrancar|parar <programa de pruebas>\n");
        return 2;
    }
    const QString carpeta = test::ServidorPostgres::carpetaDe(args[2]);
    if (args[1] == QLatin1String("parar")) {
        test::ServidorPostgres::parar(carpeta);
        return 0;
    }
    QString error;
    if (!test::ServidorPostgres::arrancar(carpeta, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
