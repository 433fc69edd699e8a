#pragma once
// What the update service needs of its main window. The window implements it; tests use a
// recording one.
#include <QColor>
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

    // The button "Cancelar" of the running work.
    virtual void MostrarCancelar(bool visible) = 0;
    // The progress bar.
    virtual void MostrarBarra(bool visible) = 0;
    virtual void MaximoBarra(qint64 maximo) = 0;
    virtual void ValorBarra(qint64 valor) = 0;
    // The detail labels of the selected module (made visible), or emptied.
    virtual void MostrarDetalle(const QString &modulo, const QString &fecha, const QString &tamano) = 0;
    virtual void VaciarDetalle() = 0;

    // The settings window, modal.
    virtual void MostrarConfiguracion() = 0;
    // The update notice at the corner of the screen, shown without waiting: its background,
    // its text and whether it invites to update with a click (which starts the download).
    virtual void MostrarAviso(const QColor &fondo, const QString &texto, bool invitacion) = 0;
};

} // namespace updater
