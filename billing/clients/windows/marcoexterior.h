#pragma once
// The outer size of a window, as its own layout measures it: frame and caption included. For a
// child window of the main window's frame that is its QMdiSubWindow; for a window of its own,
// its frame geometry. Sizes are in twips.
//
//   MarcoExterior marco(this);
//   if (marco.Tamano().width() < 6000 && marco.Redimensionable())
//       marco.Redimensionar(QSize(6000, marco.Tamano().height()));
#include <QSize>

#include <functional>

class QWidget;

namespace billing {

class MarcoExterior {
public:
    explicit MarcoExterior(QWidget *ventana) : ventana_(ventana) {}

    // The widget whose geometry is the window's outer one (the child window, or the window).
    QWidget *Marco() const;
    QSize Tamano() const;
    // False while the window is minimised or maximised, when its size is not its own to set.
    bool Redimensionable() const;
    // Gives the window that outer size.
    void Redimensionar(const QSize &twips);

    // What a child window of the frame does not see itself: `alCambiarTamano` runs at each
    // resize of its QMdiSubWindow (its new size already set; a minimised one too, whose inner
    // window keeps its size), `alActivar` when the child window is about to become the active
    // one. Both follow the window into any QMdiSubWindow it is placed in later.
    static void Seguir(QWidget *ventana, std::function<void()> alCambiarTamano, std::function<void()> alActivar);

private:
    QWidget *ventana_;
};

} // namespace billing
