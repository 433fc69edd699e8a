/*
 * Fakes that record what the update service asks of its window and its tray icon, so tests can
 * check calls without a desktop. The window fake logs some calls by name, in order, and for the
 * others keeps just the latest value; the icon fake keeps a full history. The members are public
 * because tests both read them and set them, for instance to hide the window between two steps.
 */
#pragma once
// Recording stand-ins of the update service's main window and notification-area icon.
#include "tests/support/scripted.h"
#include "updater/iconobandeja.h"
#include "updater/ventanaprincipal.h"

#include <QColor>
#include <QStringList>

#include <array>
#include <vector>

namespace test {

class VentanaFalsa final : public updater::VentanaPrincipal {
public:
    struct Aviso {
        QColor fondo;
        QString texto;
        bool invitacion;
    };
    // Names of the calls in order. Status, progress bar, detail and cancel-button calls are not
    // logged here, so exact comparisons of this list are not disturbed by them.
    QStringList llamadas;
    bool visible = false;
    bool descargarHabilitado = true;
    std::array<QString, 3> estado;
    // Every text panel 2 and 3 showed, in order.
    QStringList estados2, estados3;
    bool cancelarVisible = false;
    bool barraVisible = false;
    qint64 maximo = 0, valor = 0;
    // Module, file and text as last shown. After VaciarDetalle it holds three empty strings, not
    // an empty list.
    QStringList detalle;
    int configuraciones = 0;
    std::vector<Aviso> avisos;
    // Runs inside the settings window, as the user's edits would.
    std::function<void()> enConfiguracion;

    void MinimizarPaneles() override { llamadas << QStringLiteral("MinimizarPaneles"); }
    void Mostrar() override
    {
        llamadas << QStringLiteral("Mostrar");
        visible = true;
    }
    void Minimizar() override
    {
        llamadas << QStringLiteral("Minimizar");
        visible = false;
    }
    void Restaurar() override
    {
        llamadas << QStringLiteral("Restaurar");
        visible = true;
    }
    // Logged without touching `visible`, which lets a test tell bringing to the front from
    // restoring.
    void TraerAlFrente() override { llamadas << QStringLiteral("TraerAlFrente"); }
    bool EsVisible() const override { return visible; }
    void HabilitarDescargarModulos(bool h) override
    {
        llamadas << QStringLiteral("HabilitarDescargarModulos %1").arg(h);
        descargarHabilitado = h;
    }
    void EstablecerEstado(int panel, const QString &t) override
    {
        // Panels are numbered from 1, so panel 3 lands in estado[2]; a number outside 1 to 3 would
        // index past the array.
        estado[static_cast<size_t>(panel - 1)] = t;
        if (panel == 2)
            estados2 << t;
        if (panel == 3)
            estados3 << t;
    }
    void MostrarCancelar(bool v) override { cancelarVisible = v; }
    void MostrarBarra(bool v) override { barraVisible = v; }
    void MaximoBarra(qint64 m) override { maximo = m; }
    void ValorBarra(qint64 v) override { valor = v; }
    void MostrarDetalle(const QString &m, const QString &f, const QString &t) override { detalle = {m, f, t}; }
    void VaciarDetalle() override { detalle = {QString(), QString(), QString()}; }
    void MostrarConfiguracion() override
    {
        ++configuraciones;
        // Runs before the call returns, so the caller finds the edits already made when the
        // settings window "closes".
        if (enConfiguracion)
            enConfiguracion();
    }
    void MostrarAviso(const QColor &fondo, const QString &texto, bool invitacion) override
    {
        avisos.push_back({fondo, texto, invitacion});
    }
};

class BandejaFalsa final : public updater::IconoBandeja {
public:
    struct Vez {
        QString que;
        int icono, fotograma;
        QString ayuda;
    };
    std::vector<Vez> veces;
    void Anadir(int i, int f, const QString &a) override { veces.push_back({QStringLiteral("Anadir"), i, f, a}); }
    void Cambiar(int i, int f, const QString &a) override { veces.push_back({QStringLiteral("Cambiar"), i, f, a}); }
    // Removal has no icon, frame or tooltip; zeros and an empty text fill the record.
    void Quitar() override { veces.push_back({QStringLiteral("Quitar"), 0, 0, {}}); }
};

} // namespace test
