#pragma once
// Pictures of windows for the manual, made offscreen: a window shown without waiting is
// grabbed at once; a modal one is grabbed from inside its own loop, by an action registered
// before the call that opens it, which must close it.
//
//   Capturador c(carpeta);
//   c.AlAbrirse("frmOpciones", [&](QWidget *w) { c.Guardar(w, "parametros"); c.Cerrar(w); });
//   abrirParametros();                 // returns once the action has closed the window
//
// Message boxes, file dialogs, the shell and the clock are services of the capture: boxes
// take the answers queued with Responder (else OK, Yes or Cancel by their buttons), dialogs
// are cancelled, nothing is opened or started, and "now" is fixed. A modal window nobody
// waits for is pictured, closed and counted a failure.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QTimer;
class QWidget;

class Capturador : public QObject {
public:
    Capturador(QString carpeta, QDateTime ahora);
    ~Capturador() override;

    // "<nombre>.png" in the folder: the window as it is drawn now.
    bool Guardar(QWidget *w, const QString &nombre);
    // Lets the window settle (layouts, posted events, paints) for `ms` milliseconds.
    static void Esperar(int ms = 120);
    // Closes a modal window as Esc would (reject), or a plain one.
    static void Cerrar(QWidget *w);

    void AlAbrirse(const QString &nombreVentana, std::function<void(QWidget *)> accion);
    // The answers of the next message boxes, in order (ui::vbYes, ui::vbNo ...).
    void Responder(std::initializer_list<int> respuestas);

    void Fallo(const QString &texto) { fallos_ << texto; }
    QStringList Fallos() const { return fallos_; }
    // Every message box shown, as "[title] text".
    QStringList Cajas() const { return cajas_; }

private:
    struct Espera {
        QString ventana;
        std::function<void(QWidget *)> accion;
    };
    void vigilar();
    int responder(int botones, const QString &titulo, const QString &texto);

    friend class CajasCaptura;
    QString carpeta_;
    QTimer *vigia_;
    std::deque<Espera> esperas_;
    std::deque<int> respuestas_;
    QStringList fallos_, cajas_;
    QWidget *desconocida_ = nullptr;
    qint64 desde_ = 0;
    bool enAccion_ = false;
};
