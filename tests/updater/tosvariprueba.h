#pragma once
// The update service of a test, whole but for its windows: the service with a recording
// window and icon, fake-clock timers and the real search, comparison and download, in a
// temporary program folder with its own download folder.
//
//   test::TosvariPrueba t;
//   t.ajustes({{"RUTAS", "ZVKFACTURACION", t.descarga()}});
//   t.arrancar("ZVKFACTURACION");
//   t.trabajos->Comprobacion().ComprobarVersiones();
#include "common/credentials.h"
#include "tests/support/scripted.h"
#include "tests/support/tempdir.h"
#include "tests/updater/falsos.h"
#include "tests/updater/temporizadoresfalsos.h"
#include "updater/actualizaciones.h"
#include "updater/servicioactualizacion.h"
#include "updater/updateini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace test {

// Settings of UPDATE.INI: the server, the credentials (the password stored encrypted), the
// product's download folder and MOSTRARTODOS.
inline void escribirAjustes(const QString &codigo, const QString &servidor, const QString &usuario,
                            const QString &password, const QString &carpeta, bool soloDesactualizados = false)
{
    updater::GrabarUpdateIni(QStringLiteral("SERVIDOR"), QStringLiteral("url"), servidor);
    updater::GrabarUpdateIni(QStringLiteral("USUARIO"), QStringLiteral("USUARIO"), CodificarClave(usuario, true));
    updater::GrabarUpdateIni(QStringLiteral("USUARIO"), QStringLiteral("password"),
                             credentials::storeServicePassword(password).value_or(QString()));
    updater::GrabarUpdateIni(QStringLiteral("RUTAS"), codigo, carpeta);
    updater::GrabarUpdateIni(QStringLiteral("REGISTROS"), QStringLiteral("MOSTRARTODOS"),
                             soloDesactualizados ? QStringLiteral("1") : QStringLiteral("0"));
}

class TosvariPrueba {
public:
    TosvariPrueba()
    {
        QDir().mkpath(descarga());
        servicio = std::make_unique<updater::ServicioActualizacion>(ventana, bandeja);
        trabajos = std::make_unique<updater::Actualizaciones>(*servicio);
        servicio->setTrabajos(trabajos.get());
    }
    ~TosvariPrueba()
    {
        trabajos.reset();
        servicio.reset();
    }

    // The download folder (ends in "/").
    QString descarga() const { return programa.file(QStringLiteral("descarga")) + QLatin1Char('/'); }
    QString enDescarga(const QString &nombre) const { return descarga() + nombre; }

    // The settings, the download folder being this one.
    void ajustes(const QString &codigo, const QString &servidor, const QString &usuario, const QString &password,
                 bool soloDesactualizados = false)
    {
        escribirAjustes(codigo, servidor, usuario, password, descarga(), soloDesactualizados);
    }
    // The window's load with this command line.
    void arrancar(const QString &linea) { servicio->Cargar(linea); }

    // The version list, as if it had just been downloaded.
    void lista(const QByteArray &contenido) const { programa.write(QStringLiteral("versiones.md6"), contenido); }
    void local(const QString &nombre, const QByteArray &datos) const { programa.write(QStringLiteral("descarga/") + nombre, datos); }
    QByteArray leerLocal(const QString &nombre) const { return programa.read(QStringLiteral("descarga/") + nombre); }

    const updater::ListaModulos &filas() const { return trabajos->Estado().Lista; }
    QString log() const { return QString::fromUtf8(programa.read(QStringLiteral("Tosvari.log"))); }

    TemporizadoresInstalados temporizadores;
    TempProgramDir programa;
    VentanaFalsa ventana;
    BandejaFalsa bandeja;
    std::unique_ptr<updater::ServicioActualizacion> servicio;
    std::unique_ptr<updater::Actualizaciones> trabajos;
};

} // namespace test
