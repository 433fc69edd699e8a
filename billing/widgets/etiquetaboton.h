#pragma once
#include <QLabel>

namespace billing {

// A label that acts as a button: clicked on release, bold while the mouse is over it.
class EtiquetaBoton : public QLabel {
    Q_OBJECT
public:
    EtiquetaBoton(const QString &texto, QWidget *parent);
    void setResaltada(bool si);
    bool resaltada() const { return font().bold(); }

signals:
    void clicked();
    // The mouse moved over the label.
    void encima();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace billing
