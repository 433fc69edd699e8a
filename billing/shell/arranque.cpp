#include "billing/shell/arranque.h"

#include "billing/data/comprobacionbbdd.h"
#include "billing/data/ficheroini.h"
#include "billing/data/programvalues.h"
#include "billing/data/tablasejercicio.h"
#include "common/clavebasedatos.h"
#include "common/settingsfile.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/fs/programdir.h"
#include "platform/text/parse.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"


#include <QDir>
#include <QFileInfo>

namespace billing {

namespace {
const QString kCr = QStringLiteral("\r");
} // namespace

QString EjercicioValido(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 4)
        return {};
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    return t.toInt() == 0 ? QString() : t;
}

QString AnoActual() { return QString::number(ui::today().year()).rightJustified(4, QLatin1Char('0')); }

QString CarpetaDeDatos(const QString &rutaBaseDatos)
{
    if (rutaBaseDatos.isEmpty() || db::isServerAddress(rutaBaseDatos)) // a server has no folder of its own
        return fs::programDir();
    const qsizetype corte = std::max(rutaBaseDatos.lastIndexOf(QLatin1Char('/')),
                                     rutaBaseDatos.lastIndexOf(QLatin1Char('\\')));
    return corte < 0 ? rutaBaseDatos : rutaBaseDatos.left(corte);
}

void LeerRutaBaseDatos()
{
    RutaBaseDatos = fs::fromWindowsPath(
        LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("BaseDatos"), QString()));
    UsarClaveBaseDatos(ArchivoIni(), kFacturacion);
    CarpetaDatos = CarpetaDeDatos(RutaBaseDatos);
}

void AvisoEjercicio()
{
    const QString ano = AnoActual();
    const QString leido = EjercicioValido(
        LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("Ejercicio"), ano));
    if (leido.isEmpty() || leido.toInt() == ano.toInt())
        return;
    ui::MsgBox(QStringLiteral("Está trabajando con el ejercicio ") + leido
                   + QStringLiteral(" que es diferente al año de la fecha actual.\r\n"
                                    "Recuerde que puede modificarlo por medio de la opción "
                                    "parámetros del menú de la aplicación"),
               ui::vbInformation | ui::vbOKOnly, QStringLiteral("ZVK Brenovia"));
}

void PrimeraImpresionPorDefecto()
{
    const QString ini = ArchivoIni();
    const QString seccion = QStringLiteral("PRIMERAIMPRESION");
    const auto numero = [&](const QString &clave) {
        return text::val(LeerIni(ini, seccion, clave, QStringLiteral("0")));
    };
    if (numero(QStringLiteral("ALBARANES")) == 0 && numero(QStringLiteral("HONORARIOS")) == 0) {
        GrabarIni(ini, seccion, QStringLiteral("ALBARANES"), QStringLiteral("0"));
        GrabarIni(ini, seccion, QStringLiteral("HONORARIOS"), QStringLiteral("1"));
    }
}

QString LeerNombreDespacho()
{
    return LeerIni(ArchivoIni(), kFacturacion, QStringLiteral("Ordenante"), QString());
}

QString RutaBaseDatosPorDefecto()
{
    return fs::programFile(QStringLiteral("Tarvelo.mdb"));
}

namespace {
// No database configured: the default file becomes the configured one, or the user may ask
// for a new blank one; the program then ends, to be started again.
void ConfigurarBaseDatosPorDefecto()
{
    const QString ini = ArchivoIni();
    const QString porDefecto = RutaBaseDatosPorDefecto();
    if (QFileInfo(porDefecto).isFile()) {
        GrabarIni(ini, kFacturacion, QStringLiteral("BaseDatos"), porDefecto);
        ui::MsgBox(QStringLiteral("Se ha configurado como predeterminada la base de datos:") + kCr
                       + porDefecto + kCr + kCr + QStringLiteral("Por favor reinicie la aplicación."),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Base de datos"));
    } else if (ui::MsgBox(QStringLiteral("No se ha localizado la base de datos") + kCr
                              + QStringLiteral("¿Desea crear una nueva base de datos en blanco?"),
                          ui::vbExclamation | ui::vbYesNo, QStringLiteral("Aviso"))
               == ui::vbYes) {
        RutaBaseDatos = porDefecto;
        GrabarIni(ini, kFacturacion, QStringLiteral("BaseDatos"), porDefecto);
        ui::MsgBox(QStringLiteral("La base de datos has sido configurada correctamente. Por favor "
                                  "reinicie la aplicación de nuevo"),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Aviso"));
    }
    ui::exitProcess(0);
}
} // namespace

bool CargarAjustes()
{
    const QString ini = ArchivoIni();
    EjercicioActual = EjercicioValido(LeerIni(ini, kFacturacion, QStringLiteral("Ejercicio"), QString()));
    if (EjercicioActual.toInt() == 0) {
        EjercicioActual = AnoActual();
        GrabarIni(ini, kFacturacion, QStringLiteral("Ejercicio"), EjercicioActual);
    }
    if (RutaBaseDatos.isEmpty()) {
        ConfigurarBaseDatosPorDefecto();
        return false;
    }
    try {
        ComprobarBasesDeDatos(RutaBaseDatos, std::int16_t(EjercicioActual.toInt()));
    } catch (const db::Error &e) {
        // The opening of the database that follows tells whether the program can go on.
        ui::MsgBox(e.message(), ui::vbCritical, QStringLiteral("Aviso"));
    }
    TablaAlbaranes = TablaAlbaranesDe(EjercicioActual);
    TablaFacturas = TablaFacturasDe(EjercicioActual);
    return true;
}

} // namespace billing
