/*
 * Stands in for the person at the screen while the program's own windows run. The constructor
 * installs services that answer message boxes, fix the clock, and turn shell and exit calls into
 * no more than a return value or a noted failure; it then starts a timer that calls vigilar every
 * 25 ms. A caller queues window actions and box answers first and opens the window afterwards.
 * While that window blocks in its own event loop the timer still fires, and vigilar runs the
 * queued action on it. Failures are collected as text, so the run goes on after one.
 */
#include "docs/manual/capturas/capturador.h"

#include "platform/shell/shell.h"
#include "platform/ui/clock.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/processexit.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPaciencia = 5000; // ms an unawaited modal window stays before it is closed

// The installed services hold no pointer of their own and reach the capture through this one, so
// one Capturador at a time is in charge. The destructor clears it but leaves the services
// installed, hence their null tests.
Capturador *gCapturador = nullptr;

class RelojFijo final : public ui::ClockService {
public:
    explicit RelojFijo(QDateTime ahora) : ahora_(std::move(ahora)) {}
    QDateTime now() const override { return ahora_; }

private:
    QDateTime ahora_;
};

class ShellQuieto final : public shell::ShellService {
public:
    bool openUrl(const QUrl &) override { return true; }
    bool startProgram(const QString &, const QStringList &, const QString &) override { return true; }
};

class SalidaVigilada final : public ui::ExitService {
public:
    void exitProcess(int code) override
    {
        if (gCapturador)
            gCapturador->Fallo(QStringLiteral("el programa pidió terminar (%1)").arg(code));
        // QCoreApplication::exit only tells the event loop to leave, so control comes back to the
        // caller; the text noted above is what tells the reader of Fallos why.
        QCoreApplication::exit(1);
    }
};

} // namespace

class CajasCaptura final : public ui::MessageBoxService {
public:
    ui::MsgBoxResult show(const ui::MessageBoxRequest &r) override
    {
        return gCapturador ? ui::MsgBoxResult(gCapturador->responder(r.buttons, r.title, r.text))
                           : ui::cancelAnswer(r.buttons);
    }
};

Capturador::Capturador(QString carpeta, QDateTime ahora) : carpeta_(std::move(carpeta)), vigia_(new QTimer(this))
{
    gCapturador = this;
    ui::Service<ui::MessageBoxService>::install(std::make_unique<CajasCaptura>());
    ui::Service<ui::ClockService>::install(std::make_unique<RelojFijo>(std::move(ahora)));
    ui::Service<shell::ShellService>::install(std::make_unique<ShellQuieto>());
    ui::Service<ui::ExitService>::install(std::make_unique<SalidaVigilada>());
    QDir().mkpath(carpeta_);
    vigia_->setInterval(25);
    connect(vigia_, &QTimer::timeout, this, &Capturador::vigilar);
    vigia_->start();
}

Capturador::~Capturador() { gCapturador = nullptr; }

// Runs a nested event loop, so timers keep firing during the wait, vigia_ among them; enAccion_
// exists because of that.
void Capturador::Esperar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

bool Capturador::Guardar(QWidget *w, const QString &nombre)
{
    Esperar();
    const QString ruta = QDir(carpeta_).filePath(nombre + QStringLiteral(".png"));
    if (!w || !w->grab().save(ruta)) {
        Fallo(QStringLiteral("no se ha podido guardar ") + ruta);
        return false;
    }
    return true;
}

void Capturador::Cerrar(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
    else if (w)
        w->close();
}

void Capturador::AlAbrirse(const QString &nombreVentana, std::function<void(QWidget *)> accion)
{
    esperas_.push_back({nombreVentana, std::move(accion)});
}

void Capturador::Responder(std::initializer_list<int> respuestas)
{
    respuestas_.insert(respuestas_.end(), respuestas.begin(), respuestas.end());
}

int Capturador::responder(int botones, const QString &titulo, const QString &texto)
{
    cajas_ << QStringLiteral("[%1] %2").arg(titulo, texto);
    // A queued answer is handed out as it stands, without being compared with the buttons of the
    // box, so the queue has to follow the order in which boxes appear.
    if (!respuestas_.empty()) {
        const int r = respuestas_.front();
        respuestas_.pop_front();
        return r;
    }
    // Only the low three bits choose the case, so flags added above them do not matter: 36 & 7 is
    // 4, the same as a plain 4.
    switch (botones & 7) {
    case ui::vbOKOnly:
    case ui::vbOKCancel:
        return ui::vbOK;
    case ui::vbYesNo:
    case ui::vbYesNoCancel:
        return ui::vbYes;
    default:
        return ui::cancelAnswer(botones);
    }
}

void Capturador::vigilar()
{
    // Guardar and Esperar spin the event loop inside an action, and the timer would otherwise
    // start a second action on the same window.
    if (enAccion_)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        desconocida_ = nullptr;
        return;
    }
    // Only the front of the queue is compared, so windows must open in the order their actions
    // were registered; one that comes early is treated as unexpected.
    if (!esperas_.empty() && modal->objectName() == esperas_.front().ventana) {
        // Taken out of the queue before it runs, because the action may itself register further
        // waits and change the deque.
        const Espera e = std::move(esperas_.front());
        esperas_.pop_front();
        desconocida_ = nullptr;
        enAccion_ = true;
        Esperar();
        e.accion(modal);
        enAccion_ = false;
        return;
    }
    // First sight of this window: remember it and start its clock. A tick that finds no visible
    // modal window forgets it again, so the patience counts from when this window came to the
    // front.
    if (modal != desconocida_) {
        desconocida_ = modal;
        desde_ = QDateTime::currentMSecsSinceEpoch();
        return;
    }
    if (QDateTime::currentMSecsSinceEpoch() - desde_ < kPaciencia)
        return;
    const QString nombre = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                         : modal->objectName();
    Fallo(QStringLiteral("ventana inesperada: ") + nombre + QStringLiteral(" (") + modal->windowTitle()
          + QStringLiteral(")"));
    // The same guard as above, since Guardar waits in an event loop and this window is still the
    // active modal one.
    enAccion_ = true;
    Guardar(modal, QStringLiteral("inesperada-") + nombre);
    Cerrar(modal);
    enAccion_ = false;
    desconocida_ = nullptr;
}
