// Moves an office's database from its file onto the database server:
//   trasladarbd /datos/Tarvelo.mdb postgresql://usuario@servidor:5432/despacho
// copies every table, row, counter and index into the empty server database and checks the
// copy row for row. The server's password is the one the settings of the program folder keep
// ("ClaveBaseDatos" in section "Facturación" of "ZVK.INI"). The file is only read.
#include "common/clavebasedatos.h"
#include "platform/db/servercopy.h"
#include "platform/fs/programdir.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || !db::isServerAddress(args[2])) {
        std::fprintf(stderr, "Uso: trasladarbd FICHERO postgresql://usuario@servidor:5432/base\n");
        return 2;
    }
    UsarClaveBaseDatos(fs::programFile(QStringLiteral("ZVK.INI")), QStringLiteral("Facturación"));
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
