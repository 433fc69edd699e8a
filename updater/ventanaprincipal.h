#pragma once
// What the update service needs of its main window. The window implements it; tests use a
// recording one.
#include <QString>

namespace updater {

class VentanaPrincipal {
public:
    virtual ~VentanaPrincipal() = default;
    // "Selección de registros" and "Información de sesión" collapsed, as at start.
    virtual void MinimizarPaneles() = 0;
    virtual void Mostrar() = 0;
    // Minimised, which hides the window: it lives on as the notification-area icon.
    virtual void Minimizar() = 0;
    // Normal state, shown and in front (a left click on the icon).
    virtual void Restaurar() = 0;
    // In front, nothing else (a right click on the icon).
    virtual void TraerAlFrente() = 0;
    virtual bool EsVisible() const = 0;
    // The command "Descargar módulos".
    virtual void HabilitarDescargarModulos(bool habilitado) = 0;
    // The text of status panel 1, 2 or 3.
    virtual void EstablecerEstado(int panel, const QString &texto) = 0;
};

} // namespace updater
