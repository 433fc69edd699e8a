#pragma once
// The action labels of the e-mail sender's windows (the control array `lbl_cmd`): captions
// laid over a collapsible panel, each with its icon beside it, acting on a click. The label
// under the mouse turns underlined and bold and every other one goes back to plain text.
//
//   lbl_cmd = new EtiquetasAccion(this);
//   lbl_cmd->crear(0, QStringLiteral("Guardar"), p1, 300, 480, QStyle::SP_DialogSaveButton);
//   connect(lbl_cmd, &EtiquetasAccion::Click, this, &frmX::lbl_cmd_Click);
#include <QObject>
#include <QStyle>
#include <map>

class QLabel;
class QWidget;

class EtiquetasAccion : public QObject {
    Q_OBJECT
public:
    explicit EtiquetasAccion(QWidget *ventana);

    // Label `index` with its caption, on `panel` at (left, top) in twips of the panel, and an
    // icon at its left.
    QLabel *crear(int index, const QString &caption, QWidget *panel, int leftTwips, int topTwips,
                  QStyle::StandardPixmap icono);
    // A separating line across the panel at `topTwips`.
    static QWidget *separador(QWidget *panel, int topTwips);

    QLabel *operator[](int index) const;
    QLabel *etiqueta(int index) const { return (*this)[index]; }
    int count() const { return int(etiquetas_.size()); }

    // The hover effect for the label `index` under the mouse.
    void MouseMove(int index);

signals:
    void Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *ventana_;
    std::map<int, QLabel *> etiquetas_;
};
