#pragma once
// The update notice: a small frameless window kept on top at the lower right corner of the
// screen, with the title "ZVK Update", a message and, when updates are pending, the
// invitation "Haga click para actualizar". It closes itself after five seconds; a click
// closes it too, and first starts the download when the invitation is shown.
//
//   auto *aviso = new FrmMensaje(QColor(242, 39, 11), texto, true, [&] { servicio.DescargaDeActualizaciones(); });
//   aviso->show();
//
// The window deletes itself once closed. While the download its click started runs, the
// window stays alive (its timer only hides it) and is closed when the download returns,
// if it is still open then.
#include "updater/temporizador.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace updater {

class FrmMensaje final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDuracionMs = 5000;

    FrmMensaje(const QColor &fondo, const QString &texto, bool invitacion, std::function<void()> descargar,
               QWidget *parent = nullptr);
    ~FrmMensaje() override;

    QLabel *Label1() const { return label1_; }
    QLabel *Label2() const { return label2_; }
    QLabel *Label3() const { return label3_; }
    bool Invitacion() const { return invitacion_; }

    // At the lower right corner of the screen.
    void Colocar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void alPulsar();
    void alVencer();

    QLabel *label1_;
    QLabel *label2_;
    QLabel *label3_;
    bool invitacion_;
    std::function<void()> descargar_;
    std::unique_ptr<Temporizador> timer1_;
    bool enPulsacion_ = false;
};

} // namespace updater
