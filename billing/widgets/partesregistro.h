#pragma once
// What record windows and the client window's pages build alike: a toolbar from a table of
// buttons (key in the action's data, a null key for a separator) and the two tabs of a record
// list.
//
//   ToolEx = CrearBarra(pagina, "ToolEx", kToolEx);
//   QAction *importar = BotonDe(ToolEx, QStringLiteral("IMPORTAR"));
//   AlPulsar(ToolEx, this, [this](const QString &clave) { ToolEx_ButtonClick(clave); });
#include <QString>
#include <QStyle>

#include <functional>
#include <span>

class QAction;
class QObject;
class QTabWidget;
class QToolBar;
class QWidget;

namespace billing {

struct BotonBarra {
    const char *clave; // nullptr: a separator
    const char *consejo;
    QStyle::StandardPixmap imagen;
};

QToolBar *CrearBarra(QWidget *padre, const char *nombre, std::span<const BotonBarra> botones);
// The width in twips a toolbar is placed with: its design width, or what its shown buttons need
// when that is more (a narrower bar would hide some behind its overflow arrow).
int AnchoBarra(const QToolBar *barra, int disenoTwips);
// The button of a key; nullptr when the toolbar has none.
QAction *BotonDe(const QToolBar *barra, const QString &clave);
// Runs `accion` with the key of the button triggered.
void AlPulsar(QToolBar *barra, QObject *contexto, const std::function<void(const QString &clave)> &accion);

// A tab control with the list tab (page "Pestana0") and the detail tab ("Pestana1"), under
// their captions (blanks kept).
QTabWidget *CrearPestanasRegistro(QWidget *padre, const char *nombre, const QString &lista = QStringLiteral("  Lista "),
                                  const QString &detalle = QStringLiteral("  Detalle "));

} // namespace billing
