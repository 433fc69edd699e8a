#include "common/preparacioninforme.h"

#include "common/peticioninforme.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"

#include <QDir>

namespace {

// A path as the requesters write it ("\" separators, any case) as it exists here.
QString rutaLocal(const QString &ruta)
{
    return fs::resolvePath(fs::fromWindowsPath(ruta));
}

// The parameters of the report that the request fills, by their exact name.
void pasarParametros(report::Report &informe, const QString &usuario)
{
    for (const QString &nombre : informe.parameterNames()) {
        const QString campo = QStringLiteral("{@%1}").arg(nombre);
        if (campo == QLatin1String("{@Usuario}"))
            informe.setParameter(nombre, usuario);
        else if (campo == QLatin1String("{@TituloInforme}"))
            informe.setParameter(nombre, InformeTitulo);
        else if (campo == QLatin1String("{@DetalleInforme}"))
            informe.setParameter(nombre, InformeSubtitulo);
    }
}

} // namespace

QString RutaPlantillaPeticion()
{
    const QString carpeta = InformeCarpeta.isEmpty() ? fs::programDir() : fs::fromWindowsPath(InformeCarpeta);
    return rutaLocal(QDir(carpeta).filePath(fs::fromWindowsPath(InformeFichero)));
}

report::Report PrepararInformePeticion(const QString &ruta, const QString &usuario, bool ajustar)
{
    const bool enCarpeta = !InformeCarpeta.isEmpty();
    InformeCarpeta.clear();
    report::Report informe = report::Report::open(ruta);
    if (!enCarpeta) {
        // A server address is no path: it goes as it is.
        informe.setDatabase(InformeBaseDatos.isEmpty()                ? QString()
                            : db::isServerAddress(InformeBaseDatos) ? InformeBaseDatos
                                                                    : rutaLocal(InformeBaseDatos));
        if (!InformeSQL.isEmpty())
            informe.setQuery(InformeSQL);
        pasarParametros(informe, usuario);
    }
    if (ajustar && !InformeMantenerArea4 && informe.areaCount() > 3) {
        report::Area area = informe.area(3);
        area.keepTogether = false;
        informe.setArea(3, area);
    }
    return informe;
}
