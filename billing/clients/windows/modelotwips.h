#pragma once
// The design geometry of a window's controls, in twips: one box per control (left, top,
// width, height) measured in its container, as the window was designed. Changing a box places
// the widget in pixels through the twips helper; the window's layout reads and writes the
// boxes, never the pixels, so that no rounding builds up from pass to pass.
//
//   ModeloTwips &g = ventana.Twips();
//   g.Colocar(txt, 1080, 480, 8595, 285);
//   g[txt].setWidth(g[marco].Width() - 1700);
//   g[lista].PonerAlto(m.TH - 1100);          // a step of the layout pass: skipped when negative
//
// The container is the control's parent widget; a page of a tab control (ControlPestanas)
// covers the whole tab control, so a control on a page measures from the tab control's
// top-left corner, its row of tabs included.
#include <QRect>

#include <QObject>

#include <unordered_map>

class QWidget;

namespace billing {

class CajaTwips {
public:
    int Left() const { return caja_.x(); }
    int Top() const { return caja_.y(); }
    int Width() const { return caja_.width(); }
    int Height() const { return caja_.height(); }
    QRect Caja() const { return caja_; }
    void setLeft(int v) { mover(QRect(v, caja_.y(), caja_.width(), caja_.height())); }
    void setTop(int v) { mover(QRect(caja_.x(), v, caja_.width(), caja_.height())); }
    void setWidth(int v) { mover(QRect(caja_.x(), caja_.y(), v, caja_.height())); }
    void setHeight(int v) { mover(QRect(caja_.x(), caja_.y(), caja_.width(), v)); }
    void set(int left, int top, int width, int height) { mover(QRect(left, top, width, height)); }
    // A step of a layout pass: a width or height that comes out negative is skipped (false),
    // the control keeping the size it had, where Qt would silently make it 0. Positions may
    // be negative.
    bool PonerAncho(int v);
    bool PonerAlto(int v);
    QWidget *control() const { return control_; }

private:
    friend class ModeloTwips;
    void mover(const QRect &caja);
    QWidget *control_ = nullptr;
    QRect caja_;
};

class ModeloTwips {
public:
    ModeloTwips() = default;
    ModeloTwips(const ModeloTwips &) = delete;
    ModeloTwips &operator=(const ModeloTwips &) = delete;

    // Gives `control` its box and places it.
    CajaTwips &Colocar(QWidget *control, int left, int top, int width, int height);
    // The box of a control; one never placed gets the box its widget has now.
    CajaTwips &operator[](QWidget *control);
    bool Colocado(const QWidget *control) const { return cajas_.count(control) != 0; }

private:
    std::unordered_map<const QWidget *, CajaTwips> cajas_;
    QObject vigia_; // ends the watch of the controls' destruction with the model
};

} // namespace billing
