/*
 * Shows the program's icon through QSystemTrayIcon and passes its clicks to the callback given at
 * construction. icono_ is null until Anadir succeeds and again after Quitar.
 */
#include "updater/windows/bandejasistema.h"

#include "platform/ui/messagebox.h"
#include "updater/windows/iconostosvari.h"

namespace updater {

BandejaSistema::BandejaSistema(std::function<void(PulsacionIcono)> alPulsar) : alPulsar_(std::move(alPulsar)) {}

BandejaSistema::~BandejaSistema() = default;

void BandejaSistema::poner(int icono, int fotograma, const QString &ayuda)
{
    // Without an icon, a change of picture or tooltip is dropped and not kept for a later Anadir.
    if (!icono_)
        return;
    icono_->setIcon(IconoTosvari(icono, fotograma));
    icono_->setToolTip(ui::normaliseLineBreaks(ayuda));
}

void BandejaSistema::Anadir(int icono, int fotograma, const QString &ayuda)
{
    // The old icon goes first, so a repeated call never leaves two.
    Quitar();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    icono_ = std::make_unique<QSystemTrayIcon>();
    QObject::connect(icono_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
        if (!alPulsar_)
            return;
        // Other activation reasons, such as a middle click, are ignored.
        if (r == QSystemTrayIcon::Trigger)
            alPulsar_(PulsacionIcono::Izquierda);
        else if (r == QSystemTrayIcon::DoubleClick)
            alPulsar_(PulsacionIcono::Doble);
        else if (r == QSystemTrayIcon::Context)
            alPulsar_(PulsacionIcono::Derecha);
    });
    poner(icono, fotograma, ayuda);
    // Shown last, once it has its picture and tooltip.
    icono_->show();
}

void BandejaSistema::Cambiar(int icono, int fotograma, const QString &ayuda) { poner(icono, fotograma, ayuda); }

void BandejaSistema::Quitar()
{
    if (icono_)
        icono_->hide();
    icono_.reset();
}

} // namespace updater
