#pragma once
// The collapsible panel: a light-blue task pane with a caption bar across its top and, at the
// caption's right end, a button that collapses the panel to its caption bar or expands it
// back. It carries no caption text: the window places its heading label and controls over
// it, and moves what lies below when the panel tells it its size changed.
//
//   auto *p1 = new PanelXP(ventana);
//   ui::placeInTwips(p1, 60, 120, 3225, 4200);
//   auto *titulo = new QLabel(QStringLiteral("Acciones"), ventana);  // over the caption bar
//   connect(p1, &PanelXP::Resize, ventana, [=] { p2->move(p2->x(), p1->geometry().bottom() + 1 + ui::twipsToPixelsY(100)); });
//
// Sizes are in twips (15 to a pixel at 96 DPI). The parts, as a window sees them:
//
// | part       | box                                                   | role                           |
// |------------|-------------------------------------------------------|--------------------------------|
// | `Picture1` | left 0, top 0, full width, height 375                 | caption bar; its height is the |
// |            |                                                       | collapsed height of the panel  |
// | `Image1`   | left 0, top 360, full width, down to `Picture2`       | body                           |
// | `Picture2` | left 0, full width, height 30, at the bottom          | bottom edge                    |
// | `Picture4` | top 30, 315 × 280, 70 from the right edge             | collapse button (expanded)     |
// | `Picture3` | top 0, 315 × 315, 60 from the right edge              | expand button (collapsed)      |
//
// Whenever the panel's size changes it lays these out again and raises Resize (also when a
// step cannot be done, such as a body of negative height while collapsed). Collapsing stores
// the height the panel had and shrinks it to its caption bar (Resize, then Minimized);
// expanding gives it back that height (Resize for each change of height, then Maximized). A
// panel that was never collapsed has no height to go back to: Maximize() then does nothing.
// Both buttons show the panel's own hand cursor.
#include <QColor>
#include <QWidget>

class QLabel;

class PanelXP : public QWidget {
    Q_OBJECT
public:
    // Height of the caption bar, which is the height of a collapsed panel.
    static constexpr int kAlturaCabeceraTwips = 375;

    explicit PanelXP(QWidget *parent = nullptr);

    // The panel's background colour (red 214, green 223, blue 248), for the window's own
    // controls laid over it.
    static QColor BackColor() { return QColor(214, 223, 248); }

    // Collapses the panel as its collapse button does; nothing when it is collapsed already.
    void Minimize();
    // Expands the panel as its expand button does; nothing when it was never collapsed.
    void Maximize();

    bool minimizado() const { return minimizado_; }
    // The height the panel had when it was last collapsed, in twips; 0 until then.
    int alturaExpandidaTwips() const;

    // The panel's size in twips, and a new height in twips (which lays the parts out and
    // raises Resize at once, shown or not).
    int anchoTwips() const;
    int altoTwips() const;
    void setAltoTwips(int twips);

    // The parts, for windows and tests that look at them.
    QLabel *Picture1() const { return picture1_; }
    QLabel *Image1() const { return image1_; }
    QLabel *Picture2() const { return picture2_; }
    QLabel *Picture3() const { return picture3_; }
    QLabel *Picture4() const { return picture4_; }
    // The box of a part relative to the panel, in twips.
    static QRect cajaTwips(const QWidget *parte);

signals:
    // The panel has laid its parts out after a change of size.
    void Resize();
    // The panel has collapsed to its caption bar.
    void Minimized();
    // The panel has expanded to its stored height.
    void Maximized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void colocarPartes();
    // Gives the panel `pixels` of height and makes sure its layout ran and Resize was raised,
    // even while the panel is hidden (Qt delays the resize event of a hidden widget).
    void cambiarAlto(int pixels);

    QLabel *picture1_;
    QLabel *image1_;
    QLabel *picture2_;
    QLabel *picture3_;
    QLabel *picture4_;
    int alturaExpandida_ = 0; // pixels
    bool minimizado_ = false;
};

// The name the e-mail sender's windows give the panel.
using CuadroXP = PanelXP;
