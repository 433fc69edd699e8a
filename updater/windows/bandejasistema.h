#pragma once
// The notification-area icon of the program, on QSystemTrayIcon. Where the desktop offers
// no notification area (offscreen, a bare X server) it shows nothing.
#include "updater/iconobandeja.h"

#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace updater {

class BandejaSistema final : public IconoBandeja {
public:
    explicit BandejaSistema(std::function<void(PulsacionIcono)> alPulsar);
    ~BandejaSistema() override;

    void Anadir(int icono, int fotograma, const QString &ayuda) override;
    void Cambiar(int icono, int fotograma, const QString &ayuda) override;
    void Quitar() override;

private:
    void poner(int icono, int fotograma, const QString &ayuda);

    std::function<void(PulsacionIcono)> alPulsar_;
    std::unique_ptr<QSystemTrayIcon> icono_;
};

} // namespace updater
