#pragma once
// The update service's main window, "Servicio de actualización": it owns the service and
// the notification-area icon and shows the state of the work.
#include "updater/actualizaciones.h"
#include "updater/servicioactualizacion.h"
#include "updater/ventanaprincipal.h"
#include "updater/windows/bandejasistema.h"

#include <QWidget>

#include <array>

class QLabel;

namespace updater {

class frm_Principal final : public QWidget, public VentanaPrincipal {
    Q_OBJECT
public:
    explicit frm_Principal(QWidget *parent = nullptr);
    ~frm_Principal() override;

    ServicioActualizacion &Servicio() { return servicio_; }
    Actualizaciones &Trabajos() { return trabajos_; }
    // The status panel's text (1 to 3).
    QString Estado(int panel) const;

    void MinimizarPaneles() override;
    void Mostrar() override;
    void Minimizar() override;
    void Restaurar() override;
    void TraerAlFrente() override;
    bool EsVisible() const override;
    void HabilitarDescargarModulos(bool habilitado) override;
    void EstablecerEstado(int panel, const QString &texto) override;
    void MostrarCancelar(bool visible) override;
    void MostrarBarra(bool visible) override;
    void MaximoBarra(qint64 maximo) override;
    void ValorBarra(qint64 valor) override;
    void MostrarDetalle(const QString &modulo, const QString &fecha, const QString &tamano) override;
    void VaciarDetalle() override;
    void MostrarConfiguracion() override;
    void MostrarAviso(const QColor &fondo, const QString &texto, bool invitacion) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    BandejaSistema bandeja_;
    ServicioActualizacion servicio_;
    Actualizaciones trabajos_;
    std::array<QLabel *, 3> estado_{};
};

} // namespace updater
