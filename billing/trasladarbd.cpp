// Moves an office's database from its file onto the database server:
//   trasladarbd /datos/Tarvelo.mdb postgresql://usuario@servidor:5432/despacho
// copies every table, row, counter and index into the empty server database and checks the
// copy row for row. The server's password is the one the settings of the program folder keep
// ("ClaveBaseDatos" in section "Facturación" of "ZVK.INI"). The file is only read.
//   trasladarbd --clave
// reads the server's password from its standard input and keeps it there, encrypted.
#include "common/clavebasedatos.h"
#include "common/credentials.h"
#include "common/settingsfile.h"
#include "platform/db/servercopy.h"
#include "platform/fs/programdir.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString ini = fs::programFile(QStringLiteral("ZVK.INI"));
    if (args.size() == 2 && args[1] == QLatin1String("--clave")) {
        char linea[1024] = {};
        if (!std::fgets(linea, sizeof linea, stdin))
            return 2;
        QString clave = QString::fromUtf8(linea), error;
        while (clave.endsWith(u'\n') || clave.endsWith(u'\r'))
            clave.chop(1);
        const auto guardada = credentials::storeServicePassword(clave, &error);
        if (!guardada || !GrabarIni(ini, QStringLiteral("Facturación"), QStringLiteral("ClaveBaseDatos"), *guardada)) {
            std::fprintf(stderr, "No se pudo guardar la contraseña: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if (args.size() != 3 || !db::isServerAddress(args[2])) {
        std::fprintf(stderr, "Uso: trasladarbd FICHERO postgresql://usuario@servidor:5432/base\n"
                             "     trasladarbd --clave    (la contraseña del servidor, por la entrada)\n");
        return 2;
    }
    UsarClaveBaseDatos(ini, QStringLiteral("Facturación"));
    try {
        const db::Database origen = db::Database::open(args[1], db::OpenMode::ReadOnly);
        db::Database destino = db::Database::open(args[2]);
        const db::ServerCopy copia = db::copyToServer(origen, destino, [](const QString &tabla, std::int64_t filas) {
            std::printf("%s: %lld filas\n", qPrintable(tabla), static_cast<long long>(filas));
            std::fflush(stdout);
        });
        std::printf("Copiadas y comprobadas %d tablas con %lld filas.\n", copia.tables,
                    static_cast<long long>(copia.rows));
        return 0;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
