#pragma once
// The update service's life from start to end, without any widget: the command line and
// the settings at start, the icon in the notification area and its clicks, the three
// timers (the first search after an interactive start, the daily search in resident mode,
// the icon's animation while work runs) and the ways out of the program.
//
//   ServicioActualizacion servicio(ventana, bandeja);
//   servicio.setTrabajos(&busquedaYDescarga);
//   servicio.Cargar(lineaDeComandos);      // the window's load
//
// The window calls its commands; a search or a download asked for while one runs starts
// nothing (a timer tick neither). Ending goes through the exit service.
#include "updater/iconobandeja.h"
#include "updater/temporizador.h"
#include "updater/trabajosactualizacion.h"
#include "updater/ventanaprincipal.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <memory>

namespace updater {

class ServicioActualizacion {
public:
    // Intervals of the timers, in milliseconds.
    static constexpr int kArranque = 600;
    static constexpr int kDiario = 6000;
    static constexpr int kAnimacion = 100;

    ServicioActualizacion(VentanaPrincipal &ventana, IconoBandeja &bandeja);
    ~ServicioActualizacion();
    ServicioActualizacion(const ServicioActualizacion &) = delete;
    ServicioActualizacion &operator=(const ServicioActualizacion &) = delete;

    // The search and the download; nothing until they are set.
    void setTrabajos(TrabajosActualizacion *trabajos) { trabajos_ = trabajos; }

    // The window's load: collapses the panels, adds the icon, reads the command line (a
    // resident start stays minimised, that is hidden), disables "Descargar módulos", deletes
    // the compressed downloads ("ZLB*") left in the program folder, loads "UPDATE.INI" and,
    // in interactive mode, arms the first search. `lineaComandos` is the program's
    // arguments joined by single blanks.
    void Cargar(const QString &lineaComandos);

    bool ModoResidente() const { return residente_; }
    // A search or a download is running.
    bool Trabajando() const { return trabajando_ > 0; }

    // Commands. Each starts nothing while work runs.
    void BusquedaDeActualizaciones();
    void DescargaDeActualizaciones();

    // The icon's picture and tooltip: "ZVK Update " and the year, then a line break and
    // `textoAdicional` when it is not blank; at most 63 characters. With `anadir` the icon
    // is removed and added anew.
    void IconoEnBarraDeTareas(int icono = kIconoPrograma, const QString &textoAdicional = {}, bool anadir = false,
                              int indice = 0);
    static QString TextoAyuda(int anio, const QString &textoAdicional);

    // The icon's animation (running work switches it on, and off when it ends, restoring
    // the program's icon itself).
    void IniciarAnimacion();
    void PararAnimacion();
    bool Animando() const;
    // The daily search's timer (the module download switches it off while it runs).
    void ActivarBusquedaDiaria(bool activa);
    bool BusquedaDiariaActiva() const;

    // A click on the icon: left shows the window in its normal state in front, right only
    // brings it forward.
    void IconoPulsado(PulsacionIcono pulsacion);
    // "Cancelar": the running work stops at its next look.
    void Cancelar();
    // A key in the window: while work runs any key cancels it; otherwise Esc ends.
    void TeclaPulsada(bool escape);
    // Any close request of the window: cancels the work and ends the program.
    void SolicitudCierre();
    // Ends the program at once: cancel, normal pointer, icon removed, exit service.
    void SalirDeLaAplicacion();

    VentanaPrincipal &Ventana() { return ventana_; }

    // State of the daily search.
    QDate FechaUltimaBusqueda() const { return fechaUltimaBusqueda_; }
    QTime HoraUltimoIntento() const { return horaUltimoIntento_; }

private:
    void alArrancar();
    void alVencerDiario();
    void alAnimar();
    void eliminarDescargasAntiguas();

    VentanaPrincipal &ventana_;
    IconoBandeja &bandeja_;
    TrabajosActualizacion *trabajos_ = nullptr;
    bool residente_ = false;
    int trabajando_ = 0;
    QDate fechaUltimaBusqueda_;
    QTime horaUltimoIntento_;
    int indiceIcono_ = 0;
    std::unique_ptr<Temporizador> tArrancaApli_;
    std::unique_ptr<Temporizador> timer1_;
    std::unique_ptr<Temporizador> timer2_;
};

// The mouse pointer back to the arrow, whatever work had set.
void PunteroNormal();
// The hourglass until PunteroNormal.
void PunteroEspera();
// Lets the event loop process what is pending: the window repaints, a cancel is seen.
void PermitirEventos();

} // namespace updater
