#pragma once
// What the case-file and obligations windows and pages build alike: a toolbar from a table of
// buttons (key in the action's data, a null key for a separator), the two tabs of a record
// list ("  Lista " and "  Detalle "), and the client window's "GRABAR" following the mark of a
// page's controller.
//
//   ToolEx = CrearBarra(pagina, "ToolEx", kToolEx);
//   QAction *importar = BotonDe(ToolEx, QStringLiteral("IMPORTAR"));
#include <QStyle>

#include <functional>
#include <span>

class QAction;
class QTabWidget;
class QToolBar;
class QWidget;

namespace billing {

class AnfitrionClientes;

struct BotonBarra {
    const char *clave; // nullptr: a separator
    const char *consejo;
    QStyle::StandardPixmap imagen;
};

QToolBar *CrearBarra(QWidget *padre, const char *nombre, std::span<const BotonBarra> botones);
// The button of a key; nullptr when the toolbar has none.
QAction *BotonDe(const QToolBar *barra, const QString &clave);
// Runs `accion` with the key of the button triggered.
void AlPulsar(QToolBar *barra, QObject *contexto, const std::function<void(const QString &clave)> &accion);

// A tab control with the list tab (page "Pestana0") and the detail tab ("Pestana1").
QTabWidget *CrearPestanasRegistro(QWidget *padre, const char *nombre);

// The client window's save button enabled and disabled with a page's "GRABAR".
std::function<void(bool)> MarcaDelAnfitrion(AnfitrionClientes &ventana);

} // namespace billing
