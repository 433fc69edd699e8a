#pragma once
// The update service's real main window in a temporary program folder and configuration
// folder, its timers on the fake clock, with a version list and a download folder of its
// own.
#include "tests/support/scripted.h"
#include "tests/support/tempconfighome.h"
#include "tests/support/tempdir.h"
#include "tests/updater/temporizadoresfalsos.h"
#include "tests/updater/tosvariprueba.h"
#include "updater/windows/frm_principal.h"

#include <QDir>

#include <memory>

namespace test {

class VentanaPrueba {
public:
    VentanaPrueba() { QDir().mkpath(descarga()); }
    ~VentanaPrueba() { ventana.reset(); }
    VentanaPrueba(const VentanaPrueba &) = delete;
    VentanaPrueba &operator=(const VentanaPrueba &) = delete;

    QString descarga() const { return programa.file(QStringLiteral("descarga")) + QLatin1Char('/'); }

    void ajustes(const QString &codigo, const QString &servidor, const QString &usuario, const QString &password)
    {
        escribirAjustes(codigo, servidor, usuario, password, descarga());
    }
    // Makes and loads the window.
    updater::frm_Principal &abrir(const QString &linea)
    {
        ventana = std::make_unique<updater::frm_Principal>();
        ventana->Servicio().Cargar(linea);
        return *ventana;
    }

    TemporizadoresInstalados temporizadores;
    TempConfigHome configuracion;
    TempProgramDir programa;
    std::unique_ptr<updater::frm_Principal> ventana;
};

} // namespace test
