/*
 * Holds one program-wide table from names to window factories, procedures and shared instances,
 * and opens windows through it. AbrirVentana goes through AbrirPreparada, which gets the instance,
 * lets the caller prepare it and then shows it, in a nested event loop or inside the MDI frame.
 * Shared instances and the frame are held weakly, so a destroyed window reads as not loaded and
 * the next request builds it again. Factories have to be registered before their windows are
 * opened.
 */
#include "billing/shell/windows/registroventanas.h"

#include "common/reinicioprograma.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QDialog>
#include <QLoggingCategory>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

Q_LOGGING_CATEGORY(lcVentanas, "zvk.windows")

namespace billing {

namespace {
struct Registro {
    QHash<QString, FabricaVentana> fabricas;
    QHash<QString, std::function<void()>> procedimientos;
    QHash<QString, QPointer<QWidget>> compartidas;
    QPointer<QMdiArea> marco;
};

// Built on first use, so registrations made during static initialisation find it ready.
Registro &registro()
{
    static Registro r;
    return r;
}
// The constant exists to run the hookup during static initialisation. The callback empties the
// whole registry, factories and frame included, so everything has to be registered again after it.
const bool reiniciable = (AlReiniciarPrograma([] { registro() = Registro(); }), true);

QWidget *crear(const QString &nombre, QWidget *padre)
{
    const auto it = registro().fabricas.constFind(nombre);
    // An empty factory counts as unregistered; calling it would throw.
    if (it == registro().fabricas.constEnd() || !*it)
        return nullptr;
    return (*it)(padre);
}

// Climbs from the parent upwards, because the frame reparents a window into its child window;
// nullptr means it has not been placed yet.
QMdiSubWindow *subventanaDe(QWidget *ventana)
{
    for (QWidget *w = ventana ? ventana->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    }
    return nullptr;
}

// Closes the frame's child window when the window inside it closes itself (its own "Salir"):
// the frame leaves no empty child window behind. Checked once the close has been handled,
// since the window may refuse it.
class CierreDelMarco : public QObject {
public:
    CierreDelMarco(QMdiSubWindow *sub, QWidget *ventana) : QObject(sub), sub_(sub), ventana_(ventana) {}

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == ventana_ && evento->type() == QEvent::Close) {
            // The filter sees the close before the window does, so the check is queued until the
            // window has answered. With the child window as context, the call is dropped if that
            // is destroyed first.
            QMetaObject::invokeMethod(
                sub_,
                [sub = sub_, ventana = ventana_] {
                    if (!ventana || ventana->isHidden())
                        sub->close();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QMdiSubWindow *sub_;
    QPointer<QWidget> ventana_;
};

// Keeps a new child window inside the frame's client area: shrunk to the area where its own
// size does not fit (never below its minimum, where the area's scroll bars take over) and
// moved so that it lies inside.
void encajar(QMdiSubWindow *sub, QMdiArea *marco)
{
    const QSize area = marco->viewport()->size();
    const QSize minimo = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    // In an 800x600 area, a 1000x500 window becomes 800x500; with a minimum width of 900 it
    // becomes 900x500.
    const QSize tamano = sub->size().boundedTo(area).expandedTo(minimo);
    if (tamano != sub->size())
        sub->resize(tamano);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires: a width
    // of 900 in an area of 800 gives 0, not -100.
    const QPoint sitio(std::clamp(sub->x(), 0, std::max(0, area.width() - tamano.width())),
                       std::clamp(sub->y(), 0, std::max(0, area.height() - tamano.height())));
    if (sitio != sub->pos())
        sub->move(sitio);
}

// Shows a window without waiting: inside the frame when there is one.
void mostrarSinEsperar(QWidget *ventana)
{
    QMdiArea *marco = registro().marco;
    if (!marco) {
        if (ventana->isMinimized())
            ventana->showNormal();
        else
            ventana->show();
        ventana->raise();
        ventana->activateWindow();
        return;
    }
    QMdiSubWindow *sub = subventanaDe(ventana);
    const bool nueva = !sub;
    if (!sub) {
        // A window that customises its title bar keeps its choice inside the frame.
        const Qt::WindowFlags propias = ventana->windowFlags();
        // Only the window type bits are replaced by SubWindow; the other flags are kept.
        sub = propias.testFlag(Qt::CustomizeWindowHint)
            ? marco->addSubWindow(ventana, Qt::SubWindow | (propias & ~Qt::WindowType_Mask))
            : marco->addSubWindow(ventana);
        // Closing destroys the child window together with the window inside it, which clears the
        // shared pointer.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The child window takes the window's own size (its layout's, or the one it set).
        const QSize propio = ventana->testAttribute(Qt::WA_Resized) ? ventana->size() : ventana->sizeHint();
        // Adds the title bar and borders: a 400x300 window whose child window measures 250x150
        // around contents of 240x120 gets 410x330.
        if (propio.isValid())
            sub->resize(propio + (sub->size() - sub->contentsRect().size()));
        ventana->installEventFilter(new CierreDelMarco(sub, ventana));
        // A window deleted from code takes its frame window with it.
        QObject::connect(ventana, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    }
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    // A window hidden explicitly does not reappear with its parent, so it is shown itself.
    ventana->show();
    // Only a first placing is adjusted; a reopened window stays where the user left it.
    if (nueva && !sub->isMaximized())
        encajar(sub, marco);
    marco->setActiveSubWindow(sub);
}
} // namespace

void RegistrarVentana(const QString &nombre, FabricaVentana fabrica)
{
    registro().fabricas.insert(nombre, std::move(fabrica));
}

bool VentanaRegistrada(const QString &nombre) { return bool(registro().fabricas.value(nombre)); }

QStringList VentanasRegistradas()
{
    QStringList nombres;
    for (auto it = registro().fabricas.cbegin(); it != registro().fabricas.cend(); ++it)
        if (*it)
            nombres << it.key();
    nombres.sort();
    return nombres;
}

void RegistrarProcedimiento(const QString &nombre, std::function<void()> procedimiento)
{
    registro().procedimientos.insert(nombre, std::move(procedimiento));
}

bool ProcedimientoRegistrado(const QString &nombre)
{
    return bool(registro().procedimientos.value(nombre));
}

bool EjecutarProcedimiento(const QString &nombre)
{
    // Runs a copy, so the procedure may replace or forget its own registration while it runs.
    const std::function<void()> p = registro().procedimientos.value(nombre);
    if (!p)
        return false;
    p();
    return true;
}

void OlvidarRegistros()
{
    registro().fabricas.clear();
    registro().procedimientos.clear();
}

void OlvidarInstancias() { registro().compartidas.clear(); }

void EstablecerMarco(QMdiArea *marco) { registro().marco = marco; }

QMdiArea *Marco() { return registro().marco; }

QWidget *VentanaCargada(const QString &nombre)
{
    return registro().compartidas.value(nombre).data();
}

QWidget *CargarVentana(const QString &nombre, QWidget *padre)
{
    if (QWidget *w = VentanaCargada(nombre))
        return w;
    QWidget *w = crear(nombre, padre);
    // A factory that gives nullptr leaves no entry, so the next request runs it again.
    if (w)
        registro().compartidas.insert(nombre, w);
    return w;
}

bool AbrirVentana(const QString &nombre, Apertura modo, QWidget *padre,
                  const std::function<void(QWidget *)> &preparar)
{
    return detalle::AbrirPreparada(nombre, modo, padre, [&preparar](QWidget *ventana) {
        if (preparar)
            preparar(ventana);
        return true;
    });
}

namespace detalle {

void SinInterfaz(const QString &nombre, const QWidget *ventana, const std::type_info &interfaz)
{
    int estado = 0;
    // The demangled name is allocated with malloc, hence std::free; if demangling fails, the raw
    // type name is logged.
    const std::unique_ptr<char, decltype(&std::free)> legible(
        abi::__cxa_demangle(interfaz.name(), nullptr, nullptr, &estado), &std::free);
    const char *tipo = estado == 0 && legible ? legible.get() : interfaz.name();
    if (ventana)
        qCWarning(lcVentanas, "window %s does not implement %s", qUtf8Printable(nombre), tipo);
    else
        qCWarning(lcVentanas, "window %s is not loaded, wanted as %s", qUtf8Printable(nombre), tipo);
}

bool AbrirPreparada(const QString &nombre, Apertura modo, QWidget *padre,
                    const std::function<bool(QWidget *)> &preparar)
{
    QPointer<QWidget> ventana;
    if (modo == Apertura::NuevaSinEsperar) {
        ui::WaitCursor espera;
        ventana = crear(nombre, padre);
        if (!ventana)
            return false;
        // A new instance is not entered among the shared ones, so closing has to destroy it.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        if (!preparar(ventana)) {
            delete ventana;
            return false;
        }
        if (ventana)
            mostrarSinEsperar(ventana);
        return true;
    }
    ventana = CargarVentana(nombre, padre);
    // The pointer is tested again because the preparation may have destroyed the window. A refused
    // shared instance stays loaded, unlike a new one, which is deleted.
    if (!ventana || !preparar(ventana) || !ventana)
        return false;
    if (modo == Apertura::Modal)
        MostrarModal(ventana);
    else
        mostrarSinEsperar(ventana);
    return true;
}

} // namespace detalle

void MostrarModal(QWidget *ventana)
{
    if (!ventana)
        return;
    if (auto *dialogo = qobject_cast<QDialog *>(ventana)) {
        dialogo->exec();
        return;
    }
    QPointer<QWidget> w = ventana;
    // Modality applies to windows only, so an embedded widget becomes one first. Both settings
    // precede show(), since a change of modality does not take effect on a visible window.
    if (!w->isWindow())
        w->setWindowFlag(Qt::Window);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop bucle;
    // Ends when the window is hidden or destroyed.
    class Vigilante : public QObject {
    public:
        explicit Vigilante(QEventLoop &b) : bucle_(b) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide)
                bucle_.quit();
            return false;
        }

    private:
        QEventLoop &bucle_;
    } vigilante(bucle);
    w->installEventFilter(&vigilante);
    // Deletion has to end the loop too, as no hide event may reach the filter then.
    QObject::connect(w, &QObject::destroyed, &bucle, &QEventLoop::quit);
    w->show();
    bucle.exec();
    if (w)
        w->removeEventFilter(&vigilante);
}

} // namespace billing
